#include "dsp/AdsrEnvelope.h"

#include <gtest/gtest.h>

#include <limits>

using namespace nodewharf;

namespace
{
/** One voice with the render arm's gate handling around the kernel. */
struct AdsrVoice
{
    AdsrVoice (float attack, float decay, float sustain, float release, double rate = 48000.0)
    {
        adsrPrepare (state, rate);
        adsrSetParameters (state, attack, decay, sustain, release);
    }

    float tick (bool gate, const fennick::EnvelopeCurveSet* curves = nullptr, const float* bends = nullptr)
    {
        if (gate && ! state.gateWasHigh)
            adsrGateOn (state);
        if (! gate && state.gateWasHigh)
            adsrGateOff (state);
        state.gateWasHigh = gate;
        return adsrTick (state, curves, bends);
    }

    /** Ticks until the stage changes; returns the samples spent in the stage. */
    int runStage (bool gate)
    {
        const auto stage = adsrStage (state);
        int n = 0;
        while (adsrStage (state) == stage && n < 10000000)
        {
            tick (gate);
            ++n;
        }
        return n;
    }

    AdsrState state;
};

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
    int attackSamples = 1;
    while (adsrStage (voice.state) == adsrStages::attack)
    {
        const float level = voice.tick (true);
        ASSERT_GE (level, previous);
        previous = level;
        ++attackSamples;
    }
    EXPECT_NEAR (attackSamples, 480, 2);
    EXPECT_EQ (voice.state.level, 1.0f) << "the attack ends at 1";

    EXPECT_EQ (adsrStage (voice.state), adsrStages::decay);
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
    for (int i = 0; i < 10000; ++i)
        voice.tick (true, &curves);
    while (voice.state.level > 0.4f)
        voice.tick (false, &curves);
    const float from = voice.state.level;

    const float first = voice.tick (true, &curves);
    EXPECT_EQ (adsrStage (voice.state), adsrStages::attack);
    EXPECT_GE (first, from);
    EXPECT_LT (first, from + 0.01f) << "no jump back to 0 or up to the release start";

    float peak = first;
    while (adsrStage (voice.state) == adsrStages::attack)
        peak = std::max (peak, voice.tick (true, &curves));
    EXPECT_EQ (peak, 1.0f);
}

TEST (AdsrEnvelope, AGateFallingDuringTheAttackReleasesInTheFullReleaseTime)
{
    AdsrVoice voice (1.0f, 0.5f, 0.5f, 0.1f);
    while (voice.tick (true) < 0.3f)
        ;
    const float from = voice.state.level;

    voice.tick (false);
    EXPECT_EQ (adsrStage (voice.state), adsrStages::release);
    EXPECT_LE (voice.state.level, from);
    EXPECT_NEAR (voice.runStage (false) + 1, 4800, 2);
    EXPECT_EQ (voice.state.level, 0.0f);
}

TEST (AdsrEnvelope, FullSustainHoldsOneAfterTheAttack)
{
    AdsrVoice voice (0.002f, 0.3f, 1.0f, 0.05f);
    voice.tick (true);
    voice.runStage (true);
    EXPECT_EQ (adsrStage (voice.state), adsrStages::sustain);
    for (int i = 0; i < 20000; ++i)
        ASSERT_EQ (voice.tick (true), 1.0f);
}

TEST (AdsrEnvelope, ASustainChangeTakesEffectAtOnce)
{
    AdsrVoice voice (0.001f, 0.01f, 0.6f, 0.1f);
    for (int i = 0; i < 2000; ++i)
        voice.tick (true);
    ASSERT_EQ (adsrStage (voice.state), adsrStages::sustain);

    adsrSetParameters (voice.state, 0.001f, 0.01f, 0.25f, 0.1f);
    EXPECT_EQ (voice.tick (true), 0.25f);
    EXPECT_EQ (voice.tick (true), 0.25f);

    voice.tick (false);
    EXPECT_EQ (adsrStage (voice.state), adsrStages::release);
    EXPECT_NEAR (voice.runStage (false) + 1, 4800, 2) << "releases from the new level";
}

TEST (AdsrEnvelope, CurvesShapeEachSegment)
{
    struct Case { const char* what; float attack, decay, release; bool attackLow, decayLow, releaseLow; };
    const Case cases[] = {
        { "rising late", 0.8f, 0.8f, 0.8f, true, false, false },
        { "rising early", -0.8f, -0.8f, -0.8f, false, true, true },
    };
    const float linearMidAttack = 0.5f, linearMidDecay = 0.75f, linearMidRelease = 0.25f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto curves = curvesOf (c.attack, c.decay, c.release);
        AdsrVoice voice (0.01f, 0.01f, 0.5f, 0.01f);
        float midAttack = 0.0f, midDecay = 0.0f, midRelease = 0.0f;
        for (int i = 0; i < 480; ++i)
        {
            const float v = voice.tick (true, &curves);
            if (i == 239)
                midAttack = v;
        }
        for (int i = 0; i < 2000; ++i)
        {
            const float v = voice.tick (true, &curves);
            if (i == 240)
                midDecay = v;
        }
        for (int i = 0; i < 480; ++i)
        {
            const float v = voice.tick (false, &curves);
            if (i == 239)
                midRelease = v;
        }
        // Each segment's midpoint against the straight line's.
        EXPECT_EQ (midAttack < linearMidAttack - 0.1f, c.attackLow) << midAttack;
        EXPECT_EQ (midDecay < linearMidDecay - 0.05f, c.decayLow) << midDecay;
        EXPECT_EQ (midRelease < linearMidRelease - 0.05f, c.releaseLow) << midRelease;
    }

    // Live bends equal to the tables change nothing; different ones reshape the segment.
    const auto curves = curvesOf (0.6f, 0.0f, 0.0f);
    const float sameBends[] = { 0.6f, 0.0f, 0.0f };
    const float otherBends[] = { -0.6f, 0.0f, 0.0f };
    AdsrVoice tables (0.01f, 0.1f, 0.5f, 0.1f);
    auto same = tables;
    auto other = tables;
    for (int i = 0; i < 240; ++i)
    {
        const float v = tables.tick (true, &curves);
        ASSERT_EQ (same.tick (true, &curves, sameBends), v);
        other.tick (true, &curves, otherBends);
    }
    EXPECT_GT (other.state.level, tables.state.level + 0.2f);
}

TEST (AdsrEnvelope, ResetAndInvalidRates)
{
    AdsrVoice voice (0.01f, 0.1f, 0.5f, 0.2f, std::numeric_limits<double>::quiet_NaN());
    voice.tick (true);
    EXPECT_NEAR (voice.runStage (true) + 1, 441, 2) << "an invalid rate counts as 44100";

    adsrReset (voice.state);
    EXPECT_EQ (adsrStage (voice.state), adsrStages::idle);
    EXPECT_EQ (voice.tick (true), 0.0f) << "the gate is still remembered as high";
    voice.state.gateWasHigh = false;
    const float first = voice.tick (true);
    EXPECT_GT (first, 0.0f);
    EXPECT_LT (first, 0.01f) << "a reset voice attacks from 0";
}
