/*
 * Checks the four-lane pin sequencer: step timing, pulse shapes, voices, mix, transport, seeds and
 * block processing. Parameters sit in a flat array that the helpers index by lane and step, and
 * `prepared` turns them into a PinSequencerState ready to tick. Each pinSequencerTick then returns
 * a frame with the four lane outputs and the mix, and leaves steps, phases and voices in the state
 * for the tests to read or overwrite. Lane timing and pulse type are derived by setTempo, so these
 * parameters must be set before `prepared` runs.
 */
#include "catalogue/entries/SequencerIndexes.h"
#include "dsp/PinSequencer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

using namespace nodewharf;
namespace pins = pinSequencer4030Module;

namespace
{
constexpr double rates[] = { 44100.0, 48000.0, 96000.0 };
constexpr int laneA = 0, laneB = 1;

using Parameters = std::array<float, pins::paramCount>;

// The catalogue's defaults: intervals 125, 200, 300, 500 ms, Decay 0.5, Gate pulses, full levels and the
// default pin patterns.
Parameters defaults()
{
    // Zero-filled first, so whatever is not set below stays at 0: unused pins are out, sync is off
    // and the pulse type is gate.
    Parameters p {};
    const float times[] = { 125.0f, 200.0f, 300.0f, 500.0f };
    for (int lane = 0; lane < pins::laneCount; ++lane)
    {
        p[(size_t) pins::timeParam (lane)] = times[lane];
        p[(size_t) pins::levelParam (lane)] = 1.0f;
    }
    p[pins::run] = 1.0f;
    p[pins::width] = 0.5f;
    for (const int step : { 0, 4, 8, 12 })
        p[(size_t) pins::pinParam (laneA, step)] = 1.0f;
    for (const int step : { 2, 6, 10, 14 })
        p[(size_t) pins::pinParam (laneB, step)] = 1.0f;
    for (int step = 0; step < pins::pinsPerLane; step += 2)
        p[(size_t) pins::pinParam (2, step)] = 1.0f;
    for (const int step : { 0, 7, 10 })
        p[(size_t) pins::pinParam (3, step)] = 1.0f;
    return p;
}

PinSequencerState prepared (double rate, const Parameters& p, double tempo = 120.0)
{
    PinSequencerState s;
    // The rate has to be known before setTempo, which derives the increment per sample from it.
    pinSequencerPrepare (s, rate, 4030u);
    s.setTempo (p.data(), tempo);
    return s;
}

std::vector<PinSequencerFrame> run (PinSequencerState& s, const Parameters& p, size_t n)
{
    std::vector<PinSequencerFrame> frames;
    // The three flags are the reset level, a reset request and bypass, all off for a plain run.
    for (size_t i = 0; i < n; ++i)
        frames.push_back (pinSequencerTick (s, p.data(), false, false, false));
    return frames;
}

// The high stretches of one output: start and length of each.
std::vector<std::pair<size_t, size_t>> pulsesOf (const std::vector<PinSequencerFrame>& frames, int output)
{
    std::vector<std::pair<size_t, size_t>> pulses;
    for (size_t i = 0; i < frames.size(); ++i)
    {
        const bool high = frames[i][(size_t) output] > 0.0f;
        // Before sample 0 the output counts as low, so a lane that is high at once still starts a
        // pulse there.
        const bool wasHigh = i > 0 && frames[i - 1][(size_t) output] > 0.0f;
        if (high && ! wasHigh)
            pulses.push_back ({ i, 0 });
        if (high)
            ++pulses.back().second;
    }
    // A pulse cut off by the end of the frames is listed with the length it had reached.
    return pulses;
}
} // namespace

TEST (PinSequencer, LanesStepAtTheirIntervalsFromTheFirstSample)
{
    for (const double rate : rates)
    {
        SCOPED_TRACE (rate);
        const auto p = defaults();
        auto s = prepared (rate, p);
        // -1 means that no step has been played yet; the first tick moves to step 0 and does not
        // skip it.
        EXPECT_EQ (s.steps[laneA], -1);
        const auto first = pinSequencerTick (s, p.data(), false, false, false);
        EXPECT_EQ (s.steps[laneA], 0);
        EXPECT_EQ (first[laneA], 1.0f) << "pinned step 1 sounds at once";
        // 5512.5 samples at 44.1 kHz. Rounding up to 5513 on each run, after the one tick already
        // made, keeps the check just past each step boundary.
        const double stepSamples = 0.125 * rate;
        for (int k = 1; k <= 3; ++k)
        {
            run (s, p, (size_t) std::lround (stepSamples));
            EXPECT_EQ (s.steps[laneA], k) << "step " << k;
        }
    }
}

TEST (PinSequencer, PulseWidthsOfTheLevelTypes)
{
    struct Case
    {
        const char* what;
        int pulse;
        int count;
        double highMs;
    };
    // Decay 0.5: pulses of 40^0.5 = 6.3246 ms; a Gate lane is high for half its 125 ms step.
    const Case cases[] = {
        { "gate", pinPulse::gate, 1, 62.5 },
        { "trigger", pinPulse::trigger, 1, 6.3246 },
        { "ratchet 2", pinPulse::ratchet2, 2, 6.3246 },
        { "ratchet 4", pinPulse::ratchet4, 4, 6.3246 },
    };
    for (const double rate : rates)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.what << " at " << rate);
            auto p = defaults();
            p[(size_t) pins::pulseParam (laneA)] = (float) c.pulse;
            auto s = prepared (rate, p);
            // Exactly one step, 6000 samples at 48 kHz, so pulses of the next step are not
            // counted.
            const auto frames = run (s, p, (size_t) (0.125 * rate));
            const auto pulses = pulsesOf (frames, laneA);
            ASSERT_EQ ((int) pulses.size(), c.count);
            for (size_t k = 0; k < pulses.size(); ++k)
            {
                // Ratchets divide the step evenly: four of them start at 0, 1500, 3000 and 4500
                // samples at 48 kHz.
                EXPECT_NEAR ((double) pulses[k].first, k * 0.125 * rate / c.count, 1.0);
                EXPECT_NEAR ((double) pulses[k].second, c.highMs * 0.001 * rate, 1.0);
            }
        }
}

TEST (PinSequencer, TempoHandOverSetsTheLanes)
{
    struct Case
    {
        const char* what;
        float sync, division, pulse;
        double tempo;
        double intervalMs;
        int type, count;
    };
    // A quarter note at 90 lasts 60000 / 90 = 666.7 ms, and a sixteenth at 120 lasts 500 / 4 = 125
    // ms. The odd pulse values show that fractions become a whole type and that values beyond the
    // range go to its ends.
    const Case cases[] = {
        { "free time", 0.0f, 0.0f, 0.0f, 120.0, 125.0, pinPulse::gate, 1 },
        { "synced 1/16 at 120", 1.0f, 14.0f, 1.0f, 120.0, 125.0, pinPulse::trigger, 1 },
        { "synced 1/4 at 90", 1.0f, 8.0f, 3.0f, 90.0, 60000.0 / 90.0, pinPulse::ratchet4, 4 },
        { "tempo NaN counts as 120", 1.0f, 14.0f, 2.5f, NAN, 125.0, pinPulse::ratchet2, 2 },
        { "tempo 0 counts as 120", 1.0f, 14.0f, 9.0f, 0.0, 125.0, pinPulse::noiseClick, 1 },
        { "negative pulse is a gate", 0.0f, 0.0f, -2.0f, 120.0, 125.0, pinPulse::gate, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto p = defaults();
        p[(size_t) pins::syncParam (laneA)] = c.sync;
        p[(size_t) pins::divisionParam (laneA)] = c.division;
        p[(size_t) pins::pulseParam (laneA)] = c.pulse;
        auto s = prepared (48000.0, p, c.tempo);
        // The increment is the part of a step covered per sample: 125 ms at 48 kHz is 6000
        // samples, so 1/6000.
        EXPECT_NEAR (s.lanes[laneA].increment, 1000.0 / (48000.0 * c.intervalMs), 1.0e-15);
        EXPECT_EQ (s.lanes[laneA].pulseType, c.type);
        EXPECT_EQ (s.lanes[laneA].ratchetCount, c.count);
        if (c.type == pinPulse::gate)
        {
            EXPECT_NEAR (s.lanes[laneA].width, 0.5, 1.0e-9);
        }
    }
}

TEST (PinSequencer, CycleCounterWrapsAfter9999)
{
    const auto p = defaults();
    auto s = prepared (48000.0, p);
    pinSequencerTick (s, p.data(), false, false, false);
    // Puts the lane on its last step with a full phase, so the next tick has to wrap to step 0 and
    // count a cycle. Reaching 9999 by ticking would take far too long.
    s.steps[laneA] = 15;
    s.phases[laneA] = 1.0;
    s.cycleCounters[laneA] = 9999;
    pinSequencerTick (s, p.data(), false, false, false);
    EXPECT_EQ (s.steps[laneA], 0);
    EXPECT_EQ (s.cycleCounters[laneA], 0);
    s.steps[laneA] = 15;
    s.phases[laneA] = 1.0;
    pinSequencerTick (s, p.data(), false, false, false);
    EXPECT_EQ (s.cycleCounters[laneA], 1);
}

TEST (PinSequencer, VoiceDecaysSixtyDecibelsOverItsTime)
{
    struct Case
    {
        int type;
        float decay;
        double seconds;
    };
    // Decay 0.1 and 0.9 give the shortest and longest time of each voice. Between them the time
    // grows exponentially: at 0.5 the ping lasts 0.025 x sqrt(80) = 0.224 s, the geometric mean of
    // 0.025 and 2.
    const Case cases[] = {
        { pinPulse::sinePing, 0.1f, 0.025 },
        { pinPulse::sinePing, 0.9f, 2.0 },
        { pinPulse::metalTick, 0.1f, 0.015 },
        { pinPulse::metalTick, 0.9f, 1.2 },
        { pinPulse::noiseClick, 0.1f, 0.005 },
        { pinPulse::noiseClick, 0.9f, 0.6 },
        { pinPulse::sinePing, 0.5f, 0.025 * std::sqrt (80.0) },
    };
    for (const double rate : rates)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "type " << c.type << ", decay " << c.decay << " at " << rate);
            auto p = defaults();
            p[(size_t) pins::pulseParam (laneA)] = (float) c.type;
            // A 10 s step keeps the next one from restarting the voice during the longest decay of
            // 2 s.
            p[(size_t) pins::timeParam (laneA)] = 10000.0f;
            // For voice types the width parameter sets the decay.
            p[pins::width] = c.decay;
            auto s = prepared (rate, p);
            pinSequencerTick (s, p.data(), false, false, false);
            // The envelope starts at 1 and is multiplied once per tick, so after one tick it
            // equals its coefficient.
            EXPECT_EQ (s.voices[laneA].envelope, s.voices[laneA].envelopeCoefficient);
            // One less because the first tick is already done; N ticks give the coefficient to the
            // power N, which should be 0.001.
            run (s, p, (size_t) std::lround (c.seconds * rate) - 1);
            EXPECT_NEAR (s.voices[laneA].envelope, 1.0e-3, 2.0e-5);
        }
}

TEST (PinSequencer, RetriggerCrossfadesFromTheLastOutput)
{
    auto p = defaults();
    p[(size_t) pins::pulseParam (laneA)] = (float) pinPulse::sinePing;
    // 11 ms is 528 samples, while the decay lasts 2 s, so each restart meets a voice that has lost
    // only about 0.3 dB.
    p[(size_t) pins::timeParam (laneA)] = 11.0f;
    p[pins::width] = 0.9f;
    for (int step = 0; step < pins::pinsPerLane; ++step)
        p[(size_t) pins::pinParam (laneA, step)] = 1.0f;
    const double rate = 48000.0;
    auto s = prepared (rate, p);
    const auto frames = run (s, p, 48000);
    // The 0.7 ms ramps keep every step small; a restart without the crossfade would jump by the last output.
    const double largestStep = 0.05;
    double largest = 0.0, largestAtRestart = 0.0;
    for (size_t i = 1; i < frames.size(); ++i)
    {
        const double step = std::abs (frames[i][laneA] - frames[i - 1][laneA]);
        largest = std::max (largest, step);
        // Steps begin at multiples of 528, so the sample before each one is the level a hard
        // restart would have jumped from.
        if (i % 528 == 0)
            largestAtRestart = std::max (largestAtRestart, std::abs ((double) frames[i - 1][laneA]));
    }
    EXPECT_LT (largest, largestStep);
    // Without this the step limit could be met by a voice that happened to be near zero at its
    // restarts.
    EXPECT_GT (largestAtRestart, 0.3) << "the voice was loud when it restarted";
}

TEST (PinSequencer, MixIsTheLargestLaneUnlessAVoiceLaneMakesItTheMean)
{
    for (const bool voice : { false, true })
    {
        SCOPED_TRACE (voice);
        auto p = defaults();
        if (voice)
            p[(size_t) pins::pulseParam (3)] = (float) pinPulse::sinePing;
        // A lane at half level makes the lanes differ, so the largest and the mean cannot agree
        // just because all are equal.
        p[(size_t) pins::levelParam (laneB)] = 0.5f;
        auto s = prepared (48000.0, p);
        for (const auto& f : run (s, p, 48000))
        {
            // One voice lane is enough to change the rule for the whole mix. For outputs 1, 0.5, 1
            // and 0.2 the largest is 1 and the mean 0.675.
            const float expected =
                voice ? (f[0] + f[1] + f[2] + f[3]) * 0.25f : std::max ({ f[0], f[1], f[2], f[3] });
            ASSERT_FLOAT_EQ (f[pins::mix], expected);
        }
    }
}

TEST (PinSequencer, StopBypassAndReset)
{
    auto p = defaults();
    p[(size_t) pins::pulseParam (laneA)] = (float) pinPulse::sinePing;
    auto s = prepared (48000.0, p);
    // 7000 samples reach into the second step, which has no pin; the ping from the first still
    // rings, as its decay takes about 10700 samples.
    run (s, p, 7000);
    const auto steps = s.steps;
    const auto phases = s.phases;
    EXPECT_GT (s.voices[laneA].envelope, 0.0);

    p[pins::run] = 0.0f;
    const auto stopped = run (s, p, 100);
    EXPECT_EQ (s.steps, steps) << "Stop does not move the steps";
    EXPECT_EQ (s.phases, phases);
    // Stopping clears the voice outright, so no tail is heard and none comes back on restart.
    EXPECT_EQ (s.voices[laneA].envelope, 0.0);
    for (const auto& f : stopped)
        for (const auto v : f)
            ASSERT_EQ (v, 0.0f);

    p[pins::run] = 1.0f;
    // Bypass holds the position just as Stop does, even with Run on.
    const auto bypassed = pinSequencerTick (s, p.data(), false, false, true);
    EXPECT_EQ (bypassed[pins::mix], 0.0f);
    EXPECT_EQ (s.steps, steps);

    pinSequencerTick (s, p.data(), true, false, false);
    EXPECT_EQ (s.steps[laneA], 0) << "reset, then the first step";
    EXPECT_EQ (s.cycleCounters[laneA], 0);
    pinSequencerTick (s, p.data(), true, false, false);
    EXPECT_GT (s.phases[laneA], 0.0) << "a held RESET resets once";
    pinSequencerTick (s, p.data(), true, true, false);
    // The phase goes to 0 and the same tick then advances it once, leaving exactly one increment.
    EXPECT_EQ (s.phases[laneA], s.lanes[laneA].increment) << "a reset request resets whatever the level";
}

TEST (PinSequencer, SeedsAndSampleRates)
{
    PinSequencerState s;
    pinSequencerPrepare (s, NAN, 12345u);
    EXPECT_EQ (s.sampleRate, 44100.0);
    for (uint32_t k = 0; k < 4; ++k)
    {
        // Setting the lowest bit makes each lane seed odd and so never zero.
        const uint32_t lane = (12345u ^ (0x9E3779B9u * (k + 1))) | 1u;
        EXPECT_EQ (s.laneSeeds[k], lane);
        EXPECT_EQ (s.voices[k].seed, lane ^ 0x50494E47u);
        EXPECT_EQ (s.voices[k].noiseState, s.voices[k].seed);
        EXPECT_EQ (s.voices[k].sampleRate, 44100.0);
    }
    // A lane seed equal to the mixing constant would give a zero noise seed.
    const uint32_t clash = 0x50494E47u ^ 0x9E3779B9u;
    pinSequencerPrepare (s, 0.0, clash);
    EXPECT_EQ (s.laneSeeds[0], 0x50494E47u);
    EXPECT_EQ (s.voices[0].seed, 1u);
}

TEST (PinSequencer, BlockEqualsTicks)
{
    auto p = defaults();
    p[(size_t) pins::pulseParam (1)] = (float) pinPulse::noiseClick;
    p[(size_t) pins::pulseParam (2)] = (float) pinPulse::metalTick;
    p[(size_t) pins::pulseParam (3)] = (float) pinPulse::ratchet4;
    constexpr int n = 20000;
    std::vector<float> reset (n, 0.0f);
    // The reset rises at 13000, which is 40 samples into the block that starts at 12960, so the
    // block path must find an edge in mid-block.
    for (int i = 13000; i < 13100; ++i)
        reset[(size_t) i] = 1.0f;
    auto a = prepared (48000.0, p), b = prepared (48000.0, p);
    std::array<std::vector<float>, 5> outA, outB;
    for (size_t k = 0; k < 5; ++k)
    {
        outA[k].resize (n);
        outB[k].resize (n);
    }
    for (int i = 0; i < n; ++i)
    {
        const auto f = pinSequencerTick (a, p.data(), reset[(size_t) i] > 0.5f, i == 0, false);
        for (size_t k = 0; k < 5; ++k)
            outA[k][(size_t) i] = f[k];
    }
    // 20000 samples are 41 blocks of 480 and a last one of 320. The reset request goes with the
    // first block, as it did with the first tick.
    for (int start = 0; start < n; start += 480)
    {
        float* lanes[] = { outB[0].data() + start, outB[1].data() + start, outB[2].data() + start,
                           outB[3].data() + start };
        pinSequencerProcessBlock (b, p.data(), reset.data() + start, start == 0, lanes,
                                  outB[4].data() + start, std::min (480, n - start));
    }
    for (size_t k = 0; k < 5; ++k)
        EXPECT_EQ (std::memcmp (outA[k].data(), outB[k].data(), sizeof (float) * n), 0) << k;
}
