#pragma once

#include <array>
#include <cstdint>
#include <limits>

namespace nodewharf
{
/** The three values of a note stream: note (semitones), gate and velocity 0..1. */
struct NoteFrame
{
    float note = 60.0f;
    float gate = 0.0f;
    float velocity = 0.0f;
};

/** The notes a random-notes module may draw: every note of its range whose pitch class its key selection
    keeps, with the settings they were worked out from. Plain; 140 bytes. */
struct NoteRangeList
{
    std::array<uint8_t, 128> validNotes {};
    float noteMin = std::numeric_limits<float>::quiet_NaN();
    float noteMax = std::numeric_limits<float>::quiet_NaN();
    float transpose = std::numeric_limits<float>::quiet_NaN();
    int32_t mask = 0;
    int32_t count = 0;
    bool valid = false;
};

/** One voice of MIDI Range (kind 53): the note it holds while notes are rejected. */
struct MidiRangeState
{
    float lastNote = 60.0f;

    /** Any thread (the compile step, or the audio thread when the list is the kernel's own). Fills `list` from
        the random-notes parameters (`values` in its layout: note min, note max, transpose, velocity min and
        max from index 1) and the key `mask`; nothing happens while they equal the ones the list was made
        from. */
    static void updateSettings (NoteRangeList& list, const float* values, uint32_t mask) noexcept;
};

/** Any thread; never allocates or throws. Transposes `note` by `transpose` and keeps it inside noteMin..noteMax
    (0..127, inclusive, either order) and the pitch classes of `mask` (bit 0 = C): Limit clamps the note into
    the range; `filter` rejects notes and velocities (velocityMin..velocityMax of 1..127) outside theirs. A
    rejected note gives `lastNote` with gate and velocity 0; an accepted one its velocity limited to the range
    (0 stays 0), and a gate while `gate` is above 0.5 and the velocity above 0. */
NoteFrame midiRangeTick (float note, float gate, float velocity, float noteMin, float noteMax,
                         float transpose, float velocityMin, float velocityMax, bool filter, uint32_t mask,
                         float lastNote) noexcept;

/** Audio thread. One sample of MIDI Range from its parameter values (its own layout), keeping the last
    accepted note in `state`. */
NoteFrame midiRangeModuleTick (MidiRangeState& state, const float* values, uint32_t mask,
                               const NoteFrame& in) noexcept;

/** Audio thread. `midiRangeModuleTick` over `n` samples. */
void midiRangeProcessBlock (MidiRangeState& state, const float* values, uint32_t mask, const float* note,
                            const float* gate, const float* velocity, float* noteOut, float* gateOut,
                            float* velocityOut, int n) noexcept;
} // namespace nodewharf
