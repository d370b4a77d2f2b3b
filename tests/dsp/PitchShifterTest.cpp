/*
 * Checks a stereo pitch shifter in its three modes, one of which works without latency while the
 * two spectral ones delay their output. A helper prepares a state for a rate and mode, and `run`
 * ticks it through whole signals with constant settings. Exact comparisons cover whatever must
 * pass unchanged, such as untransposed input, clicks, resets and block processing; spectral
 * measurements cover transposition and formants, after a lead-in that lets latency and start-up
 * pass. Glides and fades are read from the state, where the first tick after preparing or
 * resetting matters because it sets the starting values.
 */
#include "dsp/PitchShifter.h"

#include "engine/support/SignalChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace nodewharf;

namespace
{
constexpr double pi = 3.14159265358979323846;

// A spectral mode may be handed a setup to share; without one, or with one that does not match,
// the state ends up with a setup of its own.
std::unique_ptr<PitchShifterState> shifter (
    double rate, uint32_t mode, std::shared_ptr<const QualityPitchShifter::Setup> shared = nullptr)
{
    auto state = std::make_unique<PitchShifterState>();
    pitchShifterPrepare (*state, rate, mode, std::move (shared));
    return state;
}

std::vector<float> sine (double hz, double rate, size_t length, double amplitude = 0.5)
{
    std::vector<float> out (length);
    for (size_t n = 0; n < length; ++n)
        out[n] = (float) (amplitude * std::sin (2.0 * pi * hz * (double) n / rate));
    return out;
}

// Later tests fill this by position, as in { -3.0f, true, 0.8f, 2.0f }, so the order of the fields
// must not change.
struct Settings
{
    float semitones = 0.0f;
    bool preserve = false;
    float mix = 1.0f;
    float formantShift = 0.0f;
};

// The left signal sets the length, so the right one must be at least as long. The state keeps its
// history between calls.
std::vector<StereoFrame> run (PitchShifterState& state, const std::vector<float>& left,
                              const std::vector<float>& right, const Settings& s)
{
    std::vector<StereoFrame> out;
    out.reserve (left.size());
    for (size_t n = 0; n < left.size(); ++n)
        out.push_back (
            pitchShifterTick (state, left[n], right[n], s.semitones, s.preserve, s.mix, s.formantShift));
    return out;
}

// Drops the first `from` frames, which is how the spectral tests leave out the start-up.
std::vector<float> leftOf (const std::vector<StereoFrame>& frames, size_t from)
{
    std::vector<float> out;
    for (size_t n = from; n < frames.size(); ++n)
        out.push_back (frames[n].left);
    return out;
}

const char* modeName (uint32_t mode)
{
    return mode == pitchShifterMode::live      ? "Live"
           : mode == pitchShifterMode::quality ? "Quality"
                                               : "Balanced";
}
} // namespace

TEST (PitchShifter, UntransposedEachModeOutputsItsInputAfterItsLatency)
{
    struct Case
    {
        const char* what;
        double rate;
        uint32_t mode;
        float mix;
        int latency;
    };
    // Latency is 48 ms for Quality and 24 ms for Balanced, rounded to the nearest sample: at 44.1
    // kHz 2116.8 becomes 2117 and 1058.4 becomes 1058. Mix does not alter it, because the dry path
    // is delayed as much as the wet one.
    const Case cases[] = {
        { "Live at 48 kHz: the input itself", 48000.0, pitchShifterMode::live, 1.0f, 0 },
        { "Quality at 48 kHz: 2304 samples, 48 ms", 48000.0, pitchShifterMode::quality, 1.0f, 2304 },
        { "Balanced at 44.1 kHz: 1058 samples", 44100.0, pitchShifterMode::balanced, 1.0f, 1058 },
        { "Balanced at half mix: no comb", 96000.0, pitchShifterMode::balanced, 0.5f, 2304 },
        { "Quality at mix 0", 44100.0, pitchShifterMode::quality, 0.0f, 2117 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (pitchShifterLatency (c.rate, (int) c.mode), c.latency);
        auto state = shifter (c.rate, c.mode);
        // Different tones left and right reveal any exchange or blending of the channels.
        const auto left = sine (330.0, c.rate, 12000), right = sine (550.0, c.rate, 12000);
        Settings s;
        s.mix = c.mix;
        const auto out = run (*state, left, right, s);
        for (size_t n = 0; n < out.size(); ++n)
        {
            const bool early = n < (size_t) c.latency;
            ASSERT_EQ (out[n].left, early ? 0.0f : left[n - (size_t) c.latency]) << "sample " << n;
            ASSERT_EQ (out[n].right, early ? 0.0f : right[n - (size_t) c.latency]) << "sample " << n;
        }
    }
    EXPECT_NEAR (1058.0 * 1000.0 / 44100.0, 23.99, 0.005);
}

TEST (PitchShifter, ASineComesOutAtTheTransposedFrequencyInEveryMode)
{
    struct Case
    {
        double rate, inHz;
        float semitones;
    };
    const Case cases[] = {
        { 48000.0, 440.0, 7.0f },
        { 44100.0, 440.0, -12.0f },
        { 96000.0, 300.0, 12.0f },
        { 48000.0, 1000.0, 3.5f },
    };
    for (const uint32_t mode :
         { pitchShifterMode::live, pitchShifterMode::quality, pitchShifterMode::balanced })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message()
                          << modeName (mode) << " at " << c.rate << ", " << c.semitones << " st");
            auto state = shifter (c.rate, mode);
            // 20000 samples of lead-in, then 2^16 samples for the spectrum.
            const auto in = sine (c.inHz, c.rate, 20000 + (1u << 16));
            Settings s;
            s.semitones = c.semitones;
            const auto out = leftOf (run (*state, in, in, s), 20000);
            const auto peak = test::spectralPeak (out, c.rate);
            // 440 Hz raised by 7 semitones gives 440 * 2^(7/12), about 659.3 Hz. The tolerance of
            // 0.2 percent is roughly 3.5 cents, far finer than a semitone.
            const double expected = c.inHz * std::pow (2.0, c.semitones / 12.0);
            EXPECT_NEAR (peak.hz, expected, expected * 0.002);
            // The level is taken relative to the input amplitude of 0.5; 1.5 dB either way allows
            // a factor of about 0.84 to 1.19.
            EXPECT_NEAR (20.0 * std::log10 (peak.amplitude / 0.5), 0.0, 1.5);
        }
}

TEST (PitchShifter, AClickPassesTheSpectralModesDry)
{
    for (const uint32_t mode : { pitchShifterMode::quality, pitchShifterMode::balanced })
    {
        SCOPED_TRACE (modeName (mode));
        auto state = shifter (48000.0, mode);
        std::vector<float> in (20000, 0.0f);
        in[5000] = 0.8f;
        Settings s;
        s.semitones = 7.0f;
        const auto out = run (*state, in, in, s);
        const auto latency = (size_t) pitchShifterLatency (48000.0, (int) mode);
        // Although 7 semitones are set, the click must come out once, unaltered and with silence
        // around it: in Quality at 5000 + 2304 = 7304. Any smearing or pre-echo breaks the exact
        // comparison.
        for (size_t n = 0; n < out.size(); ++n)
            ASSERT_EQ (out[n].left, n >= latency ? in[n - latency] : 0.0f) << "sample " << n;
    }
}

TEST (PitchShifter, IdenticalChannelsStayIdentical)
{
    auto state = shifter (48000.0, pitchShifterMode::quality);
    const auto in = sine (523.0, 48000.0, 40000);
    Settings s;
    s.semitones = -5.0f;
    const auto out = run (*state, in, in, s);
    for (size_t n = 0; n < out.size(); ++n)
        ASSERT_NEAR (out[n].left, out[n].right, 1e-5f) << "sample " << n;
}

TEST (PitchShifter, TheTranspositionGlidesOverFiveMilliseconds)
{
    for (const uint32_t mode : { pitchShifterMode::live, pitchShifterMode::balanced })
    {
        SCOPED_TRACE (modeName (mode));
        auto state = shifter (48000.0, mode);
        // The first tick adopts its transposition at once, so it has to be given 0 here; starting
        // with 12 would leave nothing to glide.
        pitchShifterTick (*state, 0.0f, 0.0f, 0.0f, false, 1.0f, 0.0f);
        // 240 ticks are 5 ms at 48 kHz, which should bring the value to 12 * 0.632, about 7.59
        // semitones.
        for (int n = 0; n < 240; ++n)
        {
            pitchShifterTick (*state, 0.0f, 0.0f, 12.0f, false, 1.0f, 0.0f);
            if (mode == pitchShifterMode::live)
            {
                // Live mode follows the smoothed value on every sample, with no block of its own
                // to wait for.
                ASSERT_EQ (state->liveSemitones, state->smoothedSemitones);
            }
        }
        // One time constant: 1 - 1/e of the way.
        EXPECT_NEAR (state->smoothedSemitones, 12.0 * (1.0 - std::exp (-1.0)), 0.01);
    }
}

TEST (PitchShifter, LiveFadesItsEngineInAndOutOver12Milliseconds)
{
    auto state = shifter (48000.0, pitchShifterMode::live);
    pitchShifterTick (*state, 0.0f, 0.0f, 0.0f, false, 1.0f, 0.0f);
    EXPECT_EQ (state->liveFade, 0.0f);
    // 576 ticks are 12 ms at 48 kHz, just enough for the fade to go from 0 to 1; the tolerance
    // takes up the rounding of the summed steps.
    for (int n = 0; n < 576; ++n)
        pitchShifterTick (*state, 0.1f, 0.1f, 5.0f, false, 1.0f, 0.0f);
    EXPECT_NEAR (state->liveFade, 1.0f, 1e-4f);

    // A state whose very first tick is already transposed has no dry sound to fade from, so its
    // engine is fully in at once.
    auto started = shifter (48000.0, pitchShifterMode::live);
    pitchShifterTick (*started, 0.0f, 0.0f, 5.0f, false, 1.0f, 0.0f);
    EXPECT_EQ (started->liveFade, 1.0f);
}

TEST (PitchShifter, ResetStartsAfreshOnlyOnceItHasRun)
{
    for (const uint32_t mode : { pitchShifterMode::live, pitchShifterMode::quality })
    {
        SCOPED_TRACE (modeName (mode));
        auto fresh = shifter (48000.0, mode);
        auto used = shifter (48000.0, mode);
        // Resetting a state that was never ticked must leave it not started, as it was.
        pitchShifterReset (*used);
        EXPECT_FALSE (used->started);

        const auto in = sine (700.0, 48000.0, 6000);
        Settings s;
        s.semitones = 4.0f;
        run (*used, in, in, s);
        EXPECT_TRUE (used->started);
        pitchShifterReset (*used);
        EXPECT_FALSE (used->started);
        EXPECT_EQ (used->liveSemitones, 0.0f);

        // After the reset it plays as a new state would.
        const auto a = run (*fresh, in, in, s);
        const auto b = run (*used, in, in, s);
        for (size_t n = 0; n < in.size(); ++n)
            ASSERT_EQ (a[n], b[n]) << "sample " << n;
    }
}

TEST (PitchShifter, SpectralModesAdoptOnlyAMatchingSharedSetup)
{
    // The second argument is the mode, 1 for Quality; Balanced reports 2 below. Comparing pointers
    // tells an adopted setup from an equal one built anew, and both rate and mode must match for
    // adoption. Live mode holds no setup at all.
    const auto quality = std::make_shared<const QualityPitchShifter::Setup> (48000.0, 1);
    EXPECT_EQ (shifter (48000.0, pitchShifterMode::quality, quality)->quality.setup, quality);
    EXPECT_NE (shifter (44100.0, pitchShifterMode::quality, quality)->quality.setup, quality);
    EXPECT_NE (shifter (48000.0, pitchShifterMode::balanced, quality)->quality.setup, quality);
    EXPECT_EQ (shifter (48000.0, pitchShifterMode::balanced, quality)->quality.setup->mode, 2u);
    EXPECT_EQ (shifter (48000.0, pitchShifterMode::live, quality)->quality.setup, nullptr);
}

TEST (PitchShifter, NonFiniteInputIsSilenceAndTheShifterRecovers)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const uint32_t mode :
         { pitchShifterMode::live, pitchShifterMode::quality, pitchShifterMode::balanced })
    {
        SCOPED_TRACE (modeName (mode));
        auto state = shifter (48000.0, mode);
        auto in = sine (440.0, 48000.0, 30000 + (1u << 16));
        // Odd samples are NaN and even ones minus infinity, so both kinds reach the shifter within
        // one analysis window.
        for (size_t n = 1000; n < 1200; ++n)
            in[n] = n % 2 ? nan : -std::numeric_limits<float>::infinity();
        std::vector<float> out;
        for (size_t n = 0; n < in.size(); ++n)
        {
            // The controls break later than the input, at 2000 to 2099, so each kind of failure
            // gets its own stretch.
            const bool brokenControl = n >= 2000 && n < 2100;
            const auto frame = pitchShifterTick (*state, in[n], in[n], brokenControl ? nan : 12.0f, true,
                                                 brokenControl ? nan : 1.0f, brokenControl ? nan : 2.0f);
            ASSERT_TRUE (std::isfinite (frame.left) && std::isfinite (frame.right)) << "sample " << n;
            // Only the last 2^16 samples are measured, long after both disturbances. A clean
            // octave up, from 440 to 880 Hz, shows that no bad value stayed behind in the
            // smoothing or the overlapping frames.
            if (n >= 30000)
                out.push_back (frame.left);
        }
        EXPECT_NEAR (test::spectralPeak (out, 48000.0).hz, 880.0, 880.0 * 0.002);
    }
}

TEST (PitchShifter, TheBlockFormEqualsTicks)
{
    for (const uint32_t mode :
         { pitchShifterMode::live, pitchShifterMode::quality, pitchShifterMode::balanced })
    {
        SCOPED_TRACE (modeName (mode));
        const auto left = sine (300.0, 44100.0, 9000), right = sine (410.0, 44100.0, 9000);
        auto ticked = shifter (44100.0, mode);
        // None of the settings is at its neutral value, so each one must be passed on correctly by
        // the block form.
        const auto expected = run (*ticked, left, right, { -3.0f, true, 0.8f, 2.0f });

        auto blocked = shifter (44100.0, mode);
        std::vector<float> outL (left.size()), outR (left.size());
        for (size_t from = 0; from < left.size(); from += 128)
        {
            // 9000 samples make 70 blocks of 128 and a last one of 40.
            const int n = (int) std::min<size_t> (128, left.size() - from);
            pitchShifterProcessBlock (*blocked, left.data() + from, right.data() + from, -3.0f, true, 0.8f,
                                      2.0f, outL.data() + from, outR.data() + from, n);
        }
        for (size_t n = 0; n < left.size(); ++n)
        {
            ASSERT_EQ (outL[n], expected[n].left) << "sample " << n;
            ASSERT_EQ (outR[n], expected[n].right) << "sample " << n;
        }
    }
}

TEST (PitchShifter, FormantsMoveWithoutChangingThePitch)
{
    // A buzz with a resonance at 1 kHz: shifting the formants up leaves the harmonics where they are and
    // raises those above the resonance.
    const double rate = 48000.0;
    std::vector<float> buzz (20000 + (1u << 16), 0.0f);
    for (int h = 1; h <= 30; ++h)
    {
        const double hz = 150.0 * h;
        // The weight is 1 at 1000 Hz and falls off on both sides: about 0.97 at 1050 Hz, 0.26 at
        // 1500 Hz and 0.11 at 150 Hz.
        const double resonance = 1.0 / (1.0 + std::pow ((hz - 1000.0) / 300.0, 2.0));
        for (size_t n = 0; n < buzz.size(); ++n)
            buzz[n] += (float) (0.05 * resonance * std::sin (2.0 * pi * hz * (double) n / rate));
    }
    for (const uint32_t mode : { pitchShifterMode::live, pitchShifterMode::quality })
    {
        SCOPED_TRACE (modeName (mode));
        // Both runs preserve formants and leave the pitch alone, so the formant shift of 7
        // semitones is the only difference. It moves the resonance from 1000 to about 1498 Hz,
        // next to the tenth harmonic at 1500 Hz.
        auto plain = shifter (rate, mode), moved = shifter (rate, mode);
        const auto a = leftOf (run (*plain, buzz, buzz, { 0.0f, true, 1.0f, 0.0f }), 20000);
        const auto b = leftOf (run (*moved, buzz, buzz, { 0.0f, true, 1.0f, 7.0f }), 20000);
        // Dividing by the plain run cancels the buzz's own spectrum. It only makes sense at
        // multiples of 150 Hz, where the plain run has energy.
        const auto gain = [&] (double hz)
        { return test::amplitudeAt (b, b.size(), hz, rate) / test::amplitudeAt (a, a.size(), hz, rate); };
        // Harmonics stay on their frequencies: nothing appears between them.
        EXPECT_LT (test::amplitudeAt (b, b.size(), 1125.0, rate),
                   0.01 * test::amplitudeAt (b, b.size(), 1050.0, rate));
        EXPECT_NEAR (gain (150.0), 1.0, 0.3);
        EXPECT_GT (gain (1500.0), 1.25);
    }
}
