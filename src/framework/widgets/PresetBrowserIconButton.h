#pragma once

#include "framework/lookandfeel/TorvelPalette.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvel
{
/** A square button that draws one vector glyph, chosen by its icon index. Message thread. */
class PresetBrowserIconButton : public juce::Button
{
public:
    /** The glyphs by icon index; any other index draws none. */
    enum Icon
    {
        plus,
        minus,
        assign,
        import,
        exportGlyph,
        wasteBin,
        folder,
        picture,
        darkMode
    };

    PresetBrowserIconButton (const juce::String& name, int iconIndex);

    void setColours (juce::Colour hover, juce::Colour glyph, juce::Colour pressedGlyph);

    void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;

    juce::int32 iconIndex;
    juce::Colour hoverColour { lightHighlight };
    juce::Colour glyphColour { lightCaption };
    juce::Colour pressedGlyphColour { lightText };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowserIconButton)
};
} // namespace torvel
