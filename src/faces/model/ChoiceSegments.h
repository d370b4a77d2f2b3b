#pragma once

#include "catalogue/Kind.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
// The options of segmented choices, push-button groups and captioned rotary selectors. Panel units; hit
// tests take half-open rectangles and return an option index or -1. Pure; any thread.

/** Option k of a push-button group inside the widget of `param`. */
juce::Rectangle<float> getRadioOptionBounds (Kind kind, int param, int option);

/** Option k's segment of a segmented choice. */
juce::Rectangle<float> getChoiceSegmentBounds (Kind kind, int param, int option, int channelCount = 0);

/** The option whose segment holds the point; -1 for a point on none or a control that is no segmented
    choice. */
int hitTestChoiceSegment (Kind kind, int param, juce::Point<float> point, int channelCount = 0);

/** The caption of option k around a rotary selector (lines split by "\n"); empty past a fixed list.
    Allocates. */
juce::String getInstrumentOptionLabels (Kind kind, int param, int option);

/** The rectangle of option k's caption around its knob; empty for parameters without option captions. */
juce::Rectangle<float> getOptionLabelBounds (Kind kind, int param, int option);

/** The option whose caption holds the point, or -1. */
int hitTestOptionLabel (Kind kind, int param, juce::Point<float> point);
} // namespace nodewharf
