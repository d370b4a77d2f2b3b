/*
 * Keeps an editor component for each Host module that has a plug-in, placed over the module's face
 * and stacked like the modules. Syncing drops stale editors, creates and places the others, and
 * then brings their native windows into line. While the view moves, still images stand in until a
 * deadline that each move pushes back. The pointer's position gives a coverage area over one
 * editor, from which the cables crossing it are flagged at the next paint.
 */
#include "canvas/PatchCanvas.h"

#include "canvas/HostEditor.h"
#include "canvas/HostEditorCoverage.h"
#include "canvas/PatchRadar.h"
#include "canvas/editing/CablePicker.h"
#include "canvas/editing/HostPanelSlot.h"
#include "canvas/editing/InlineEditors.h"
#include "catalogue/KindTraits.h"
#include "document/ModuleGeometry.h"
#include "hosting/panels/HostPanel.h"

namespace nodewharf
{
namespace
{
/** The plug-in editor's place on a Host module's face, in module units. */
juce::Rectangle<float> hostedEditorBounds (const ModuleRecord& module)
{
    // A module of 400 by 500 gives an editor of 368 by 303 at (16, 47), leaving 150 units below
    // it.
    const auto size = getModuleSize (module);
    return { 16.0f, 47.0f, size.width - 32.0f, size.height - 197.0f };
}

/** How long native windows stay still images after the view last moved. */
constexpr double hostRefreshDelayMs = 90.0;
} // namespace

void PatchCanvas::syncHostEditors()
{
    // Until the constructor has made the components the editors are ordered behind.
    if (radar == nullptr || textEditors == nullptr)
        return;
    for (auto it = hostEditors.begin(); it != hostEditors.end();)
    {
        const auto* module = findModuleById (state.patch, it->first);
        // A module whose plug-in was exchanged also loses its editor; the loop below makes one for
        // the new plug-in.
        const auto stale = module == nullptr || module->kind != kind::host
                           || module->hostedPlugin != it->second->getPlugin();
        it = stale ? hostEditors.erase (it) : std::next (it);
    }

    // The plug-ins' windows would lie over the panel.
    hostEditorsUnderPanel = isHostPanelShowing();
    const auto view = getView();
    for (size_t i = 0; i < state.patch.modules.size(); ++i)
    {
        const auto& module = state.patch.modules[i];
        if (module.kind != kind::host || module.hostedPlugin == nullptr)
            continue;
        // A new module gets an empty entry here, which is filled at once.
        auto& editor = hostEditors[module.id];
        if (editor == nullptr)
        {
            editor = std::make_unique<HostEditor> (*this, module.hostedPlugin);
            addChildComponent (*editor, 0);
        }
        // Hidden editors stay in the map, so showing the module again needs no new one.
        if (module.minimized || module.bypassed || hostEditorsUnderPanel)
        {
            editor->setVisible (false);
            continue;
        }
        editor->setVisible (true);
        // From module units through the kind's scale and the module's position to the screen,
        // rounded outwards to whole pixels.
        const auto area = view.canvasToScreen (hostedEditorBounds (module) * moduleScaleForKind (module.kind)
                                               + juce::Point (module.x, module.y))
                              .getSmallestIntegerContainer();
        auto region = editorVisibleRegion (state.patch, (int) i, area, view, state.zoom);
        cablePicker->excludeFromRegion (region, area.getPosition());
        if (auto* hosted = editor->getEditor();
            hosted != nullptr && ! area.isEmpty() && editor->getBounds() != area
            && hosted->getSurface() != nullptr && hosted->getSurface()->isNativeWindowShowing())
        {
            // Moving native windows lags behind the drawn canvas: a still image follows the view instead.
            hosted->beginNavigationPreview();
            // A move at 1000 ms sets the refresh for 1090; another at 1050 puts it off to 1140.
            hostRefreshTime = now() + hostRefreshDelayMs;
        }
        editor->setBounds (area);
        editor->setVisibleRegion (std::move (region));
    }

    if (hostEditors.empty())
        return;
    // Walks from the topmost module down, putting each editor behind the one before. Modules A, B,
    // C end up as radar, title editor, C, B, A from front to back.
    juce::Component* previous = radar.get();
    textEditors->groupTitleEditor.toBehind (previous);
    previous = &textEditors->groupTitleEditor;
    for (auto i = state.patch.modules.size(); i-- > 0;)
        if (const auto found = hostEditors.find (state.patch.modules[i].id); found != hostEditors.end())
        {
            found->second->toBehind (previous);
            previous = found->second.get();
        }
    // Runs last, once bounds, visible regions and order are settled.
    for (auto& entry : hostEditors)
        if (auto* hosted = entry.second->getEditor())
            hosted->syncNativeWindow();
}

void PatchCanvas::refreshHostEditorsAfterNavigation()
{
    // Zero means no refresh is due. Resetting it before the loop makes one pause cause one
    // refresh.
    if (hostRefreshTime <= 0.0 || now() < hostRefreshTime)
        return;
    hostRefreshTime = 0.0;
    for (auto& entry : hostEditors)
        entry.second->refreshNativeSurface();
}

void PatchCanvas::updateHostEditorCoverage (std::optional<juce::Point<int>> pointer)
{
    const auto& i = interaction;
    // During a drag, pan or resize the coverage is left empty.
    const auto moving = i.dragSource || i.cableDragStarted || i.panningView || i.movingModules
                        || i.movingGroupId != 0 || i.resizeModuleId != 0 || i.resizingGroupId != 0;
    std::vector<juce::Rectangle<float>> coverage;
    if (pointer && ! moving && getLocalBounds().contains (*pointer))
    {
        auto* top = getTopLevelComponent();
        // Searched from the top-level component, so that something lying over the editor counts as
        // what the pointer is on.
        const auto* under = top->getComponentAt (top->getLocalPoint (this, *pointer));
        const auto view = getView();
        for (auto& entry : hostEditors)
        {
            auto& editor = *entry.second;
            if (under == nullptr || (under != &editor && ! editor.isParentOf (under)))
                continue;
            for (const auto& r : editor.visibleEditorRegionAt (*pointer))
                addCoverageRectangle (coverage, { view.screenToCanvas (r.getTopLeft().toFloat()),
                                                  view.screenToCanvas (r.getBottomRight().toFloat()) });
            break;
        }
    }
    // Pointer moves that leave the coverage as it was cost no redraw of the cable layer.
    if (coverage == hostEditorCoverage)
        return;
    hostEditorCoverage = std::move (coverage);
    // The empty list is the sign to updateCablesOverHostEditors that the flags must be worked out
    // again.
    cablesOverHostEditor.clear();
    if (! hostEditorCoverage.empty())
        hoverRectangle.reset();
    cableLayer.drop();
    repaint();
}

void PatchCanvas::updateCablesOverHostEditors()
{
    const auto& cables = state.patch.cables;
    const auto& geometries = cableCache.geometries();
    // Flags matching the cables in number count as current, so a change of coverage has to clear
    // them. The geometries must match too, as they are read by the same index.
    if (hostEditorCoverage.empty() || cablesOverHostEditor.size() == cables.size()
        || geometries.size() != cables.size())
        return;
    cablesOverHostEditor.assign (cables.size(), false);
    for (size_t c = 0; c < cables.size(); ++c)
    {
        // With a style thickness of 2, a poly cable is tested at 1.65 * 2 * 1.4 = 4.62 units and a
        // single voice at 2.8, so the flags still hold when the highlight moves.
        const auto& geometry = geometries[c];
        // The widest the cable is ever drawn: poly and highlighted.
        const auto thickness = (geometry.voices > 1 ? 1.65f : 1.0f) * cableStyle.thickness * 1.4f;
        cablesOverHostEditor[c] =
            std::any_of (hostEditorCoverage.begin(), hostEditorCoverage.end(),
                         [&] (const juce::Rectangle<float>& area)
                         { return cableCoversRect (state.patch, geometry, area, thickness); });
    }
}

bool PatchCanvas::isHostPanelShowing() const
{
    const auto* panel = hostPanels->getPanel();
    return panel != nullptr && panel->isVisible();
}

void PatchCanvas::focusGained (FocusChangeType)
{
    if (isHostPanelShowing())
        hostPanels->getPanel()->grabKeyboardFocus();
}

PatchCanvas::HostEditor* PatchCanvas::getHostEditor (int32_t moduleId) const
{
    // Looks up without inserting, so asking about a module without an editor leaves the map alone.
    const auto found = hostEditors.find (moduleId);
    return found != hostEditors.end() ? found->second.get() : nullptr;
}
} // namespace nodewharf
