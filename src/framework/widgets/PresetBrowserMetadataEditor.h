#pragma once

#include "framework/lookandfeel/TorvelPalette.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvel
{
/** The framework's single-line text field: draws its own rounded background, outline and placeholder, so
    owners set the `juce::TextEditor` background and outline colour ids to transparent. Owners set the font,
    the editor's colour ids and the three colours below directly. Message thread. */
class PresetBrowserMetadataEditor : public juce::TextEditor
{
public:
    PresetBrowserMetadataEditor();

    /** Shows `text` in `colour` while the field is empty, in place of the editor's own empty-field prompt. */
    void setPlaceholder (const juce::String& text, juce::Colour colour);

    /** From now on the placeholder disappears while the field has the keyboard focus. */
    void hidePlaceholderWhenFocused();

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;

    juce::Colour backgroundColour { juce::Colours::white };
    juce::Colour outlineColour { lightOutline };
    juce::Colour focusedOutlineColour { lightFocusOutline };

private:
    bool isShowingPlaceholder() const;

    bool placeholderHidesWhenFocused = false;
    juce::String placeholderText;
    juce::Colour placeholderColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowserMetadataEditor)
};
} // namespace torvel
