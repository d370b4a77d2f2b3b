#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

namespace nodewharf
{
/** The notes that the patch sends to the processor's MIDI output. The MIDI output modules declare, sample by
    sample, which notes they want sounding; the tracker compares that wish with what the output was already
    told and emits exactly the note-offs and note-ons that bring it in line, at most 1024 note-ons per block.
    A note sounds exactly as long as a module keeps declaring it, so modules that disappear leave no stuck
    notes. Fixed size, audio thread only. */
class MidiNoteTracker
{
public:
    /** Note-ons allowed per block. */
    static constexpr int32_t noteOnsPerBlock = 1024;

    /** Audio thread. Declares that `note` (0..127) should sound on `channel` (1..16); a note declared again
        before `clearWanted` keeps the larger velocity. Out-of-range channels and notes are ignored. */
    void want (int channel, int note, int velocity) noexcept;

    /** Audio thread. Forgets every declared note. */
    void clearWanted() noexcept;

    /** Audio thread. Adds to `buffer` at `samplePosition` a note-off for every sounding note no longer
        wanted, then a note-on for every wanted note not yet sounding while the block's budget lasts
        (velocities above 127 sent as 127); notes beyond the budget start in a later call. Allocates only when
        `buffer` has no room left, so the caller reserves it. */
    void emitChanges (juce::MidiBuffer& buffer, int samplePosition);

    /** Audio thread. Forgets every declared note and adds note-offs at position 0 for all that sound. */
    void releaseAll (juce::MidiBuffer& buffer);

    /** Audio thread, at the start of each block: allows `noteOnsPerBlock` note-ons again. */
    void resetBudget() noexcept;

private:
    static constexpr int channels = 16;

    /** Per channel, notes 0..63 then 64..127. */
    uint64_t wanted[channels][2] {};
    uint64_t sent[channels][2] {};
    uint8_t velocity[channels][128] {};
    /** Bit c - 1 set when channel c has wanted notes. */
    int32_t wantedChannels = 0;
    /** Bit c - 1 set when channel c has sounding notes. */
    int32_t sentChannels = 0;
    int32_t noteOnBudget = 0;
};
} // namespace nodewharf
