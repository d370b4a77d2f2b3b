/*
 * Checks the prompt that edits a module's label: what it shows, what Save and Cancel write, and
 * what happens when the module, the patch or the canvas changes while it is open. The canvas owns
 * the prompt and holds one at a time, with a null pointer when none is open. Results are read from
 * a copy of the document, where the second module shows that an edit stays with the module it was
 * opened for.
 */
#include "CanvasEditingRig.h"

#include "canvas/editing/InlineEditors.h"

namespace nodewharf
{
namespace
{
class LabelEditor : public test::CanvasEditingRig
{
protected:
    void SetUp() override
    {
        Patch patch;
        addModule (patch, kind::filter, 1).customLabel = "Lead";
        addModule (patch, kind::filter, 2).x = 600.0f;
        load (patch);
    }

    ui::TextEntryDialog* dialog() { return canvas->getTextEditors().textEntryDialog.get(); }
    juce::String label (int32_t id) const
    {
        const auto copy = document.copyState();
        const auto* found = findModuleById (copy.patch, id);
        // A removed module must not look like one with an empty label, so it gets a text of its
        // own.
        return found != nullptr ? found->customLabel : "(gone)";
    }
    /** Types into the open prompt and ends it with its Save (`save`) or Cancel button. */
    void finish (const juce::String& text, bool save)
    {
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_NE (dialog(), nullptr);
        dialog()->textField.setText (text);
        (save ? dialog()->saveButton : dialog()->cancelButton).triggerClick();
        // triggerClick posts the click as a message, so the prompt ends while the queue is pumped.
        test::pumpMessages();
    }
};

TEST_F (LabelEditor, OpensOnTheModulesLabelAndSavesOnlyWhatSaveConfirms)
{
    // A blank text saved removes the label, Cancel keeps "Lead", and a line break ends up as a
    // space.
    const struct
    {
        const char* typed;
        bool save;
        const char* label;
    } cases[] = {
        { "Bass", true, "Bass" },
        { "", true, "" },
        { "Pad", false, "Lead" },
        { "first\nsecond", true, "first second" },
    };
    for (const auto& c : cases)
    {
        SetUp();
        canvas->showModuleLabelEditor (1);
        ASSERT_NE (dialog(), nullptr);
        EXPECT_EQ (dialog()->textField.getComponentID(), "moduleLabel");
        EXPECT_EQ (dialog()->getTitle(), "Module Label");
        EXPECT_EQ (dialog()->textField.getTitle(), "Leave blank to remove the label");
        EXPECT_EQ (dialog()->textField.getText(), "Lead");
        finish (c.typed, c.save);
        EXPECT_EQ (dialog(), nullptr) << "the prompt is destroyed once it ends";
        EXPECT_EQ (label (1), c.label) << c.typed;
        EXPECT_EQ (label (2), "");
    }
}

TEST_F (LabelEditor, ASaveAfterTheModuleOrThePatchChangedWritesNothing)
{
    // Undo and reload bring id 1 back with its label, yet not as the module the prompt was opened
    // for, so a matching id is not enough to write.
    const std::function<void()> changes[] = {
        [this] { document.removeModules ({ 1 }, false); },
        [this]
        {
            document.removeModules ({ 1 }, false);
            document.undo();
        },
        [this] { SetUp(); },
    };
    for (const auto& change : changes)
    {
        SetUp();
        canvas->showModuleLabelEditor (1);
        change();
        test::pumpMessages();
        // Taken after the change and before Save, so it holds one module after the removal and two
        // in the other cases. The prompt is still open here, as finish() requires.
        const auto before = document.copyState();
        finish ("Bass", true);
        const auto after = document.copyState();
        EXPECT_EQ (after.patch.modules.size(), before.patch.modules.size());
        EXPECT_EQ (label (1), before.patch.modules.size() == 2 ? "Lead" : "(gone)");
    }
}

TEST_F (LabelEditor, HidingTheCanvasDropsThePromptWithoutAResult)
{
    // Makes the later hiding a real change, since JUCE does nothing when the visibility already
    // matches.
    canvas->setVisible (true);
    canvas->showModuleLabelEditor (1);
    auto* prompt = dialog();
    ASSERT_NE (prompt, nullptr);
    prompt->textField.setText ("Bass");
    canvas->setVisible (false);
    test::pumpMessages();
    EXPECT_EQ (dialog(), nullptr);
    EXPECT_EQ (label (1), "Lead");
    canvas->showModuleLabelEditor (1);
    EXPECT_NE (dialog(), nullptr) << "a new prompt opens once the old one is gone";
}

TEST_F (LabelEditor, OpensOnceAndNeverForAMissingModule)
{
    canvas->showModuleLabelEditor (1);
    dialog()->textField.setText ({});
    // Text inserted at the caret passes the field's input filter as typing does, which setText
    // would bypass; 128 of the 200 characters remain.
    dialog()->textField.insertTextAtCaret (juce::String::repeatedString ("x", 200));
    EXPECT_EQ (dialog()->textField.getText().length(), 128) << "a longer label cannot be typed";
    finish (dialog()->textField.getText(), false);

    canvas->showModuleLabelEditor (9);
    EXPECT_EQ (dialog(), nullptr);
    canvas->showModuleLabelEditor (1);
    auto* first = dialog();
    canvas->showModuleLabelEditor (2);
    EXPECT_EQ (dialog(), first) << "a second request while one is open does nothing";
    // The prompt still belongs to module 1, so the text goes there and module 2 stays without a
    // label.
    finish ("Bass", true);
    EXPECT_EQ (label (1), "Bass");
    EXPECT_EQ (label (2), "");
}
} // namespace
} // namespace nodewharf
