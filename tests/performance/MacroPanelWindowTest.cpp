/*
 * Opens the whole editor with its macro panel showing and operates it with a real mouse pointer on
 * the desktop. SetUp() prepares the document and the panel flag before the window opens; a test
 * then puts the editor on the desktop, turns a component's position into a global one and moves,
 * presses or clicks there. Input comes back through the message loop, so the tests poll for its
 * effect instead of expecting it at once. What is checked is the panel, the canvas marks and the
 * document's macro order.
 */
#include "editor/WindowFixture.h"
#include "performance/MacroPanel.h"

#include "document/PatchTestHelpers.h"

using namespace nodewharf;
using namespace nodewharf::test;

namespace
{
/** The editor with its macro panel open on three filters and three macros: two with targets, one named. */
class MacroPanelWindow : public WindowFixture
{
protected:
    void SetUp() override
    {
        Patch patch;
        patch.initialEmptyMacro = -1;
        for (int32_t id = 1; id <= 3; ++id)
        {
            // The three modules stand side by side at x 60, 390 and 720.
            auto& module = addModule (patch, kind::filter, id);
            module.x = 60.0f + (float) (id - 1) * 330.0f;
            module.y = 80.0f;
        }
        patch.macros[0].name = "Brightness";
        patch.macros[0].targets = { macroTarget (1, 0, 0.2f, 0.8f), macroTarget (2, 0) };
        patch.macros[1].targets = { macroTarget (3, 1) };
        patch.macros[2].name = "Spare";
        DocumentState state;
        state.patch = patch;
        state.panX = state.panY = 0.0f;
        state.zoom = 0.8f;
        processor->getDocument().replaceState (state, true);
        // Set before open(), so the panel is part of the window from the start and macros() can
        // find it.
        processor->setUiFlag (EditorPort::macroPanelVisible, true);
        open();
    }

    // Looks the panel up by its component id at each call. It needs a window that is open and
    // contains the panel, since the result is used without a check.
    MacroPanel& macros() { return *dynamic_cast<MacroPanel*> (findById (window(), "macroPanel")); }
};
} // namespace

TEST_F (MacroPanelWindow, ShowsTheMacrosWithTheirTargets)
{
    // Keeps the editor on the desktop until the end of the test. isShowing() needs this: it is
    // true only when the component and its parents are visible in a real window.
    OnDesktop shown (*editor);
    auto& panel = macros();
    ASSERT_TRUE (panel.isShowing());
    EXPECT_EQ (panel.getTargetRows (0).size(), 2u);
    EXPECT_EQ (panel.getTargetRows (1).size(), 1u);
    const auto image = panel.createComponentSnapshot (panel.getLocalBounds());
    EXPECT_TRUE (saveScreenshot (image, "macro-panel-with-targets"));
}

TEST_F (MacroPanelWindow, AClickOnARowMarksItsTargetsOnTheCanvas)
{
    OnDesktop shown (*editor);
    auto& strip = macros().getControl (0);
    // y 80 is above the target rows, which begin at 83, so the click lands on the macro itself.
    const auto target = strip.localPointToGlobal (juce::Point<int> (strip.getWidth() / 2, 80));
    ASSERT_TRUE (moveTo (target));
    ASSERT_TRUE (nodewharf::test::click());
    pumpUntil ([this] { return ! window().getCanvas().getHighlightRefs().empty(); });
    // These are the two targets of slot 0, as module id and parameter.
    EXPECT_EQ (window().getCanvas().getHighlightRefs(), (std::vector<HighlightRef> { { 1, 0 }, { 2, 0 } }));
    EXPECT_TRUE (window().getCanvas().getSelection().empty()) << "a single click only marks";
}

TEST_F (MacroPanelWindow, ARealDragOfAGripReordersTheRows)
{
    OnDesktop shown (*editor);
    auto& panel = macros();
    auto& grip = panel.getGrip (2);
    ASSERT_TRUE (grip.isShowing());
    const auto from = grip.localPointToGlobal (grip.getLocalBounds().getCentre());
    // The distance between the tops of rows 2 and 0, upwards. It carries row 2 to where row 0
    // began, well past that row's middle.
    const auto to = from.translated (0, -(panel.getControl (2).getY() - panel.getControl (0).getY()));
    ASSERT_TRUE (moveTo (from));
    ASSERT_TRUE (xdotool ({ "mousedown", "1" }));
    // The press must have reached the grip before the pointer moves; otherwise the moves could be
    // handled as plain hovering.
    ASSERT_TRUE (pumpUntil ([&] { return panel.getReorderPhase() != ReorderPress::Phase::idle; }))
        << "the grip never took the press";
    for (int step = 1; step <= 8; ++step)
    {
        // Multiplying before dividing makes the eighth step land exactly on `to`. The steps
        // between give the grip a run of drag events, as a hand would.
        ASSERT_TRUE (moveTo (from + (to - from) * step / 8));
    }
    EXPECT_TRUE (pumpUntil ([&] { return panel.getReorderPhase() == ReorderPress::Phase::dragging; }))
        << "phase " << (int) panel.getReorderPhase() << ", not dragging";
    ASSERT_TRUE (xdotool ({ "mouseup", "1" }));
    EXPECT_TRUE (pumpUntil ([&] { return ! panel.isReorderActive(); })) << "the drag never ended";
    const auto order = processor->getDocument().copyState().patch.macroOrder;
    // Slot 2 now comes before slot 0 in the document as well as on screen.
    EXPECT_EQ (order[0], 2);
    EXPECT_EQ (order[1], 0);
    EXPECT_LT (panel.getControl (2).getY(), panel.getControl (0).getY());
}

TEST_F (MacroPanelWindow, AddMacroScrollsToTheNewRowAndFocusesItsGrip)
{
    OnDesktop shown (*editor);
    auto& panel = macros();
    auto& add = panel.getAddButton();
    const auto at = add.localPointToGlobal (add.getLocalBounds().getCentre());
    ASSERT_TRUE (moveTo (at));
    ASSERT_TRUE (nodewharf::test::click());
    // Slots 0 to 2 are in use, so slot 3 is the one to be revealed.
    pumpUntil ([&panel] { return panel.getControl (3).isVisible(); });
    ASSERT_TRUE (panel.getControl (3).isVisible()) << "the lowest hidden slot";
    auto& grip = panel.getGrip (3);
    // With the focus on the grip, the arrow keys can move the new row straight away.
    EXPECT_TRUE (grip.hasKeyboardFocus (false));
    EXPECT_FALSE (grip.focusVisible) << "a mouse click shows no focus ring";
    const auto& strip = panel.getControl (3);
    const auto top = panel.getViewport().getViewPositionY();
    // Top and bottom are both checked against the visible part of the list, so a row that is half
    // scrolled in would fail.
    EXPECT_GE (strip.getY(), top);
    EXPECT_LE (strip.getBottom(), top + panel.getViewport().getViewHeight());
    EXPECT_FALSE (processor->getDocument().canUndo()) << "revealing is no edit";
}
