#pragma once

#include "framework/lookandfeel/TorvelPalette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace torvel
{
/** The small cross that closes a panel or dialog, drawn as vector graphics with a rounded hover fill.
    Message thread. */
class PresetBrowserCloseButton : public juce::Button
{
public:
    PresetBrowserCloseButton();

    void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;

    /** The hover fill; its alpha is replaced while painting. */
    juce::Colour hoverColour { lightHighlight };
    /** The cross: normally, and while pressed. */
    std::array<juce::Colour, 2> glyphColours { lightCaption, lightText };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowserCloseButton)
};
} // namespace torvel
