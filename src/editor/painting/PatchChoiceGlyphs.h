#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The patch choice dialog's vector glyphs. Message thread. */
namespace nodewharf::ui
{
/** The option icon for `selector` (unit delay, joined cable, loose plug) at `position`, rounded to whole
    pixels; nothing for any other selector. */
void drawPatchChoiceGlyph (juce::Graphics& g, int selector, juce::Point<float> position, juce::Colour colour);

/** The prompt's cable with a plug at each end, drawn on a 24-unit grid into `box`. */
void drawPromptCableIcon (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour colour);

/** A ring in `box`, with a tick through it when `ticked`. */
void drawChoiceTick (juce::Graphics& g, juce::Rectangle<float> box, bool ticked, juce::Colour colour);
} // namespace nodewharf::ui
