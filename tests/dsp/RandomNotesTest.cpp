/*
 * Tests the random note generator through its two entry points, the per-sample tick and the block
 * form. All tests but the last use play, which ticks one state through a number of 100-sample
 * steps and keeps one reading per step, to be checked against the note mask, the ranges or another
 * run. The position in the random stream lives in RandomNotesState, so ticking the same state
 * again continues the stream and a fresh state starts it over. The last test runs both entry
 * points from equal inputs and demands identical outputs.
 */
#include "catalogue/entries/SequencerIndexes.h"
#include "dsp/RandomNotes.h"

#include <gtest/gtest.h>

#include <vector>

using namespace nodewharf;

namespace
{
constexpr double fs = 48000.0;
constexpr int samplesPerStep = 100;

// Entries not set here stay 0. Silence is one of them, which is why a test can expect a sounding
// gate on every step until it raises that value.
std::array<float, randomNotesModule::paramCount> defaults()
{
    using namespace randomNotesModule;
    std::array<float, paramCount> v {};
    v[rate] = 4.0f;
    v[noteMin] = 48.0f;
    v[noteMax] = 84.0f;
    v[velocityMin] = 64.0f;
    v[velocityMax] = 112.0f;
    v[width] = 0.5f;
    v[run] = 1.0f;
    v[seed] = 1.0f;
    return v;
}

struct Step
{
    float note, velocity;
    bool gate;
};
// The state is not reset first, so a second call goes on where the first one stopped. resetAt is a
// sample index, not a step index, and its default of -1 matches no sample. clockSamples is added
// to, so the caller has to start it at 0.
std::vector<Step> play (RandomNotesState& s, const float* v, uint32_t mask, int steps, int voice = 0,
                        int resetAt = -1, int* clockSamples = nullptr)
{
    std::vector<Step> out;
    for (int i = 0; i < steps * samplesPerStep; ++i)
    {
        // 48000 / 100 gives 480 steps per second, which makes a step exactly 100 samples long.
        const auto o = randomNotesTick (s, fs, fs / samplesPerStep, v, mask, false, false, i == resetAt, true,
                                        nullptr, voice, nullptr);
        if (clockSamples != nullptr)
            *clockSamples += o.clock > 0.5f;
        // One reading per step, taken 10 samples in: after the step's start and well before its
        // middle.
        if (i % samplesPerStep == 10)
            out.push_back ({ o.note, o.velocity, o.gate > 0.5f });
    }
    return out;
}

std::vector<float> notesOf (const std::vector<Step>& steps)
{
    std::vector<float> notes;
    for (const auto& s : steps)
        notes.push_back (s.note);
    return notes;
}
} // namespace

TEST (RandomNotes, DrawsValidNotesAndVelocities)
{
    const auto v = defaults();
    RandomNotesState s;
    const auto steps = play (s, v.data(), 0xAB5, 400);
    std::array<int, 128> seen {};
    for (const auto& step : steps)
    {
        ASSERT_TRUE (step.gate);
        ASSERT_GE (step.note, 48.0f);
        ASSERT_LE (step.note, 84.0f);
        // Bits 0, 2, 4, 5, 7, 9 and 11 of 0xAB5 are set, counted from C. Note 64 has 64 % 12 = 4,
        // bit 4 is set, so it passes; note 61 gives bit 1 and would fail.
        ASSERT_TRUE (((0xAB5 >> ((int) step.note % 12)) & 1) != 0) << step.note;
        ASSERT_GE (step.velocity, 64.0f / 127.0f);
        ASSERT_LE (step.velocity, 112.0f / 127.0f);
        seen[(size_t) step.note] = 1;
    }
    int distinct = 0;
    for (const auto x : seen)
        distinct += x;
    // Notes 48 to 83 hold three octaves of 7 allowed notes and 84 adds one more C: 3 x 7 + 1 = 22.
    EXPECT_EQ (distinct, 22) << "every note of C major from C3 to C6 comes up";
}

TEST (RandomNotes, ResetAndSeedReplayEachVoicesOwnStream)
{
    auto v = defaults();
    RandomNotesState a;
    const auto first = notesOf (play (a, v.data(), 0xFFF, 16));
    // The state is 16 steps into its stream here, so only the reset at sample 0 can bring the
    // first 16 notes back.
    const auto replay = notesOf (play (a, v.data(), 0xFFF, 16, 0, 0));
    EXPECT_EQ (replay, first) << "RESET starts the stream again";

    RandomNotesState otherVoice;
    const auto second = notesOf (play (otherVoice, v.data(), 0xFFF, 16, 1));
    EXPECT_NE (second, first) << "the same seed on another voice plays another stream";
    EXPECT_EQ (notesOf (play (otherVoice, v.data(), 0xFFF, 16, 1, 0)), second);

    v[randomNotesModule::seed] = 2.0f;
    RandomNotesState reseeded;
    EXPECT_NE (notesOf (play (reseeded, v.data(), 0xFFF, 16)), first);
}

TEST (RandomNotes, SilenceAndEmptyRanges)
{
    auto v = defaults();
    struct Case
    {
        const char* what;
        float silence;
        uint32_t mask;
        bool sounds;
    };
    const Case cases[] = {
        { "Silence 0 never rests", 0.0f, 0xFFF, true },
        { "Silence 1 rests on every step", 1.0f, 0xFFF, false },
        { "an impossible selection is silent", 0.0f, 0, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The array is shared by the cases and keeps the last value, so each case has to set
        // silence itself.
        v[randomNotesModule::silence] = c.silence;
        RandomNotesState s;
        int clockSamples = 0;
        const auto steps = play (s, v.data(), c.mask, 50, 0, -1, &clockSamples);
        for (const auto& step : steps)
        {
            EXPECT_EQ (step.gate, c.sounds);
            EXPECT_EQ (step.velocity > 0.0f, c.sounds);
        }
        // The clock is high for half of each step, 50 x 100 / 2 = 2500 samples, whether the steps
        // sound or rest.
        EXPECT_EQ (clockSamples, 50 * samplesPerStep / 2) << "the clock keeps running";
    }

    // Half the steps rest, roughly.
    v[randomNotesModule::silence] = 0.5f;
    RandomNotesState half;
    int gates = 0;
    for (const auto& step : play (half, v.data(), 0xFFF, 400))
        gates += step.gate;
    // With independent draws at one half, 400 steps give 200 gates with a standard deviation of
    // 10, so both limits lie five deviations out.
    EXPECT_GT (gates, 150);
    EXPECT_LT (gates, 250);
}

TEST (RandomNotes, TheRangeLimitsTheDrawnNoteAtOnce)
{
    auto v = defaults();
    RandomNotesState s;
    play (s, v.data(), 0xFFF, 1);
    // Equal ends leave 90 as the sole note in range. The earlier range stopped at 84, so the held
    // note cannot have been 90 already.
    v[randomNotesModule::noteMin] = 90.0f;
    v[randomNotesModule::noteMax] = 90.0f;
    const auto o = randomNotesTick (s, fs, fs / samplesPerStep, v.data(), 0xFFF, false, false, false, true,
                                    nullptr, 0, nullptr);
    EXPECT_EQ (o.note, 90.0f) << "a range change limits the held note without waiting for a step";
}

TEST (RandomNotes, BlockEqualsSamples)
{
    constexpr int n = 3000;
    std::vector<float> clock (n), reset (n);
    std::vector<ClockPosition> positions;
    for (int i = 0; i < n; ++i)
    {
        // The clock has a period of 100 samples and first rises at sample 50. The reset at 1700 is
        // one sample long and falls where the clock goes low.
        clock[(size_t) i] = (i / 50) % 2 ? 1.0f : 0.0f;
        reset[(size_t) i] = i == 1700 ? 1.0f : 0.0f;
        positions.push_back (clockPositionAt (i * 0.004, 0.5, true, false));
    }
    auto v = defaults();
    v[randomNotesModule::silence] = 0.3f;

    struct Case
    {
        const char* what;
        bool clockPatched, synced;
        int voice;
    };
    const Case cases[] = {
        { "free, voice 0", false, false, 0 },
        { "external clock, voice 2", true, false, 2 },
        { "synced, voice 1", false, true, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RandomNotesState block, single;
        std::vector<RandomNotesOutputs> out (n);
        randomNotesProcessBlock (block, fs, fs / samplesPerStep, v.data(), 0xFFF, c.clockPatched, true,
                                 clock.data(), reset.data(), c.synced ? positions.data() : nullptr, c.voice,
                                 nullptr, out.data(), n);
        for (int i = 0; i < n; ++i)
        {
            // The tick takes clock and reset as booleans, while the block form gets the raw
            // signals; comparing with 0.5 here turns one into the other. Clock values are passed
            // in the unpatched cases too, so both forms must treat them alike there.
            const auto o = randomNotesTick (single, fs, fs / samplesPerStep, v.data(), 0xFFF, c.clockPatched,
                                            clock[(size_t) i] > 0.5f, reset[(size_t) i] > 0.5f, true,
                                            c.synced ? &positions[(size_t) i] : nullptr, c.voice, nullptr);
            const auto& b = out[(size_t) i];
            ASSERT_EQ (b.note, o.note) << i;
            ASSERT_EQ (b.gate, o.gate) << i;
            ASSERT_EQ (b.velocity, o.velocity) << i;
            ASSERT_EQ (b.clock, o.clock) << i;
        }
    }
}
