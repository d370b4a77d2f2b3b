/*
 * Checks halfband filter designs and the stages that double or halve the rate with them. The main
 * reference is a plain double precision filter that runs at the higher rate, against which the
 * output of the up and down stages is compared sample by sample. Other tests look at the table of
 * designs, the level of a constant, the rejection of an image tone and the end of a decay. A stage
 * keeps its memory in a state object that has to be passed on from call to call.
 */
#include "dsp/HalfbandOversampler.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

using namespace nodewharf;

namespace
{
constexpr double pi = 3.14159265358979323846;

std::vector<float> seededNoise (int length, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> values (-1.0f, 1.0f);
    std::vector<float> noise ((size_t) length);
    for (auto& v : noise)
        v = values (random);
    return noise;
}

/** The halfband low-pass H(z) = (A0(z^2) + z^-1 A1(z^2)) / 2 run sample by sample at the higher rate in
    double precision, each all-pass section in its textbook form y[n] = c x[n] + x[n-2] - c y[n-2]. */
struct HighRateHalfband
{
    // Keeps its own copy of the design and starts from zeroed history, as a stage with a new state
    // does.
    explicit HighRateHalfband (const HalfbandDesign& d)
        : design (d)
    {
    }

    // Takes one sample at the higher rate. With a single section of c = 0.5, an impulse of 1 gives
    // 0.25, then 0.5 from the delayed branch, then 0.375.
    double step (double x)
    {
        double direct = x, delayed = x;
        for (int slot = 0; slot < design.count; ++slot)
        {
            auto& h = history[(size_t) slot];
            // Even slots belong to the direct branch and odd slots to the delayed one, so the
            // sections of both are interleaved in one array.
            double& v = slot % 2 == 0 ? direct : delayed;
            const double c = design.coefficients[(size_t) slot];
            const double y = c * v + h[1] - c * h[3];
            // History holds x[n-1], x[n-2], y[n-1], y[n-2]. It must be stored before v is
            // overwritten, because v is still the input of this section here.
            h = { v, h[0], y, h[2] };
            v = y;
        }
        // The delayed branch enters one sample late, which is the z^-1 of the formula. Hence the
        // sum is taken before delayedHeld is replaced.
        const double out = 0.5 * (direct + delayedHeld);
        delayedHeld = delayed;
        return out;
    }

    HalfbandDesign design;
    std::array<std::array<double, 4>, HalfbandDesign::maxSections> history {};
    double delayedHeld = 0.0;
};

// Amplitude of one tone from sample `from` to the end. Correlating with both cosine and sine makes
// the result independent of phase, and the factor 2 / N turns a sine of amplitude 1 into 1. The
// window must not be empty and should hold whole cycles.
double toneLevel (const std::vector<float>& x, double cyclesPerSample, int from)
{
    double re = 0.0, im = 0.0;
    for (size_t i = (size_t) from; i < x.size(); ++i)
    {
        re += x[i] * std::cos (2.0 * pi * cyclesPerSample * (double) i);
        im += x[i] * std::sin (2.0 * pi * cyclesPerSample * (double) i);
    }
    return 2.0 * std::sqrt (re * re + im * im) / (double) (x.size() - (size_t) from);
}
} // namespace

TEST (HalfbandOversampler, TableHoldsTheDesignsOfItsWidthsAndStopBands)
{
    // Section counts of JUCE's designs for (0.05, -90), (0.1, -80), (0.1, -70), (0.1, -60), (0.06, -75),
    // (0.12, -65), (0.12, -55) and (0.12, -45) dB: a wrong width or level shows as another count.
    const int sections[halfbandDesignCount] = { 7, 5, 4, 4, 6, 4, 3, 3 };
    const auto& table = halfbandDesigns();
    for (int i = 0; i < halfbandDesignCount; ++i)
    {
        SCOPED_TRACE (i);
        const auto& d = table[(size_t) i];
        EXPECT_EQ (d.count, sections[i]);
        for (int slot = 0; slot < HalfbandDesign::maxSections; ++slot)
        {
            const float c = d.coefficients[(size_t) slot];
            // With c below 1 the feedback over two samples dies away. Unused slots must be exactly
            // 0.
            if (slot < d.count)
                EXPECT_TRUE (c > 0.0f && c < 1.0f) << "slot " << slot;
            else
                EXPECT_EQ (c, 0.0f) << "slot " << slot;
        }
    }
    EXPECT_EQ (&halfbandDesigns(), &table) << "one table for the process";
    EXPECT_EQ (halfbandUpDesign (0), 0);
    EXPECT_EQ (halfbandDownDesign (1), 4) << "the last down stage";
    EXPECT_EQ (halfbandDownDesign (2), 5);
}

TEST (HalfbandOversampler, DesignWithALoneDelayedElementKeepsOnlyDirectCoefficients)
{
    // So wide and shallow a filter needs one section, in slot 0. The delayed branch is then a bare
    // delay and its first slot, 1, stays empty.
    const auto d = designHalfband (0.4f, -20.0f);
    EXPECT_EQ (d.count, 1);
    EXPECT_GT (d.coefficients[0], 0.0f);
    for (int slot = 1; slot < HalfbandDesign::maxSections; ++slot)
        EXPECT_EQ (d.coefficients[(size_t) slot], 0.0f);
}

TEST (HalfbandOversampler, StagesMatchTheHalfbandFilterAtTheHigherRate)
{
    const auto input = seededNoise (2000, 7);
    for (int entry = 0; entry < halfbandDesignCount; ++entry)
    {
        SCOPED_TRACE (entry);
        const auto& design = halfbandDesigns()[(size_t) entry];

        // Up: the input stuffed with zeros, doubled and low-passed.
        HalfbandStageState up;
        std::vector<float> upsampled (2 * input.size());
        // Eight calls of 250 samples share one state, so a stage that lost its memory between
        // blocks would differ from the reference. Output advances twice as fast as input.
        for (size_t i = 0; i < input.size(); i += 250)
            halfbandUp (design, up, input.data() + i, upsampled.data() + 2 * i, 250);
        HighRateHalfband upReference (design);
        double worst = 0.0;
        for (size_t i = 0; i < upsampled.size(); ++i)
        {
            // Stuffing zeros halves the level, so the samples are doubled first: 0.5 enters as
            // 1.0, 0.
            const double expected = upReference.step (i % 2 == 0 ? 2.0 * input[i / 2] : 0.0);
            worst = std::max (worst, std::abs (upsampled[i] - expected));
        }
        EXPECT_LT (worst, 2e-5);

        // Down: low-passed at the higher rate, then every second sample kept.
        HalfbandStageState down;
        std::vector<float> downsampled (input.size() / 2);
        // The count is in output samples: 100 of them use up 200 of the input.
        for (size_t i = 0; i < downsampled.size(); i += 100)
            halfbandDown (design, down, input.data() + 2 * i, downsampled.data() + i, 100);
        HighRateHalfband downReference (design);
        worst = 0.0;
        for (size_t i = 0; i < input.size(); ++i)
        {
            const double filtered = downReference.step (input[i]);
            // The first sample of each pair is the one kept, so output 3 is compared with filtered
            // sample 6.
            if (i % 2 == 0)
                worst = std::max (worst, std::abs (downsampled[i / 2] - filtered));
        }
        EXPECT_LT (worst, 2e-5);
    }
}

TEST (HalfbandOversampler, ConstantThroughUpAndDownSettlesToItself)
{
    for (int entry = 0; entry < halfbandDesignCount; ++entry)
    {
        SCOPED_TRACE (entry);
        const auto& design = halfbandDesigns()[(size_t) entry];
        HalfbandStageState up, down;
        float pair[2], out = 0.0f;
        // At zero frequency each section has gain (c + 1) / (1 + c) = 1, so a constant must come
        // back at its own level once the filters settle.
        for (int i = 0; i < 2000; ++i)
        {
            const float x = 0.6f;
            halfbandUp (design, up, &x, pair, 1);
            halfbandDown (design, down, pair, &out, 1);
        }
        EXPECT_NEAR (out, 0.6f, 1e-6f);
    }
}

TEST (HalfbandOversampler, FirstUpStageRejectsTheImageOfAnAudioTone)
{
    // 1 kHz at 48 kHz, raised to 96 kHz: the image lies at 47 kHz. Both tones fit whole cycles into 96
    // samples, so the window below leaks neither into the other.
    const auto& design = halfbandDesigns()[(size_t) halfbandUpDesign (0)];
    HalfbandStageState state;
    std::vector<float> upsampled (2 * 9600);
    for (int i = 0; i < 9600; ++i)
    {
        const float x = (float) std::sin (2.0 * pi * 1000.0 * i / 48000.0);
        halfbandUp (design, state, &x, upsampled.data() + 2 * i, 1);
    }
    // Skipping 42 * 96 = 4032 samples drops the start of the filter and leaves 15168, which is 158
    // whole windows of 96.
    EXPECT_NEAR (toneLevel (upsampled, 1000.0 / 96000.0, 42 * 96), 1.0, 1e-3);
    EXPECT_LT (20.0 * std::log10 (toneLevel (upsampled, 47000.0 / 96000.0, 42 * 96)), -85.0);
}

TEST (HalfbandOversampler, DecayingSignalsEndInExactZeros)
{
    const auto& design = halfbandDesigns()[0];
    HalfbandStageState up, down;
    float pair[2], out = 0.0f;
    for (int i = 0; i < 4000; ++i)
    {
        // One small impulse and then zeros. The memory has to reach 0 itself, since a tail stuck
        // at denormal values can make arithmetic slow.
        const float x = i == 0 ? 1e-3f : 0.0f;
        halfbandUp (design, up, &x, pair, 1);
        halfbandDown (design, down, pair, &out, 1);
    }
    for (int slot = 0; slot < design.count; ++slot)
    {
        EXPECT_EQ (up.memory[(size_t) slot], 0.0f) << slot;
        EXPECT_EQ (down.memory[(size_t) slot], 0.0f) << slot;
    }
    EXPECT_EQ (out, 0.0f);
}
