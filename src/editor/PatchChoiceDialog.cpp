/*
 * Builds the card from a prompt and handles its selection, keys, scaling and background. A prompt
 * without a second line gives the first-run variant, and a third option title adds a third option.
 * The constructor places everything in fixed card coordinates; resized() then fits the card into
 * the dialog with one transform, which paint() reuses so that the background stays aligned with
 * the children.
 */
#include "editor/PatchChoiceDialog.h"

#include "editor/painting/PatchChoiceGlyphs.h"
#include "kit/painting/EditorPalette.h"

namespace nodewharf::ui
{
namespace
{
// 0x99 of 255 is 60 % black. The cast selects the 0 to 255 overload of withAlpha rather than the
// one taking a float from 0 to 1.
const juce::Colour dimming = juce::Colours::black.withAlpha ((juce::uint8) 0x99);
// Can't be confused with a choice, since getSelectedChoice() returns 1 to 3.
constexpr int cancelled = 0;
constexpr int cardWidth = 520;
constexpr int firstRunCardHeight = 382;
constexpr int threeOptionCardHeight = 572;
constexpr int twoOptionCardHeight = 472;
// Total space kept free per axis, so a card shrunk to fit has 12 on each side.
constexpr int cardMargin = 24;

// Labels become children of the card, not of the dialog, so its transform scales them too.
void setUpLabel (juce::Label& label, juce::Component& card, const juce::String& text, float height, bool bold,
                 juce::Colour colour)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (juce::Font (height, bold ? juce::Font::bold : juce::Font::plain));
    label.setColour (juce::Label::textColourId, colour);
    label.setBorderSize ({});
    card.addAndMakeVisible (label);
}
} // namespace

PatchChoiceDialog::PatchChoiceDialog (const PatchChoicePrompt& prompt)
    : firstRunVariant (prompt.line2 == nullptr)
{
    setName (juce::String::fromUTF8 (prompt.title));
    setComponentID (prompt.id);
    setTitle (juce::String::fromUTF8 (prompt.heading));
    setWantsKeyboardFocus (true);
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    setAlwaysOnTop (true);
    addAndMakeVisible (card);

    setUpLabel (heading, card, juce::String::fromUTF8 (prompt.heading), 22.0f, true, palette::choiceText);
    setUpLabel (line1, card, juce::String::fromUTF8 (prompt.line1), 15.0f, false, palette::choiceMutedText);
    if (! firstRunVariant)
    {
        setUpLabel (line2, card, juce::String::fromUTF8 (prompt.line2), 17.0f, false, palette::choiceText);
        setUpLabel (footer, card, "Esc to cancel", 14.0f, false, palette::choiceMutedText);
    }
    else
        setUpLabel (footer, card, "Change any time in Settings under Patch Labels.", 14.0f, false,
                    palette::choiceMutedText);

    // The prompt's option values are passed only as icon selectors. The dialog's result is the
    // option's position, so changing a value doesn't change what the caller receives.
    option1 = std::make_unique<Option> (juce::String::fromUTF8 (prompt.option1Title),
                                        juce::String::fromUTF8 (prompt.option1Text), prompt.option1Value);
    option2 = std::make_unique<Option> (juce::String::fromUTF8 (prompt.option2Title),
                                        juce::String::fromUTF8 (prompt.option2Text), prompt.option2Value);
    if (prompt.option3Title != nullptr)
        option3 = std::make_unique<Option> (juce::String::fromUTF8 (prompt.option3Title),
                                            juce::String::fromUTF8 (prompt.option3Text), prompt.option3Value);
    for (auto* option : options())
        card.addAndMakeVisible (option);
    if (! firstRunVariant)
    {
        remember = std::make_unique<Remember>();
        card.addAndMakeVisible (*remember);
    }
    // Something is selected from the start, so Return gives a valid choice straight away.
    option1->setToggleState (true, juce::dontSendNotification);

    leftButton = std::make_unique<Action> (firstRunVariant ? "Later" : "Cancel", false);
    // The shortcut triggers the button, so Escape and a click take the same path. Return works
    // likewise on the right button.
    leftButton->addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));
    leftButton->onClick = [this] { exitModalState (cancelled); };
    rightButton = std::make_unique<Action> (firstRunVariant ? "Continue" : "Apply", true);
    rightButton->addShortcut (juce::KeyPress (juce::KeyPress::returnKey));
    rightButton->onClick = [this] { exitModalState (getSelectedChoice()); };
    card.addAndMakeVisible (*leftButton);
    card.addAndMakeVisible (*rightButton);

    // The footer row and divider are placed upwards from this height. With 472 the buttons start
    // at 472 - 59 = 413.
    const auto h = firstRunVariant      ? firstRunCardHeight
                   : option3 != nullptr ? threeOptionCardHeight
                                        : twoOptionCardHeight;
    card.setBounds (0, 0, cardWidth, h);
    heading.setBounds (70, 22, 430, 31);
    line1.setBounds (70, 54, 430, 28);
    // Set in both variants, though the first-run card never adds this label, so it stays invisible
    // there.
    line2.setBounds (20, 91, 480, 26);
    option1->setBounds (20, firstRunVariant ? 100 : 132, 480, 86);
    option2->setBounds (20, firstRunVariant ? 200 : 232, 480, 86);
    if (option3 != nullptr)
        option3->setBounds (20, 332, 480, 86);
    // Options are 100 apart, so the toggle takes the third slot at 332 when it is free and moves
    // to 432 otherwise. That accounts for the 100 between the two taller card heights.
    if (remember != nullptr)
        remember->setBounds (20, option3 != nullptr ? 432 : 332, 480, 36);
    footer.setBounds (20, h - 59, firstRunVariant ? 270 : 220, 38);
    leftButton->setBounds (firstRunVariant ? 298 : 314, h - 59, 93, 38);
    rightButton->setBounds (firstRunVariant ? 399 : 415, h - 59, firstRunVariant ? 101 : 85, 38);
}

PatchChoiceDialog::~PatchChoiceDialog() = default;

// Ordered by option number, so an index is the number minus one; keyPressed() depends on this.
juce::Array<juce::Button*> PatchChoiceDialog::options() const
{
    juce::Array<juce::Button*> list { option1.get(), option2.get() };
    if (option3 != nullptr)
        list.add (option3.get());
    return list;
}

// Option 2 is the fallback and is not tested itself.
int PatchChoiceDialog::getSelectedChoice() const
{
    if (option1->getToggleState())
        return 1;
    if (option3 != nullptr && option3->getToggleState())
        return 3;
    return 2;
}

bool PatchChoiceDialog::isRememberChecked() const
{
    return remember != nullptr && remember->getToggleState();
}

bool PatchChoiceDialog::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const auto plain = ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown();
    const auto step = key.getKeyCode() == juce::KeyPress::upKey     ? -1
                      : key.getKeyCode() == juce::KeyPress::downKey ? 1
                                                                    : 0;
    // Other keys, and arrows with one of these modifiers, are reported as unhandled so they can be
    // dealt with elsewhere.
    if (! plain || step == 0)
        return false;

    const auto list = options();
    // Stops at the ends instead of wrapping. Down on option 1 gives 1 - 1 + 1 = 1, the index of
    // option 2; Up on option 1 gives -1, which is limited to 0.
    const auto next = juce::jlimit (0, list.size() - 1, getSelectedChoice() - 1 + step);
    list[next]->setToggleState (true, juce::sendNotification);
    // Keyboard focus can only be taken by a component that is on screen, while the selection above
    // changes regardless.
    if (isShowing())
        list[next]->grabKeyboardFocus();
    return true;
}

void PatchChoiceDialog::resized()
{
    const auto w = (float) card.getWidth(), h = (float) card.getHeight();
    // The card shrinks to fit but never grows beyond its own size. In a 600 by 400 dialog a 472
    // high card gets the smaller of 376 / 472 and 576 / 520, about 0.8. The lower limit keeps the
    // scale positive when the dialog is smaller than the margin.
    const auto s = juce::jlimit (
        0.01f, 1.0f,
        juce::jmin (((float) getHeight() - cardMargin) / h, ((float) getWidth() - cardMargin) / w));
    card.setTransform (juce::AffineTransform::scale (s).translated (((float) getWidth() - w * s) / 2.0f,
                                                                    ((float) getHeight() - h * s) / 2.0f));
    repaint();
}

// Keeps the overlay covering its whole parent, which in turn makes resized() refit the card.
void PatchChoiceDialog::parentSizeChanged()
{
    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds());
}

void PatchChoiceDialog::paint (juce::Graphics& g)
{
    g.fillAll (dimming);
    juce::Graphics::ScopedSaveState state (g);
    // From here on the drawing uses card coordinates, the same ones the constructor used for the
    // children.
    g.addTransform (card.getTransform());

    const auto w = (float) card.getWidth(), h = (float) card.getHeight();
    g.setColour (palette::feedbackBadge);
    // The half-pixel inset keeps the one-pixel outline inside the card and sharp at full size.
    g.fillRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 19.0f);
    g.setColour (palette::choiceEdge);
    g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 19.0f, 1.0f);
    g.setColour (palette::choiceIconFill);
    g.fillRoundedRectangle (20.0f, 28.0f, 40.0f, 40.0f, 10.0f);
    drawPromptCableIcon (g, { 29.0f, 37.0f, 22.0f, 22.0f }, palette::choiceAccent);
    g.setColour (palette::choiceDivider);
    // Sits 24 above the footer row, which starts at h - 59.
    g.fillRect (20.0f, h - 83.0f, 480.0f, 1.0f);
}
} // namespace nodewharf::ui
