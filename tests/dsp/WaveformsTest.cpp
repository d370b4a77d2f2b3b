/*
 * Checks the waveform functions against closed-form levels, cycle means and harmonic sums, then
 * checks the block form of the LFO wave against the per-sample form. Phases are in cycles, from 0
 * up to 1, and the increment is in cycles per sample, so 0.01 means a cycle of 100 samples. The
 * functions under test get phase, increment, shape and width with each call, so the tests need no
 * setup and can run in any order.
 */
#include "dsp/Waveforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace nodewharf;

namespace
{
constexpr double twoPi = 6.283185307179586476925286766559;

/** Mean of the wave over one cycle and its largest magnitude, sampled at n points. */
struct CycleStats
{
    double mean, peak;
};

CycleStats cycleStats (int shape, double dt, float pulseWidth)
{
    // Rounded, not truncated, because 1.0 / dt may land just below a whole number. The mean covers
    // exactly one cycle when dt is 1 / n, as with 1 / 200 and n = 200.
    const int n = (int) std::lround (1.0 / dt);
    double sum = 0.0, peak = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const auto v = (double) lfoWaveSample (i * dt, shape, dt, pulseWidth);
        sum += v;
        peak = std::max (peak, std::abs (v));
    }
    return { sum / n, peak };
}
} // namespace

TEST (Waveforms, PolyBlepResidualSpreadsTheStepOverOneIncrement)
{
    // With d the distance from the wrap in increments, the values fit (1 - d)^2 before it and -(1
    // - d)^2 from it on: 0.995 and 0.005 are both d = 0.5, giving 0.25 and -0.25. Beyond one
    // increment the result must be exactly 0.
    EXPECT_FLOAT_EQ (polyBlepResidual (0.0, 0.01), -1.0f);
    EXPECT_FLOAT_EQ (polyBlepResidual (0.995, 0.01), 0.25f);
    EXPECT_FLOAT_EQ (polyBlepResidual (0.005, 0.01), -0.25f);
    EXPECT_EQ (polyBlepResidual (0.5, 0.01), 0.0f);
    EXPECT_EQ (polyBlepResidual (0.0101, 0.01), 0.0f);
}

TEST (Waveforms, ShapesHaveTheirLevelsAndNoOffset)
{
    EXPECT_FLOAT_EQ (lfoWaveSample (0.0, lfoShape::triangle, 0.01, 0.5f), -1.0f);
    EXPECT_FLOAT_EQ (lfoWaveSample (0.5, lfoShape::triangle, 0.01, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ (lfoWaveSample (0.5, lfoShape::saw, 0.01, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ (lfoWaveSample (0.25, lfoShape::pulse, 0.01, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ (lfoWaveSample (0.75, lfoShape::pulse, 0.01, 0.5f), -1.0f);

    for (const int shape : { 0, 7, -1 })
        EXPECT_FLOAT_EQ (lfoWaveSample (0.125, shape, 0.01, 0.5f), (float) std::sin (twoPi * 0.125))
            << "shape " << shape << " plays the sine";

    struct Case
    {
        const char* what;
        int shape;
        float width;
        // A pulse between 1 and -1 with width w averages 2w - 1: 0.25 gives -0.5 and 0.9 gives
        // 0.8.
        double mean;
    };
    const Case cases[] = {
        { "sine", lfoShape::sine, 0.5f, 0.0 },
        { "triangle", lfoShape::triangle, 0.5f, 0.0 },
        { "saw", lfoShape::saw, 0.5f, 0.0 },
        { "square", lfoShape::pulse, 0.5f, 0.0 },
        { "pulse 25 %", lfoShape::pulse, 0.25f, -0.5 },
        { "pulse 90 %", lfoShape::pulse, 0.9f, 0.8 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto stats = cycleStats (c.shape, 1.0 / 200.0, c.width);
        // One of 200 samples landing on the other side of an edge moves the mean by 2 / 200 =
        // 0.01, which the tolerance absorbs.
        EXPECT_NEAR (stats.mean, c.mean, 0.02);
        EXPECT_LE (stats.peak, 1.0 + 1e-6);
    }
}

TEST (Waveforms, CorrectedEdgesAreSmootherThanNaiveOnes)
{
    // The PolyBLEP saw spreads its jump of 2 over the samples either side of the wrap.
    const double dt = 0.013;
    double largestJump = 0.0;
    float previous = lfoWaveSample (0.0, lfoShape::saw, dt, 0.5f);
    // 400 samples at 0.013 pass five wraps, each at a different place between two samples. An
    // uncorrected saw would jump by 2 - 0.026 = 1.974 there.
    for (int i = 1; i < 400; ++i)
    {
        const double phase = std::fmod (i * dt, 1.0);
        const float v = lfoWaveSample (phase, lfoShape::saw, dt, 0.5f);
        largestJump = std::max (largestJump, (double) std::abs (v - previous));
        previous = v;
    }
    EXPECT_LT (largestJump, 1.5);
}

TEST (Waveforms, HarmonicMorph)
{
    // In the braces the first number is the amount; the second picks the target, 1 for the rich
    // sine and -1 for the falling saw.
    const double phase = 0.1;
    const float s = (float) std::sin (twoPi * phase);

    EXPECT_FLOAT_EQ (complexOscillatorMorphSample (phase, 0.001, s, { 0.0f, 1.0f }), s) << "no amount";

    const float third = (float) std::sin (3.0 * twoPi * phase);
    EXPECT_NEAR (complexOscillatorMorphSample (phase, 0.001, s, { 1.0f, 1.0f }), 0.8f * s + 0.55f * third,
                 1e-5)
        << "rich sine: fundamental at 0.8, third harmonic at 0.55";
    // 3 * 0.2 = 0.6 cycles per sample is above 0.5. The fundamental then comes back at full level,
    // not at 0.8.
    EXPECT_NEAR (complexOscillatorMorphSample (phase, 0.2, s, { 1.0f, 1.0f }), s, 1e-6)
        << "no third harmonic once 3f is above half the sample rate";
    EXPECT_NEAR (complexOscillatorMorphSample (phase, 0.0, s, { 1.0f, -1.0f }), 1.0f - 2.0f * (float) phase,
                 1e-6)
        << "falling saw";
    EXPECT_NEAR (complexOscillatorMorphSample (phase, 0.0, s, { 0.5f, -1.0f }),
                 0.5f * s + 0.5f * (1.0f - 2.0f * (float) phase), 1e-6);
}

TEST (Waveforms, Lerp)
{
    EXPECT_EQ (lerpFloat (2.0f, 4.0f, 0.25f), 2.5f);
    EXPECT_EQ (lerpFloat (2.0f, 4.0f, 1.0f), 4.0f);
}

TEST (Waveforms, BlocksGiveWhatSamplesGive)
{
    // Phases across the cycle and onto its edges, increments from an LFO's to a high note's, moving widths.
    constexpr int count = 203;
    // As floats the second and last values would round to 0 and 1, so they show whether both forms
    // treat a phase near the wrap alike.
    constexpr double edges[] = { 0.0, 1.0e-300, 0.5, 0.9999999999 };
    std::vector<double> phase (count), dt (count);
    std::vector<float> width (count);
    for (int k = 0; k < count; ++k)
    {
        phase[(size_t) k] = k < 4 ? edges[k] : std::fmod (k * 0.6180339887498949, 1.0);
        // Increments run from 1e-6 to 0.1 with period 10 and widths from 0.05 to 0.95 with period
        // 7, so 70 different pairs occur.
        dt[(size_t) k] = std::pow (10.0, -6.0 + 5.0 * (k % 10) / 9.0);
        width[(size_t) k] = 0.05f + 0.9f * (float) (k % 7) / 6.0f;
    }
    std::vector<float> block (count);
    for (const int shape : { lfoShape::sine, lfoShape::triangle, lfoShape::saw, lfoShape::pulse, 7 })
    {
        SCOPED_TRACE (shape);
        lfoWaveBlock (phase.data(), shape, dt.data(), width.data(), block.data(), count);
        for (int k = 0; k < count; ++k)
            ASSERT_EQ (block[(size_t) k],
                       lfoWaveSample (phase[(size_t) k], shape, dt[(size_t) k], width[(size_t) k]))
                << "sample " << k;
    }
}
