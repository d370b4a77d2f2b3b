/*
 * Tests a lock-in amplifier tick by tick: its detector phase, filter slopes, external reference
 * tracker, overload flag and tuning. Many tests close a loop by feeding the module's own reference
 * output back into its input, which gives a signal of known amplitude and phase and therefore a
 * predictable DC output. The tracker tests keep the input silent and supply a reference instead.
 * State persists between ticks, so a test that needs a fresh start prepares a new one.
 */
#include "catalogue/entries/TestEquipmentIndexes.h"
#include "dsp/LockInAmplifier.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

using namespace nodewharf;

namespace
{
namespace p = par124aModule;
using Parameters = std::array<float, p::paramCount>;
constexpr double twoPi = 2.0 * 3.14159265358979323846;

// A parameter not set here is zero, including phase, gain and slope. Time is the filter's time
// constant in seconds and level is in dB, so -6 is about 0.5.
Parameters defaults()
{
    Parameters v {};
    v[p::frequency] = 440.0f;
    v[p::q] = 10.0f;
    v[p::mode] = 1.0f;
    v[p::time] = 0.1f;
    v[p::level] = -6.0f;
    return v;
}

/** The DC output after `seconds` with the module's own REF output, times `amplitude`, fed back into IN. */
double dcOnOwnReference (const Parameters& v, double amplitude, double seconds = 1.0, double fs = 48000.0)
{
    LockIn124State state;
    lockInAmplifierPrepare (state, fs);
    float reference = 0.0f;
    LockIn124Outputs o {};
    for (int i = 0; i < (int) (seconds * fs); ++i)
    {
        // The arguments after the state are the input, the external reference, whether that
        // reference is connected, the frequency control and the parameters. The reference fed back
        // is the one from the previous tick, so the loop lags by one sample.
        o = lockInAmplifierTick (state, (float) amplitude * reference, 0.0f, false, 0.0f, v.data());
        reference = o.reference;
    }
    return o.dc;
}

/** Feeds an external reference `ref` (sample index to value) with silence at IN; returns the sample at
    which the tracker locked (-1: never). */
template <typename Reference>
int lockSample (LockIn124State& state, const Parameters& v, int n, Reference&& ref)
{
    int locked = -1;
    // Goes on after the lock until all n samples are used, so the caller can also inspect the
    // settled period in the state.
    for (int i = 0; i < n; ++i)
    {
        lockInAmplifierTick (state, 0.0f, ref (i), true, 0.0f, v.data());
        if (state.locked && locked < 0)
            locked = i;
    }
    return locked;
}
} // namespace

TEST (LockInAmplifier, DcSignFollowsTheDetectorPhase)
{
    struct Case
    {
        const char* what;
        float phase;
        int sign;
    };
    const Case cases[] = { { "in phase", 0.0f, 1 },
                           { "quadrature", 90.0f, 0 },
                           { "opposed", 180.0f, -1 },
                           { "three quarters", 270.0f, 0 } };
    // The in-phase reading is the yardstick for the other phases, so no absolute gain of the
    // module is assumed; the check below only makes sure that it is not near zero.
    const double inPhase = dcOnOwnReference (defaults(), 0.1);
    EXPECT_GT (inPhase, 0.05);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto v = defaults();
        v[p::phase] = c.phase;
        const double dc = dcOnOwnReference (v, 0.1);
        // The lag comes to about 0.058 of the in-phase value, so the limit of 0.07 leaves little
        // room for any further phase error.
        if (c.sign == 0)
        {
            // What remains is the one-sample lag of the loop through IN: sin(2 pi 440 / 48000).
            EXPECT_LT (std::abs (dc), 0.07 * inPhase);
        }
        else
        {
            EXPECT_NEAR (dc, c.sign * inPhase, 0.05 * inPhase);
        }
    }
}

TEST (LockInAmplifier, DcFollowsTheAmplitudeAtEachRate)
{
    for (const double fs : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (fs);
        auto v = defaults();
        // Uses mode 0, where the defaults have mode 1.
        v[p::mode] = 0.0f;
        const double small = dcOnOwnReference (v, 0.05, 1.0, fs);
        const double twice = dcOnOwnReference (v, 0.1, 1.0, fs);
        EXPECT_GT (small, 0.0);
        // Only the ratio is compared: a linear detector doubles its DC when the input doubles,
        // whatever its gain at this rate.
        EXPECT_NEAR (twice / small, 2.0, 0.03);
    }
}

TEST (LockInAmplifier, ExternalReferenceLocksAndUnlocks)
{
    constexpr double fs = 48000.0;
    LockIn124State state;
    lockInAmplifierPrepare (state, fs);
    const auto v = defaults();
    // The half-sample offset puts the zero crossings between two samples, so none of them depends
    // on the sign of a rounded zero. One period is 48 samples.
    auto kilohertz = [] (int i) { return (float) std::sin (twoPi * 1000.0 * (i + 0.5) / fs); };
    // Rising crossings at about samples 0 and 48: locked on the second.
    const int locked = lockSample (state, v, 4800, kilohertz);
    EXPECT_NEAR (locked, 48, 1);
    EXPECT_NEAR (state.period, 48.0, 1e-3);
    EXPECT_NEAR (48000.0 / state.period, 1000.0, 0.1);

    // Removed: unlocked after 0.05 s (three periods are only 3 ms), and MIX falls to 0 with it.
    int unlocked = -1;
    LockIn124Outputs o {};
    // The reference stays connected but is silent, and the loop ends on the tick that unlocks, so
    // o holds the outputs of that very tick.
    for (int i = 0; i < 4800 && unlocked < 0; ++i)
    {
        o = lockInAmplifierTick (state, 0.3f, 0.0f, true, 0.0f, v.data());
        if (! state.locked)
            unlocked = i;
    }
    // 0.05 s are 2400 samples. 4800 % 48 is 0, as the sine stopped after 100 whole periods, and
    // the tolerance of 50 covers one period for the position of the last crossing.
    EXPECT_NEAR (unlocked, 2400 - 4800 % 48, 50);
    EXPECT_EQ (o.mix, 0.0f);
    EXPECT_EQ (o.reference, 0.0f);
}

TEST (LockInAmplifier, OutOfRangeReferencesNeverLock)
{
    struct Case
    {
        const char* what;
        double fs, hz;
    };
    // Both high frequencies are well under half of 96 kHz and so are properly sampled; it is the
    // tracker's range that must reject them.
    const Case cases[] = { { "25 kHz at 96 kHz", 96000.0, 25000.0 },
                           { "22 kHz at 96 kHz", 96000.0, 22000.0 },
                           { "1 Hz", 48000.0, 1.0 },
                           { "silence", 48000.0, 0.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        LockIn124State state;
        lockInAmplifierPrepare (state, c.fs);
        const auto v = defaults();
        // Each starts at its own rising crossing, as a reference does that comes in from silence.
        auto ref = [&c] (int i) { return (float) std::sin (twoPi * c.hz * i / c.fs); };
        // Three seconds hold three periods even at 1 Hz, so that case offers more than the two
        // rising crossings that are enough for a lock at 1 kHz.
        EXPECT_EQ (lockSample (state, v, (int) (3 * c.fs), ref), -1);
    }
}

TEST (LockInAmplifier, SlopeSettlesWithOneOrTwoStages)
{
    struct Case
    {
        const char* what;
        float slope;
        double shareAtTau;
    };
    // A step after one time constant: 1 - 1/e with one stage, 1 - 2/e with two.
    const Case cases[] = { { "6 dB/oct", 0.0f, 1.0 - std::exp (-1.0) },
                           { "12 dB/oct", 1.0f, 1.0 - 2.0 * std::exp (-1.0) } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto v = defaults();
        v[p::slope] = c.slope;
        v[p::time] = 1.0f;
        // Twelve time constants serve as the settled value; what is left by then is below 0.01
        // percent with either slope. Dividing by it removes the module's gain.
        const double settled = dcOnOwnReference (v, 0.1, 12.0);
        EXPECT_NEAR (dcOnOwnReference (v, 0.1, 1.0) / settled, c.shareAtTau, 0.02);
    }
}

TEST (LockInAmplifier, HighGainOverloads)
{
    LockIn124State state;
    lockInAmplifierPrepare (state, 48000.0);
    auto v = defaults();
    v[p::gain] = 60.0f;
    LockIn124Outputs o {};
    float peak = 0.0f;
    for (int i = 0; i < 4800; ++i)
    {
        // 60 dB is a factor of 1000, so the amplitude of 0.01 reaches about 10 inside, far into
        // the overload.
        o = lockInAmplifierTick (state, 0.01f * (float) std::sin (twoPi * 440.0 * i / 48000.0), 0.0f, false,
                                 0.0f, v.data());
        peak = std::max (peak, std::abs (o.monitor));
    }
    EXPECT_TRUE (state.overload);
    // tanh holds the monitor below the output level.
    EXPECT_LE (peak, std::pow (10.0f, -6.0f / 20.0f) * 1.01f);
    // The same state goes on with the gain at 0 dB, so this shows that the overload flag clears by
    // itself.
    v[p::gain] = 0.0f;
    for (int i = 0; i < 4800; ++i)
        lockInAmplifierTick (state, 0.01f, 0.0f, false, 0.0f, v.data());
    EXPECT_FALSE (state.overload);
}

TEST (LockInAmplifier, TuningAndInvalidRates)
{
    for (const double fs : { 0.0, std::nan ("") })
    {
        LockIn124State state;
        lockInAmplifierPrepare (state, fs);
        EXPECT_EQ (state.sampleRate, 44100.0);
    }
    LockIn124State state;
    lockInAmplifierPrepare (state, 48000.0);
    auto v = defaults();
    lockInAmplifierTick (state, 0.0f, 0.0f, false, 0.25f, v.data());
    // The first tick after preparing takes the frequency at once: a control value of 0.25 doubles
    // 440 Hz to 880 Hz. The later change to 20 kHz is given 2000 ticks to arrive.
    EXPECT_DOUBLE_EQ (state.frequency, 880.0);
    v[p::frequency] = 20000.0f;
    for (int i = 0; i < 2000; ++i)
        lockInAmplifierTick (state, 0.0f, 0.0f, false, 0.0f, v.data());
    EXPECT_NEAR (state.frequency, 20000.0, 1e-6);
}

TEST (LockInAmplifier, BlockEqualsTicks)
{
    LockIn124State a, b;
    lockInAmplifierPrepare (a, 48000.0);
    lockInAmplifierPrepare (b, 48000.0);
    const auto v = defaults();
    constexpr int n = 512;
    std::vector<float> in (n), ref (n), freq (n), mon (n), mix (n), dc (n), refOut (n);
    for (int i = 0; i < n; ++i)
    {
        in[(size_t) i] = 0.3f * std::sin (0.07f * (float) i);
        // One period is 2 pi / 0.07, about 90 samples, so the 512 samples hold more than five and
        // the tracker has time to lock within the block.
        ref[(size_t) i] = std::sin (0.07f * (float) i + 0.3f);
        freq[(size_t) i] = 0.0005f * (float) i;
    }
    // The block runs first on its own state, and the ticks then replay the same input on the
    // other. Equality has to be exact, since both start from identical preparation.
    lockInAmplifierProcessBlock (b, in.data(), ref.data(), true, freq.data(), v.data(), mon.data(),
                                 mix.data(), dc.data(), refOut.data(), n);
    for (int i = 0; i < n; ++i)
    {
        const auto o =
            lockInAmplifierTick (a, in[(size_t) i], ref[(size_t) i], true, freq[(size_t) i], v.data());
        ASSERT_EQ (o.monitor, mon[(size_t) i]);
        ASSERT_EQ (o.mix, mix[(size_t) i]);
        ASSERT_EQ (o.dc, dc[(size_t) i]);
        ASSERT_EQ (o.reference, refOut[(size_t) i]);
    }
}
