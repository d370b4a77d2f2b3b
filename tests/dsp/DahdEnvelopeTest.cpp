/*
 * Steps a delay, attack, hold and decay envelope sample by sample and checks its stage, output and
 * progress. dahdPrepare sets the sample rate and must come before dahdSetTimes, which turns
 * seconds into whole samples. dahdTick then advances the state, starting the envelope when the
 * trigger goes high or a retrigger is asked for. The state carries the output and the last trigger
 * between ticks, so the order of calls within a test matters.
 */
#include "dsp/DahdEnvelope.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace nodewharf;

namespace
{
// Writes the sample counts straight into the state, without the rounding and one-sample minimum of
// dahdSetTimes. The order here is delay first, while dahdSetTimes takes the delay last.
DahdState makeDahd (int64_t delay, int64_t attack, int64_t hold, int64_t decay)
{
    DahdState s;
    dahdPrepare (s, 48000.0);
    s.delaySamples = delay;
    s.attackSamples = attack;
    s.holdSamples = hold;
    s.decaySamples = decay;
    return s;
}

struct Frame
{
    int32_t stage;
    float output;
};

std::vector<Frame> run (DahdState& s, const std::vector<bool>& trigger)
{
    std::vector<Frame> frames;
    for (const bool high : trigger)
    {
        // Without curves or bends the segments are straight lines, which keeps the expected values
        // simple fractions.
        const float out = dahdTick (s, high, false, nullptr, nullptr);
        frames.push_back ({ dahdStage (s), out });
    }
    return frames;
}
} // namespace

TEST (DahdEnvelope, StageLengthsFromSeconds)
{
    struct Case
    {
        const char* what;
        float attack, hold, decay, delay;
        int64_t a, h, d, dl;
    };
    // Attack and decay last at least one sample: 0.0000104 s is 0.499 samples, which rounds to 0
    // and is raised to 1. Hold and delay may be 0, but a positive time never rounds away, so 0.048
    // samples also becomes 1. At 1.502 samples the decay simply rounds to 2.
    const Case cases[] = {
        { "defaults", 0.01f, 0.05f, 0.3f, 0.0f, 480, 2400, 14400, 0 },
        { "tiny attack and decay still last a sample", 0.000001f, 0.0f, 0.000001f, 0.0f, 1, 0, 1, 0 },
        { "a tiny hold or delay is not skipped", 0.01f, 0.000001f, 0.01f, 0.000001f, 480, 1, 480, 1 },
        { "negative hold and delay skip", 0.01f, -1.0f, 0.01f, -2.0f, 480, 0, 480, 0 },
        { "nearest sample", 0.0000104f, 0.0f, 0.0000313f, 0.0f, 1, 0, 2, 0 },
        // 3/256 s is 562.5 samples: halves go to the even neighbour.
        { "ties to even", 0.01171875f, 0.01171875f, 0.01953125f, 0.01171875f, 562, 562, 938, 562 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        DahdState s;
        dahdPrepare (s, 48000.0);
        dahdSetTimes (s, c.attack, c.hold, c.decay, c.delay);
        EXPECT_EQ (s.attackSamples, c.a);
        EXPECT_EQ (s.holdSamples, c.h);
        EXPECT_EQ (s.decaySamples, c.d);
        EXPECT_EQ (s.delaySamples, c.dl);
    }

    DahdState s;
    // A NaN rate falls back to 1 Hz, so seconds and samples are the same number below, and a NaN
    // attack gets the one-sample minimum.
    dahdPrepare (s, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ (s.sampleRate, 1.0);
    dahdSetTimes (s, std::numeric_limits<float>::quiet_NaN(), 0.0f, 3.0f, 0.0f);
    EXPECT_EQ (s.attackSamples, 1);
    EXPECT_EQ (s.decaySamples, 3);
}

TEST (DahdEnvelope, AShortTriggerPlaysTheWholeEnvelope)
{
    auto s = makeDahd (3, 4, 2, 4);
    std::vector<bool> trigger (16, false);
    trigger[0] = true;
    const auto frames = run (s, trigger);

    using namespace dahdStages;
    // The lengths add up to 3 + 4 + 2 + 4 = 13 samples, so idle is first reported at index 12.
    // Each attack or decay sample moves the output by 1/4.
    const Frame expected[] = {
        { delay, 0.0f },  { delay, 0.0f },   { attack, 0.0f }, { attack, 0.25f },
        { attack, 0.5f }, { attack, 0.75f }, { hold, 1.0f },   { hold, 1.0f },
        { decay, 1.0f },  { decay, 0.75f },  { decay, 0.5f },  { decay, 0.25f },
        { idle, 0.0f },   { idle, 0.0f },    { idle, 0.0f },   { idle, 0.0f },
    };
    // Stages are read after the tick: the sample that completes a stage already reports the next one.
    for (size_t i = 0; i < frames.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (frames[i].stage, expected[i].stage);
        EXPECT_FLOAT_EQ (frames[i].output, expected[i].output);
    }
}

TEST (DahdEnvelope, WithoutDelayOrHoldTheAttackStartsOnTheTriggerAndFallsStraightIntoTheDecay)
{
    fennick::EnvelopeCurveSet curves;
    fennick::envelopeCurveSetShape (curves[0], 0.5f);
    auto s = makeDahd (0, 8, 0, 2);

    // With no delay the trigger sample is already the first of eight attack steps, so the curve is
    // read at 1/8 and not at 0.
    const float first = dahdTick (s, true, false, &curves, nullptr);
    EXPECT_FLOAT_EQ (first, fennick::envelopeCurveLookup (curves[0], 1.0f / 8.0f));
    EXPECT_LT (first, 1.0f / 8.0f) << "the attack curve shapes the first value";

    // Seven more ticks finish the attack. As the hold is 0, the tick that reaches the top already
    // reports the decay.
    for (int i = 1; i < 8; ++i)
        dahdTick (s, true, false, &curves, nullptr);
    EXPECT_EQ (dahdStage (s), dahdStages::decay);
    // Only the attack curve was bent, so the two-sample decay passes straight through 0.5.
    EXPECT_FLOAT_EQ (dahdTick (s, true, false, &curves, nullptr), 0.5f);
    EXPECT_EQ (dahdTick (s, true, false, &curves, nullptr), 0.0f);
    EXPECT_EQ (dahdStage (s), dahdStages::idle);
    EXPECT_EQ (dahdTick (s, true, false, &curves, nullptr), 0.0f)
        << "a trigger held high does not restart it";
}

TEST (DahdEnvelope, EachCurveShapesItsOwnSegment)
{
    // The midpoint of each 100-sample segment against the straight line's 0.5, one segment bent at a time.
    struct Case
    {
        const char* what;
        std::array<float, 3> curvature;
        int attackSide, decaySide;
    };
    // A curvature above 0 delays the change in its segment. Halfway, a late attack is therefore
    // still below 0.5, while a late decay is still above it.
    const Case cases[] = {
        { "attack rises late", { 0.8f, 0.0f, 0.0f }, -1, 0 },
        { "attack rises early", { -0.8f, 0.0f, 0.0f }, 1, 0 },
        { "decay falls late", { 0.0f, 0.8f, 0.0f }, 0, 1 },
        { "decay falls early", { 0.0f, -0.8f, 0.0f }, 0, -1 },
        { "the third curve is not used", { 0.0f, 0.0f, 0.8f }, 0, 0 },
    };
    const auto sideOf = [] (float value)
    {
        if (std::abs (value - 0.5f) < 1.0e-3f)
            return 0;
        // The 2 marks a value that is neither on the straight line nor clearly off it. It matches
        // no expected side, so a barely bent segment fails.
        return value > 0.55f ? 1 : (value < 0.45f ? -1 : 2);
    };

    for (const bool live : { false, true })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (c.what) + (live ? ", live bends" : ", tables"));
            fennick::EnvelopeCurveSet tables;
            if (! live)
                for (size_t i = 0; i < 3; ++i)
                    fennick::envelopeCurveSetShape (tables[i], c.curvature[i]);
            // In the live pass the tables are left unbent, so a bend in the output can only come
            // from this pointer.
            const float* bends = live ? c.curvature.data() : nullptr;

            auto s = makeDahd (0, 100, 0, 100);
            float attackMid = 0.0f, decayMid = 0.0f;
            for (int i = 1; i <= 200; ++i)
            {
                const float v = dahdTick (s, true, false, &tables, bends);
                // With no delay or hold, ticks 1 to 100 are the attack and 101 to 200 the decay,
                // which puts the midpoints at 50 and 150.
                if (i == 50)
                    attackMid = v;
                if (i == 150)
                    decayMid = v;
            }
            EXPECT_EQ (sideOf (attackMid), c.attackSide) << attackMid;
            EXPECT_EQ (sideOf (decayMid), c.decaySide) << decayMid;
        }
    }
}

TEST (DahdEnvelope, ARetriggerRestartsFromThePresentOutput)
{
    auto s = makeDahd (0, 4, 0, 8);
    // Four ticks of attack and four of the eight decay ticks bring the output down to 0.5.
    for (int i = 0; i < 8; ++i)
        dahdTick (s, true, false, nullptr, nullptr);
    const float present = s.output;
    ASSERT_EQ (dahdStage (s), dahdStages::decay);
    ASSERT_FLOAT_EQ (present, 0.5f);

    // A new note on the voice while the trigger stays high.
    EXPECT_FLOAT_EQ (dahdTick (s, true, true, nullptr, nullptr), present + (1.0f - present) * 0.25f);
    EXPECT_EQ (dahdStage (s), dahdStages::attack);

    // With a delay the output holds where it stood, then the attack rises from there.
    auto delayed = makeDahd (3, 2, 0, 8);
    for (int i = 0; i < 5; ++i)
        dahdTick (delayed, i == 0, false, nullptr, nullptr);
    const float held = delayed.output;
    ASSERT_EQ (held, 1.0f);
    // These low ticks run half of the decay and also let the next high trigger count as a new
    // start.
    for (int i = 0; i < 4; ++i)
        dahdTick (delayed, false, false, nullptr, nullptr);
    const float before = delayed.output;
    // The trigger tick is the first of three delay samples. The two ticks after it use up the
    // delay, and the fourth makes the first of two attack steps, from 0.5 to 0.75.
    EXPECT_EQ (dahdTick (delayed, true, false, nullptr, nullptr), before);
    EXPECT_EQ (dahdStage (delayed), dahdStages::delay);
    dahdTick (delayed, true, false, nullptr, nullptr);
    EXPECT_EQ (dahdTick (delayed, true, false, nullptr, nullptr), before);
    EXPECT_FLOAT_EQ (dahdTick (delayed, true, false, nullptr, nullptr), before + (1.0f - before) * 0.5f);
}

TEST (DahdEnvelope, ProgressAndReset)
{
    auto s = makeDahd (0, 4, 0, 4);
    EXPECT_EQ (dahdProgress (s), 0.0f);
    dahdTick (s, true, false, nullptr, nullptr);
    // Progress is the finished share of the current stage, here one of four attack samples, not of
    // the whole envelope.
    EXPECT_FLOAT_EQ (dahdProgress (s), 0.25f);
    dahdTick (s, true, false, nullptr, nullptr);
    EXPECT_FLOAT_EQ (dahdProgress (s), 0.5f);

    dahdReset (s);
    EXPECT_EQ (dahdStage (s), dahdStages::idle);
    EXPECT_EQ (dahdProgress (s), 0.0f);
    // The trigger was high before the reset, so a remembered one would not start anything here.
    // The value 0.25 also shows that the output went back to 0 and that the attack length of four
    // samples was kept.
    EXPECT_FLOAT_EQ (dahdTick (s, true, false, nullptr, nullptr), 0.25f) << "the trigger is forgotten";
}
