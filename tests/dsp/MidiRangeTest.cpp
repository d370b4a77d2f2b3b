/*
 * Checks the rules that fit a note into a range: midiRangeTick on plain arguments,
 * midiRangeModuleTick with its settings in a parameter array and the last accepted note in a
 * MidiRangeState, and the block form against the ticks. A rejected note gives the last accepted
 * one with gate and velocity 0. The last test covers MidiRangeState::updateSettings, which fills a
 * NoteRangeList with the notes that a range and a key mask allow.
 */
#include "catalogue/entries/NoteUtilityIndexes.h"
#include "catalogue/entries/SequencerIndexes.h"
#include "dsp/MidiRange.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace nodewharf;

namespace
{
// One bit per pitch class, C in bit 0: note 50 is 50 mod 12 = 2, so it needs bit 2.
constexpr uint32_t allKeys = 0xFFF;
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
} // namespace

TEST (MidiRange, LimitAgainstFilter)
{
    struct Case
    {
        const char* what;
        float note, gate, velocity, noteMin, noteMax, transpose;
        bool filter;
        uint32_t mask;
        float expectNote, expectGate, expectVelocity;
    };
    const float v100 = 100.0f / 127.0f;
    // Transpose comes first, then the range, then the key mask. Note 20 is pitch class 8, but
    // clamped to 36 it is class 0 and passes a mask that holds C alone.
    const Case cases[] = {
        { "Limit clamps note 20 up to Note Min 36", 20, 1, v100, 36, 127, 0, false, allKeys, 36, 1, v100 },
        { "Filter rejects it: the last note, no gate", 20, 1, v100, 36, 127, 0, true, allKeys, 60, 0, 0 },
        { "the range in either order", 90, 1, v100, 80, 40, 0, false, allKeys, 80, 1, v100 },
        { "transpose before the range", 60, 1, v100, 0, 127, 12, true, allKeys, 72, 1, v100 },
        { "every key off rejects everything", 60, 1, v100, 0, 127, 0, false, 0, 60, 0, 0 },
        { "only C on keeps C", 48, 1, v100, 0, 127, 0, false, 1, 48, 1, v100 },
        { "only C kept rejects D", 50, 1, v100, 0, 127, 0, false, 1, 60, 0, 0 },
        { "only C rejected (inverted mask) rejects C", 48, 1, v100, 0, 127, 0, false, 0xFFE, 60, 0, 0 },
        { "the pitch class of the clamped note counts", 20, 1, v100, 36, 127, 0, false, 1, 36, 1, v100 },
        { "velocity 0 on an accepted note: no velocity, no gate", 60, 1, 0, 0, 127, 0, false, allKeys, 60, 0,
          0 },
        { "gate low", 60, 0.4f, v100, 0, 127, 0, false, allKeys, 60, 0, v100 },
        { "a NaN note is rejected", notANumber, 1, v100, 0, 127, 0, false, allKeys, 60, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The final 60 stands for the last accepted note, so an expected note of 60 with gate 0
        // and velocity 0 marks a rejection.
        const auto out = midiRangeTick (c.note, c.gate, c.velocity, c.noteMin, c.noteMax, c.transpose, 1.0f,
                                        127.0f, c.filter, c.mask, 60.0f);
        EXPECT_FLOAT_EQ (out.note, c.expectNote);
        EXPECT_EQ (out.gate, c.expectGate);
        EXPECT_FLOAT_EQ (out.velocity, c.expectVelocity);
    }

    // Velocities: Limit clamps them into the range, Filter rejects those outside it.
    EXPECT_FLOAT_EQ (midiRangeTick (60, 1, 0.1f, 0, 127, 0, 64, 100, false, allKeys, 60).velocity,
                     64.0f / 127.0f);
    EXPECT_EQ (midiRangeTick (60, 1, 0.1f, 0, 127, 0, 64, 100, true, allKeys, 60).gate, 0.0f);
}

TEST (MidiRange, ModuleHoldsTheLastAcceptedNote)
{
    std::array<float, midiRangeModule::paramCount> v {};
    v[midiRangeModule::noteMax] = 127.0f;
    v[midiRangeModule::velocityMin] = 1.0f;
    v[midiRangeModule::velocityMax] = 127.0f;
    v[midiRangeModule::mode] = 1.0f;
    MidiRangeState s;
    EXPECT_EQ (midiRangeModuleTick (s, v.data(), allKeys, { 64.0f, 1.0f, 1.0f }).note, 64.0f);
    // The empty mask rejects 67, so the 64 stored by the call before comes back.
    EXPECT_EQ (midiRangeModuleTick (s, v.data(), 0, { 67.0f, 1.0f, 1.0f }).note, 64.0f);

    const std::vector<float> notes { 40, 50, 60, 70 }, gates { 1, 1, 0, 1 }, velocities { 1, 0.5f, 1, 0 };
    std::vector<float> n (4), g (4), vel (4);
    MidiRangeState block, single;
    // Mask 0x0F0 keeps pitch classes 4 to 7. Note 40 is class 4 and passes; 50, 60 and 70 are
    // classes 2, 0 and 10, so the block has to carry 40 through the other three samples.
    midiRangeProcessBlock (block, v.data(), 0x0F0, notes.data(), gates.data(), velocities.data(), n.data(),
                           g.data(), vel.data(), 4);
    for (size_t i = 0; i < 4; ++i)
    {
        const auto out = midiRangeModuleTick (single, v.data(), 0x0F0, { notes[i], gates[i], velocities[i] });
        EXPECT_EQ (n[i], out.note);
        EXPECT_EQ (g[i], out.gate);
        EXPECT_EQ (vel[i], out.velocity);
    }
}

TEST (MidiRange, NoteListOfRandomNotes)
{
    using namespace randomNotesModule;
    std::array<float, paramCount> v {};
    v[noteMin] = 48.0f;
    v[noteMax] = 60.0f;
    v[velocityMin] = 64.0f;
    v[velocityMax] = 112.0f;
    NoteRangeList list;
    // 0xAB5 sets bits 0, 2, 4, 5, 7, 9 and 11. Between 48 and 60 that leaves 48, 50, 52, 53, 55,
    // 57, 59 and 60.
    MidiRangeState::updateSettings (list, v.data(), 0xAB5);
    EXPECT_EQ (list.count, 8) << "C major from C3 to C4";
    EXPECT_EQ (list.validNotes[0], 48);
    EXPECT_EQ (list.validNotes[7], 60);

    // A wrong value planted in the list shows whether the next call rebuilds it: a rebuild would
    // put 48 back.
    list.validNotes[0] = 0;
    MidiRangeState::updateSettings (list, v.data(), 0xAB5);
    EXPECT_EQ (list.validNotes[0], 0) << "unchanged settings leave the list";
    MidiRangeState::updateSettings (list, v.data(), 0);
    EXPECT_EQ (list.count, 0) << "an impossible selection leaves no note";
    // Rounded, 71.6 is 72, so two notes need 72.5 to become 73; rounding ties to even would leave
    // one.
    v[noteMin] = 72.5f;
    v[noteMax] = 71.6f;
    MidiRangeState::updateSettings (list, v.data(), 0xFFF);
    EXPECT_EQ (list.count, 2) << "the bounds rounded, in either order";
}
