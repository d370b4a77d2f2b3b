/*
 * Handles a module kind or a saved group dragged over the canvas, and adds modules on a drop or
 * from the picker. The drag's description text tells the two apart: a prefix marks a group,
 * otherwise it must be a known module id. Each move of a module refreshes the canvas's copy of the
 * document and plans the auto-patch anew for the snapped position. A drop runs one last move,
 * keeps what it needs of the plan, ends the drag and then adds the module. The painters draw from
 * the drag state the moves leave behind.
 */
#include "canvas/editing/ModuleDrop.h"

#include "browser/ModulePicker.h"
#include "browser/model/ModuleTexts.h"
#include "browser/model/SavedGroupFile.h"
#include "canvas/CanvasColours.h"
#include "canvas/PatchCanvas.h"
#include "canvas/editing/CablePicker.h"
#include "catalogue/KindTraits.h"
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/ModuleSizes.h"
#include "document/DefaultPatches.h"
#include "faces/model/ResizableModules.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include <cmath>
#include <set>

namespace nodewharf
{
namespace
{
constexpr float grid = 16.0f, positionLimit = 100000.0f;
const juce::Colour resizeMark = ui::palette::resizeMark;

/** The element count a module of the kind starts with. */
int defaultCount (Kind kind)
{
    // paintResizeHint looks for the first allowed count above this one, so a wrong start here
    // would show the wrong next size.
    switch (kind)
    {
        case kind::pads:
            return 16;
        case kind::pads8:
            return 8;
        case kind::pads4:
        case kind::gateButtons:
        case kind::sequentialSwitch:
            return 4;
        default:
            return 2;
    }
}

juce::String resizeHintText (Kind kind)
{
    if (kind == kind::pads || kind == kind::pads4 || kind == kind::pads8)
        return "Drag corner to add pads";
    return kind == kind::gateButtons ? "Drag corner to add buttons" : "Drag corner to add inputs";
}

float onGrid (float units)
{
    // 100 is 6.25 steps and gives 96; 104 is 6.5 steps and gives 112. The limit is itself a
    // multiple of 16, so clamping after the rounding cannot leave the grid.
    return juce::jlimit (-positionLimit, positionLimit, grid * std::round (units / grid));
}

bool altHeld()
{
    // Asks for the keys as they are now, since the drag details carry no modifiers.
    return juce::ModifierKeys::getCurrentModifiersRealtime().isAltDown();
}

bool isSavedGroupText (const juce::String& text)
{
    return text.startsWith (savedGroupDragPrefix);
}

juce::String savedGroupPathIn (const juce::String& text)
{
    return text.fromFirstOccurrenceOf (savedGroupDragPrefix, false, false);
}

// Supplies an id for the module being dragged, which is not in the document yet, so that a plan
// can refer to it without meeting an existing module. Gaps are filled: ids 1, 2 and 4 give 3. It
// starts at 1 because 0 means no module.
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
    // Pixels are turned into canvas units before the offsets are taken off, so the grip on the
    // title bar is the same at any zoom. With no pan, zoom 2, scale 1 and a width of 160, the
    // point (400, 200) gives 200 - 80 = 120 and 100 - 16 = 84, which snap to (128, 80).
    return { onGrid ((point.x - view.panX) / view.zoom - width * scale * 0.5f),
             onGrid ((point.y - view.panY) / view.zoom - grid * scale) };
}

juce::Point<float> PatchCanvas::dropPositionForKind (Kind kind, juce::Point<float> point) const
{
    return nodewharf::dropPositionForKind (kind, point, getView());
}

bool PatchCanvas::isInterestedInDragSource (const SourceDetails& details)
{
    const auto text = details.description.toString();
    return isSavedGroupText (text) || findModuleDescriptorById (text) != nullptr;
}

void PatchCanvas::itemDragEnter (const SourceDetails& details)
{
    autoPatchSuppressed = false;
    setSuggestionPreview (false);
    itemDragMove (details);
    refreshWiringSuggestion();
}

void PatchCanvas::itemDragMove (const SourceDetails& details)
{
    if (const auto text = details.description.toString(); isSavedGroupText (text))
    {
        savedGroupDragMove (savedGroupPathIn (text), details.localPosition.toFloat());
        return;
    }
    const auto* descriptor = findModuleDescriptorById (details.description.toString());
    if (descriptor == nullptr)
    {
        repaint();
        return;
    }
    // Moves come often, so the image is made again only for a new drag, another kind or an image
    // that is not valid.
    if (! dragActive || descriptor->kind != dragKind || ! dragImage.getImage().isValid())
        dragImage = createModuleDragImage (descriptor->kind);
    dragKind = descriptor->kind;
    dragActive = true;
    dropPoint = details.localPosition.toFloat();

    takeStateCopy();
    // The plan is made against a fresh copy with a record that exists only for this call; the
    // document itself is not touched until the drop.
    planAutoPatch (
        makeModuleRecord (dragKind, smallestFreeId (state.patch), dropPositionForKind (dragKind, dropPoint)),
        altHeld());
    repaint();
}

void PatchCanvas::itemDragExit (const SourceDetails&)
{
    endSavedGroupDrag();
    // Must come before endModuleDrag, which clears the plan this test reads.
    if (! autoPatchPlan.empty())
        announce ("Auto-patching cancelled.");
    endModuleDrag();
    refreshWiringSuggestion();
    repaint();
}

void PatchCanvas::itemDropped (const SourceDetails& details)
{
    if (const auto text = details.description.toString(); isSavedGroupText (text))
    {
        // The group's drag state is ended first. The path is read from the drag text, so it does
        // not depend on that state.
        itemDragExit (details);
        if (const auto path = savedGroupPathIn (text); path.isNotEmpty())
            insertSavedGroup (juce::File (path), details.localPosition.toFloat());
        return;
    }
    // Brings the plan in line with the exact drop point and the present state of the Alt key.
    itemDragMove (details);
    std::optional<CableRecord> cableToSplit;
    auto connectToNeighbours = false;
    // The first plan entry decides: if it replaces its original cable, that cable is to be split
    // by the new module, otherwise the module is connected to its neighbours. Both answers are
    // copied out because endModuleDrag clears the plan.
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
        // An id that is not positive means no module was added; the selection then stays empty.
        if (id > 0)
        {
            selection = { id };
            primarySelection = id;
            lastAddedModule = id;
        }
        changeListenerCallback (nullptr);
        if (primarySelection != 0)
        {
            // Looks for real cables on the new module in the canvas's copy, so the announcement
            // reports what was patched and not what was planned.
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
    refreshWiringSuggestion();
    repaint();
}

bool PatchCanvas::shouldDrawDragImageWhenOver()
{
    // The canvas draws a module, or a group once read, itself, snapped to the grid where it will land.
    return savedGroupDragPath.isNotEmpty() && ! savedGroupPreview.loaded;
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
    // The image may hold more pixels than it covers on screen, and dividing by its scale undoes
    // that: 400 pixels at scale 2 are drawn 200 wide.
    g.drawImageTransformed (
        dragImage.getImage(),
        juce::AffineTransform::scale ((float) (1.0 / dragImage.getScale())).translated (topLeft));
}

void PatchCanvas::paintResizeHint (juce::Graphics& g)
{
    if (! dragActive)
        return;
    // A kind sized by a count shows the panel its next count would take, and how to get there.
    const auto& counts = getAllowedCounts (dragKind);
    const auto start = defaultCount (dragKind);
    // Without an allowed count above the starting one the module cannot grow, and no hint is
    // drawn.
    const auto next =
        std::find_if (counts.begin(), counts.end(), [start] (int count) { return count > start; });
    if (next == counts.end())
        return;
    const auto p = canvasToScreen (dropPositionForKind (dragKind, dropPoint));
    const auto k = moduleScaleForKind (dragKind) * state.zoom;
    const auto a = getPanelSizeForCount (dragKind, start) * k, b = getPanelSizeForCount (dragKind, *next) * k;
    const juce::Rectangle<float> current (p.x, p.y, a.x, a.y), grown (p.x, p.y, b.x, b.y);
    const auto canvasBounds = getLocalBounds().toFloat();
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (getLocalBounds());
        g.setColour (resizeMark.withAlpha ((juce::uint8) 0x0E));
        g.fillRoundedRectangle (grown, 8.0f * k);
        g.setColour (resizeMark.withAlpha ((juce::uint8) 0xD9));
        // Moving in by half the 1.5 stroke keeps the brackets inside the grown outline.
        ui::drawCornerBrackets (g, grown.reduced (0.75f), 8.0f * k, 5.0f, 7.0f, juce::PathStrokeType (1.5f));
    }

    const auto text = resizeHintText (dragKind);
    const juce::Font font (12.0f);
    const auto width = juce::jmin ((float) font.getStringWidth (text) + 16.0f, canvasBounds.getWidth());
    const auto height = juce::jmin (21.0f, canvasBounds.getHeight());
    // The 25 is the 21 high box plus a gap of 4. In a canvas 600 high, a panel ending at 580 would
    // need 605, so the text goes above the panel instead.
    const auto top = current.getBottom() + 25.0f <= canvasBounds.getBottom() ? current.getBottom() + 4.0f
                                                                             : current.getY() - 25.0f;
    // Lines the box up with the panel's right edge but keeps it inside the canvas. The width was
    // capped to the canvas above, so the lower limit cannot pass the upper one.
    const auto right =
        juce::jlimit (canvasBounds.getX() + width, canvasBounds.getRight(), current.getRight());
    const juce::Rectangle<float> box (
        right - width, juce::jlimit (canvasBounds.getY(), canvasBounds.getBottom() - height, top), width,
        height);
    g.setColour (juce::Colour (canvascolours::labelBox));
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (resizeMark);
    g.setFont (font);
    g.drawText (text, box, juce::Justification::centred, true);
}

void PatchCanvas::openModulePickerAt (juce::Point<float> canvasPoint)
{
    const auto screen = canvasToScreen (canvasPoint);
    const juce::Point<int> position ((int) std::nearbyint (screen.x), (int) std::nearbyint (screen.y));
    // The choice may come after the canvas is gone, hence the safe pointer. The point is kept in
    // canvas units, so panning or zooming in the meantime does not move it.
    showModulePicker (
        *this, position,
        [safe = juce::Component::SafePointer<PatchCanvas> (this), canvasPoint] (Kind kind)
        {
            if (safe == nullptr)
                return;
            auto& canvas = *safe;
            // Connecting to neighbours is left out while cables are locked or Alt is held at the
            // moment of the choice.
            const auto id = canvas.document.addModule (kind, canvas.freeSpotInView (kind, canvasPoint),
                                                       std::nullopt, 0, ! canvas.cablesLocked && ! altHeld());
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
