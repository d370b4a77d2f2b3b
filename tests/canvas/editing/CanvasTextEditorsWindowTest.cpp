/*
 * Types into the canvas's group title editor, parameter value editor and label prompt through
 * xdotool, and checks what reaches the document. The fixture loads one group around one module and
 * waits until the canvas shows both at the right zoom. Each test then opens an editor, makes sure
 * that it has the keyboard focus, types a text with Return and waits for the editor to go before
 * it reads the document. The focus matters, because the keys go to whatever holds it.
 */
#include "canvas/editing/InlineEditors.h"
#include "catalogue/entries/DelayIndexes.h"
#include "editor/WindowFixture.h"

#include "../../document/PatchTestHelpers.h"

using namespace nodewharf;
using nodewharf::test::moveTo;
using nodewharf::test::pumpMessages;
using nodewharf::test::xdotool;

namespace
{
/** Typing into the canvas's editors with the real keyboard: a grouped Feedback Delay at zoom 0.8. */
class CanvasTextEditorsWindowTest : public nodewharf::test::WindowFixture
{
protected:
    // A failed assertion here keeps the test body from running, so the tests can rely on a canvas
    // that shows the patch.
    void SetUp() override
    {
        open();
        Patch patch;
        auto& delay = addModule (patch, kind::feedbackDelay, 1);
        delay.x = 160.0f;
        delay.y = 160.0f;
        ModuleGroup group;
        group.id = 3;
        group.title = "Echoes";
        group.x = 112.0f;
        group.y = 80.0f;
        group.width = 640.0f;
        group.height = 560.0f;
        // The group's frame starts at y 80 and its module at y 160, which leaves a strip along the
        // top where a click meets the frame and not the module.
        group.members = { 1 };
        patch.groups.push_back (group);
        DocumentState state;
        state.patch = std::move (patch);
        state.panX = state.panY = 0.0f;
        state.zoom = 0.8f;
        processor->getDocument().replaceState (state, true);
        ASSERT_TRUE (nodewharf::test::pumpUntil (
            [&] {
                // The patch was moved into the state above. The view is compared as well as the
                // group, since screen points are worked out from it.
                return canvas().getView() == ViewTransform::of (state)
                       && canvas().getState().patch.groups.size() == 1;
            }))
            << "the canvas never showed the group";
    }

    PatchCanvas& canvas() { return window().getCanvas(); }
    DocumentState copy() const { return processor->getDocument().copyState(); }

    /** Types `text` with the real keyboard, then presses Return. */
    static void typeAndReturn (const juce::String& text)
    {
        // The keys reach the editor in order, Return after the text.
        ASSERT_TRUE (xdotool ({ "type", "--delay", "40", text }));
        ASSERT_TRUE (xdotool ({ "key", "Return" }));
    }
};
} // namespace

// Covers the two editors that open on the canvas itself, one after the other on the same patch.
TEST_F (CanvasTextEditorsWindowTest, ADoubleClickedGroupTitleAndATypedValueAreWhatWasTyped)
{
    nodewharf::test::OnDesktop shown (*editor);
    auto& editors = canvas().getTextEditors();

    // The point lies 20 units below the group's top edge at 80 and above the module at 160, within
    // the frame's width from 112 to 752.
    const auto onFrame =
        canvas().localPointToGlobal (canvas().canvasToScreen ({ 600.0f, 100.0f }).roundToInt());
    ASSERT_TRUE (moveTo (onFrame));
    ASSERT_TRUE (nodewharf::test::click (2));
    ASSERT_TRUE (nodewharf::test::pumpUntil ([&] { return editors.titleEditorGroup == 3; }))
        << editors.titleEditorGroup;
    // The argument true also accepts the focus on a child of the editor.
    EXPECT_TRUE (editors.groupTitleEditor.hasKeyboardFocus (true));
    EXPECT_TRUE (nodewharf::test::captureScreen (window().getScreenBounds(), "canvas-group-title-editor")
                     .existsAsFile());
    typeAndReturn ("Delays");
    EXPECT_TRUE (nodewharf::test::pumpUntil ([&] { return ! editors.groupTitleEditor.isVisible(); }))
        << "Return leaves the editor open";
    // The old title was "Echoes". Had it not been selected on opening, the typed letters would
    // have joined it instead of replacing it.
    EXPECT_EQ (findGroupById (copy().patch, 3)->title, "Delays") << "the opening text was selected";

    canvas().showParameterValueEditor (*findModuleById (canvas().getState().patch, 1),
                                       feedbackDelayModule::time, feedbackDelayModule::time);
    // Checked without pumping: the call has to show the editor before it returns, and give it the
    // focus too.
    ASSERT_TRUE (editors.parameterValueEditor.isShowing());
    EXPECT_TRUE (editors.parameterValueEditor.hasKeyboardFocus (true));
    typeAndReturn ("480 ms");
    EXPECT_TRUE (nodewharf::test::pumpUntil ([&] { return ! editors.parameterValueEditor.isVisible(); }))
        << "Return leaves the editor open";
    // The value is typed in milliseconds and stored in seconds: 480 / 1000 = 0.48.
    EXPECT_FLOAT_EQ (findModuleById (copy().patch, 1)->values[feedbackDelayModule::time], 0.48f);
}

TEST_F (CanvasTextEditorsWindowTest, TheLabelPromptSavesWhatIsTypedAndReturnConfirms)
{
    nodewharf::test::OnDesktop shown (*editor);
    canvas().showModuleLabelEditor (1);
    // Borrowed from the canvas's editors, which own the prompt and drop it on closing. After
    // Return the pointer may dangle, so the wait below asks the owner instead.
    auto* dialog = canvas().getTextEditors().textEntryDialog.get();
    ASSERT_NE (dialog, nullptr);
    // Typing has to wait for this: earlier keys would not reach the field.
    EXPECT_TRUE (nodewharf::test::pumpUntil ([dialog] { return dialog->textField.hasKeyboardFocus (false); }))
        << "the prompt's field never had the focus";
    EXPECT_TRUE (
        nodewharf::test::captureScreen (window().getScreenBounds(), "canvas-module-label").existsAsFile());
    typeAndReturn ("Slapback");
    EXPECT_TRUE (
        nodewharf::test::pumpUntil ([this] { return canvas().getTextEditors().textEntryDialog == nullptr; }))
        << "Return leaves the prompt open";
    EXPECT_EQ (findModuleById (copy().patch, 1)->customLabel, "Slapback");
}
