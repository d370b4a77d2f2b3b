/*
 * Drives the frequency shifter sample by sample with sines, noise and non-finite values, then
 * measures the spectrum of the output or reads the shifter's state. Each test builds its own
 * `Shifter`, whose state carries over from one call to the next, so the order of calls within a
 * test matters. The targets hold the shift in Hz, the regeneration and the mix; the two CV offsets
 * for shift and regeneration follow them. Spectral checks drop the start of the output first,
 * while the pass-through and block checks demand exact equality.
 */
#include "dsp/FrequencyShifter.h"

#include "engine/support/SignalChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace nodewharf;

namespace
{
constexpr double pi = 3.14159265358979323846;

// Holds its state by value and prepares it in the constructor, so two shifters can run side by
// side, each ready for its first tick.
struct Shifter
{
    explicit Shifter (double rate) { frequencyShifterPrepare (state, rate); }
    FrequencyShifterState state;
};

std::vector<float> sine (double hz, double rate, size_t length, double amplitude = 0.5)
{
    // The phase is computed from `n` for each sample instead of from a running sum, so rounding
    // errors do not build up over long signals.
    std::vector<float> out (length);
    for (size_t n = 0; n < length; ++n)
        out[n] = (float) (amplitude * std::sin (2.0 * pi * hz * (double) n / rate));
    return out;
}

/** The left output of `input` on both sides, with the knob parts in the targets and no CV. */
std::vector<float> run (FrequencyShifterState& state, const std::vector<float>& input,
                        const FrequencyShifterTargets& targets)
{
    // `state` is a reference and keeps its values, so a second call continues the signal where the
    // first one ended.
    std::vector<float> out (input.size());
    for (size_t n = 0; n < input.size(); ++n)
        out[n] = frequencyShifterTick (state, input[n], input[n], targets, 0.0f, 0.0f).left;
    return out;
}

std::vector<float> tail (const std::vector<float>& signal, size_t from)
{
    // `from` must not exceed the signal's length, or the first iterator would lie past the end.
    return { signal.begin() + (long) from, signal.end() };
}
} // namespace

TEST (FrequencyShifter, MovesEveryPartialByTheShiftInHertz)
{
    struct Case
    {
        const char* what;
        double rate, inHz, shift, expectHz;
    };
    // The expected pitch is |input + shift|: 1000 - 1050 gives -50 Hz, and a real sine at -50 Hz
    // cannot be told from one at 50 Hz.
    const Case cases[] = {
        { "up 50 Hz at 48 kHz", 48000.0, 1000.0, 50.0, 1050.0 },
        { "down 1050 Hz mirrors below 0 Hz to 50 Hz", 48000.0, 1000.0, -1050.0, 50.0 },
        { "up 2500 Hz at 44.1 kHz", 44100.0, 440.0, 2500.0, 2940.0 },
        { "down 300 Hz at 96 kHz", 96000.0, 3000.0, -300.0, 2700.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Shifter shifter (c.rate);
        // The first 4096 samples are dropped as start-up, which leaves exactly 2^16 samples for
        // the spectrum.
        const size_t settle = 4096, length = settle + (1u << 16);
        const auto out = tail (
            run (shifter.state, sine (c.inHz, c.rate, length), { (float) c.shift, 0.0f, 1.0f }), settle);
        const auto peak = test::spectralPeak (out, c.rate);
        EXPECT_NEAR (peak.hz, c.expectHz, 0.5);
        EXPECT_NEAR (peak.amplitude, 0.5, 0.01);
        // Single sideband: the mirrored product stays 60 dB below the wanted one.
        const double mirrorHz = std::abs (c.inHz - c.shift);
        // The limit is a thousandth of the input amplitude 0.5, which is 60 dB. For 440 Hz shifted
        // by 2500 Hz the mirror lies at |440 - 2500| = 2060 Hz.
        EXPECT_LT (test::amplitudeAt (out, out.size(), mirrorHz, c.rate), 0.5e-3);
    }
}

TEST (FrequencyShifter, NeutralSettingPassesTheInputExactlyWhateverTheMix)
{
    for (const float mix : { 1.0f, 0.5f, 0.0f })
    {
        SCOPED_TRACE (mix);
        Shifter shifter (48000.0);
        const auto in = sine (700.0, 48000.0, 2000);
        const auto out = run (shifter.state, in, { 0.0f, 0.0f, mix });
        for (size_t n = 0; n < in.size(); ++n)
            ASSERT_EQ (out[n], in[n]) << "sample " << n;
        // Both values must still be exactly 0 after 2000 samples: at no shift and no regeneration
        // the effect never fades in and the oscillator does not run.
        EXPECT_EQ (shifter.state.activeGain, 0.0f);
        EXPECT_EQ (shifter.state.oscillatorPhase, 0.0);
    }
}

TEST (FrequencyShifter, StoppingFadesTheWetOutAndRestartsTheOscillatorAtPhaseZero)
{
    Shifter shifter (48000.0);
    // One second in all: 4800 samples run with the shift on and 43200 remain for the stop, far
    // more than the 144 samples that 3 ms take.
    const auto in = sine (700.0, 48000.0, 48000);
    run (shifter.state, { in.begin(), in.begin() + 4800 }, { 200.0f, 0.0f, 1.0f });
    EXPECT_GT (shifter.state.oscillatorPhase, 0.0);

    // The knob back at 0: the shift glides to 0 over 3 ms, and the wet share follows.
    const auto out = run (shifter.state, { in.begin() + 4800, in.end() }, { 0.0f, 0.0f, 1.0f });
    // The fade has to arrive at exactly 0, not just come close, or the last output sample would
    // not equal the input.
    EXPECT_EQ (shifter.state.activeGain, 0.0f);
    EXPECT_EQ (shifter.state.oscillatorPhase, 0.0);
    EXPECT_EQ (out.back(), in.back());

    // A new shift starts the oscillator from phase 0: its first pair is (sine 0, cosine 1).
    frequencyShifterTick (shifter.state, 0.0f, 0.0f, { 0.0f, 0.0f, 1.0f }, 100.0f, 0.0f);
    // The shift comes in as CV because a knob value would glide and make the first step smaller.
    // One tick at 100 Hz moves the phase by 2 x 100 / 96000 = 100 / 48000, about 0.00208 cycles.
    EXPECT_DOUBLE_EQ (shifter.state.oscillatorPhase, 2.0 * 100.0 / 96000.0);
}

TEST (FrequencyShifter, RegenerationWithoutShiftKeepsThePitchAndStaysBounded)
{
    Shifter shifter (48000.0);
    const size_t settle = 8192;
    const auto in = sine (1000.0, 48000.0, settle + (1u << 16));
    const auto out = tail (run (shifter.state, in, { 0.0f, 0.5f, 1.0f }), settle);
    // With no shift the oscillator rests, yet regeneration alone must keep the wet path open, so
    // the phase is 0 while the gain is near 1.
    EXPECT_EQ (shifter.state.oscillatorPhase, 0.0);
    EXPECT_GT (shifter.state.activeGain, 0.99f);
    EXPECT_NEAR (test::spectralPeak (out, 48000.0).hz, 1000.0, 0.5);

    // The loudest input at full regeneration, both CV and knob at their limits: the loop stays bounded.
    Shifter loud (48000.0);
    // The fixed seed makes the generator give the same numbers on every run.
    std::mt19937 random (7);
    std::uniform_real_distribution<float> noise (-40.0f, 40.0f);
    float largest = 0.0f;
    for (int n = 0; n < 96000; ++n)
    {
        const float x = noise (random);
        const auto frame = frequencyShifterTick (loud.state, x, -x, { 37.0f, 0.95f, 1.0f }, 0.0f, 1.0f);
        largest = std::max ({ largest, std::abs (frame.left), std::abs (frame.right) });
        // The feedback has to stay under 4 although the input peaks near 40. A comparison with NaN
        // is false, so a NaN here fails the test too.
        ASSERT_LT (std::abs (loud.state.feedbackLeft), 4.0f);
    }
    EXPECT_TRUE (std::isfinite (largest));
    EXPECT_LT (largest, 200.0f);
}

TEST (FrequencyShifter, CvOffsetsActAtOnceWhileTheKnobGlides)
{
    Shifter knob (48000.0), cv (48000.0);
    // The first tick at shift 0 gives both shifters the same start, so the second tick shows a
    // step from 0 to 1000 Hz.
    frequencyShifterTick (knob.state, 0.0f, 0.0f, { 0.0f, 0.0f, 1.0f }, 0.0f, 0.0f);
    frequencyShifterTick (cv.state, 0.0f, 0.0f, { 0.0f, 0.0f, 1.0f }, 0.0f, 0.0f);
    frequencyShifterTick (knob.state, 0.0f, 0.0f, { 1000.0f, 0.0f, 1.0f }, 0.0f, 0.0f);
    frequencyShifterTick (cv.state, 0.0f, 0.0f, { 0.0f, 0.0f, 1.0f }, 1000.0f, 0.0f);
    // After one tick the knob may have covered less than 10 Hz of the 1000 Hz, whereas the CV must
    // have arrived in full.
    EXPECT_LT (knob.state.lastShift, 1000.0f * 0.01f);
    EXPECT_EQ (cv.state.lastShift, 1000.0f);
}

TEST (FrequencyShifter, NonFiniteInputCountsAsSilenceAndTheShifterRecovers)
{
    Shifter shifter (48000.0);
    const auto in = sine (1000.0, 48000.0, 1u << 17);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> out;
    for (size_t n = 0; n < in.size(); ++n)
    {
        // Samples 1000 to 1099 alternate between infinity (even) and NaN (odd). Regeneration is
        // on, so one such value let into the loop could circulate for good.
        const float x =
            n >= 1000 && n < 1100 ? (n % 2 ? nan : std::numeric_limits<float>::infinity()) : in[n];
        const auto frame = frequencyShifterTick (shifter.state, x, x, { 50.0f, 0.3f, 1.0f }, 0.0f, 0.0f);
        ASSERT_TRUE (std::isfinite (frame.left) && std::isfinite (frame.right)) << "sample " << n;
        out.push_back (frame.left);
    }
    // Only the last 2^16 of 2^17 samples are measured, which leaves more than 64000 samples after
    // the bad stretch for the recovery.
    EXPECT_NEAR (test::spectralPeak (tail (out, out.size() - (1u << 16)), 48000.0).hz, 1050.0, 0.5);
}

TEST (FrequencyShifter, TheBlockFormEqualsTicksAndInvalidRatesCountAs44100)
{
    const auto in = sine (900.0, 44100.0, 3000);
    // The right channel is the left one reversed in time, so swapped or shared channels would show
    // up as a mismatch.
    std::vector<float> right (in.rbegin(), in.rend());
    const FrequencyShifterTargets targets { -400.0f, 0.4f, 0.7f };

    Shifter ticked (44100.0);
    std::vector<StereoFrame> expected;
    for (size_t n = 0; n < in.size(); ++n)
        expected.push_back (frequencyShifterTick (ticked.state, in[n], right[n], targets, 20.0f, 0.1f));

    for (const double rate : { 44100.0, 0.0, std::numeric_limits<double>::quiet_NaN(), -48000.0 })
    {
        SCOPED_TRACE (rate);
        Shifter blocked (rate);
        std::vector<float> outL (in.size()), outR (in.size());
        for (size_t from = 0; from < in.size(); from += 512)
        {
            // The 3000 samples make five blocks of 512 and a last one of 440, so a short block is
            // covered as well.
            const int n = (int) std::min<size_t> (512, in.size() - from);
            frequencyShifterProcessBlock (blocked.state, in.data() + from, right.data() + from, targets,
                                          20.0f, 0.1f, outL.data() + from, outR.data() + from, n);
        }
        for (size_t n = 0; n < in.size(); ++n)
        {
            ASSERT_EQ (outL[n], expected[n].left) << "sample " << n;
            ASSERT_EQ (outR[n], expected[n].right) << "sample " << n;
        }
    }
}
