/*
 * Drives a transposing delay frame by frame and checks both its output and the state behind its
 * read heads. Preparing a state fixes the sample rate and the random seed; the settings come with
 * each tick, so a test can change them in mid-stream. Tests of the sound feed a generated tone and
 * compare delayed, transposed or mixed output, while tests of grains, direction and drift read the
 * state fields between ticks. One test fills the history by hand and calls the splice search
 * without ticking at all.
 */
#include "dsp/PitchRelay.h"

#include "engine/support/SignalChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

using namespace nodewharf;

namespace
{
constexpr double pi = 3.14159265358979323846;

struct Relay
{
    // The fixed default seed makes the drift draws repeat from run to run; a test that compares
    // two states must give both the same seed.
    explicit Relay (double rate, uint32_t seed = 12345u) { pitchRelayPrepare (state, rate, seed); }
    PitchRelayState state;
};

PitchRelaySettings settings (float time, float semitones, float regen, float mix, bool reverse = false)
{
    PitchRelaySettings s;
    s.time = time;
    s.semitones = semitones;
    // Drift is off unless a test sets it afterwards, so the helper's settings give a fixed
    // transposition.
    s.drift = 0.0f;
    s.regen = regen;
    s.mix = mix;
    s.reverse = reverse;
    return s;
}

// Feeds the same sample to both channels and keeps only the left output. The state is taken by
// reference and carries on from where it was, so the caller can inspect it afterwards.
std::vector<float> run (PitchRelayState& state, const std::vector<float>& input, const PitchRelaySettings& s)
{
    std::vector<float> out (input.size());
    for (size_t n = 0; n < input.size(); ++n)
        out[n] = pitchRelayTick (state, input[n], input[n], s).left;
    return out;
}

// A sine of amplitude 0.5 for `length` samples, then silence up to `total`, which leaves room for
// echoes to ring out. `length` must not exceed `total`, or the loop would write past the end.
std::vector<float> tone (double hz, double rate, size_t length, size_t total)
{
    std::vector<float> out (total, 0.0f);
    for (size_t n = 0; n < length; ++n)
        out[n] = (float) (0.5 * std::sin (2.0 * pi * hz * (double) n / rate));
    return out;
}

// There is no bounds check: `from + count` must lie within the signal.
std::vector<float> slice (const std::vector<float>& signal, size_t from, size_t count)
{
    return { signal.begin() + (long) from, signal.begin() + (long) (from + count) };
}
} // namespace

TEST (PitchRelay, WithoutTranspositionItIsAPureDelayOfTheTime)
{
    struct Case
    {
        const char* what;
        double rate;
        float time;
        int grain;
    };
    // The grain is the smaller of 48 ms and 0.9 of the delay D, truncated. At 44.1 kHz, 20 ms
    // gives D = 882 and 0.9 * 882 = 793.8, so 793; at 48 kHz, 48 ms is 2304 frames, well under 0.9
    // * 12000.
    const Case cases[] = {
        { "a quarter second at 48 kHz: 48 ms grains", 48000.0, 0.25f, 2304 },
        { "20 ms at 44.1 kHz: grains of 0.9 D", 44100.0, 0.02f, 793 },
        { "one second at 96 kHz", 96000.0, 1.0f, 4608 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Relay relay (c.rate);
        const auto delay = (size_t) std::lround (c.time * c.rate);
        auto in = tone (313.0, c.rate, 3 * delay, 3 * delay);
        const auto out = run (relay.state, in, settings (c.time, 0.0f, 0.0f, 1.0f));
        EXPECT_EQ (relay.state.grainLength, c.grain);
        // Before the first delay has passed the heads can only meet empty history, so the
        // comparison is exact; afterwards a small tolerance allows for the reading and crossfading
        // of grains.
        for (size_t n = 0; n < delay; ++n)
            ASSERT_EQ (out[n], 0.0f) << "sample " << n;
        for (size_t n = delay; n < in.size(); ++n)
            ASSERT_NEAR (out[n], in[n - delay], 1e-4f) << "sample " << n;
    }
}

TEST (PitchRelay, EveryRepeatIsTransposedOnceMoreAtTheRegenerationLevel)
{
    const double rate = 48000.0;
    const float time = 0.25f;
    const auto delay = (size_t) (time * rate);
    Relay relay (rate);
    // The tone lasts 9600 frames and the delay 12000, so successive echoes do not overlap and each
    // can be measured alone.
    const auto out =
        run (relay.state, tone (500.0, rate, 9600, 4 * delay + 9600), settings (time, 12.0f, 0.5f, 1.0f));

    double previous = 0.0;
    for (int echo = 1; echo <= 3; ++echo)
    {
        SCOPED_TRACE (echo);
        // Skipping 700 frames leaves out the echo's onset, and 700 + 8192 = 8892 still ends inside
        // its 9600 frames. The length is 2^13, matching the 13 passed to the peak search.
        const auto window = slice (out, echo * delay + 700, 8192);
        const auto peak = test::spectralPeak (window, rate, 13);
        EXPECT_NEAR (peak.hz, 500.0 * std::pow (2.0, echo), 500.0 * std::pow (2.0, echo) * 0.01);
        // The first echo has the tone's own RMS, 0.5 / sqrt (2) = 0.354, since regeneration acts
        // only on what is fed back. Later echoes are compared with the one before, which has no
        // value yet in the first round.
        const double level = test::rms (window);
        if (echo == 1)
            EXPECT_NEAR (level, 0.5 / std::sqrt (2.0), 0.1);
        else
            EXPECT_NEAR (level / previous, 0.5, 0.1);
        previous = level;
    }
}

TEST (PitchRelay, ReverseSlicesAreLongAndCrossfadeOverThirtyPercent)
{
    Relay relay (48000.0);
    const auto s = settings (1.0f, 0.0f, 0.0f, 1.0f, true);
    pitchRelayTick (relay.state, 0.0f, 0.0f, s);
    // At one second D is 48000 frames, and a reverse slice is 0.9 * 48000 / 2 = 21600. The very
    // first slice has no predecessor to fade from, so no crossfade is running.
    EXPECT_EQ (relay.state.grainLength, 21600);
    EXPECT_EQ (relay.state.crossfadeRemaining, 0);
    EXPECT_DOUBLE_EQ (relay.state.headRate, -1.0);
    for (int n = 1; n < 21600; ++n)
        pitchRelayTick (relay.state, 0.0f, 0.0f, s);
    // The first slice used up 21600 ticks, so this one opens the second. Its crossfade is 0.3 *
    // 21600 = 6480 frames, and this tick has already consumed one of them.
    pitchRelayTick (relay.state, 0.0f, 0.0f, s);
    EXPECT_EQ (relay.state.crossfadeRemaining, 6480 - 1);

    // Played backwards: a rising ramp comes back falling.
    Relay ramp (48000.0);
    const auto shortSlices = settings (0.1f, 0.0f, 0.0f, 1.0f, true);
    std::vector<float> out;
    for (int n = 0; n < 9600; ++n)
        out.push_back (pitchRelayTick (ramp.state, (float) n / 9600.0f, 0.0f, shortSlices).left);
    // Slices of 0.9 D / 2 frames, the fourth one after its crossfade.
    const int grain = ramp.state.grainLength;
    ASSERT_EQ (grain, 2160);
    const int crossfade = (int) std::trunc (grain * 0.3);
    int falling = 0, rising = 0;
    // Slice four runs from 6480 to 8640; skipping its 648 crossfade frames keeps out the mixture
    // with the previous slice. Equal neighbours count as rising, which makes the check stricter.
    for (int n = 3 * grain + crossfade; n < 4 * grain; ++n)
        (out[(size_t) n] < out[(size_t) n - 1] ? falling : rising) += 1;
    EXPECT_GT (falling, 10 * rising);
}

TEST (PitchRelay, ChangingTheDirectionStartsAGrainAtOnce)
{
    Relay relay (48000.0);
    pitchRelayTick (relay.state, 0.0f, 0.0f, settings (0.5f, 0.0f, 0.0f, 1.0f));
    pitchRelayTick (relay.state, 0.0f, 0.0f, settings (0.5f, 0.0f, 0.0f, 1.0f));
    pitchRelayTick (relay.state, 0.0f, 0.0f, settings (0.5f, 0.0f, 0.0f, 1.0f, true));
    EXPECT_TRUE (relay.state.reverse);
    // A fresh grain less the one frame just played. Had the old grain simply run on, this third
    // tick would have left three frames fewer than a full grain.
    EXPECT_EQ (relay.state.grainRemaining, relay.state.grainLength - 1);
}

TEST (PitchRelay, DriftDrawsWholeSemitonesOncePerDelayPeriod)
{
    Relay relay (48000.0);
    auto s = settings (0.05f, 3.0f, 0.0f, 1.0f);
    s.drift = 12.0f;
    std::set<float> offsets;
    int draws = 0;
    // Draws are recognised by a change of value, with the starting value here as the first one to
    // differ from; two equal draws in a row would count as one.
    float lastValue = 2.0f;
    const int periods = 200;
    for (int n = 0; n < periods * 2400; ++n)
    {
        pitchRelayTick (relay.state, 0.0f, 0.0f, s);
        if (relay.state.driftValue != lastValue)
        {
            ++draws;
            lastValue = relay.state.driftValue;
        }
        // Taking off the base of 3 semitones leaves the drift alone. Small whole numbers are exact
        // in float, so the comparison with the rounded value needs no tolerance.
        const float offset = pitchRelaySemitones (relay.state) - 3.0f;
        ASSERT_EQ (offset, std::round (offset));
        ASSERT_LE (std::abs (offset), 12.0f);
        offsets.insert (offset);
    }
    EXPECT_NEAR (draws, periods, 1);
    // Whole steps from -12 to 12 allow 25 different offsets. With about 200 draws more than 15
    // must turn up, including one at or next to either end.
    EXPECT_GT (offsets.size(), 15u);
    EXPECT_TRUE (offsets.count (-12.0f) + offsets.count (-11.0f) > 0);
    EXPECT_TRUE (offsets.count (12.0f) + offsets.count (11.0f) > 0);
}

TEST (PitchRelay, MixZeroPassesTheInputWhileTheDelayStillRecords)
{
    Relay relay (48000.0);
    const auto in = tone (440.0, 48000.0, 4800, 4800);
    for (size_t n = 0; n < in.size(); ++n)
    {
        // The right channel is the left one inverted, so swapped or summed channels would show up.
        const auto out = pitchRelayTick (relay.state, in[n], -in[n], settings (0.05f, 0.0f, 0.0f, 0.0f));
        ASSERT_EQ (out.left, in[n]);
        ASSERT_EQ (out.right, -in[n]);
    }
    // The delay is 0.05 * 48000 = 2400 frames, so after the last input, index 4799, the wet head
    // stands at index 2399.
    EXPECT_NEAR (pitchRelayWetFrame (relay.state).left, in[in.size() - 1 - 2400], 1e-4f);
}

TEST (PitchRelay, TheSpliceSearchLinesTheNewHeadUpWithTheOld)
{
    const double rate = 48000.0;
    Relay relay (rate);
    auto& s = relay.state;
    // A 480 Hz tone in the history; the new head starts 7 frames out of step with the old one.
    const size_t period = 100;
    for (size_t n = 0; n < s.buffer.size(); ++n)
    {
        const auto x = (float) std::sin (2.0 * pi * (double) (n % period) / (double) period);
        s.buffer[n] = { x, 0.5f * x };
    }
    s.writePos = 50000;
    s.crossfadeRemaining = 691;
    s.prevDelay = 14000.25;
    s.prevRate = 1.5;
    // Both heads move at the same rate, so their misalignment stays constant over the whole
    // crossfade and one offset can cancel it.
    s.headRate = 1.5;

    struct Case
    {
        const char* what;
        double nominal, misalignment;
        int expected;
    };
    // A larger delay reads older material, so a head 7 frames late needs -7. The tone repeats
    // every 100 frames, so for the -25 case a move of 75 back would match as well as 25 on; the
    // shorter one is expected.
    const Case cases[] = {
        { "seven frames late: moved back", 12000.0, 7.0, -7 },
        { "a quarter period early: moved on", 12000.0, -25.0, 25 },
        { "already aligned", 12000.0, 0.0, 0 },
        { "a tiny delay leaves no room to search", 5.0, 7.0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        s.headDelay = s.prevDelay + c.misalignment;
        EXPECT_EQ (PitchRelay::findSpliceOffset (s, c.nominal), c.expected);
    }

    // Silence gives nothing to line up.
    for (auto& frame : s.buffer)
        frame = {};
    EXPECT_EQ (PitchRelay::findSpliceOffset (s, 12000.0), 0);
}

TEST (PitchRelay, NonFiniteValuesNeverReachTheHistory)
{
    Relay relay (48000.0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // High regeneration makes this strict: a single NaN written to the history would be fed back
    // again and again.
    auto s = settings (0.05f, 7.0f, 0.9f, 1.0f);
    for (int n = 0; n < 20000; ++n)
    {
        const float x = n < 100 ? nan : (float) std::sin (0.05 * n);
        auto broken = s;
        if (n > 5000 && n < 5100)
            broken = settings (nan, nan, nan, 1.0f);
        const auto out = pitchRelayTick (relay.state, x, x, broken);
        ASSERT_TRUE (std::isfinite (out.left) && std::isfinite (out.right)) << "sample " << n;
    }
    // Finite output alone could also mean a relay that had fallen silent, so some signal must
    // still be present.
    EXPECT_GT (std::abs (pitchRelayWetFrame (relay.state).left) + std::abs (relay.state.buffer[100].left),
               0.0f);
}

TEST (PitchRelay, TheBlockFormEqualsTicksAndInvalidRatesCountAs44100)
{
    const auto in = tone (250.0, 44100.0, 20000, 30000);
    auto s = settings (0.03f, 5.0f, 0.6f, 0.7f);
    s.drift = 3.0f;

    // Drift is switched on, so equal output also requires the same seed and the same sequence of
    // draws in both forms.
    Relay ticked (44100.0, 77u);
    std::vector<StereoFrame> expected;
    for (size_t n = 0; n < in.size(); ++n)
        expected.push_back (pitchRelayTick (ticked.state, in[n], 0.5f * in[n], s));

    std::vector<float> right (in.size());
    for (size_t n = 0; n < in.size(); ++n)
        right[n] = 0.5f * in[n];
    for (const double rate : { 44100.0, 0.0, std::numeric_limits<double>::quiet_NaN() })
    {
        SCOPED_TRACE (rate);
        Relay blocked (rate, 77u);
        std::vector<float> outL (in.size()), outR (in.size());
        for (size_t from = 0; from < in.size(); from += 256)
        {
            // 30000 is not a multiple of 256: after 117 full blocks a last one of 48 frames
            // remains, which covers a short block as well.
            const int n = (int) std::min<size_t> (256, in.size() - from);
            pitchRelayProcessBlock (blocked.state, in.data() + from, right.data() + from, s,
                                    outL.data() + from, outR.data() + from, n);
        }
        for (size_t n = 0; n < in.size(); ++n)
        {
            ASSERT_EQ (outL[n], expected[n].left) << "sample " << n;
            ASSERT_EQ (outR[n], expected[n].right) << "sample " << n;
        }
    }
}
