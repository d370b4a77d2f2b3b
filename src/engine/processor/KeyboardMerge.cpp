/*
 * Lets the on-screen keyboard hear the block's MIDI and play into it, by one of two routes
 * depending on the longest event.
 */
#include "engine/processor/KeyboardMerge.h"

namespace nodewharf
{
void mergeKeyboardEvents (juce::MidiKeyboardState& keyboard, juce::MidiBuffer& scratch,
                          juce::MidiBuffer& midi, int numSamples)
{
    bool hasLongEvent = false;
    for (const auto event : midi)
        hasLongEvent = hasLongEvent || event.numBytes > 3;

    if (! hasLongEvent)
    {
        keyboard.processNextMidiBuffer (midi, 0, numSamples, true);
        return;
    }

    for (const auto event : midi)
        if (event.numBytes >= 1 && event.numBytes <= 3)
            keyboard.processNextMidiEvent (event.getMessage());
    // Leftover events in `scratch` would be fed to the keyboard and played again.
    scratch.clear();
    keyboard.processNextMidiBuffer (scratch, 0, numSamples, true);
    // The -1 takes all of `scratch`.
    midi.addEvents (scratch, 0, -1, 0);
}
} // namespace nodewharf
