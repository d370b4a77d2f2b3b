/*
 * Keeps two bit sets per channel, the notes wanted now and the notes already sent, and turns their
 * difference into MIDI messages. A caller clears the wanted set, declares notes again and then
 * emits, while the sent set lasts between calls. The budget starts at 0, so no note-on goes out
 * before it is first reset.
 */
#include "engine/graph/MidiNoteTracker.h"

#include <algorithm>

namespace nodewharf
{
namespace
{
void addMessage (juce::MidiBuffer& buffer, int status, int note, int velocity, int position)
{
    const uint8_t bytes[3] = { uint8_t (status), uint8_t (note), uint8_t (velocity) };
    buffer.addEvent (bytes, 3, position);
}

// Undefined for 0, so the loops test their mask first.
int lowestBit (uint64_t bits) noexcept
{
    return __builtin_ctzll (bits);
}
} // namespace

void MidiNoteTracker::want (int channel, int note, int newVelocity) noexcept
{
    if (channel < 1 || channel > channels || note < 0 || note > 127)
        return;

    const auto c = size_t (channel - 1);
    // Note 69 lands in word 1, bit 5.
    auto& word = wanted[c][note >> 6];
    const auto bit = uint64_t (1) << (note & 63);
    const auto stored = uint8_t (std::clamp (newVelocity, 0, 255));

    // The first declaration after a clear replaces the velocity, because clearing leaves old ones
    // in the array.
    velocity[c][note] = (word & bit) != 0 ? std::max (velocity[c][note], stored) : stored;
    word |= bit;
    wantedChannels |= 1 << c;
}

void MidiNoteTracker::clearWanted() noexcept
{
    for (auto mask = uint32_t (wantedChannels); mask != 0; mask &= mask - 1)
    {
        auto& words = wanted[lowestBit (mask)];
        words[0] = words[1] = 0;
    }

    wantedChannels = 0;
}

void MidiNoteTracker::emitChanges (juce::MidiBuffer& buffer, int samplePosition)
{
    // Walks the sent channels, since a channel with nothing wanted any more still needs its
    // note-offs; these use no budget.
    for (auto mask = uint32_t (sentChannels); mask != 0; mask &= mask - 1)
    {
        const auto c = lowestBit (mask);
        for (int half = 0; half < 2; ++half)
        {
            for (auto released = sent[c][half] & ~wanted[c][half]; released != 0; released &= released - 1)
                addMessage (buffer, 0x80 | c, half * 64 + lowestBit (released), 0, samplePosition);

            sent[c][half] &= wanted[c][half];
        }

        if ((sent[c][0] | sent[c][1]) == 0)
            sentChannels &= ~(1 << c);
    }

    // A note held back by the budget stays out of the sent set, so a later call picks it up if it
    // is still wanted. A new velocity on a sounding note sends nothing.
    for (auto mask = uint32_t (wantedChannels); mask != 0 && noteOnBudget > 0; mask &= mask - 1)
    {
        const auto c = lowestBit (mask);
        for (int half = 0; half < 2; ++half)
        {
            for (auto started = wanted[c][half] & ~sent[c][half]; started != 0 && noteOnBudget > 0;
                 started &= started - 1)
            {
                const auto bit = lowestBit (started);
                const auto note = half * 64 + bit;
                sentChannels |= 1 << c;
                addMessage (buffer, 0x90 | c, note, std::min (int (velocity[c][note]), 127), samplePosition);
                sent[c][half] |= uint64_t (1) << bit;
                --noteOnBudget;
            }
        }
    }
}

void MidiNoteTracker::releaseAll (juce::MidiBuffer& buffer)
{
    clearWanted();
    if (sentChannels != 0)
        emitChanges (buffer, 0);
}

void MidiNoteTracker::resetBudget() noexcept
{
    noteOnBudget = noteOnsPerBlock;
}
} // namespace nodewharf
