/*
 * Builds PatchChoiceDialog from entries of the patchChoicePrompts table and checks its layout, key
 * handling, modal result, scaling and painting. The helpers find options, buttons, labels and the
 * toggle by type or text among the card's children, so a case needs little more than a table index
 * and the expected values. Button clicks and modal results arrive as posted messages, which is why
 * the tests that click pump the queue before they look at the outcome. Painting is checked on a
 * recording of the draw calls, not on pixels.
 */
#include "editor/PatchChoiceDialog.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace juce
{
// Declared by hand to reach a single step of JUCE's message loop; the namespace, name and
// parameter must match JUCE's definition or the link fails.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

using namespace nodewharf::ui;
using nodewharf::test::RecordingGraphicsContext;

namespace
{
// With true the call returns false once the queue is empty, which ends the loop; with false it
// would block for the next message. Messages that a handler posts meanwhile are delivered too.
void pumpMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

// Searches the card's direct children and keeps their order, so front() is the first part of that
// type. The result is empty when the prompt has none, and front() must not be called then.
template <typename Part>
std::vector<Part*> partsOf (PatchChoiceDialog& dialog)
{
    std::vector<Part*> parts;
    for (auto* child : dialog.getCard().getChildren())
        if (auto* part = dynamic_cast<Part*> (child))
            parts.push_back (part);
    return parts;
}

// Returns the first button whose text matches exactly, or nullptr when no button reads so.
PatchChoiceDialog::Action* actionNamed (PatchChoiceDialog& dialog, const juce::String& text)
{
    for (auto* action : partsOf<PatchChoiceDialog::Action> (dialog))
        if (action->getButtonText() == text)
            return action;
    return nullptr;
}

// Asks for the label's own visible flag; isShowing() would be false here, as the dialogs are never
// put on the desktop.
bool cardShowsText (PatchChoiceDialog& dialog, const juce::String& text)
{
    for (auto* label : partsOf<juce::Label> (dialog))
        if (label->isVisible() && label->getText() == text)
            return true;
    return false;
}

/** A dialog over a host, in the modal state, with its result collected. */
struct ModalPrompt
{
    explicit ModalPrompt (PatchChoicePromptIndex index)
        : dialog (patchChoicePrompts[(size_t) index])
    {
        host.setSize (800, 700);
        host.addAndMakeVisible (dialog);
        dialog.setBounds (host.getLocalBounds());
        // The dialog is a member, so the last argument keeps JUCE from deleting it on dismissal.
        // The callback captures this, so a ModalPrompt must stay in place until the result is
        // delivered.
        dialog.enterModalState (
            false, juce::ModalCallbackFunction::create ([this] (int r) { results.add (r); }), false);
    }

    // Declared before the dialog, so the child is destroyed before its parent.
    juce::Component host;
    PatchChoiceDialog dialog;
    // An array and not a single int, so that a callback that runs twice, or not at all, shows up
    // in the comparison.
    juce::Array<int> results;
};
} // namespace

TEST (PatchChoiceDialog, EachPromptBuildsItsCard)
{
    struct Case
    {
        PatchChoicePromptIndex prompt;
        const char* name;
        int cardHeight;
        size_t options;
        int rememberY; // -1 without the toggle
        const char *left, *right, *footer;
        bool icons;
    };
    const Case cases[] = {
        { feedbackConnectionPrompt, "Feedback Connections", 572, 3, 432, "Cancel", "Apply", "Esc to cancel",
          true },
        { patchLabelsPrompt, "Patch Labels", 382, 2, -1, "Later", "Continue",
          "Change any time in Settings under Patch Labels.", false },
        { autoPatchRemovalPrompt, "Auto-Patch on Remove", 472, 2, 332, "Cancel", "Apply", "Esc to cancel",
          true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto& prompt = patchChoicePrompts[(size_t) c.prompt];
        PatchChoiceDialog dialog (prompt);
        EXPECT_EQ (dialog.getName(), c.name);
        EXPECT_EQ (dialog.getComponentID(), prompt.id);
        EXPECT_EQ (dialog.getTitle(), prompt.heading);
        EXPECT_EQ (dialog.getCard().getHeight(), c.cardHeight);

        // The count is asserted, not just expected, because front() on an empty vector is
        // undefined.
        const auto options = partsOf<PatchChoiceDialog::Option> (dialog);
        ASSERT_EQ (options.size(), c.options);
        EXPECT_TRUE (options.front()->getToggleState());
        // Icons are all or nothing within a prompt: each option has one, or each holds noIcon.
        for (auto* option : options)
            EXPECT_EQ (option->iconSelector != noIcon, c.icons);

        const auto remember = partsOf<PatchChoiceDialog::Remember> (dialog);
        EXPECT_EQ (remember.empty(), c.rememberY < 0);
        if (! remember.empty())
        {
            EXPECT_EQ (remember.front()->getY(), c.rememberY);
        }

        // Both lookups are asserted first because the lines below dereference them.
        ASSERT_NE (actionNamed (dialog, c.left), nullptr);
        ASSERT_NE (actionNamed (dialog, c.right), nullptr);
        EXPECT_FALSE (actionNamed (dialog, c.left)->primary);
        EXPECT_TRUE (actionNamed (dialog, c.right)->primary);
        // The button row hangs from the card's bottom edge: a height of 572 puts it at 513, and
        // 382 at 323.
        EXPECT_EQ (actionNamed (dialog, c.left)->getY(), c.cardHeight - 59);
        EXPECT_TRUE (cardShowsText (dialog, c.footer));
        // Works in both directions: a second line must be shown when the prompt has one, and a
        // null line2 must not leave a label for it.
        EXPECT_EQ (
            cardShowsText (dialog, juce::String::fromUTF8 (prompt.line2 != nullptr ? prompt.line2 : "")),
            prompt.line2 != nullptr);
    }
}

TEST (PatchChoiceDialog, UpAndDownMoveTheSelectionWithoutWrapping)
{
    PatchChoiceDialog dialog (patchChoicePrompts[feedbackConnectionPrompt]);
    const juce::KeyPress up (juce::KeyPress::upKey), down (juce::KeyPress::downKey);
    struct Step
    {
        const char* what;
        juce::KeyPress key;
        bool expectConsumed;
        int expectChoice;
    };
    // One running sequence, not separate cases: each step starts from the choice the step before
    // it left. At either end the key is still consumed although the choice stays.
    const Step steps[] = {
        { "up on the first", up, true, 1 },
        { "down", down, true, 2 },
        { "down again", down, true, 3 },
        { "down on the last", down, true, 3 },
        { "shift+up is not ours",
          juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0), false, 3 },
        { "up", up, true, 2 },
        { "another key", juce::KeyPress ('a'), false, 2 },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        EXPECT_EQ (dialog.keyPressed (step.key), step.expectConsumed);
        EXPECT_EQ (dialog.getSelectedChoice(), step.expectChoice);
    }
}

TEST (PatchChoiceDialog, EndsWithTheOptionNumberOrZero)
{
    struct Case
    {
        const char* what;
        PatchChoicePromptIndex prompt;
        // Number of Down presses before the click; the selection starts at option 1, so 2 presses
        // select option 3.
        int selectDowns;
        const char* button;
        int expectResult;
    };
    const Case cases[] = {
        { "Apply with option 1", feedbackConnectionPrompt, 0, "Apply", 1 },
        { "Apply with option 3", feedbackConnectionPrompt, 2, "Apply", 3 },
        { "Cancel with option 3 selected", feedbackConnectionPrompt, 2, "Cancel", 0 },
        // Option 2 of the auto-patch prompt shows icon 3: the result is its number, not its icon.
        { "leave disconnected", autoPatchRemovalPrompt, 1, "Apply", 2 },
        { "Later", patchLabelsPrompt, 1, "Later", 0 },
        { "Continue with hardware convention", patchLabelsPrompt, 1, "Continue", 2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ModalPrompt modal (c.prompt);
        for (int i = 0; i < c.selectDowns; ++i)
            modal.dialog.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        // triggerClick() posts the click, so nothing has happened yet when it returns; pumping
        // delivers the click and then the modal callback.
        actionNamed (modal.dialog, c.button)->triggerClick();
        pumpMessages();
        EXPECT_EQ (modal.results, juce::Array<int> ({ c.expectResult }));
    }
}

// Checks that the keys are registered with the buttons; no key is pressed here.
TEST (PatchChoiceDialog, EscapeAndReturnAreTheButtonsShortcuts)
{
    PatchChoiceDialog dialog (patchChoicePrompts[feedbackConnectionPrompt]);
    EXPECT_TRUE (
        actionNamed (dialog, "Cancel")->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (
        actionNamed (dialog, "Apply")->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::returnKey)));
}

TEST (PatchChoiceDialog, RememberToggleIsRead)
{
    PatchChoiceDialog dialog (patchChoicePrompts[autoPatchRemovalPrompt]);
    EXPECT_FALSE (dialog.isRememberChecked());
    partsOf<PatchChoiceDialog::Remember> (dialog).front()->triggerClick();
    pumpMessages();
    EXPECT_TRUE (dialog.isRememberChecked());
}

TEST (PatchChoiceDialog, CardScalesDownUniformlyAndNeverUp)
{
    struct Case
    {
        const char* what;
        int width, height;
        float expectScale;
    };
    // The scale is the smallest of 1, (width - 24) / 520 and (height - 24) / 572, with 0.01 as its
    // floor. The short window gives 286 / 572 = 0.5; at 20 x 20 the space is -4, so the floor
    // applies.
    const Case cases[] = {
        { "larger window: full size, centred", 2000, 1500, 1.0f },
        { "short window", 1000, 310, (310.0f - 24.0f) / 572.0f },
        { "narrow window", 300, 1000, (300.0f - 24.0f) / 520.0f },
        { "tiny window: never below 1 %", 20, 20, 0.01f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::Component host;
        host.setSize (c.width, c.height);
        PatchChoiceDialog dialog (patchChoicePrompts[feedbackConnectionPrompt]);
        host.addAndMakeVisible (dialog);
        // Setting an unchanged size notifies nobody, so the height goes up by one and back to make
        // the parent's resize reach the dialog.
        host.setSize (c.width, c.height + 1);
        host.setSize (c.width, c.height); // follows its parent
        EXPECT_EQ (dialog.getBounds(), host.getLocalBounds());

        const auto transform = dialog.getCard().getTransform();
        EXPECT_NEAR (transform.mat00, c.expectScale, 1.0e-5f);
        EXPECT_NEAR (transform.mat11, c.expectScale, 1.0e-5f);
        // The translation centres the scaled card: at 1000 x 310 and scale 0.5 it is (1000 - 260)
        // / 2 = 370 across and (310 - 286) / 2 = 12 down.
        EXPECT_NEAR (transform.mat02, ((float) c.width - 520.0f * c.expectScale) / 2.0f, 1.0e-3f);
        EXPECT_NEAR (transform.mat12, ((float) c.height - 572.0f * c.expectScale) / 2.0f, 1.0e-3f);
    }
}

TEST (PatchChoiceDialog, OptionCardsPaintByState)
{
    struct Case
    {
        const char* what;
        PatchChoicePromptIndex prompt;
        bool selected;
        juce::Button::ButtonState state;
        juce::Colour fill, outline;
        float textX;
    };
    // For the hovered fill, 0x26 = 38 gives 255 - 217 x 0.9345794 = 52.2, so 0x34; 0x2A = 42 gives
    // 55.9, truncated to 0x37 where rounding would give 0x38.
    const Case cases[] = {
        { "selected with an icon", feedbackConnectionPrompt, true, juce::Button::buttonNormal,
          juce::Colour (0xFF2D343A), juce::Colour (0xFF6697BC), 72.0f },
        { "unselected", feedbackConnectionPrompt, false, juce::Button::buttonNormal,
          juce::Colour (0xFF26282A), juce::Colour (0xFF45494D), 72.0f },
        // Each channel of 0xFF26282A becomes 255 - (255 - c) x 0.9345794, truncated.
        { "hovered", feedbackConnectionPrompt, false, juce::Button::buttonOver, juce::Colour (0xFF343637),
          juce::Colour (0xFF45494D), 72.0f },
        { "without an icon", patchLabelsPrompt, true, juce::Button::buttonNormal, juce::Colour (0xFF2D343A),
          juce::Colour (0xFF6697BC), 15.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto& prompt = patchChoicePrompts[(size_t) c.prompt];
        PatchChoiceDialog::Option option (prompt.option1Title, prompt.option1Text, prompt.option1Value);
        option.setSize (480, 86);
        option.setToggleState (c.selected, juce::dontSendNotification);
        // Sets the hover state directly, so the test needs no pointer over the button.
        option.setState (c.state);
        const auto recording = RecordingGraphicsContext::record (option);
        EXPECT_EQ (recording->fillsOfColour (c.fill).size(), 1u) << recording->describe();
        EXPECT_EQ (recording->fillsOfColour (c.outline).size(), 1u);
        const auto* title = recording->findText (prompt.option1Title);
        ASSERT_NE (title, nullptr) << recording->describe();
        EXPECT_NEAR (title->bounds.getX(), c.textX, 1.0f);
        // The description sits below the title, shortened with an ellipsis when it does not fit.
        const auto texts = recording->texts();
        // Cuts the drawn text at its last "..." and accepts it if the full description starts with
        // the rest. Text without an ellipsis is compared whole.
        const auto description =
            std::find_if (texts.begin(), texts.end(),
                          [&] (const auto* text)
                          {
                              return juce::String (prompt.option1Text)
                                  .startsWith (text->text.upToLastOccurrenceOf ("...", false, false));
                          });
        ASSERT_NE (description, texts.end());
        EXPECT_NEAR ((*description)->bounds.getCentreY(), 61.0f, 1.0f);
    }
}

TEST (PatchChoiceDialog, DialogDimsTheWindowAndDrawsTheCard)
{
    juce::Component host;
    host.setSize (800, 700);
    PatchChoiceDialog dialog (patchChoicePrompts[autoPatchRemovalPrompt]);
    host.addAndMakeVisible (dialog);
    dialog.setBounds (host.getLocalBounds());
    const auto recording = RecordingGraphicsContext::record (dialog);
    const auto dim = recording->fillsOfColour (juce::Colours::black.withAlpha ((juce::uint8) 0x99));
    ASSERT_EQ (dim.size(), 1u);
    EXPECT_EQ (dim.front()->bounds, juce::Rectangle<float> (0.0f, 0.0f, 800.0f, 700.0f));
    const auto card = recording->fillsOfColour (juce::Colour (0xFF222426));
    ASSERT_EQ (card.size(), 1u);
    EXPECT_NEAR (card.front()->bounds.getX(), 140.5f, 0.01f); // (800 - 520) / 2 + 0.5
    const auto separator = recording->fillsOfColour (juce::Colour (0xFF343638));
    ASSERT_EQ (separator.size(), 1u);
    // The window is large enough for scale 1, so the card's top is (700 - 472) / 2 = 114. The line
    // lies 83 above the card's bottom, at y = 503, and is inset by 20 on both sides: 140 + 20 =
    // 160 and 520 - 40 = 480.
    EXPECT_EQ (separator.front()->bounds,
               juce::Rectangle<float> (160.0f, 114.0f + 472.0f - 83.0f, 480.0f, 1.0f));
    EXPECT_NE (recording->findText ("Reconnect modules?"), nullptr);
}
