#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look of the small value texts under macro knobs and in the side panels. Message thread. */
namespace nodewharf::ui
{
/** Text and text-while-editing in `colour`; no background or outline while editing; the editor's selection
    in the accent at alpha 0x40, its selected text and caret in `colour`. */
void applyValueLabelColours (juce::Label& label, juce::Colour colour);

/** Border 0 above and below and 2 at the sides, centred text, the colours of `applyValueLabelColours` in
    white at alpha 0xE0, and an in-place editor that takes the label's justification and left indent. Replaces
    the label's `onEditorShow`. */
void applyCompactSliderStyle (juce::Label& label);
} // namespace nodewharf::ui
