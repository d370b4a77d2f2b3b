/*
 * Builds a one-line text prompt, shows it as a modal child of a host and scales its layout with
 * the dialog box. Return, Escape and the two buttons all end in `exitModalState`, with 1 for
 * saving and 0 for cancelling, and that number reaches the caller's callback. A validator, when
 * given, sets the enabled state of Save, which Return obeys as well. `launchOver` does not wait
 * for the answer, so the dialog must live on after the call.
 */
#include "performance/TextEntryDialog.h"

#include "framework/lookandfeel/TorvelTypefaces.h"
#include "kit/painting/EditorPalette.h"

#include <cmath>

namespace nodewharf::ui
{
namespace
{
constexpr int designWidth = 348;
constexpr int designHeight = 128;
constexpr float fieldFontHeight = 15.0f;
constexpr int resultSave = 1;
constexpr int resultCancel = 0;

// Halves go to the even neighbour, so that 70.5 lays out as 70.
int roundHalfEven (float value)
{
    // `std::nearbyint` follows the current floating-point rounding mode; halves go to even only in
    // the default one.
    return (int) std::nearbyint (value);
}
} // namespace

TextEntryDialog::TextEntryDialog (const juce::String& id, const juce::String& title,
                                  const juce::String& fieldLabel, const juce::String& initialText,
                                  int maximumLength, std::function<bool (const juce::String&)> validator)
    : DraggableDialog (id + "Prompt", title, designWidth, designHeight, true, 0)
{
    textField.setComponentID (id);
    textField.setTitle (fieldLabel);
    textField.setPlaceholder (fieldLabel, palette::lightText.withAlpha ((juce::uint8) 0x8c));
    textField.setInputRestrictions (maximumLength);
    textField.setFont (juce::Font (torvel::getRegularTypeface()).withHeight (fieldFontHeight));
    for (auto colourId : { juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                           juce::TextEditor::focusedOutlineColourId })
        textField.setColour (colourId, juce::Colours::transparentBlack);
    textField.setColour (juce::TextEditor::textColourId, palette::lightText);
    textField.setColour (juce::TextEditor::highlightColourId, palette::lightHighlight);
    textField.setColour (juce::TextEditor::highlightedTextColourId, palette::lightText);
    // Comes after font and colour, because a JUCE editor applies those only to text added later.
    // No change message is sent, so the validator has to be run by hand for the initial text.
    textField.setText (initialText, false);

    if (validator)
    {
        saveButton.setEnabled (validator (initialText));
        textField.onTextChange = [this, validator]
        { saveButton.setEnabled (validator (textField.getText())); };
    }
    textField.onReturnKey = [this]
    {
        if (saveButton.isEnabled())
            exitModalState (resultSave);
    };
    textField.onEscapeKey = [this] { exitModalState (resultCancel); };

    saveButton.setComponentID (id + "Save");
    saveButton.onClick = [this] { exitModalState (resultSave); };
    cancelButton.setComponentID (id + "Cancel");
    cancelButton.addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));
    cancelButton.onClick = [this] { exitModalState (resultCancel); };

    addAndMakeVisible (saveButton);
    addAndMakeVisible (cancelButton);
    addAndMakeVisible (textField);
}

TextEntryDialog::~TextEntryDialog() = default;

void TextEntryDialog::launchOver (TextEntryDialog& dialog, juce::Component& host,
                                  std::function<void (int)> result)
{
    host.addChildComponent (dialog);
    dialog.setBounds (host.getLocalBounds());
    dialog.setVisible (true);
    // JUCE still calls the modal callback, with 0, for a dialog deleted while modal; its owner has moved on.
    juce::Component::SafePointer<TextEntryDialog> alive (&dialog);
    auto delivery = [alive, result = std::move (result)] (int value)
    {
        if (alive != nullptr && result)
            result (value);
    };
    // The last argument keeps JUCE from deleting the dialog on dismissal, since the caller still
    // reads the text in its callback.
    dialog.enterModalState (host.isShowing(), juce::ModalCallbackFunction::create (std::move (delivery)),
                            false);
    // Only a component on screen can take the focus. Selecting everything lets the first key typed
    // replace the initial text.
    if (dialog.isShowing())
    {
        dialog.textField.grabKeyboardFocus();
        dialog.textField.selectAll();
    }
}

void TextEntryDialog::layoutContent (juce::Rectangle<int> area)
{
    const auto dialogBox = getBoxBounds();
    const auto s = (float) dialogBox.getHeight() / (float) designHeight;
    // The font is rebuilt only when the scale changes. An empty area leaves `lastScale` alone, so
    // the next usable layout still applies the new size. A box 192 high gives a scale of 1.5 and a
    // font height of 22.5.
    if (s != lastScale && area.getWidth() > 0 && area.getHeight() > 0)
    {
        lastScale = s;
        textField.applyFontToAllText (textField.getFont().withHeight (fieldFontHeight * s), true);
    }

    const auto rowHeight = juce::jmax (0, roundHalfEven (28.0f * s));
    textField.setBounds (area.getX(), dialogBox.getY() + roundHalfEven (47.0f * s), area.getWidth(),
                         rowHeight);

    const auto buttonY = dialogBox.getY() + roundHalfEven (87.0f * s);
    const auto width = area.getWidth();
    // A width of 300 gives a gap of 8 and 86 for each button, with Save at 214 and Cancel at 120.
    // At a width of 100 both shrink to 46 and the gap stays.
    const auto gap = juce::jmin (width / 8, 8);
    const auto buttonWidth = juce::jmin ((width - gap) / 2, 86);
    const auto saveWidth = juce::jmin (width, buttonWidth);
    saveButton.setBounds (area.getX() + width - saveWidth, buttonY, saveWidth, rowHeight);
    const auto rest = width - saveWidth - juce::jmin (width - saveWidth, gap);
    const auto cancelWidth = juce::jmin (rest, buttonWidth);
    cancelButton.setBounds (area.getX() + rest - cancelWidth, buttonY, cancelWidth, rowHeight);
}
} // namespace nodewharf::ui
