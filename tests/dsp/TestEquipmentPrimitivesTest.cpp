#include "SpectrumMeasure.h"
#include "dsp/BandLimitedSquare.h"
#include "dsp/GaussianNoise.h"
#include "dsp/PinkingFilter.h"
#include "dsp/Pow10Smoother.h"
#include "dsp/ServoCompressor.h"
#include "dsp/SvfCoefficients.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace nodewharf;

namespace
{
constexpr double pi = 3.14159265358979323846;

/** The slow, obvious additive square: odd partials summed one by one with the taper. */
double additiveSquare (double phase, double increment)
{
    double sum = 0.0;
    for (int n = 1; n == 1 || n * increment < 0.5; n += 2)
        sum += harmonicTaper (n * increment) * std::sin (n * 2.0 * pi * phase) / n;
    return sum * 4.0 / pi;
}
} // namespace

TEST (Pow10Smoother, FirstStepJumpsThenGlidesByItsTimeConstant)
{
    Pow10Smoother smoother;
    smoother.setTime (0.005, 48000.0);
    EXPECT_DOUBLE_EQ (smoother.next (-1.0), 0.1);
    // One time constant later the glide toward 10^0 has covered 1 - 1/e of the way.
    double value = 0.0;
    for (int i = 0; i < 240; ++i)
        value = smoother.next (0.0);
    EXPECT_NEAR ((value - 0.1) / 0.9, 1.0 - std::exp (-1.0), 2e-3);
    for (int i = 0; i < 48000; ++i)
        value = smoother.next (0.0);
    EXPECT_EQ (value, 1.0);

    Pow10Smoother linear;
    linear.setTime (0.005, 48000.0);
    EXPECT_EQ (linear.stepToward (3.0), 3.0);
    EXPECT_LT (linear.stepToward (4.0), 3.01);
}

TEST (SvfCoefficients, TangentOnlyOnFrequencyChange)
{
    SvfCoefficients c;
    c.update (1000.0, 1.0, 48000.0);
    EXPECT_DOUBLE_EQ (c.g, std::tan (pi * 1000.0 / 48000.0));
    EXPECT_DOUBLE_EQ (c.h, 1.0 / ((c.g + 1.0) * c.g + 1.0));
    // A change of damping alone keeps g, even when asked at another rate.
    const double g = c.g;
    c.update (1000.0, 0.5, 96000.0);
    EXPECT_EQ (c.g, g);
    EXPECT_DOUBLE_EQ (c.h, 1.0 / ((g + 0.5) * g + 1.0));
    c.update (2000.0, 0.5, 48000.0);
    EXPECT_DOUBLE_EQ (c.g, std::tan (pi * 2000.0 / 48000.0));
}

TEST (BandLimitedSquare, StepTableRunsFromZeroToOne)
{
    const auto& table = *sharedBlepTable();
    EXPECT_EQ (table.front(), 0.0);
    EXPECT_DOUBLE_EQ (table.back(), 1.0);
    // Half a step: the integral up to half a sample past the edge is about half of the way to full.
    EXPECT_GT (table[32], 0.25);
    EXPECT_EQ (sharedBlepTable(), &table);
}

TEST (BandLimitedSquare, FormByIncrement)
{
    const auto& table = *sharedBlepTable();
    struct Case
    {
        const char* what;
        double increment, edgeShare;
    };
    // At a quarter cycle the edge form is exactly 1 up to 1/128; the additive form has its ripple.
    const Case cases[] = {
        { "low: step table alone", 0.001, 1.0 },
        { "3/512: step table alone", 3.0 / 512.0, 1.0 },
        { "midway: crossfaded", 0.5 * (3.0 / 512.0 + 1.0 / 128.0), 0.5 },
        { "1/128: additive", 1.0 / 128.0, 0.0 },
        { "high: additive", 0.1, 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const double expected = c.edgeShare * 1.0 + (1.0 - c.edgeShare) * additiveSquare (0.25, c.increment);
        EXPECT_NEAR (bandLimitedSquare (table, 0.25, c.increment), expected, 1e-9);
        EXPECT_NEAR (bandLimitedSquare (table, 0.75, c.increment), -expected, 1e-9);
    }
    EXPECT_EQ (bandLimitedSquare (table, 0.0, 0.001), 0.0);
    EXPECT_NEAR (bandLimitedSquare (table, 0.3, 0.2), additiveSquare (0.3, 0.2), 1e-9);
}

TEST (BandLimitedSquare, HarmonicTaper)
{
    struct Case
    {
        double x, gain;
    };
    for (const auto& c :
         { Case { 0.1, 1.0 }, Case { 0.46, 1.0 }, Case { 0.48, 0.5 }, Case { 0.5, 0.0 }, Case { 0.7, 0.0 } })
        EXPECT_NEAR (harmonicTaper (c.x), c.gain, 1e-12) << c.x;
}

TEST (GaussianNoise, UnitVarianceAndSeeded)
{
    GaussianNoise a, b, c;
    a.state = 1405;
    b.state = 1405;
    c.state = 1406;
    double sum = 0.0, squares = 0.0;
    bool differs = false;
    constexpr int count = 200000;
    for (int i = 0; i < count; ++i)
    {
        const double x = a.next();
        EXPECT_EQ (x, b.next());
        differs = differs || x != c.next();
        sum += x;
        squares += x * x;
    }
    EXPECT_TRUE (differs);
    EXPECT_NEAR (sum / count, 0.0, 0.01);
    EXPECT_NEAR (squares / count, 1.0, 0.02);
    EXPECT_EQ (gaussianNoiseSeed (0), 1u);
}

TEST (PinkingFilter, UnityAt656HzAndMinusThreeDbPerOctave)
{
    for (const double fs : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (fs);
        PinkingFilter filter;
        const double magnitude = filter.design (fs);
        EXPECT_NEAR (filter.gain * magnitude, 1.0, 1e-12);
        auto gainAt = [&] (double hz)
        {
            PinkingFilter f = filter;
            return test::toneGainDb ([&f] (float x) { return (float) f.process (x); }, hz, fs, 48000, 48000);
        };
        EXPECT_NEAR (gainAt (656.0), 0.0, 0.05);
        struct Case
        {
            double hz, expectDb;
        };
        for (const auto& c : { Case { 82.0, 9.03 }, Case { 5248.0, -9.03 }, Case { 10496.0, -12.04 } })
            EXPECT_NEAR (gainAt (c.hz), c.expectDb, 0.6) << c.hz;
    }
}

TEST (ServoCompressor, MovesAtItsSpeedTowardTheReference)
{
    constexpr double fs = 48000.0;
    ServoCompressor servo;
    servo.prepare (fs);
    // A level of 0 dBFS against -12 dB: full speed, 3 dB per second.
    for (int i = 0; i < 48000; ++i)
        servo.next (i % 2 == 0 ? 1.0 : -1.0, -12.0, 1);
    EXPECT_NEAR (servo.gainReductionDb, 3.0, 0.03);
    EXPECT_LE (servo.gainReductionDb, 3.0);
    // Off: no reduction at once.
    servo.next (1.0, -12.0, 0);
    EXPECT_EQ (servo.gainReductionDb, 0.0);
    // A quiet signal never goes below 0 dB reduction; an index beyond the table is the fastest speed, and
    // the reduction stops at 80 dB.
    servo.prepare (fs);
    for (int i = 0; i < 4800; ++i)
        servo.next (0.001, -12.0, 6);
    EXPECT_EQ (servo.gainReductionDb, 0.0);
    for (int i = 0; i < 4800; ++i)
        servo.next (1.0, -12.0, 99);
    EXPECT_EQ (servo.gainReductionDb, 80.0);
}
