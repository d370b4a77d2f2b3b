/*
 * Drives a macro control with pointer events sent through xdotool and checks what reaches the
 * document, the host listener and the menu presenter. The fixture loads a patch in which the macro
 * at index 4 has three targets, then puts the control on the desktop. The tests press at the
 * knob's centre, pump messages until the effect of the press shows, move, release and wait again.
 * Only then do they read a fresh copy of the patch and the counts kept by the host.
 */
#include "catalogue/entries/ToneIndexes.h"
#include "document/DefaultPatches.h"
#include "document/RecordHelpers.h"
#include "editor/WindowFixture.h"
#include "performance/MacroControl.h"

#include "HostMacroListener.h"

using nodewharf::test::moveTo;
using nodewharf::test::pumpMessages;
using nodewharf::test::pumpUntil;
using nodewharf::test::xdotool;

namespace nodewharf::test
{
namespace
{
constexpr int filterCount = 3;

/** A macro control in a window of its own on the virtual display, its macro driving the cutoff of three
    filters, and a host listening to the macro's parameter. */
class MacroControlWindowTest : public WindowFixture
{
protected:
    void SetUp() override
    {
        DocumentState state;
        for (int i = 0; i < filterCount; ++i)
        {
            state.patch.modules.push_back (
                makeModuleRecord (kind::filter, i + 1, { 300.0f * (float) i, 100.0f }));
            MacroTarget target;
            // Matches the id given to the filter made in this same pass, so each target finds its
            // own module.
            target.moduleId = i + 1;
            target.parameterIndex = multimodeFilterModule::cutoff;
            target.start = 0.1f * (float) i;
            state.patch.macros[4].targets.push_back (target);
        }
        state.patch.macros[4].name = "Brightness";
        // Loading comes before the host starts listening, so nothing it sets off can count as a
        // gesture.
        processor->getDocument().replaceState (state, true);
        processor->addListener (&host);
        control = std::make_unique<MacroControl> (*processor, 4, nullptr);
        control->setSize (260, 90);
        shown = std::make_unique<OnDesktop> (*control);
    }

    void TearDown() override
    {
        // A failed ASSERT can end a test between press and release; letting go here keeps the
        // button from staying down for the next test.
        xdotool ({ "mouseup", "1" });
        // The window was built from the control, so it goes first. The base teardown comes last
        // because the listener is still to be removed from the processor.
        shown.reset();
        control.reset();
        processor->removeListener (&host);
        WindowFixture::TearDown();
    }

    Patch patch() { return processor->getDocument().copyState().patch; }

    HostMacroListener host { processor->getProcessorLock(), 5 };
    std::unique_ptr<MacroControl> control;
    std::unique_ptr<OnDesktop> shown;
};

TEST_F (MacroControlWindowTest, AKnobDragIsOneUndoEntryAndOneHostGestureAndMovesEveryTarget)
{
    const auto before = patch();
    const auto knob = control->knob.getScreenBounds().getCentre();
    ASSERT_TRUE (moveTo (knob));
    ASSERT_TRUE (xdotool ({ "mousedown", "1" }));
    // The event arrives through the display server some time after xdotool returns, so the moves
    // wait until the knob has seen the press.
    ASSERT_TRUE (pumpUntil ([this] { return control->knob.dragging; })) << "the knob never took the press";
    // These are distances above the press point, not steps: the drag ends 72 pixels up, and 72 /
    // 180 gives 0.4. The tolerance of 0.02 allows 3.6 pixels.
    for (const int up : { 20, 40, 60, 72 })
    {
        ASSERT_TRUE (moveTo (knob.translated (0, -up)));
    }
    EXPECT_TRUE (captureScreen (control->getScreenBounds(), "macro-control-drag").existsAsFile());
    ASSERT_TRUE (xdotool ({ "mouseup", "1" }));
    ASSERT_TRUE (pumpUntil ([this] { return ! control->knob.dragging; }))
        << "the knob never took the release";

    const auto after = patch();
    EXPECT_NEAR (after.macros[4].value, 72.0f / 180.0f, 0.02f);
    for (int i = 0; i < filterCount; ++i)
    {
        SCOPED_TRACE (i);
        const auto& target = after.macros[4].targets[(size_t) i];
        const auto* module = findModuleById (after, target.moduleId);
        // Compares with the target's own mapping of the stored macro value, so a pixel of error in
        // the drag cannot fail this check.
        EXPECT_NEAR (module->values[multimodeFilterModule::cutoff],
                     target.valueAt (*module, after.macros[4].value), 1.0e-3f);
        EXPECT_NE (module->values[multimodeFilterModule::cutoff],
                   findModuleById (before, target.moduleId)->values[multimodeFilterModule::cutoff]);
    }
    EXPECT_EQ (host.begins, 1);
    EXPECT_EQ (host.ends, 1);
    EXPECT_FALSE (host.toldUnderLock);

    auto& document = processor->getDocument();
    ASSERT_TRUE (document.canUndo());
    document.undo();
    // This also needs the fixture's loading of the patch to leave no undo entry.
    EXPECT_FALSE (document.canUndo()) << "the whole drag is one undo entry";
    EXPECT_EQ (patch().macros[4].value, before.macros[4].value);
}
TEST_F (MacroControlWindowTest, ARightClickOnTheKnobOpensItsMenuAndStartsNoDrag)
{
    std::vector<std::pair<juce::PopupMenu, juce::PopupMenu::Options>> shownMenus;
    // Records the menu and its options instead of showing them, so the test can inspect both.
    control->menuPresenter = [&] (juce::PopupMenu menu, const juce::PopupMenu::Options& options)
    { shownMenus.emplace_back (std::move (menu), options); };
    const auto knob = control->knob.getScreenBounds().getCentre();
    ASSERT_TRUE (moveTo (knob));
    ASSERT_TRUE (xdotool ({ "mousedown", "3" }));
    ASSERT_TRUE (pumpUntil ([&] { return ! shownMenus.empty(); })) << "no menu after the press";
    // Moving with the right button held would raise the macro to about 40 / 180 = 0.22 if the
    // press had started a drag.
    ASSERT_TRUE (moveTo (knob.translated (0, -40)));
    ASSERT_TRUE (xdotool ({ "mouseup", "3" }));
    const auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    // The knob's dragging flag should stay false throughout, so it cannot signal the release;
    // JUCE's own mouse source can.
    ASSERT_TRUE (pumpUntil ([&] { return ! mouse.isDragging(); })) << "JUCE never took the release";
    pumpMessages();

    ASSERT_EQ (shownMenus.size(), 1u);
    juce::PopupMenu::MenuItemIterator it (shownMenus.front().first);
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.getItem().text, "MIDI Learn");
    // The menu belongs at the press point, not 40 pixels higher where the pointer ended.
    EXPECT_EQ (shownMenus.front().second.getTargetScreenArea().getPosition(), knob);
    EXPECT_EQ (shownMenus.front().second.getStandardItemHeight(), 24);
    EXPECT_EQ (host.begins, 0);
    EXPECT_FALSE (control->knob.dragging);
    EXPECT_EQ (patch().macros[4].value, 0.0f);
}
} // namespace
} // namespace nodewharf::test
