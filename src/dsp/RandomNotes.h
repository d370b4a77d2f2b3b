#pragma once

#include "dsp/MidiRange.h"
#include "dsp/SequencerClock.h"

#include <array>
#include <cstdint>
#include <limits>

namespace nodewharf
{
/** One voice of Random Notes (kind 54): a random valid note on every tick of its clock, within MIDI Range's
    rules, from a stream of its own that RESET and the seed restart. Plain and copyable; made with the module
    state, carried over with it. */
struct RandomNotesState
{
    static constexpr float nan = std::numeric_limits<float>::quiet_NaN();

    SequencerClock clock;
    /** The notes the kernel draws from when the engine hands it no list. */
    NoteRangeList list;
    uint32_t noteRandom = 1;
    uint32_t silenceRandom = 1;
    int32_t lastSeedKey = 0;
    /** NOTE as it sounds, and the note and velocity last drawn. */
    float noteOut = 60.0f;
    float drawnNote = 60.0f;
    float drawnVelocity = 0.0f;
    bool lastResetLevel = false;
    /** The last step drew a note; the last step rests. */
    bool hasNote = false;
    bool resting = false;
    /** Note min, note max, transpose, velocity min and max, and the mask the note was last limited with; NaN
        until the first note. */
    std::array<float, 5> cachedRange { nan, nan, nan, nan, nan };
    int32_t cachedMask = 0;
    float velocityOut = 0.0f;
};

/** The four outputs of one sample, before tuning. */
struct RandomNotesOutputs
{
    float note = 60.0f;
    float gate = 0.0f;
    float velocity = 0.0f;
    float clock = 0.0f;
};

/** Audio thread; never allocates, locks or throws. One sample: `values` are the module's parameter values,
    `mask` its key selection; the clock free-runs at `rateHz`, follows CLOCK edges while `clockPatched`, or
    `position` while synced. The stream is seeded from the Seed parameter and `voice`, so voices differ.
    `list`, when not null, is the notes to draw from (the compile step's); else the state's own. */
RandomNotesOutputs randomNotesTick (RandomNotesState& state, double sampleRate, double rateHz,
                                    const float* values, uint32_t mask, bool clockPatched, bool clockHigh,
                                    bool resetHigh, bool running, const ClockPosition* position, int voice,
                                    const NoteRangeList* list) noexcept;

/** Audio thread. `randomNotesTick` over `n` samples with fixed parameter values: gate levels high above 0.5
    (zeros while unpatched), `positions` one per sample while synced, else null; the outputs before tuning. */
void randomNotesProcessBlock (RandomNotesState& state, double sampleRate, double rateHz, const float* values,
                              uint32_t mask, bool clockPatched, bool running, const float* clock,
                              const float* reset, const ClockPosition* positions, int voice,
                              const NoteRangeList* list, RandomNotesOutputs* out, int n) noexcept;
} // namespace nodewharf
