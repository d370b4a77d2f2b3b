#pragma once

#include "catalogue/Kind.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
/** The rectangle of parameter `param`'s control on a kind's face: a knob cell, switch, selector, button, key,
    slider, step cell or pad label; empty when the face shows no control for it. `stepCount` is the
    Euclidean Sequencer's step count, `buttonCount` the Gate Buttons' count and `channelCount` the mixers' and
    Sequential Switch's (below 2 the mixers use 2, the switch clamps to 4..16). The canvas passes the
    record's values; other callers the defaults. Panel units; pure; any thread. */
juce::Rectangle<float> getControlBounds (Kind kind, int param, int stepCount = 32, int buttonCount = 4,
                                         int channelCount = 0);

/** Mixer channel strip i's column, in the first or second control row. */
juce::Rectangle<float> getMixerChannelColumnBounds (Kind kind, int channel, bool secondRow);

/** The literal control rectangle of a test instrument's parameter (Kinds 29 to 32, 35 to 37, 39); a
    parameter past the last takes the last row, a negative one the first. Empty for other kinds. */
juce::Rectangle<float> getInstrumentControlBounds (Kind kind, int param);
} // namespace nodewharf
