/*
 * Styles a label for both its states, as plain text and while its in-place editor is open. The
 * compact style builds on the colour function and adds what can be set only on the editor itself.
 */
#include "kit/widgets/ValueLabelStyle.h"
#include "kit/painting/EditorPalette.h"

namespace nodewharf::ui
{
void applyValueLabelColours (juce::Label& label, juce::Colour colour)
{
    label.setColour (juce::Label::textColourId, colour);
    label.setColour (juce::Label::textWhenEditingColourId, colour);
    label.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colours::transparentBlack);
    label.setColour (juce::Label::outlineWhenEditingColourId, juce::Colours::transparentBlack);
    // The editor and caret colours are set on the label because a juce::Label copies its explicit
    // colours to the editor it creates.
    label.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    label.setColour (juce::TextEditor::highlightColourId, palette::textSelection);
    label.setColour (juce::TextEditor::highlightedTextColourId, colour);
    label.setColour (juce::CaretComponent::caretColourId, colour);
}

void applyCompactSliderStyle (juce::Label& label)
{
    const juce::BorderSize<int> border (0, 2, 0, 2);
    if (label.getBorderSize() != border)
        label.setBorderSize (border);
    label.setJustificationType (juce::Justification::centred);
    applyValueLabelColours (label, juce::Colours::white.withAlpha ((juce::uint8) 224));
    juce::Component::SafePointer<juce::Label> safe (&label);
    // The label makes a new editor for each edit, so these settings are applied at every opening.
    // They read the label's justification and border at that moment, and so follow later changes
    // to either.
    label.onEditorShow = [safe]
    {
        if (safe == nullptr)
            return;
        if (auto* editor = safe->getCurrentTextEditor())
        {
            editor->setJustification (safe->getJustificationType());
            editor->setBorder ({});
            editor->setIndents (safe->getBorderSize().getLeft(), 0);
        }
    };
}
} // namespace nodewharf::ui
