#include "canvas/editing/ModuleDrop.h"

#include "browser/ModulePicker.h"
#include "browser/model/ModuleTexts.h"
#include "canvas/PatchCanvas.h"
#include "canvas/editing/CablePicker.h"
#include "catalogue/KindTraits.h"
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/ModuleSizes.h"
#include "document/DefaultPatches.h"

#include <cmath>
#include <set>

namespace nodewharf
{
namespace
{
constexpr float grid = 16.0f, positionLimit = 100000.0f;

float onGrid (float units)
{
    return juce::jlimit (-positionLimit, positionLimit, grid * std::round (units / grid));
}

bool altHeld()
{
    return juce::ModifierKeys::getCurrentModifiersRealtime().isAltDown();
}

int32_t smallestFreeId (const Patch& patch)
{
    std::set<int32_t> used;
    for (const auto& module : patch.modules)
        used.insert (module.id);
    int32_t id = 1;
    while (used.count (id) != 0)
        ++id;
    return id;
}
} // namespace

juce::Point<float> dropPositionForKind (Kind kind, juce::Point<float> point, const ViewTransform& view)
{
    const auto width = (float) getModulePanelSize (kind).width;
    const auto scale = moduleScaleForKind (kind);
    return { onGrid ((point.x - view.panX) / view.zoom - width * scale * 0.5f),
             onGrid ((point.y - view.panY) / view.zoom - grid * scale) };
}

juce::Point<float> PatchCanvas::dropPositionForKind (Kind kind, juce::Point<float> point) const
{
    return nodewharf::dropPositionForKind (kind, point, getView());
}

bool PatchCanvas::isInterestedInDragSource (const SourceDetails& details)
{
    return findModuleDescriptorById (details.description.toString()) != nullptr;
}

void PatchCanvas::itemDragEnter (const SourceDetails& details)
{
    autoPatchSuppressed = false;
    itemDragMove (details);
}

void PatchCanvas::itemDragMove (const SourceDetails& details)
{
    const auto* descriptor = findModuleDescriptorById (details.description.toString());
    if (descriptor == nullptr)
    {
        repaint();
        return;
    }
    if (! dragActive || descriptor->kind != dragKind || ! dragImage.getImage().isValid())
        dragImage = createModuleDragImage (descriptor->kind);
    dragKind = descriptor->kind;
    dragActive = true;
    dropPoint = details.localPosition.toFloat();

    takeStateCopy();
    planAutoPatch (
        makeModuleRecord (dragKind, smallestFreeId (state.patch), dropPositionForKind (dragKind, dropPoint)),
        altHeld());
    repaint();
}

void PatchCanvas::itemDragExit (const SourceDetails&)
{
    if (! autoPatchPlan.empty())
        announce ("Auto-patching cancelled.");
    endModuleDrag();
    repaint();
}

void PatchCanvas::itemDropped (const SourceDetails& details)
{
    itemDragMove (details);
    std::optional<CableRecord> cableToSplit;
    auto connectToNeighbours = false;
    if (! autoPatchPlan.empty())
    {
        if (autoPatchPlan.front().replaceOriginal)
            cableToSplit = autoPatchPlan.front().cable;
        else
            connectToNeighbours = true;
    }
    endModuleDrag();

    if (const auto* descriptor = findModuleDescriptorById (details.description.toString()))
    {
        const auto point = details.localPosition.toFloat();
        const auto id = document.addModule (descriptor->kind, dropPositionForKind (descriptor->kind, point),
                                            cableToSplit, groupAt (point), connectToNeighbours);
        selection.clear();
        primarySelection = 0;
        if (id > 0)
        {
            selection = { id };
            primarySelection = id;
            lastAddedModule = id;
        }
        changeListenerCallback (nullptr);
        if (primarySelection != 0)
        {
            const auto& cables = state.patch.cables;
            const auto patched = std::any_of (cables.begin(), cables.end(),
                                              [id] (const CableRecord& cable) {
                                                  return cable.from.moduleId == id || cable.to.moduleId == id;
                                              });
            announce (getModuleDisplayName (*descriptor, patchLabels)
                      + (patched ? " added and patched." : " added."));
        }
        else
        {
            announce ("This patch has reached the " + juce::String (maxModules) + "-module limit.");
        }
    }
    repaint();
}

bool PatchCanvas::shouldDrawDragImageWhenOver()
{
    // The canvas draws the module itself, snapped to the grid where it will land.
    return false;
}

void PatchCanvas::endModuleDrag()
{
    clearAutoPatchPlan();
    dragActive = false;
    dragImage = {};
}

void PatchCanvas::paintModuleDragImage (juce::Graphics& g)
{
    if (! dragActive || ! dragImage.getImage().isValid() || g.getInternalContext().isVectorDevice())
        return;
    const auto topLeft = canvasToScreen (dropPositionForKind (dragKind, dropPoint));
    g.drawImageTransformed (
        dragImage.getImage(),
        juce::AffineTransform::scale ((float) (1.0 / dragImage.getScale())).translated (topLeft));
}

bool PatchCanvas::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress (juce::KeyPress::escapeKey))
        return false;
    // Escape with an idle cable picker only closes the picker.
    if (cablePicker->isOpenAndIdle())
    {
        cablePicker->beginClose();
        return true;
    }
    // Escape while a module is dragged in keeps it unpatched until the next drag enters.
    if (dragActive)
    {
        autoPatchSuppressed = true;
        planAutoPatch (plannedModule, true);
        return true;
    }
    return false;
}

void PatchCanvas::openModulePickerAt (juce::Point<float> canvasPoint)
{
    const auto screen = canvasToScreen (canvasPoint);
    const juce::Point<int> position ((int) std::nearbyint (screen.x), (int) std::nearbyint (screen.y));
    showModulePicker (
        *this, position,
        [safe = juce::Component::SafePointer<PatchCanvas> (this), canvasPoint] (Kind kind)
        {
            if (safe == nullptr)
                return;
            auto& canvas = *safe;
            const auto id = canvas.document.addModule (kind, canvasPoint, std::nullopt, 0,
                                                       ! canvas.cablesLocked && ! altHeld());
            canvas.selection.clear();
            canvas.primarySelection = 0;
            if (id > 0)
            {
                canvas.selection = { id };
                canvas.primarySelection = id;
            }
            canvas.repaint();
        },
        patchLabels);
}
} // namespace nodewharf
