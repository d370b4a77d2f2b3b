/*
 * Checks the envelope at three levels: single ticks, whole blocks and the bare core. AdsrVoice
 * turns a gate signal into gate-on and gate-off calls and advances one sample per tick, and the
 * first tests use it to measure stage lengths, levels and curve shapes. Block processing is then
 * compared bit for bit with the same voice ticked sample by sample, and the core with juce::ADSR.
 * In each case the rate is set before the times, and gate or parameter changes are made before the
 * sample they affect.
 */
#include "dsp/AdsrEnvelope.h"

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

using namespace nodewharf;

namespace
{
/** One voice with the render arm's gate handling around the kernel. */
struct AdsrVoice
{
    // The rate goes into the state before the times, since a time in seconds means a number of
    // samples only at a known rate.
    AdsrVoice (float attack, float decay, float sustain, float release, double rate = 48000.0)
    {
        adsrPrepare (state, rate);
        adsrSetParameters (state, attack, decay, sustain, release);
    }

    // Only a change of the gate reaches adsrGateOn or adsrGateOff; a held gate just ticks. The
    // event comes before the tick, so the sample on which the gate changes already belongs to the
    // new stage. Null curves give straight segments, and null bends leave the shape to the tables.
    float tick (bool gate, const fennick::EnvelopeCurveSet* curves = nullptr, const float* bends = nullptr)
    {
        if (gate && ! state.gateWasHigh)
            adsrGateOn (state);
        if (! gate && state.gateWasHigh)
            adsrGateOff (state);
        // Stored after both comparisons, which need the previous value. It lives in the envelope's
        // state, not in this struct, and adsrReset does not clear it.
        state.gateWasHigh = gate;
        return adsrTick (state, curves, bends);
    }

    /** Ticks until the stage changes; returns the samples spent in the stage. */
    int runStage (bool gate)
    {
        const auto stage = adsrStage (state);
        int n = 0;
        // The cap ends the loop for a stage that would otherwise last for ever, such as a sustain
        // under a held gate. The tick that leaves the stage is included in the count.
        while (adsrStage (state) == stage && n < 10000000)
        {
            tick (gate);
            ++n;
        }
        return n;
    }

    AdsrState state;
};

// The set is indexed by segment: 0 attack, 1 decay, 2 release. A shape of 0 is a straight line.
fennick::EnvelopeCurveSet curvesOf (float attack, float decay, float release)
{
    fennick::EnvelopeCurveSet curves;
    fennick::envelopeCurveSetShape (curves[0], attack);
    fennick::envelopeCurveSetShape (curves[1], decay);
    fennick::envelopeCurveSetShape (curves[2], release);
    return curves;
}
} // namespace

TEST (AdsrEnvelope, StagesFollowTheGateAndTheirTimes)
{
    AdsrVoice voice (0.01f, 0.1f, 0.5f, 0.2f);
    EXPECT_EQ (voice.tick (false), 0.0f);
    EXPECT_EQ (adsrStage (voice.state), adsrStages::idle);

    voice.tick (true);
    EXPECT_EQ (adsrStage (voice.state), adsrStages::attack);
    float previous = voice.state.level;
    // Starts at 1 because the tick that raised the gate was already the first sample of the
    // attack. The release count below does the same.
    int attackSamples = 1;
    while (adsrStage (voice.state) == adsrStages::attack)
    {
        const float level = voice.tick (true);
        ASSERT_GE (level, previous);
        previous = level;
        ++attackSamples;
    }
    // 0.01 s at 48000 Hz is 480 samples. The margin of 2 allows for rounding in the accumulated
    // steps and for the sample on which the stage changes.
    EXPECT_NEAR (attackSamples, 480, 2);
    EXPECT_EQ (voice.state.level, 1.0f) << "the attack ends at 1";

    EXPECT_EQ (adsrStage (voice.state), adsrStages::decay);
    // The decay takes its full 0.1 s, 4800 samples, to fall from 1 to the sustain of 0.5.
    EXPECT_NEAR (voice.runStage (true), 4800, 2);
    EXPECT_EQ (adsrStage (voice.state), adsrStages::sustain);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ (voice.tick (true), 0.5f);
    EXPECT_EQ (adsrStageProgress (voice.state), 0.5f);

    voice.tick (false);
    EXPECT_EQ (adsrStage (voice.state), adsrStages::release);
    previous = voice.state.level;
    int releaseSamples = 1;
    while (adsrStage (voice.state) == adsrStages::release)
    {
        const float level = voice.tick (false);
        ASSERT_LE (level, previous);
        previous = level;
        ++releaseSamples;
    }
    EXPECT_NEAR (releaseSamples, 9600, 2);
    EXPECT_EQ (voice.state.level, 0.0f);
    EXPECT_EQ (adsrStageProgress (voice.state), 0.0f);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ (voice.tick (false), 0.0f) << "silence after the release";
}

TEST (AdsrEnvelope, AGateDuringTheReleaseAttacksFromThePresentLevel)
{
    AdsrVoice voice (0.05f, 0.05f, 0.8f, 1.0f);
    auto curves = curvesOf (0.5f, 0.0f, -0.5f);
    // Attack and decay take 2400 samples each, so 10000 ticks leave the voice resting at its
    // sustain of 0.8.
    for (int i = 0; i < 10000; ++i)
        voice.tick (true, &curves);
    // Lets the release run only part of the way, so the new gate arrives at a level that is
    // neither 0 nor the 0.8 the release began from.
    while (voice.state.level > 0.4f)
        voice.tick (false, &curves);
    const float from = voice.state.level;

    const float first = voice.tick (true, &curves);
    EXPECT_EQ (adsrStage (voice.state), adsrStages::attack);
    EXPECT_GE (first, from);
    // A straight attack over 2400 samples climbs about 0.0004 per sample, so 0.01 leaves room for
    // the bend and still catches a jump.
    EXPECT_LT (first, from + 0.01f) << "no jump back to 0 or up to the release start";

    float peak = first;
    // The tick that ends the attack is included, so the peak must be exactly 1 even though the
    // attack began partway up.
    while (adsrStage (voice.state) == adsrStages::attack)
        peak = std::max (peak, voice.tick (true, &curves));
    EXPECT_EQ (peak, 1.0f);
}

TEST (AdsrEnvelope, AGateFallingDuringTheAttackReleasesInTheFullReleaseTime)
{
    AdsrVoice voice (1.0f, 0.5f, 0.5f, 0.1f);
    // The loop condition does the ticking. It stops early in the one-second attack, at the first
    // level of 0.3 or more.
    while (voice.tick (true) < 0.3f)
        ;
    const float from = voice.state.level;

    voice.tick (false);
    EXPECT_EQ (adsrStage (voice.state), adsrStages::release);
    EXPECT_LE (voice.state.level, from);
    // The 1 added is the tick above that started the release. 0.1 s gives 4800 samples, so the
    // time is not shortened because the release begins near 0.3 instead of at the sustain level.
    EXPECT_NEAR (voice.runStage (false) + 1, 4800, 2);
    EXPECT_EQ (voice.state.level, 0.0f);
}

TEST (AdsrEnvelope, FullSustainHoldsOneAfterTheAttack)
{
    AdsrVoice voice (0.002f, 0.3f, 1.0f, 0.05f);
    // This tick has to come first: runStage watches the stage it finds, which would otherwise be
    // idle instead of the attack.
    voice.tick (true);
    voice.runStage (true);
    // With a sustain of 1 there is nothing to fall, so the attack leads straight to the sustain
    // and the 0.3 s decay is skipped.
    EXPECT_EQ (adsrStage (voice.state), adsrStages::sustain);
    for (int i = 0; i < 20000; ++i)
        ASSERT_EQ (voice.tick (true), 1.0f);
}

TEST (AdsrEnvelope, ASustainChangeTakesEffectAtOnce)
{
    AdsrVoice voice (0.001f, 0.01f, 0.6f, 0.1f);
    // Attack and decay need 48 + 480 samples, so 2000 ticks are well inside the sustain.
    for (int i = 0; i < 2000; ++i)
        voice.tick (true);
    ASSERT_EQ (adsrStage (voice.state), adsrStages::sustain);

    adsrSetParameters (voice.state, 0.001f, 0.01f, 0.25f, 0.1f);
    // The very next sample has the new level exactly, with no glide from 0.6.
    EXPECT_EQ (voice.tick (true), 0.25f);
    EXPECT_EQ (voice.tick (true), 0.25f);

    voice.tick (false);
    EXPECT_EQ (adsrStage (voice.state), adsrStages::release);
    EXPECT_NEAR (voice.runStage (false) + 1, 4800, 2) << "releases from the new level";
}

TEST (AdsrEnvelope, EachCurveShapesItsOwnSegment)
{
    // One segment bent at a time, so a curve or bend applied to the wrong segment shows. The sign is where
    // the segment's midpoint lies against the straight line's: a late rise lowers the attack and holds the
    // decay and release up.
    struct Case
    {
        const char* what;
        // In the order attack, decay, release. A positive value bends the segment so that it moves
        // late.
        std::array<float, 3> curvature;
        // Expected place of each midpoint: 1 above the straight line, -1 below it, 0 on it.
        std::array<int, 3> side;
    };
    const Case cases[] = {
        { "attack rises late", { 0.8f, 0.0f, 0.0f }, { -1, 0, 0 } },
        { "attack rises early", { -0.8f, 0.0f, 0.0f }, { 1, 0, 0 } },
        { "decay falls late", { 0.0f, 0.8f, 0.0f }, { 0, 1, 0 } },
        { "decay falls early", { 0.0f, -0.8f, 0.0f }, { 0, -1, 0 } },
        { "release falls late", { 0.0f, 0.0f, 0.8f }, { 0, 0, 1 } },
        { "release falls early", { 0.0f, 0.0f, -0.8f }, { 0, 0, -1 } },
    };
    // Halfway values of straight segments: 0 to 1 gives 0.5, 1 to the sustain of 0.5 gives 0.75,
    // and 0.5 to 0 gives 0.25.
    const float straightMidpoints[] = { 0.5f, 0.75f, 0.25f };
    // Returns 0 within 0.01 of the straight line and 1 or -1 beyond 0.05. What lies between gives
    // 2, which no case expects, so a bend that is too weak fails: an attack midpoint of 0.53 is
    // neither straight nor clearly bent. NaN also ends up as 2.
    const auto sideOf = [] (float value, float straight)
    {
        if (std::abs (value - straight) < 0.01f)
            return 0;
        return value > straight + 0.05f ? 1 : (value < straight - 0.05f ? -1 : 2);
    };

    for (const bool live : { false, true })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (c.what) + (live ? ", live bends" : ", tables"));
            // In the live pass the tables are straight, so a bend in the result can come only from
            // the live values.
            const auto tables = live ? curvesOf (0.0f, 0.0f, 0.0f)
                                     : curvesOf (c.curvature[0], c.curvature[1], c.curvature[2]);
            const float* bends = live ? c.curvature.data() : nullptr;

            // 480 samples per segment at 48 kHz; each midpoint is 240 samples in.
            AdsrVoice voice (0.01f, 0.01f, 0.5f, 0.01f);
            float midpoints[3] = {};
            // The tick sits in the initialiser of the if, so it runs on each pass and only the
            // sample at index 239 is kept.
            for (int i = 0; i < 480; ++i)
                if (const float v = voice.tick (true, &tables, bends); i == 239)
                    midpoints[0] = v;
            // Runs far past the 480 samples of the decay so that the release starts from the
            // sustain. Reading at 240 instead of 239 hardly matters: a straight decay moves about
            // 0.001 per sample, a tenth of the tolerance.
            for (int i = 0; i < 2000; ++i)
                if (const float v = voice.tick (true, &tables, bends); i == 240)
                    midpoints[1] = v;
            for (int i = 0; i < 480; ++i)
                if (const float v = voice.tick (false, &tables, bends); i == 239)
                    midpoints[2] = v;

            for (size_t segment = 0; segment < 3; ++segment)
                EXPECT_EQ (sideOf (midpoints[segment], straightMidpoints[segment]), c.side[segment])
                    << "segment " << segment << " midpoint " << midpoints[segment];
        }
    }

    // Live bends equal to the tables change nothing.
    const auto curves = curvesOf (0.6f, 0.0f, 0.0f);
    const float sameBends[] = { 0.6f, 0.0f, 0.0f };
    AdsrVoice tables (0.01f, 0.1f, 0.5f, 0.1f);
    // Copied before the first tick, so both voices start from the same state.
    auto same = tables;
    // 240 samples cover half of the 480-sample attack, the one segment that is bent here. The
    // values must be equal, not merely close.
    for (int i = 0; i < 240; ++i)
        ASSERT_EQ (same.tick (true, &curves, sameBends), tables.tick (true, &curves));
}

TEST (AdsrEnvelope, ResetAndInvalidRates)
{
    AdsrVoice voice (0.01f, 0.1f, 0.5f, 0.2f, std::numeric_limits<double>::quiet_NaN());
    voice.tick (true);
    // 0.01 s at 44100 Hz is 441 samples, and the 1 added is the tick that started the attack.
    EXPECT_NEAR (voice.runStage (true) + 1, 441, 2) << "an invalid rate counts as 44100";

    adsrReset (voice.state);
    EXPECT_EQ (adsrStage (voice.state), adsrStages::idle);
    // The reset leaves gateWasHigh set, so a gate that is still high makes no rising edge and the
    // voice stays idle at 0.
    EXPECT_EQ (voice.tick (true), 0.0f) << "the gate is still remembered as high";
    // Forgetting the gate by hand turns the next high sample into a rising edge, which starts a
    // new attack.
    voice.state.gateWasHigh = false;
    const float first = voice.tick (true);
    EXPECT_GT (first, 0.0f);
    EXPECT_LT (first, 0.01f) << "a reset voice attacks from 0";
}

TEST (AdsrEnvelope, BlocksGiveWhatTicksGive)
{
    struct BlockCase
    {
        const char* what;
        float attack, decay, sustain, release;
        int blockLength;
    };
    // Block lengths are chosen against the segment lengths: blocks of 37 make gate changes fall
    // inside a block, and 500 samples can hold several stages, since 0.003 s is only 144 samples.
    const BlockCase cases[] = {
        { "held sustain and release, 64-sample blocks", 0.002f, 0.003f, 0.6f, 0.004f, 64 },
        { "no sustain, odd blocks", 0.001f, 0.002f, 0.0f, 0.002f, 37 },
        { "full sustain, instant times", 0.0f, 0.0f, 1.0f, 0.0f, 64 },
        { "long blocks through every stage", 0.003f, 0.003f, 0.3f, 0.003f, 500 },
    };
    // Each way a segment is shaped: straight without tables, bent tables, straight tables, live bends away
    // from the tables and live bends of 0.
    const auto bent = curvesOf (0.7f, -0.4f, 0.3f);
    const auto straight = curvesOf (0.0f, 0.0f, 0.0f);
    // Each bend has the opposite sign to the table of its segment, so a block that used the tables
    // by mistake would differ clearly.
    const float liveBends[] = { -0.5f, 0.6f, -0.2f };
    // Bends of 0 are not the same as no bends: they must flatten the bent tables they are passed
    // with.
    const float flatBends[] = { 0.0f, 0.0f, 0.0f };
    struct CurveCase
    {
        const char* what;
        const fennick::EnvelopeCurveSet* curves;
        const float* bends;
    };
    const CurveCase curveCases[] = {
        { "no tables", nullptr, nullptr },         { "bent tables", &bent, nullptr },
        { "straight tables", &straight, nullptr }, { "live bends", &bent, liveBends },
        { "live bends of 0", &bent, flatBends },
    };
    // Gates high and low for every length, from one sample to longer than the envelope; 0.5 is low.
    std::vector<float> gate;
    bool high = true;
    for (const int length : { 1, 2, 3, 50, 400, 1, 700, 130, 2, 900, 64, 65 })
    {
        // A sample counts as high only above 0.5, so a low value of exactly 0.5 tests the edge of
        // that comparison.
        gate.insert (gate.end(), (size_t) length, high ? 0.8f : 0.5f);
        high = ! high;
    }
    // The twelfth length above is a low one, so this stretch begins with a rising edge.
    gate.insert (gate.end(), 600, 1.0f);
    // NaN is not greater than 0.5, so it counts as low and the release begins on this sample.
    gate.push_back (std::numeric_limits<float>::quiet_NaN());
    gate.insert (gate.end(), 400, 0.0f);
    // Comparing bit patterns is stricter than comparing floats: 0.0 and -0.0 differ here, while a
    // NaN matches an identical NaN.
    const auto bits = [] (float x)
    {
        uint32_t b;
        std::memcpy (&b, &x, sizeof b);
        return b;
    };

    for (const auto& shape : curveCases)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (c.what) + ", " + shape.what);
            AdsrVoice ticked (c.attack, c.decay, c.sustain, c.release);
            AdsrVoice blocked (c.attack, c.decay, c.sustain, c.release);
            std::vector<float> out (gate.size());
            for (size_t start = 0; start < gate.size(); start += (size_t) c.blockLength)
            {
                // The last block is usually shorter. The gate has 3319 samples, so blocks of 64
                // end with one of 55.
                const int length = (int) std::min ((size_t) c.blockLength, gate.size() - start);
                adsrProcessBlock (blocked.state, shape.curves, shape.bends, gate.data() + start,
                                  out.data() + start, length);
                // The ticked voice is advanced only here, after the block, which keeps both voices
                // at the same sample at the end of each round.
                for (size_t n = start; n < start + (size_t) length; ++n)
                    ASSERT_EQ (bits (out[n]), bits (ticked.tick (gate[n] > 0.5f, shape.curves, shape.bends)))
                        << "sample " << n;
                // Stage and progress are compared as well as the output, so that a difference in
                // the carried state shows at the block where it arises and not some blocks later.
                ASSERT_EQ (adsrStage (blocked.state), adsrStage (ticked.state));
                ASSERT_EQ (bits (adsrStageProgress (blocked.state)), bits (adsrStageProgress (ticked.state)));
            }
        }
    }
}

TEST (AdsrEnvelopeCore, StepsAsJuceAdsrDoes)
{
    // The core replaced juce::ADSR inside the envelope; every value and every idle/active turn must stay
    // what it gave, through the gates, a reset, and times changed in every segment.
    struct Times
    {
        float attack, decay, sustain, release;
    };
    struct CoreCase
    {
        const char* what;
        double rate;
        // The run starts with the first set and swaps to the other at each change.
        Times times, changed;
    };
    const CoreCase cases[] = {
        { "plain times", 48000.0, { 0.002f, 0.003f, 0.6f, 0.004f }, { 0.001f, 0.005f, 0.2f, 0.002f } },
        { "no sustain", 44100.0, { 0.001f, 0.002f, 0.0f, 0.002f }, { 0.003f, 0.001f, 0.9f, 0.0f } },
        { "full sustain", 96000.0, { 0.003f, 0.01f, 1.0f, 0.003f }, { 0.002f, 0.002f, 0.5f, 0.001f } },
        { "no times", 48000.0, { 0.0f, 0.0f, 0.4f, 0.0f }, { 0.001f, 0.001f, 0.4f, 0.001f } },
        { "times going to 0", 48000.0, { 0.004f, 0.004f, 0.5f, 0.004f }, { 0.0f, 0.0f, 0.0f, 0.0f } },
        { "odd rate, tiny times",
          22050.5,
          { 1.0e-5f, 2.0e-5f, 0.3f, 3.0e-5f },
          { 0.01f, 0.01f, 0.7f, 0.01f } },
    };
    // Gate lengths in samples, high and low in turn; after the events of a pass the times change at
    // samples spread over every segment, and once the envelope is reset.
    const int gateLengths[] = { 50, 40, 300, 1, 2, 500, 100, 700, 600, 3 };
    // All six points lie within the 2296 samples of the gate pattern. Sample 1700, for instance,
    // is 7 samples after the gate rises at 1693, while sample 1000 is 7 after it falls at 993.
    const int changeAt[] = { 30, 160, 400, 1000, 1700, 2200 };
    const int resetAt = 1300;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::ADSR reference;
        // The rate has to be set first, because juce::ADSR works out its per-sample steps in
        // setParameters.
        reference.setSampleRate (c.rate);
        reference.setParameters ({ c.times.attack, c.times.decay, c.times.sustain, c.times.release });
        AdsrCore core;
        core.sampleRate = c.rate;
        adsrCoreSetParameters (core, c.times.attack, c.times.decay, c.times.sustain, c.times.release);

        // Counts on through all gate lengths, since the change and reset points are positions in
        // the whole run, not within one gate.
        int sample = 0;
        bool high = true, useChanged = false;
        for (const int length : gateLengths)
        {
            if (high)
            {
                reference.noteOn();
                adsrCoreNoteOn (core);
            }
            else
            {
                reference.noteOff();
                adsrCoreNoteOff (core);
            }
            high = ! high;
            for (int i = 0; i < length; ++i, ++sample)
            {
                // A change takes effect before its sample is computed, and both envelopes get it
                // at the same point. Swapping twice brings the first times back, so sample 30
                // selects the changed set and sample 160 the original one.
                if (std::find (std::begin (changeAt), std::end (changeAt), sample) != std::end (changeAt))
                {
                    useChanged = ! useChanged;
                    const auto& t = useChanged ? c.changed : c.times;
                    reference.setParameters ({ t.attack, t.decay, t.sustain, t.release });
                    adsrCoreSetParameters (core, t.attack, t.decay, t.sustain, t.release);
                }
                if (sample == resetAt)
                {
                    reference.reset();
                    adsrCoreReset (core);
                }
                const float expected = reference.getNextSample();
                const float got = adsrCoreNext (core);
                // Compares the bytes, so even a difference in the last bit fails. Later steps
                // build on the level, and a small deviation could grow or move a stage change.
                ASSERT_EQ (std::memcmp (&expected, &got, sizeof got), 0)
                    << "sample " << sample << ": " << got << " against " << expected;
                // Checked on each sample so that the core must also go idle on the same sample as
                // the reference, not just reach the same level.
                ASSERT_EQ (adsrCoreIsActive (core), reference.isActive()) << "sample " << sample;
            }
        }
    }
}
