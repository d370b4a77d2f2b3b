/*
 * Draws a random note and velocity on each clock step and holds them until the next. Notes and
 * rests come from two separate generators, both restarted by a new seed key or a rising reset. The
 * raw draw is kept apart from the limited output, so range changes reshape a sounding note without
 * a new draw.
 */
#include "dsp/RandomNotes.h"

#include "catalogue/entries/SequencerIndexes.h"
#include "dsp/Rounding.h"
#include "dsp/Xorshift32.h"

#include <algorithm>
#include <cstdlib>

namespace nodewharf
{
namespace
{
void seedStreams (RandomNotesState& s, int32_t key) noexcept
{
    const auto h = goldenSeedHash ((uint32_t) key);
    s.noteRandom = h != 0 ? h : 1u;
    // The second generator is offset by XOR so the two differ; both zero guards keep xorshift from
    // sticking at 0.
    s.silenceRandom = h != 0 ? h ^ 0xA511E9B3u : 0xA511E9B2u;
    if (s.silenceRandom == 0)
        s.silenceRandom = 1;
    // Keeps the gate closed after a restart until a step draws from the new streams.
    s.hasNote = false;
}
} // namespace

RandomNotesOutputs randomNotesTick (RandomNotesState& s, double sampleRate, double rateHz, const float* v,
                                    uint32_t mask, bool clockPatched, bool clockHigh, bool resetHigh,
                                    bool running, const ClockPosition* position, int voice,
                                    const NoteRangeList* list) noexcept
{
    using namespace randomNotesModule;
    // Unsigned arithmetic lets the product wrap without undefined behaviour. Voice 0 uses the seed
    // itself, and the odd multiplier keeps the voices' keys distinct.
    const auto key = (int32_t) ((uint32_t) roundedValue (v[seed]) + (uint32_t) voice * 0x9E3779B9u);
    if (key != s.lastSeedKey || (resetHigh && ! s.lastResetLevel))
    {
        s.lastSeedKey = key;
        // Done before the clock tick, so a step on the same sample already draws from the
        // restarted stream.
        seedStreams (s, key);
    }
    s.lastResetLevel = resetHigh;

    const bool stepped = s.clock.tick (sampleRate, rateHz, 1, playDirection::forward, v[width], running,
                                       clockPatched, clockHigh, resetHigh, position);

    if (list == nullptr)
    {
        MidiRangeState::updateSettings (s.list, v, mask);
        list = &s.list;
    }

    if (stepped)
    {
        // An empty list silences the step and avoids a remainder by zero.
        s.hasNote = list->count > 0;
        if (s.hasNote)
        {
            s.drawnNote =
                (float) list->validNotes[(size_t) (xorshift32 (s.noteRandom) % (uint32_t) list->count)];
            const auto a = roundHalfEvenInRange (v[velocityMin], 0, 127);
            const auto b = roundHalfEvenInRange (v[velocityMax], 0, 127);
            // The limits may come in either order: 100 and 60 give a spread of 41, so values 60 to
            // 100 inclusive.
            const auto spread = (uint32_t) std::abs (a - b) + 1u;
            s.drawnVelocity =
                (float) ((uint32_t) std::min (a, b) + xorshift32 (s.noteRandom) % spread) / 127.0f;
        }
        // Drawn on every step, rest or not, and from its own stream, so changing the silence
        // amount leaves the sequence of notes untouched.
        s.resting = v[silence] > unitFromDraw (xorshift32 (s.silenceRandom));
    }

    RandomNotesOutputs out;
    out.clock = s.clock.clockOut ? 1.0f : 0.0f;
    // A rest keeps the last note on the output with gate and velocity at 0, while the clock output
    // carries on.
    if (! s.hasNote || s.resting)
    {
        out.note = s.noteOut;
        return out;
    }

    const std::array<float, 5> range { v[noteMin], v[noteMax], v[transpose], v[velocityMin], v[velocityMax] };
    // Limiting starts again from the drawn note, so repeated range edits do not add up. NaN equals
    // nothing, which forces the first pass.
    if (stepped || range != s.cachedRange || (int32_t) mask != s.cachedMask)
    {
        s.cachedRange = range;
        s.cachedMask = (int32_t) mask;
        const auto limited = midiRangeTick (s.drawnNote, 1.0f, s.drawnVelocity, range[0], range[1], range[2],
                                            range[3], range[4], false, mask, s.noteOut);
        s.noteOut = limited.note;
        s.velocityOut = limited.velocity;
    }
    out.note = s.noteOut;
    // The limiter was given a constant open gate; the clock's real gate applies here, and velocity
    // 0 keeps it closed.
    out.gate = s.clock.gate && s.velocityOut > 0.0f ? 1.0f : 0.0f;
    out.velocity = running ? s.velocityOut : 0.0f;
    return out;
}

void randomNotesProcessBlock (RandomNotesState& state, double sampleRate, double rateHz, const float* values,
                              uint32_t mask, bool clockPatched, bool running, const float* clock,
                              const float* reset, const ClockPosition* positions, int voice,
                              const NoteRangeList* list, RandomNotesOutputs* out, int n) noexcept
{
    // Edge detection lives in the state, so a gate held high across two blocks does not retrigger.
    for (int i = 0; i < n; ++i)
        out[i] = randomNotesTick (state, sampleRate, rateHz, values, mask, clockPatched, clock[i] > 0.5f,
                                  reset[i] > 0.5f, running, positions != nullptr ? positions + i : nullptr,
                                  voice, list);
}
} // namespace nodewharf
