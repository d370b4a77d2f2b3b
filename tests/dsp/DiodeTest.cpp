/*
 * Checks the diode clipper at three levels: its fast math functions, the circuit solver alone and
 * the complete oversampled effect. Each quality setting has its own slot in the state, and quality
 * 1, the default of makeDiode, uses slot 1, which is why tests look there. Diode::switchSettings
 * changes quality or type on a running state, and the ticks then work through any crossfade it has
 * started. Samples are processed in place, with drive given as a linear gain.
 */
#include "dsp/Diode.h"

#include "SpectrumProbe.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace nodewharf;

namespace
{
constexpr double pi = 3.14159265358979323846;

std::unique_ptr<DiodeState> makeDiode (double rate, int type = 0, float cutoff = 19000.0f, int quality = 1)
{
    auto s = std::make_unique<DiodeState>();
    diodePrepare (*s, rate, type, cutoff, quality);
    return s;
}

// diodeTick overwrites its arguments, so the input is copied first. Both sides get the same
// signal, which is why returning the left one is enough.
std::vector<float> render (DiodeState& s, const std::vector<float>& in, float driveGain)
{
    std::vector<float> out (in.size());
    for (size_t i = 0; i < in.size(); ++i)
    {
        float l = in[i], r = in[i];
        diodeTick (s, l, r, driveGain, true);
        out[i] = l;
    }
    return out;
}

std::vector<float> sine (double hz, double rate, int n, float amplitude)
{
    std::vector<float> x ((size_t) n);
    for (int i = 0; i < n; ++i)
        x[(size_t) i] = amplitude * (float) std::sin (2.0 * pi * hz * i / rate);
    return x;
}
} // namespace

TEST (Diode, ApproximationsHoldTheirAccuracy)
{
    for (float x = -80.0f; x < 80.0f; x += 0.37f)
        ASSERT_NEAR (fastExp (x), std::exp (x), 1e-3 * std::exp (x)) << x; // the cubic: 5.5e-4 at worst
    // exp(-90) is about 8e-40, below the smallest normal float, and the approximation must return
    // a plain zero there.
    EXPECT_EQ (fastExp (-90.0f), 0.0f);
    // omega solves w + ln w = x.
    for (float x = -20.0f; x < 60.0f; x += 0.13f)
    {
        const float w = wrightOmega (x);
        // Newton's method in double precision refines the fast value into a reference. The floor
        // of 1e-30 keeps the logarithm finite if the fast value is 0.
        double exact = std::max (1e-30, (double) w);
        for (int i = 0; i < 60; ++i)
            exact -= (exact + std::log (exact) - x) / (1.0 + 1.0 / exact);
        ASSERT_NEAR (w, exact, 0.04 * exact) << x; // below -3.34 the value is exp (x) alone
    }
}

TEST (Diode, SilenceIsSilentFromTheFirstSampleAtEveryQualityAndRate)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
        for (const int quality : { 0, 1, 2 })
            for (const int type : { 0, 1, 2, 3 })
            {
                SCOPED_TRACE (testing::Message() << rate << " q" << quality << " type " << type);
                auto s = makeDiode (rate, type, 19000.0f, quality);
                // 15.85 is 24 dB of drive, which would make a small offset or start-up transient
                // easy to see.
                for (const float y : render (*s, std::vector<float> (256, 0.0f), 15.85f))
                    ASSERT_NEAR (y, 0.0f, 1e-6f);
            }
}

// The capacitor voltage for a full-scale 100 Hz sine at 24 dB: the positive half limited near the diode's
// forward voltage, the negative half following the input.
TEST (Diode, ClipsThePositiveHalfNearTheForwardVoltage)
{
    struct Case
    {
        const char* what;
        int type;
        double peak, tolerance;
    };
    const Case cases[] = { { "1N4148", 0, 0.57, 0.05 },
                           { "1N34", 2, 0.23, 0.04 },
                           { "BAT54", 3, 0.23, 0.04 },
                           { "1N4002", 1, 0.6, 0.1 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto s = makeDiode (48000.0, c.type);
        // Runs the solver directly at the slot's oversampled rate, so no resampling filter affects
        // the peaks.
        auto& slot = s->slots[1];
        double cap = slot.capState[0], highest = -1e9, lowest = 1e9;
        // A fiftieth of a second holds two full periods at 100 Hz, so both half-waves occur twice.
        const int n = (int) slot.osRate / 50;
        for (int i = 0; i < n; ++i)
        {
            float w;
            const double v =
                diodeSolve (slot, cap, 15.85f * (float) std::sin (2.0 * pi * 100.0 * i / slot.osRate), w);
            highest = std::max (highest, v);
            lowest = std::min (lowest, v);
        }
        EXPECT_NEAR (highest, c.peak, c.tolerance);
        EXPECT_NEAR (lowest, -15.85, 0.1);
    }
}

TEST (Diode, HarmonicsGrowWithDriveAndTypeChangesTakeEffectAtOnce)
{
    const double rate = 48000.0;
    const auto in = sine (500.0, rate, 9600, 0.5f);
    // Below any possible ratio, so the first drive level passes and sets the mark for the next.
    double previous = -1.0;
    for (const float db : { 0.0f, 6.0f, 12.0f, 24.0f })
    {
        SCOPED_TRACE (db);
        auto s = makeDiode (rate);
        const auto out = render (*s, in, std::pow (10.0f, db / 20.0f));
        // The first half is dropped to let the effect settle. The remaining 4800 samples hold 50
        // whole periods of 500 Hz, so both probed frequencies fit a whole number of cycles.
        const std::vector<float> tail (out.begin() + 4800, out.end());
        // Dividing by the fundamental keeps a mere rise in output level from counting as more
        // distortion.
        const double second = test::amplitudeAt (tail, 1000.0, rate) / test::amplitudeAt (tail, 500.0, rate);
        EXPECT_GT (second, previous);
        previous = second;
    }
    auto s = makeDiode (rate, 0);
    render (*s, in, 15.85f);
    const double before = s->slots[1].a;
    Diode::switchSettings (*s, 1, 2, 19000.0f, true);
    // Quality stays at 1, so the running slot itself must change, before any further tick. The
    // coefficient has to grow by a factor of about 1031.7.
    EXPECT_NEAR (s->slots[1].a / before, 2.6e-6 / 2.52e-9, 1.0);
}

TEST (Diode, QualityChangeCrossfadesOverTwoMilliseconds)
{
    struct Case
    {
        double rate;
        int samples;
    };
    // Two milliseconds in whole samples: 88.2 becomes 88 at 44.1 kHz.
    for (const auto& c : { Case { 44100.0, 88 }, Case { 48000.0, 96 }, Case { 96000.0, 192 } })
    {
        SCOPED_TRACE (c.rate);
        auto s = makeDiode (c.rate);
        const auto in = sine (200.0, c.rate, 4000, 0.5f);
        auto out = render (*s, std::vector<float> (in.begin(), in.begin() + 1000), 4.0f);
        Diode::switchSettings (*s, 2, 0, 19000.0f, true);
        EXPECT_EQ (s->crossfadeCountdown, c.samples);
        Diode::switchSettings (*s, 0, 0, 19000.0f, true); // waits for the running crossfade
        // The new slot counts as active as soon as the crossfade starts, and the second request
        // has not replaced it.
        EXPECT_EQ (s->activeSlot, 2);
        const auto rest = render (*s, std::vector<float> (in.begin() + 1000, in.end()), 4.0f);
        EXPECT_EQ (s->crossfadeCountdown, 0);
        // Joining the two renders lets the step search below cover the moment of the switch too.
        // For scale, the input's own steepest step at 44.1 kHz is about 0.014.
        out.insert (out.end(), rest.begin(), rest.end());
        float step = 0.0f;
        for (size_t i = 1; i < out.size(); ++i)
            step = std::max (step, std::abs (out[i] - out[i - 1]));
        EXPECT_LT (step, 0.1f); // no click
    }
}

TEST (Diode, StereoSplitsFromTheMonoStateWithoutAJump)
{
    auto s = makeDiode (48000.0);
    float l = 0.0f, r = 0.0f;
    for (int i = 0; i < 500; ++i)
    {
        l = r = 0.5f * std::sin (0.05f * (float) i);
        // Equal inputs keep the slot in its mono state, which the check below confirms before the
        // sides are split.
        diodeTick (*s, l, r, 4.0f, false);
    }
    EXPECT_TRUE (s->slots[1].mono);
    // Continues the same sine at index 500 with the right side 0.1% lower, the smallest kind of
    // difference that must end the mono state.
    float a = 0.5f * std::sin (0.05f * 500.0f), b = a * 0.999f;
    diodeTick (*s, a, b, 4.0f, false);
    EXPECT_FALSE (s->slots[1].mono);
    // The outputs can stay this close only if the right side carries on from the history built up
    // in mono.
    EXPECT_NEAR (a, b, 0.01f);
}

TEST (Diode, MeterRisesWithConductionAndInvalidRatesAreGuarded)
{
    auto s = makeDiode (std::numeric_limits<double>::quiet_NaN());
    // The fallback rate of 44100 Hz times the eightfold oversampling of quality 1.
    EXPECT_EQ (s->slots[1].osRate, 8.0 * 44100.0);
    Diode::switchSettings (*s, 1, 0, 19000.0f, true);
    render (*s, std::vector<float> (64, 0.0f), 1.0f);
    EXPECT_NEAR (Diode::meterLevel (*s, 0.9f), 0.0f, 1e-3f);
    Diode::switchSettings (*s, 1, 0, 19000.0f, true);
    // Exactly one period of 100 Hz at the fallback rate, driven by 24 dB so that the diode
    // conducts.
    render (*s, sine (100.0, 44100.0, 441, 1.0f), 15.85f);
    EXPECT_GT (Diode::meterLevel (*s, 0.9f), 0.1f);
}

TEST (Diode, TicksWithoutAllocatingAndBlockEqualsTicks)
{
    auto a = makeDiode (48000.0);
    auto b = makeDiode (48000.0);
    const auto inL = sine (300.0, 48000.0, 2000, 0.7f);
    // Both sines start at 0 and differ from the second sample on, so this run also passes through
    // the change from mono to stereo.
    const auto inR = sine (450.0, 48000.0, 2000, 0.4f);
    std::vector<float> outL (2000), outR (2000);
    {
        // The counter's scope holds just the block call; the buffers were allocated before it.
        test::AllocationCounter allocations;
        diodeProcessBlock (*b, 3.0f, true, inL.data(), inR.data(), outL.data(), outR.data(), 2000);
        EXPECT_EQ (allocations.count(), 0u);
    }
    for (size_t i = 0; i < inL.size(); ++i)
    {
        float l = inL[i], r = inR[i];
        diodeTick (*a, l, r, 3.0f, true);
        ASSERT_EQ (l, outL[i]);
        ASSERT_EQ (r, outR[i]);
    }
}
