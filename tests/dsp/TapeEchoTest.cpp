/*
 * Feeds impulses, sines, noise and silence through the tape echo and checks timing, tone, glide,
 * flutter, feedback, seeding and limits on what comes out. The echo's memory lives in a
 * TapeEchoState that changes with each tick, so runs to be compared each start from a new Tape,
 * initialised with a rate and a seed. Tests describe the controls in Settings and go through the
 * tick or run helpers. The block version is then held to the tick version as its reference, frame
 * by frame and bit for bit. Expected values are mostly worked out in samples, as delay times rate.
 */
#include "dsp/TapeEcho.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace nodewharf;

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr uint64_t seed = 0x5EEDu;

/** What one tick is given besides its input; by default a clean echo: no feedback, flutter or hiss. */
struct Settings
{
    // A mix of 1 leaves only the wet signal in the output, so the tests measure the echo without
    // the dry input on top.
    double delay = 0.01;
    float feedback = 0.0f, mix = 1.0f, flutter = 0.0f, noise = 0.0f, cutoff = 20000.0f;
};

// Spreads the settings over the positional arguments in one place. All but the delay are floats,
// so two swapped arguments would still compile.
StereoFrame tick (TapeEchoState& state, float inL, float inR, const Settings& s)
{
    return tapeEchoTick (state, inL, inR, s.delay, s.feedback, s.mix, s.flutter, s.noise, s.cutoff);
}

// Owns one initialised echo. The constructor has to use EXPECT_TRUE because the fatal ASSERT
// macros return from the function, which a constructor does not allow; after a failed init the
// test is marked failed but runs on.
struct Tape
{
    explicit Tape (double rate, uint64_t seedValue = seed)
    {
        EXPECT_TRUE (tapeEchoInit (state, rate, seedValue));
    }
    TapeEchoState state;
};

/** Both outputs for the same input on both sides. */
std::vector<StereoFrame> run (TapeEchoState& state, const std::vector<float>& input, const Settings& s)
{
    std::vector<StereoFrame> out;
    out.reserve (input.size());
    for (const float x : input)
        out.push_back (tick (state, x, x, s));
    return out;
}

// The generator is seeded on each call, so equal arguments give the same samples again and a
// failing sample number can be reproduced.
std::vector<float> seededNoise (size_t length, float amplitude, unsigned seedValue)
{
    std::mt19937 random (seedValue);
    std::uniform_real_distribution<float> values (-amplitude, amplitude);
    std::vector<float> out (length);
    for (auto& x : out)
        x = values (random);
    return out;
}

// The length must be at least 1, because the first sample is written without a check.
std::vector<float> impulse (size_t length)
{
    std::vector<float> out (length, 0.0f);
    out[0] = 1.0f;
    return out;
}

// Measures the left channel only, over the half-open range from `from` to `to`. The range must not
// be empty, or the division is 0 / 0 and the result NaN.
double rms (const std::vector<StereoFrame>& frames, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t n = from; n < to; ++n)
        sum += (double) frames[n].left * frames[n].left;
    return std::sqrt (sum / (double) (to - from));
}

/** Gain in dB of the wet path for a quiet sine at hz, from a one-bin DFT over whole periods after settling. */
double wetGainDb (double hz, double rate)
{
    Tape tape (rate);
    const double amplitude = 0.05;
    // The first 0.3 s are run but not measured, which covers the default 10 ms delay and the time
    // the filters need to settle.
    const int settle = (int) (0.3 * rate);
    // Takes 20 periods or a quarter second, whichever is longer, rounded to whole samples. At 48
    // kHz, 28 Hz gets 20 periods, or 34286 samples, and 500 Hz gets 125 periods, or 12000. Whole
    // periods keep the sine and cosine sums from leaking into each other.
    const int window = (int) std::lround (std::max (20.0, 0.25 * hz) * rate / hz);
    double re = 0.0, im = 0.0;
    for (int n = 0; n < settle + window; ++n)
    {
        const double phase = 2.0 * pi * hz * n / rate;
        const auto x = (float) (amplitude * std::sin (phase));
        const float y = tick (tape.state, x, x, {}).left;
        if (n >= settle)
        {
            // Correlating with both sine and cosine makes the result independent of phase, which
            // the delay and the filters shift by an amount that depends on the frequency.
            re += y * std::sin (phase);
            im += y * std::cos (phase);
        }
    }
    // A sine of amplitude A sums to A * window / 2 against its own phase, hence the factor 2 and
    // the division by the window. Dividing by the input amplitude leaves the gain.
    return 20.0 * std::log10 (2.0 * std::sqrt (re * re + im * im) / window / amplitude);
}
} // namespace

TEST (TapeEcho, TheFirstEchoArrivesAfterTheFullTimeAtOnce)
{
    struct Case
    {
        const char* what;
        double rate, delay;
        size_t arrival;
    };
    // Arrival is the held time in samples: 0.25 s * 48000 = 12000, 32 s * 8000 = 256000 and 0.001
    // s * 48000 = 48.
    const Case cases[] = {
        { "a quarter second", 48000.0, 0.25, 12000 },
        { "a synced time beyond the tape is held at 32 s", 8000.0, 40.0, 256000 },
        { "held at 1 ms at the short end", 48000.0, 0.0001, 48 },
        { "a NaN time counts as the shortest", 48000.0, std::numeric_limits<double>::quiet_NaN(), 48 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Tape tape (c.rate);
        Settings s;
        s.delay = c.delay;
        // Two extra samples make sure that the arrival index exists in the output.
        const auto out = run (tape.state, impulse (c.arrival + 2), s);
        // The comparison with zero is exact: hiss is off and the mix is fully wet, so anything
        // before the arrival would be a head reading too early or a time still gliding to its
        // target.
        for (size_t n = 0; n < c.arrival; ++n)
            ASSERT_EQ (out[n].left, 0.0f) << "sample " << n;
        EXPECT_GT (out[c.arrival].left, 0.1f);
        EXPECT_GT (out[c.arrival].right, 0.1f);
        // The reported time is the one in use after limiting, so a request for 40 s has to read
        // back as 32 s.
        EXPECT_DOUBLE_EQ (tapeEchoDelaySeconds (tape.state), (double) c.arrival / c.rate);
    }
}

TEST (TapeEcho, AFractionalTimeInterpolatesBetweenNeighbouringSamples)
{
    const double rate = 48000.0;
    const auto input = seededNoise (4000, 0.3f, 11);
    Settings whole, half;
    // Delays are given in seconds; dividing by the rate sets the two tapes exactly 480 and 480.5
    // samples behind.
    whole.delay = 480.0 / rate;
    half.delay = 480.5 / rate;
    Tape a (rate), b (rate);
    const auto wholeOut = run (a.state, input, whole);
    const auto halfOut = run (b.state, input, half);
    // A head half way between two samples must give their mean. From 481 on, both whole-sample
    // outputs in that mean lie within the echo, the older one at 480 being its first frame.
    for (size_t n = 481; n < input.size(); ++n)
    {
        ASSERT_NEAR (halfOut[n].left, 0.5f * (wholeOut[n].left + wholeOut[n - 1].left), 1e-6f) << n;
        ASSERT_NEAR (halfOut[n].right, 0.5f * (wholeOut[n].right + wholeOut[n - 1].right), 1e-6f) << n;
    }
}

TEST (TapeEcho, TheTapePassesTheMidrangeAndRollsOffTheEnds)
{
    // A 28 Hz DC blocker and the 4.8 kHz head lowpass (left channel) around the tape.
    struct Case
    {
        const char* what;
        double hz, expectDb, toleranceDb;
    };
    // The low figures follow a first-order highpass: at 10 Hz the gain is 10 / sqrt (10^2 + 28^2)
    // = 0.336, or -9.5 dB. An analogue first-order lowpass at 4.8 kHz would give -7.3 dB at 10
    // kHz, which the tolerance around -6.7 also admits.
    const Case cases[] = {
        { "10 Hz is held back", 10.0, -9.5, 1.0 },   { "-3 dB at the DC blocker", 28.0, -3.0, 0.5 },
        { "flat midrange", 500.0, 0.0, 0.3 },        { "-3 dB at the head", 4800.0, -3.0, 0.5 },
        { "10 kHz rolled off", 10000.0, -6.7, 1.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_NEAR (wetGainDb (c.hz, 48000.0), c.expectDb, c.toleranceDb);
    }
}

TEST (TapeEcho, TimeChangesGlideLikeATransportAndNeverReverse)
{
    const double rate = 48000.0;
    struct Case
    {
        const char* what;
        double from, to, slowest, fastest;
    };
    // The limits are changes of the delay, in seconds, per sample. The read point moves by one
    // sample less the change in delay, so lengthening at 0.95 still creeps forward at 0.05 of
    // normal speed, and shortening at 3 runs at 4 times. A lengthening rate of 1 or more would
    // stop or reverse the tape.
    const Case cases[] = {
        { "lengthening: at most 0.95 ms per ms", 0.5, 1.0, 0.0, 0.95 / rate },
        { "shortening: at most 3 ms per ms", 1.0, 0.1, -3.0 / rate, 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Tape tape (rate);
        Settings s;
        s.delay = c.from;
        // A new state takes its first time at once, so this tick puts the heads at the starting
        // time. Only the change after it glides.
        tick (tape.state, 0.0f, 0.0f, s);
        s.delay = c.to;

        double previous = tapeEchoDelaySeconds (tape.state);
        double largestStep = 0.0;
        // Two seconds leave room to settle: at the limit, 0.5 s of lengthening takes about 0.53 s
        // and 0.9 s of shortening takes 0.3 s.
        for (int n = 0; n < (int) (2.0 * rate); ++n)
        {
            tick (tape.state, 0.0f, 0.0f, s);
            const double now = tapeEchoDelaySeconds (tape.state);
            const double step = now - previous;
            ASSERT_GE (step, c.slowest - 1e-15) << "sample " << n;
            ASSERT_LE (step, c.fastest + 1e-15) << "sample " << n;
            largestStep = std::max (largestStep, std::abs (step));
            previous = now;
        }
        // One of the two limits is 0 in each case, so the maximum picks the other. This shows that
        // the limit is reached, where the checks in the loop only show that it is not passed.
        EXPECT_NEAR (largestStep, std::max (std::abs (c.slowest), c.fastest), 1e-12) << "runs at the limit";
        EXPECT_NEAR (tapeEchoDelaySeconds (tape.state), c.to, 1e-9) << "settles on the new time";
    }
}

TEST (TapeEcho, FlutterWobblesTheHeadsWithinItsDepth)
{
    const double rate = 48000.0;
    struct Case
    {
        const char* what;
        double delay;
        float flutter;
        double depth;
    };
    // Full flutter moves the time by 0.0048 of the delay: 0.96 ms at 0.2 s. At 1 s that would be
    // 4.8 ms, so the 1.8 ms limit applies, as it does from 0.375 s upwards. Flutter scales the
    // limited depth, giving 0.9 ms at one half.
    const Case cases[] = {
        { "no flutter holds the time", 0.2, 0.0f, 0.0 },
        { "depth grows with the time", 0.2, 1.0f, 0.0048 * 0.2 },
        { "and is limited to 1.8 ms", 1.0, 1.0f, 0.0018 },
        { "half flutter, half the depth", 1.0, 0.5f, 0.0009 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Tape tape (rate);
        Settings s;
        s.delay = c.delay;
        s.flutter = c.flutter;
        double widest = 0.0;
        for (int n = 0; n < (int) (3.0 * rate); ++n)
        {
            tick (tape.state, 0.0f, 0.0f, s);
            widest = std::max (widest, std::abs (tapeEchoDelaySeconds (tape.state) - c.delay));
        }
        EXPECT_LE (widest, c.depth + 1e-12);
        // With a depth of 0 this holds trivially, and the upper bound alone demands a steady time.
        EXPECT_GE (widest, 0.5 * c.depth) << "it does wobble";
    }
}

TEST (TapeEcho, FeedbackLowpassDarkensOnlyTheRepeats)
{
    const double rate = 48000.0;
    // At 2400 samples, or 50 ms, the 480-sample burst is over long before its echo, so the output
    // splits into thirds: silence, the first echo, then the second.
    const size_t delay = 2400;
    std::vector<float> burst (3 * delay, 0.0f);
    for (size_t n = 0; n < 480; ++n)
        burst[n] = 0.3f * (float) std::sin (2.0 * pi * 6000.0 * (double) n / rate);

    auto echoes = [&] (float cutoff)
    {
        Tape tape (rate);
        Settings s;
        s.delay = (double) delay / rate;
        s.feedback = 0.8f;
        s.cutoff = cutoff;
        return run (tape.state, burst, s);
    };
    const auto open = echoes (20000.0f);
    const auto above = echoes (25000.0f);
    const auto dark = echoes (1000.0f);

    // Equality is exact because a cutoff at or above 20 kHz must act as no filter at all, not as a
    // very high one.
    for (size_t n = 0; n < burst.size(); ++n)
        ASSERT_EQ (open[n].left, above[n].left) << "20 kHz and above leave the feedback open; sample " << n;

    // The first echo has not yet been round the feedback loop, so the cutoff must not touch it.
    EXPECT_NEAR (rms (dark, delay, 2 * delay), rms (open, delay, 2 * delay), 1e-7)
        << "the first echo is the dry pass";
    // Even a first-order lowpass at 1 kHz would leave only about a sixth of a 6 kHz tone, well
    // under the quarter allowed here.
    EXPECT_LT (rms (dark, 2 * delay, 3 * delay), 0.25 * rms (open, 2 * delay, 3 * delay))
        << "the second is darker";
}

TEST (TapeEcho, FullFeedbackBuildsHissIntoASustainedSaturatedTone)
{
    const double rate = 48000.0;
    struct Case
    {
        const char* what;
        float feedback, noise;
        double lowestRms, highestRms;
    };
    // Bounds of 0 and 0 require the last second to be exactly silent. The other two cases differ
    // in whether the loop loses level on each pass or sustains it.
    const Case cases[] = {
        { "silence stays silent without hiss", 1.0f, 0.0f, 0.0, 0.0 },
        { "hiss alone stays quiet", 0.9f, 0.1f, 0.0001, 0.01 },
        { "full feedback self-oscillates", 1.0f, 0.1f, 0.5, 1.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Tape tape (rate);
        Settings s;
        s.delay = 0.1;
        s.feedback = c.feedback;
        s.noise = c.noise;
        // The input is silent, so whatever sounds has grown from the hiss. With a 0.1 s delay,
        // about 40 passes go by before the level is measured over the fifth second.
        const auto out = run (tape.state, std::vector<float> ((size_t) (5.0 * rate), 0.0f), s);
        const auto level = rms (out, (size_t) (4.0 * rate), out.size());
        EXPECT_GE (level, c.lowestRms);
        EXPECT_LE (level, c.highestRms);
        for (const auto& frame : out)
            ASSERT_LT (std::abs (frame.left), 1.1f) << "bounded by the saturation";
    }
}

TEST (TapeEcho, ChannelsOfAMonoInputDifferSlightly)
{
    Tape tape (48000.0);
    Settings s;
    s.delay = 0.05;
    s.flutter = 0.5f;
    s.feedback = 0.5f;
    s.noise = 0.05f;
    const auto out = run (tape.state, seededNoise (48000, 0.3f, 3), s);

    double lr = 0.0, ll = 0.0, rr = 0.0, largestDifference = 0.0;
    for (const auto& frame : out)
    {
        lr += (double) frame.left * frame.right;
        ll += (double) frame.left * frame.left;
        rr += (double) frame.right * frame.right;
        largestDifference = std::max (largestDifference, (double) std::abs (frame.left - frame.right));
    }
    EXPECT_GT (largestDifference, 0.001);
    // This is the correlation of the channels, normalised by their energies: 1 for channels equal
    // up to a positive gain, near 0 for unrelated ones. Together with the check above it asks for
    // a difference that is present but small.
    EXPECT_GT (lr / std::sqrt (ll * rr), 0.9) << "still one sound";
}

TEST (TapeEcho, TheSameSeedWobblesAndHissesTheSameWay)
{
    Settings s;
    s.delay = 0.03;
    s.flutter = 1.0f;
    s.noise = 1.0f;
    s.feedback = 0.7f;
    const auto input = seededNoise (24000, 0.2f, 5);
    Tape first (48000.0), again (48000.0), other (48000.0, seed + 1);
    const auto a = run (first.state, input, s);
    const auto b = run (again.state, input, s);
    const auto c = run (other.state, input, s);

    // One differing sample is enough. The input and settings are the same for all three runs, so a
    // difference can only come from the seed.
    bool otherDiffers = false;
    for (size_t n = 0; n < input.size(); ++n)
    {
        ASSERT_EQ (a[n].left, b[n].left) << n;
        ASSERT_EQ (a[n].right, b[n].right) << n;
        otherDiffers = otherDiffers || a[n].left != c[n].left;
    }
    EXPECT_TRUE (otherDiffers);
}

TEST (TapeEcho, ExtremeMovingSettingsStayFiniteAndBounded)
{
    Tape tape (44100.0);
    const auto input = seededNoise (88200, 1.0f, 17);
    std::mt19937 random (99);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    Settings s;
    s.feedback = 1.0f;
    s.flutter = 1.0f;
    s.noise = 1.0f;
    for (size_t n = 0; n < input.size(); ++n)
    {
        // New targets come every 50 ms, 40 times in all, often before the last glide has ended, so
        // the delay, mix and cutoff jump while the heads are still moving.
        if (n % 2205 == 0)
        {
            s.delay = 0.001 + 2.0 * unit (random);
            s.mix = unit (random);
            s.cutoff = 100.0f + 19900.0f * unit (random);
        }
        const auto out = tick (tape.state, input[n], -input[n], s);
        ASSERT_TRUE (std::isfinite (out.left) && std::isfinite (out.right)) << n;
        ASSERT_LT (std::max (std::abs (out.left), std::abs (out.right)), 1.2f) << n;
    }
}

TEST (TapeEcho, StatesWithoutTapePassTheInputThrough)
{
    TapeEchoState never;
    // The default settings are fully wet, so getting the input back unchanged shows that the tape
    // path is bypassed and not merely silent.
    EXPECT_EQ (tick (never, 0.25f, -0.5f, {}), (StereoFrame { 0.25f, -0.5f })) << "never initialised";

    // No machine holds the first; the second is past the 2^31 - 1 frames a head's position may be.
    for (const double rate : { 1.0e15, 7.0e7 })
    {
        // At a rate of 7.0e7 the tape would need 32.0018 * 7.0e7, or about 2.24e9 frames, against
        // the limit of about 2.15e9.
        TapeEchoState tooLong;
        EXPECT_FALSE (tapeEchoInit (tooLong, rate, seed)) << rate;
        EXPECT_TRUE (tooLong.left.buffer.empty() && tooLong.right.buffer.empty());
        EXPECT_EQ (tick (tooLong, 0.25f, -0.5f, {}), (StereoFrame { 0.25f, -0.5f }));
    }

    TapeEchoState invalidRate;
    // A NaN rate is not a failure: init falls back to 44100 Hz and allocates the tape for it.
    EXPECT_TRUE (tapeEchoInit (invalidRate, std::numeric_limits<double>::quiet_NaN(), seed));
    EXPECT_EQ (invalidRate.sampleRate, 44100.0);
    // Room for the longest time of 32 s plus the greatest flutter of 1.8 ms: 1411279.38 frames,
    // rounded up to 1411280, plus 2.
    EXPECT_EQ (invalidRate.left.buffer.size(), (size_t) std::ceil (32.0018 * 44100.0) + 2);
}

/** Per-frame controls that move: a delay sweeping between `shortest` and `longest` seconds, and the other
    controls stepping through their ranges; `holdFor` above 0 holds each control for that many frames between
    steps, so that most spans ask for one setting throughout and some change it midway; `glitchEvery` above 0
    sets the mix to 0 alone on every frame it divides; `mixAndFeedbackMove` keeps the feedback and the mix
    moving on every frame through the holds. Holds of whole blocks, without glitches or moving controls, tell
    the echo that the block's controls hold. */
struct BlockCase
{
    const char* what;
    double rate, shortest, longest;
    float feedback, flutter, noise;
    int blockLength;
    int holdFor = 0;
    int glitchEvery = 0;
    bool mixAndFeedbackMove = false;
};

TEST (TapeEcho, BlocksGiveWhatTicksGive)
{
    const BlockCase cases[] = {
        { "long clean echo, 64-frame blocks", 44100.0, 0.3, 0.3, 0.5f, 0.0f, 0.0f, 64 },
        { "shortest time: heads read frames of the same block", 44100.0, 0.001, 0.001, 0.9f, 0.0f, 0.0f, 64 },
        { "time gliding across the block length", 48000.0, 0.0005, 0.004, 1.0f, 0.0f, 0.3f, 64 },
        { "flutter parts the heads, odd blocks", 96000.0, 0.0008, 0.05, 0.97f, 1.0f, 1.0f, 37 },
        { "blocks longer than a control span", 44100.0, 0.001, 0.2, 0.8f, 0.6f, 0.2f, 300 },
        { "one-frame blocks", 48000.0, 0.001, 0.01, 0.7f, 0.4f, 0.1f, 1 },
        { "held controls, flutter and hiss stepping", 48000.0, 0.25, 0.25, 0.9f, 0.5f, 0.3f, 64, 700 },
        { "held controls at the shortest time, odd blocks", 44100.0, 0.001, 0.001, 0.6f, 0.8f, 0.0f, 37,
          700 },
        { "held controls, flutter off, long blocks", 96000.0, 0.02, 0.02, 0.95f, 0.0f, 0.0f, 300, 700 },
        // Holds of whole blocks are passed as held; the ramps and the glide still move after each step.
        { "held controls said to hold over each block", 48000.0, 0.01, 0.25, 0.9f, 0.5f, 0.3f, 64, 640 },
        { "held controls, time stepping: the glide never rests", 44100.0, 0.01, 0.1, 0.5f, 0.3f, 0.0f, 64,
          700 },
        // At such rates the tape wraps around within the test; a held time has the heads read every frame
        // across the seam.
        { "the tape wraps around, held controls", 100.0, 0.3, 0.3, 0.9f, 0.5f, 0.3f, 64, 700 },
        { "the tape wraps around, held controls, flutter off", 100.0, 0.3, 0.3, 0.9f, 0.0f, 0.3f, 64, 700 },
        { "the tape wraps around, odd blocks", 150.0, 0.2, 0.2, 0.8f, 0.4f, 0.2f, 37 },
        { "the tape wraps around, the time sweeping", 100.0, 0.3, 31.9, 0.9f, 0.5f, 0.3f, 64, 700 },
        // Glitches every 67 frames of 64-frame blocks land on each frame of a span in turn.
        { "held controls, a one-frame glitch on every frame of a span", 48000.0, 0.05, 0.05, 0.7f, 0.4f, 0.0f,
          64, 700, 67 },
        // The feedback passes 0.95, where its gain bends, within the holds.
        { "held controls but the feedback and the mix, flutter and hiss stepping", 48000.0, 0.05, 0.05, 1.0f,
          0.5f, 0.3f, 64, 700, 0, true },
        { "held controls but the feedback and the mix, flutter off, odd blocks", 44100.0, 0.002, 0.002, 0.97f,
          0.0f, 0.0f, 37, 700, 0, true },
        { "held controls but the feedback and the mix, the tape wraps around", 100.0, 0.3, 0.3, 0.9f, 0.5f,
          0.3f, 64, 700, 0, true },
    };
    // By the sizing checked above, a tape at 100 Hz holds 3203 frames and one at 150 Hz holds
    // 4803, so 9000 frames cross the seam twice and once.
    constexpr int frames = 9000;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto left = seededNoise (frames, 0.9f, 3);
        const auto right = seededNoise (frames, 0.9f, 4);
        std::vector<double> delay (frames);
        std::vector<float> feedback (frames), mix (frames), flutter (frames), noise (frames), cutoff (frames);
        for (int frame = 0; frame < frames; ++frame)
        {
            // The frame at which the current hold began: with holds of 700, frame 1500 uses the
            // controls of frame 1400.
            const int n = c.holdFor > 0 ? frame - frame % c.holdFor : frame;
            const double sweep = 0.5 + 0.5 * std::sin (2.0 * pi * (double) n / 3000.0);
            const auto at = (size_t) frame;
            delay[at] = c.shortest + (c.longest - c.shortest) * sweep;
            feedback[at] = n < frames / 2 ? c.feedback : 0.5f * c.feedback;
            mix[at] = c.glitchEvery > 0 && frame % c.glitchEvery == 0 ? 0.0f : (float) sweep;
            if (c.mixAndFeedbackMove)
            {
                // A period of 50 frames is shorter than most of the blocks. Feedback runs between
                // 0.9 and 1.0 of the case's value.
                const double wave = 0.5 + 0.5 * std::sin (2.0 * pi * (double) frame / 50.0);
                feedback[at] = c.feedback * (float) (0.9 + 0.1 * wave);
                mix[at] = (float) wave;
            }
            flutter[at] = n % 2000 < 1000 ? c.flutter : 0.0f;
            noise[at] = n % 3000 < 1500 ? c.noise : 0.0f;
            cutoff[at] = n % 2500 < 1250 ? 20000.0f : 300.0f + (float) (n % 97) * 50.0f;
        }

        Tape ticked (c.rate);
        Tape blocked (c.rate);
        std::vector<float> outL (frames), outR (frames);
        for (int start = 0; start < frames; start += c.blockLength)
        {
            const int length = std::min (c.blockLength, frames - start);
            const auto at = (size_t) start;
            // The promise is only made when no block can contain a step. Holds of 640 fit ten
            // blocks of 64, but a hold of 700 ends inside the block that starts at 640, and saying
            // `held` there would be untrue.
            const bool held = c.holdFor > 0 && c.holdFor % c.blockLength == 0 && c.glitchEvery == 0
                              && ! c.mixAndFeedbackMove;
            const TapeEchoBlockInputs in { left.data() + at,     right.data() + at,  delay.data() + at,
                                           feedback.data() + at, mix.data() + at,    flutter.data() + at,
                                           noise.data() + at,    cutoff.data() + at, held };
            tapeEchoProcessBlock (blocked.state, in, outL.data() + at, outR.data() + at, length);
        }
        for (size_t n = 0; n < (size_t) frames; ++n)
        {
            const auto frame = tapeEchoTick (ticked.state, left[n], right[n], delay[n], feedback[n], mix[n],
                                             flutter[n], noise[n], cutoff[n]);
            // Both states start from the same seed and see the same controls, so the block path
            // may not differ even by rounding, nor draw its random values in another order.
            ASSERT_EQ (frame, (StereoFrame { outL[n], outR[n] })) << "frame " << n;
        }
        EXPECT_EQ (tapeEchoDelaySeconds (blocked.state), tapeEchoDelaySeconds (ticked.state));
    }

    TapeEchoState noTape;
    const float in[] = { 0.25f, -0.5f };
    const double delay[] = { 0.1, 0.1 };
    const float zero[] = { 0.0f, 0.0f };
    float outL[2], outR[2];
    tapeEchoProcessBlock (noTape, { in, zero, delay, zero, zero, zero, zero, zero }, outL, outR, 2);
    EXPECT_EQ (outL[1], -0.5f) << "a state without tape passes its input through";
    EXPECT_EQ (outR[0], 0.0f);
}

TEST (TapeEcho, TickingNeverAllocates)
{
    Tape tape (96000.0);
    Settings s;
    s.flutter = 1.0f;
    s.noise = 0.5f;
    s.feedback = 1.0f;
    s.cutoff = 3000.0f;
    const std::vector<float> in (512, 0.5f), feedback (512, 1.0f), cutoff (512, 3000.0f);
    const std::vector<double> delay (512, 0.002);
    std::vector<float> outL (512), outR (512);
    // Counting starts here, after the tape and the vectors have taken their memory.
    test::AllocationCounter allocations;
    for (int n = 0; n < 8192; ++n)
    {
        // The integer division steps the time by 0.1 ms every 64 frames, up to 62.7 ms, which
        // keeps setting new targets for the glide.
        s.delay = 0.05 + 0.0001 * (n / 64);
        tick (tape.state, std::sin (0.01f * (float) n), 0.0f, s);
    }
    // The block then asks for 2 ms, so it runs while the heads glide down from about 60 ms. `in`
    // also serves as mix, flutter and noise, each 0.5.
    tapeEchoProcessBlock (tape.state,
                          { in.data(), in.data(), delay.data(), feedback.data(), in.data(), in.data(),
                            in.data(), cutoff.data() },
                          outL.data(), outR.data(), 512);
    EXPECT_EQ (allocations.count(), (size_t) 0);
}
