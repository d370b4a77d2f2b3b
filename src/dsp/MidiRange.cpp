/*
 * Transposes notes, fits them to a note and velocity range and tests their pitch class against a
 * 12-bit mask. midiRangeTick holds the rules and no state; the module tick supplies the last note
 * and stores the new one, and updateSettings runs the same rules over a range to list the notes
 * that pass.
 */
#include "dsp/MidiRange.h"

#include "catalogue/entries/NoteUtilityIndexes.h"
#include "catalogue/entries/SequencerIndexes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace nodewharf
{
namespace
{
/** A setting limited to lo..hi; one that is not finite counts as `fallback`. */
float limited (float x, float lo, float hi, float fallback) noexcept
{
    return std::isfinite (x) ? std::clamp (x, lo, hi) : fallback;
}
} // namespace

NoteFrame midiRangeTick (float note, float gate, float velocity, float noteMin, float noteMax,
                         float transpose, float velocityMin, float velocityMax, bool filter, uint32_t mask,
                         float lastNote) noexcept
{
    auto lo = limited (noteMin, 0.0f, 127.0f, 0.0f);
    auto hi = limited (noteMax, 0.0f, 127.0f, 127.0f);
    // Reversed limits still form a range: 72 and 48 act as 48..72.
    if (lo > hi)
        std::swap (lo, hi);
    // Settings count 1..127 while velocities run 0..1, so 64 becomes about 0.504. The floor of 1
    // keeps both limits above 0.
    auto vlo = limited (velocityMin, 1.0f, 127.0f, 1.0f) / 127.0f;
    auto vhi = limited (velocityMax, 1.0f, 127.0f, 127.0f) / 127.0f;
    if (vlo > vhi)
        std::swap (vlo, vhi);

    const bool candidate = std::isfinite (note) && std::isfinite (velocity) && std::isfinite (transpose);
    // Without a valid candidate, lo merely keeps the rounding below defined; the note is rejected
    // anyway.
    const auto t = candidate ? note + transpose : lo;
    const auto n = std::clamp (t, lo, hi);
    // Taken from the transposed and limited note, which is never negative, so the remainder is a
    // valid bit number: 60.4 rounds to 60, class 0.
    const auto pitchClass = std::lround (n) % 12;

    bool accepted = candidate && ((mask >> pitchClass) & 1u) != 0;
    // Tests t before limiting, so filter mode drops what the other mode would pull to the edge: 50
    // in a range of 60..72 is rejected here, but becomes 60 without the filter.
    if (filter)
        accepted = accepted && lo <= t && t <= hi && vlo <= velocity && velocity <= vhi;

    NoteFrame out;
    // A rejected note repeats the last pitch with velocity and gate at 0. Velocity 0 is not lifted
    // to the lower limit, so it closes the gate as well.
    out.note = accepted ? n : lastNote;
    out.velocity = accepted && velocity > 0.0f ? std::clamp (velocity, vlo, vhi) : 0.0f;
    out.gate = gate > 0.5f && out.velocity > 0.0f ? 1.0f : 0.0f;
    return out;
}

NoteFrame midiRangeModuleTick (MidiRangeState& state, const float* v, uint32_t mask,
                               const NoteFrame& in) noexcept
{
    using namespace midiRangeModule;
    const auto out = midiRangeTick (in.note, in.gate, in.velocity, v[noteMin], v[noteMax], v[transpose],
                                    v[velocityMin], v[velocityMax], v[mode] > 0.5f, mask, state.lastNote);
    // An accepted note is remembered even while its gate is low; a rejected one writes the old
    // value back.
    state.lastNote = out.note;
    return out;
}

void midiRangeProcessBlock (MidiRangeState& state, const float* values, uint32_t mask, const float* note,
                            const float* gate, const float* velocity, float* noteOut, float* gateOut,
                            float* velocityOut, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const auto out = midiRangeModuleTick (state, values, mask, { note[i], gate[i], velocity[i] });
        noteOut[i] = out.note;
        gateOut[i] = out.gate;
        velocityOut[i] = out.velocity;
    }
}

void MidiRangeState::updateSettings (NoteRangeList& list, const float* v, uint32_t mask) noexcept
{
    using namespace randomNotesModule;
    // Rebuilds the list after a change in range, transposition or mask; otherwise the call ends
    // here.
    if (list.valid && v[noteMin] == list.noteMin && v[noteMax] == list.noteMax
        && v[transpose] == list.transpose && (int32_t) mask == list.mask)
        return;

    list.noteMin = v[noteMin];
    list.noteMax = v[noteMax];
    list.transpose = v[transpose];
    list.mask = (int32_t) mask;
    list.valid = true;
    list.count = 0;

    const auto lo = (int) std::lround (limited (v[noteMin], 0.0f, 127.0f, 0.0f));
    const auto hi = (int) std::lround (limited (v[noteMax], 0.0f, 127.0f, 127.0f));
    for (int i = std::min (lo, hi); i <= std::max (lo, hi); ++i)
    {
        // With the filter off, a transposed note beyond the range is limited before the mask test.
        // The last note of 60 has no effect, since just the gate is read.
        const auto out = midiRangeTick ((float) i, 1.0f, v[velocityMin] / 127.0f, v[noteMin], v[noteMax],
                                        v[transpose], v[velocityMin], v[velocityMax], false, mask, 60.0f);
        // Stores the note before transposition. The limits allow at most 128 entries, 0..127.
        if (out.gate > 0.5f)
            list.validNotes[(size_t) list.count++] = (uint8_t) i;
    }
}
} // namespace nodewharf
