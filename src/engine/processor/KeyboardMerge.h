#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace nodewharf
{
/** Audio thread; allocates only when a buffer lacks the room reserved for it. Feeds the host's MIDI of the
    block to the on-screen keyboard's state, so its listeners see every note, and adds the keyboard's queued
    events to `midi`, spread over `numSamples`. A block that holds messages longer than three bytes (SysEx)
    keeps them: the keyboard then sees its short messages one by one and its own events go through
    `scratch`. */
void mergeKeyboardEvents (juce::MidiKeyboardState& keyboard, juce::MidiBuffer& scratch,
                          juce::MidiBuffer& midi, int numSamples);
} // namespace nodewharf
