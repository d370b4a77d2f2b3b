#pragma once

#include "catalogue/Kind.h"
#include "document/PatchLimits.h"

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

/** Control layouts are computed once and kept, under one key per kind and parameter, and for the kinds
    whose layout reads a count (the Euclidean Sequencer its steps, Gate Buttons their buttons, the Sequential
    Switch, the quad mixers and the CV Mixer their channels) per count as well. */
constexpr size_t countedLayoutKinds = 6;
/** Counts 0 to 32 are kept, which holds every count a module can take. */
constexpr size_t keptLayoutCounts = 33;
constexpr size_t controlLayoutKeyCount =
    ((size_t) kind::last + 1 + countedLayoutKinds * keptLayoutCounts) * maxParameterValues;
constexpr size_t noControlLayoutKey = controlLayoutKeyCount;

/** The key of a control's kept layout at these counts; `noControlLayoutKey` for arguments that are not kept,
    whose rectangles are computed on every ask. */
size_t getControlLayoutKey (Kind kind, int param, int stepCount, int buttonCount, int channelCount);

/** Mixer channel strip i's column, in the first or second control row. */
juce::Rectangle<float> getMixerChannelColumnBounds (Kind kind, int channel, bool secondRow);

/** The literal control rectangle of a test instrument's parameter (Kinds 29 to 32, 35 to 37, 39); a
    parameter past the last takes the last row, a negative one the first. Empty for other kinds. */
juce::Rectangle<float> getInstrumentControlBounds (Kind kind, int param);
} // namespace nodewharf
