/*
 * Keeps the canvas selection: a set of module ids with one primary id, and a selected cable held
 * as an index, with -1 for none. Presses, toggles, cable picks and the lasso all write these
 * fields. A lasso runs through begin, update and end, and its updates start again from the base
 * set that begin recorded.
 */
#include "canvas/PatchCanvas.h"

#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"

namespace nodewharf
{
namespace
{
constexpr float lassoDeadZone = 4.0f;

// The set is sorted, so its first id is the smallest: 7, 3 and 5 give 3. Zero stands for no
// module.
int32_t lowestOf (const std::set<int32_t>& ids)
{
    return ids.empty() ? 0 : *ids.begin();
}
} // namespace

void PatchCanvas::selectOnlyModule (int32_t moduleId)
{
    // A lasso left active would overwrite this selection at its next update.
    if (interaction.lassoActive)
        endLasso();
    primarySelection = moduleId;
    selection.clear();
    if (moduleId > 0)
        selection.insert (moduleId);
}

void PatchCanvas::selectModuleOnPress (int32_t moduleId)
{
    runPressAction (
        [this, moduleId]
        {
            if (findModuleById (state.patch, moduleId) == nullptr)
                return;
            // A press on a module that is already selected keeps the others selected and just
            // makes it the primary one.
            if (selection.count (moduleId) == 0)
                selectOnlyModule (moduleId);
            primarySelection = moduleId;
            selectedCable = -1;
            repaint();
        });
}

void PatchCanvas::toggleModuleSelection (int32_t moduleId)
{
    // erase returns 0 when the id wasn't selected, which is the case for adding it. The primary is
    // then the lowest id, not the toggled one: adding 12 to 4 and 9 leaves 4.
    if (selection.erase (moduleId) == 0)
        selection.insert (moduleId);
    primarySelection = lowestOf (selection);
    selectedCable = -1;
    repaint();
}

void PatchCanvas::selectCable (const CableRecord& cable)
{
    const auto& cables = state.patch.cables;
    // Matched by sockets, so the caller may pass a copy. The index stored below holds while the
    // patch's cable list keeps its order.
    const auto found = std::find_if (cables.begin(), cables.end(),
                                     [&cable] (const CableRecord& c) { return c.joinsSameSockets (cable); });
    if (found == cables.end())
        return;
    if (interaction.lassoActive)
        endLasso();
    primarySelection = 0;
    selection.clear();
    selectedCable = (int) (found - cables.begin());
    repaint();
    if (found->feedback)
        announce (cablesLocked ? "Feedback cable selected. Cables are locked."
                               : "Feedback cable selected. One-sample delay. Delete/Backspace removes it.");
    else
        announce (cablesLocked ? "Wire selected. Cables are locked."
                               : "Wire selected. Delete/Backspace removes it. Click empty space to clear the "
                                 "selection.");
}

void PatchCanvas::announceSelection()
{
    announce (juce::String ((int) selection.size()) + " selected. "
              + (isStandaloneHost
                     ? "Delete/Backspace removes the selection. Escape clears it."
                     : "Delete/Backspace removes the selection. Click empty space to clear it."));
}

void PatchCanvas::beginLasso (const CanvasPointerEvent& event)
{
    auto& i = interaction;
    cancelCableDrag();
    i.lassoStartSelection = selection;
    // With Shift held the lasso adds to the present selection; otherwise its updates start from
    // nothing.
    i.lassoBaseSelection = event.mods.isShiftDown() ? selection : std::set<int32_t> {};
    const auto fromRight = event.mods.isRightButtonDown();
    runPressAction (
        [this, fromRight]
        {
            selectedCable = -1;
            if (! fromRight)
            {
                selection = interaction.lassoBaseSelection;
                primarySelection = lowestOf (selection);
            }
            repaint();
        });
    i.lassoActive = true;
    i.lassoMoved = false;
    i.lassoFromRightButton = fromRight;
    i.lassoStart = screenToCanvas (event.position);
    i.lassoRect = {};
    setMouseCursor (juce::MouseCursor::CrosshairCursor);
    repaint();
}

void PatchCanvas::updateLasso (juce::Point<float> point, bool apply)
{
    auto& i = interaction;
    // The distance is taken before conversion to canvas units, so zoom doesn't affect it. Once
    // passed, lassoMoved keeps the rectangle following even back near the press.
    if (! i.lassoMoved && point.getDistanceFrom (i.pressPosition) < lassoDeadZone)
        return;
    i.lassoMoved = true;
    const auto end = screenToCanvas (point);
    i.lassoRect = juce::Rectangle<float> (i.lassoStart, end);
    if (apply)
    {
        // Rebuilt from the base set at each update, so modules drop out again when the rectangle
        // shrinks. Touching edges don't count: a rectangle that ends at x = 100 doesn't take a
        // module that starts there.
        auto chosen = i.lassoBaseSelection;
        const auto& r = i.lassoRect;
        if (r.getWidth() > 0.0f && r.getHeight() > 0.0f)
            for (const auto& module : state.patch.modules)
            {
                const auto m = getModuleRectangle (module);
                if (m.getWidth() > 0.0f && m.getHeight() > 0.0f && m.getX() < r.getRight()
                    && r.getX() < m.getRight() && m.getY() < r.getBottom() && r.getY() < m.getBottom())
                    chosen.insert (module.id);
            }
        selection = std::move (chosen);
        primarySelection = lowestOf (selection);
    }
    repaint();
}

void PatchCanvas::endLasso()
{
    // Resets the drag state alone; the selection stays as the last update left it.
    auto& i = interaction;
    i.lassoActive = i.lassoMoved = i.lassoFromRightButton = false;
    i.lassoRect = {};
    repaint();
}
} // namespace nodewharf
