/*
 * Tests the spring part of the resonator: four delay lines with feedback, a set of resonators and
 * a drive envelope, all held in ResonatorSpringsState. The Springs fixture prepares a state for a
 * sample rate and then feeds it one sample per step call, with settings that can change from call
 * to call. Coefficients are recomputed on countdowns rather than on every sample, so a test that
 * reads them must know when the next update is due. The tests look both at the summed output and
 * directly at the state.
 */
#include "dsp/ResonatorSprings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace nodewharf;

namespace
{
// Base lengths of the four lines in milliseconds, before the size setting scales them.
constexpr std::array<float, 4> baseMs { 39.0f, 42.8f, 46.1f, 50.4f };

struct Springs
{
    // Preparing comes first: the sample rate given here fixes the line lengths and the envelope's
    // fall per sample.
    explicit Springs (double rate) { resonatorSpringsPrepare (state, rate); }

    /** One sample; returns left + right. */
    float step (float e, float size = 0.55f, float density = 0.58f, float brightness = 0.62f,
                float swirl = 0.0f, const SwirlHarmonics& harmonics = {})
    {
        float l = 0.0f, r = 0.0f;
        resonatorSpringsProcess (state, e, size, density, brightness, swirl, harmonics, l, r);
        return l + r;
    }

    ResonatorSpringsState state;
};
} // namespace

TEST (ResonatorSprings, LinesScaleWithSizeAndTheirFeedbackStaysBelowTheBound)
{
    struct Case
    {
        double rate;
        float size;
        float lengthFactor;
        float decaySeconds;
    };
    // The factors follow 0.72 + 1.28 x size and the decay times 5 + 3 x size: size 0.5 gives 1.36
    // and 6.5 s.
    const Case cases[] = {
        { 44100.0, 0.0f, 0.72f, 5.0f }, { 48000.0, 0.0f, 0.72f, 5.0f }, { 96000.0, 1.0f, 2.0f, 8.0f },
        { 48000.0, 1.0f, 2.0f, 8.0f },  { 48000.0, 0.5f, 1.36f, 6.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, size " << c.size);
        Springs springs (c.rate);
        // The first step after preparing computes the coefficients at once, so a single silent
        // sample is enough to read them.
        springs.step (0.0f, c.size);
        for (size_t i = 0; i < 4; ++i)
        {
            const double delay = c.rate * 0.001 * baseMs[i] * c.lengthFactor;
            EXPECT_NEAR (springs.state.delay[i], delay, 1e-3 * delay);
            const double feedback = std::pow (0.001, delay / (c.rate * c.decaySeconds));
            EXPECT_NEAR (springs.state.feedback[i], std::min (feedback, 0.9985), 1e-5);
            EXPECT_LE (springs.state.feedback[i], 0.9985f);
        }
    }
}

TEST (ResonatorSprings, WithoutSwirlTheModulatedTapsIgnoreTheOscillator)
{
    Springs plain (48000.0), turned (48000.0);
    SwirlHarmonics harmonics;
    harmonics.sin = { 0.8f, 0.96f, 0.28f, -0.56f };
    harmonics.cos = { 0.6f, -0.28f, -0.96f, -0.83f };
    for (int n = 0; n < 4000; ++n)
    {
        const float e = n < 64 ? 0.5f : 0.0f;
        // The comparison is exact: with swirl 0 the oscillator values must drop out completely,
        // not just become small.
        ASSERT_EQ (plain.step (e), turned.step (e, 0.55f, 0.58f, 0.62f, 0.0f, harmonics)) << n;
    }

    Springs swirled (48000.0);
    bool differs = false;
    Springs reference (48000.0);
    for (int n = 0; n < 4000; ++n)
    {
        const float e = n < 64 ? 0.5f : 0.0f;
        // The compound assignment evaluates both steps even after a difference was found, so the
        // two states stay at the same sample.
        differs |= reference.step (e) != swirled.step (e, 0.55f, 0.58f, 0.62f, 1.0f, harmonics);
    }
    EXPECT_TRUE (differs);
}

TEST (ResonatorSprings, ChangesArriveWithinTheCountdownsAndAClearRecomputesAtOnce)
{
    Springs springs (48000.0);
    // This call computes the coefficients for size 0 and starts both countdowns, so n in the loop
    // below counts samples since that update.
    springs.step (0.0f, 0.0f);
    const float shortLine = springs.state.delay[0];
    const float lowResonator = springs.state.resonators[0].cosW;

    // The change lands at the next multiple of 8 samples for the lines, of 16 for the resonators.
    int lineSamples = 0, resonatorSamples = 0;
    for (int n = 1; n <= 16; ++n)
    {
        springs.step (0.0f, 1.0f);
        // A count of 0 means that no change was seen yet, so the first differing sample is kept
        // and later ones do not overwrite it.
        if (lineSamples == 0 && springs.state.delay[0] != shortLine)
            lineSamples = n;
        if (resonatorSamples == 0 && springs.state.resonators[0].cosW != lowResonator)
            resonatorSamples = n;
    }
    EXPECT_EQ (lineSamples, 8);
    EXPECT_EQ (resonatorSamples, 16);

    resonatorSpringsClear (springs.state);
    EXPECT_EQ (springs.state.coefficientCountdown, 0);
    EXPECT_EQ (springs.state.resonatorCountdown, 0);
    // With both countdowns at 0 this one step must bring back size 0; otherwise the lines could
    // keep the values of size 1 for up to 8 samples.
    springs.step (0.0f, 0.0f);
    EXPECT_EQ (springs.state.delay[0], shortLine);
    EXPECT_EQ (springs.state.resonators[0].cosW, lowResonator);
}

TEST (ResonatorSprings, ABurstRingsOutBoundedAndTheDriveFallsWithTheEnvelope)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        Springs springs (rate);
        const int burst = (int) (0.02 * rate);
        double early = 0.0, late = 0.0, peak = 0.0;
        bool fellFasterThanTheEnvelope = false;
        const int total = (int) (2.0 * rate);
        for (int n = 0; n < total; ++n)
        {
            const float e = n < burst ? (float) std::sin (0.05 * n) : 0.0f;
            const float before = springs.state.envelope;
            const float out = springs.step (e);
            // A pure fall multiplies the envelope by 1 - envelopeFall in one sample. The value
            // before the step is needed for that, and the factor 0.9999 leaves a margin for
            // rounding.
            fellFasterThanTheEnvelope |=
                springs.state.envelope < before * (1.0f - springs.state.envelopeFall) * 0.9999f;
            ASSERT_TRUE (std::isfinite (out));
            peak = std::max (peak, (double) std::abs (out));
            // The early window is the 0.2 s right after the burst and the late one the last 0.2 s
            // of the 2 s run. Equal lengths let the two energy sums be compared directly.
            if (n >= burst && n < burst + (int) (0.2 * rate))
                early += (double) out * out;
            if (n >= total - (int) (0.2 * rate))
                late += (double) out * out;
        }
        EXPECT_GT (early, 0.0);
        EXPECT_LT (late, early);
        EXPECT_LT (peak, 50.0);
        // The drive's envelope never falls faster than its 190 ms time constant.
        EXPECT_FALSE (fellFasterThanTheEnvelope);
        EXPECT_NEAR (springs.state.envelopeFall, 1.0 - std::exp (-1.0 / (0.19 * rate)), 1e-7);
    }
}
