/*
 * Draws a text field's rounded background, outline and placeholder around the text that
 * `juce::TextEditor` itself handles. `paint` runs beneath the text and ends with the placeholder
 * when `isShowingPlaceholder` allows it; `paintOverChildren` adds the outline last, on top of the
 * text.
 */
#include "framework/widgets/PresetBrowserMetadataEditor.h"

namespace torvel
{
namespace
{
constexpr float cornerSize = 5.0f;
constexpr int placeholderInset = 5;
} // namespace

PresetBrowserMetadataEditor::PresetBrowserMetadataEditor()
    : juce::TextEditor (juce::String(), 0)
{
}

void PresetBrowserMetadataEditor::setPlaceholder (const juce::String& text, juce::Colour colour)
{
    placeholderText = text;
    placeholderColour = colour;
    // Blanks the editor's built-in prompt, which would otherwise be drawn as well as this one.
    setTextToShowWhenEmpty ({}, juce::Colours::transparentBlack);
    repaint();
}

void PresetBrowserMetadataEditor::hidePlaceholderWhenFocused()
{
    placeholderHidesWhenFocused = true;
    repaint();
}

bool PresetBrowserMetadataEditor::isShowingPlaceholder() const
{
    // The `true` counts focus held by a child component as the field's own.
    return isEmpty() && placeholderText.isNotEmpty()
           && ! (placeholderHidesWhenFocused && hasKeyboardFocus (true));
}

void PresetBrowserMetadataEditor::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    g.setColour (backgroundColour);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, cornerSize);
    getLookAndFeel().fillTextEditorBackground (g, w, h, *this);

    if (! isShowingPlaceholder())
        return;

    g.setColour (placeholderColour);
    g.setFont (getFont());
    // Keeps the width from going negative: a field 11 wide leaves 1 for the text, a narrower one
    // 0.
    const juce::Rectangle<int> area (placeholderInset, 0, w < 11 ? 0 : w - 2 * placeholderInset,
                                     juce::jmax (0, h));
    g.drawFittedText (placeholderText, area, juce::Justification::centredLeft, 1);
}

void PresetBrowserMetadataEditor::paintOverChildren (juce::Graphics& g)
{
    juce::TextEditor::paintOverChildren (g);
    g.setColour (hasKeyboardFocus (true) ? focusedOutlineColour : outlineColour);
    // The half-pixel shift centres the 1-pixel line on the edge pixels, so it isn't clipped.
    g.drawRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (getWidth() - 1, 0),
                            (float) juce::jmax (getHeight() - 1, 0), cornerSize, 1.0f);
}
} // namespace torvel
