/*
 * Runs a modal text prompt over a host component that is never put on screen, and checks its
 * layout, its text rules and the result it delivers. Prompt owns the host and the dialog, launches
 * one over the other and records each result together with the text at that moment. Clicks, text
 * changes and modal results travel through the message queue, so a test acts first, pumps the
 * queue next and checks last.
 */
#include "performance/TextEntryDialog.h"

#include <gtest/gtest.h>

namespace juce
{
// Declared by hand so that pumpMessages can call it. The signature has to stay the same as that of
// the JUCE function it links to.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

using nodewharf::ui::TextEntryDialog;

namespace
{
void pumpMessages()
{
    // The argument true makes the call return when no message is waiting, so the loop ends once
    // the queue is empty and does not block.
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

bool notEmpty (const juce::String& text)
{
    return text.isNotEmpty();
}

/** A host that is not on screen, with a snapshot-name prompt launched over it. */
struct Prompt
{
    explicit Prompt (juce::Rectangle<int> hostSize, const juce::String& initial = "Snapshot 1",
                     std::function<bool (const juce::String&)> validator = notEmpty, int maximumLength = 64)
        : dialog ("snapshotName", "Rename Snapshot", "Snapshot name", initial, maximumLength,
                  std::move (validator))
    {
        // The host needs its size before the launch, because the dialog takes its bounds from it.
        host.setBounds (hostSize);
        // The callback captures this, so a Prompt must not be copied or moved while its dialog is
        // open. Results are appended to a list, so a second delivery would show up as an extra
        // entry.
        TextEntryDialog::launchOver (dialog, host,
                                     [this] (int r)
                                     {
                                         results.add (r);
                                         text = dialog.textField.getText();
                                     });
    }

    void press (juce::Component& target, const juce::KeyPress& key)
    {
        // The key goes straight to the component, because nothing can hold the keyboard focus
        // while the host is off screen.
        target.keyPressed (key);
        pumpMessages();
    }

    juce::Component host;
    TextEntryDialog dialog;
    juce::Array<int> results;
    juce::String text;
};
} // namespace

TEST (TextEntryDialog, BuildsItsIdsAndCoversTheHost)
{
    Prompt prompt ({ 0, 0, 500, 300 });
    auto& dialog = prompt.dialog;
    // The ids are built from the one passed in: the text field takes it unchanged, and the prompt
    // and its buttons add a suffix.
    EXPECT_EQ (dialog.getComponentID(), "snapshotNamePrompt");
    EXPECT_EQ (dialog.textField.getComponentID(), "snapshotName");
    EXPECT_EQ (dialog.saveButton.getComponentID(), "snapshotNameSave");
    EXPECT_EQ (dialog.cancelButton.getComponentID(), "snapshotNameCancel");
    EXPECT_EQ (dialog.textField.getTitle(), "Snapshot name");
    EXPECT_EQ (dialog.getParentComponent(), &prompt.host);
    EXPECT_EQ (dialog.getBounds(), prompt.host.getLocalBounds());
    EXPECT_TRUE (dialog.isCurrentlyModal());
    EXPECT_TRUE (dialog.saveButton.isPrimary);
    EXPECT_FALSE (dialog.cancelButton.isPrimary);
    EXPECT_TRUE (dialog.cancelButton.isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::escapeKey)));
}

TEST (TextEntryDialog, LaysOutFieldAndButtonsByTheBoxScale)
{
    struct Case
    {
        const char* what;
        juce::Rectangle<int> host;
        juce::Rectangle<int> box, field, save, cancel;
        float fontHeight;
    };
    const Case cases[] = {
        // Box 348 x 128 centred; margin 14 gives a content width of 320.
        { "full size",
          { 0, 0, 500, 300 },
          { 76, 86, 348, 128 },
          { 90, 133, 320, 28 },
          { 324, 173, 86, 28 },
          { 230, 173, 86, 28 },
          15.0f },
        // Box 128 x 64: scale 0.5, content width 100 (gap 8, buttons 46); 23.5 and 43.5 go to the even 24, 44.
        { "half scale, content 100 wide",
          { 0, 0, 152, 84 },
          { 12, 10, 128, 64 },
          { 26, 34, 100, 14 },
          { 80, 54, 46, 14 },
          { 26, 54, 46, 14 },
          7.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Prompt prompt (c.host);
        auto& dialog = prompt.dialog;
        // At full size the box starts at (500 - 348) / 2 = 76 and (300 - 128) / 2 = 86. Save ends
        // at 324 + 86 = 410, the content's right edge, and Cancel ends 8 pixels before Save. At
        // half scale the heights and the font halve, while the margin of 14 and the gap of 8 stay,
        // and two buttons of 46 fill the 100 pixels.
        EXPECT_EQ (dialog.getBoxBounds(), c.box);
        EXPECT_EQ (dialog.textField.getBounds(), c.field);
        EXPECT_EQ (dialog.saveButton.getBounds(), c.save);
        EXPECT_EQ (dialog.cancelButton.getBounds(), c.cancel);
        EXPECT_FLOAT_EQ (dialog.textField.getFont().getHeight(), c.fontHeight);
    }
}

TEST (TextEntryDialog, ValidatorEnablesSaveAfterEveryChange)
{
    Prompt prompt ({ 0, 0, 500, 300 }, "");
    auto& dialog = prompt.dialog;
    EXPECT_FALSE (dialog.saveButton.isEnabled());

    prompt.press (dialog.textField, juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (prompt.results.isEmpty()); // a refused text: Return does nothing

    dialog.textField.insertTextAtCaret ("Verse");
    // The validator's answer reaches the button by way of a message, so the button's state is read
    // after the queue has run.
    pumpMessages();
    EXPECT_TRUE (dialog.saveButton.isEnabled());

    prompt.press (dialog.textField, juce::KeyPress (juce::KeyPress::returnKey));
    // Exactly one result: the Return that was refused earlier must not be delivered late.
    EXPECT_EQ (prompt.results, juce::Array<int> ({ 1 }));
    EXPECT_EQ (prompt.text, "Verse");
}

TEST (TextEntryDialog, EndsWithTheRightResult)
{
    struct Case
    {
        const char* what;
        std::function<void (Prompt&)> act;
        int expectResult;
    };
    // 1 means that the text was accepted and 0 that the prompt was left without saving. Closing
    // through the header has to count as leaving, the same as Cancel and Escape.
    const Case cases[] = {
        { "Save clicked", [] (Prompt& p) { p.dialog.saveButton.triggerClick(); }, 1 },
        { "Cancel clicked", [] (Prompt& p) { p.dialog.cancelButton.triggerClick(); }, 0 },
        { "Escape in the field with a valid text",
          [] (Prompt& p) { p.press (p.dialog.textField, juce::KeyPress (juce::KeyPress::escapeKey)); }, 0 },
        { "close button",
          [] (Prompt& p)
          {
              p.dialog.initHeader ("snapshotNameClose");
              p.dialog.dismiss();
          },
          0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Prompt prompt ({ 0, 0, 500, 300 });
        c.act (prompt);
        // The button clicks are posted and have not run yet when act returns.
        pumpMessages();
        EXPECT_EQ (prompt.results, juce::Array<int> ({ c.expectResult }));
        EXPECT_EQ (prompt.text, "Snapshot 1");
        EXPECT_FALSE (prompt.dialog.isCurrentlyModal());
    }
}

TEST (TextEntryDialog, DeletedDialogDeliversNoResult)
{
    juce::Component host;
    host.setSize (500, 300);
    int results = 0;
    // Held by a pointer so that the test can delete the dialog while it is still modal, as happens
    // when its owner goes away.
    auto dialog = std::make_unique<TextEntryDialog> ("moduleLabel", "Module Label",
                                                     "Leave blank to remove the label", "", 128, nullptr);
    TextEntryDialog::launchOver (*dialog, host, [&] (int) { ++results; });
    EXPECT_TRUE (dialog->saveButton.isEnabled()); // without a validator an empty text is accepted
    // Deleted before the queue runs, so a result posted by the deletion would arrive in the pump
    // below and be counted.
    dialog.reset();
    pumpMessages();
    EXPECT_EQ (results, 0);
}

TEST (TextEntryDialog, LimitsTheTextToTheCallersLength)
{
    struct Case
    {
        const char* what;
        int maximumLength;
    };
    const Case cases[] = { { "snapshot name", 64 }, { "saved group", 96 }, { "module label", 128 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Prompt prompt ({ 0, 0, 500, 300 }, "", notEmpty, c.maximumLength);
        // 200 characters exceed each of the three limits. The text is cut to the limit and not
        // refused as a whole.
        prompt.dialog.textField.insertTextAtCaret (juce::String::repeatedString ("x", 200));
        EXPECT_EQ (prompt.dialog.textField.getText().length(), c.maximumLength);
    }
}

TEST (TextEntryDialog, HostNotShowingLeavesFocusAndSelectionAlone)
{
    Prompt prompt ({ 0, 0, 500, 300 });
    EXPECT_FALSE (prompt.dialog.textField.hasKeyboardFocus (true));
    // The field holds the initial text "Snapshot 1", so an empty selection means that nothing was
    // selected and not that there was nothing to select.
    EXPECT_TRUE (prompt.dialog.textField.getHighlightedRegion().isEmpty());
}
