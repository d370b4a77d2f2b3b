/*
 * Exercises a stereo tape effect whose whole memory is a CassetteState. cassetteInit prepares that
 * state for a rate and a seed, cassetteTick moves it on by one sample and returns a StereoFrame,
 * and cassetteProcessBlock must produce the same samples as single ticks. Delay, tone, reel and
 * noise carry over between calls, so successive runs on one state continue the same playback, and
 * comparisons start from states made alike. Several tests read state fields such as current,
 * dropoutShown and reelPosition instead of the audio, so those fields are part of the tested
 * behaviour.
 */
#include "dsp/Cassette.h"
#include "dsp/KernelTestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace nodewharf;
using namespace nodewharf::test;

namespace
{
constexpr uint64_t seed = 1128354643u;

CassetteState cassetteAt (double rate, uint64_t s = seed)
{
    CassetteState state;
    cassetteInit (state, rate, s);
    return state;
}

// Feeds the same signal to both channels and keeps the left output. The state is advanced in
// place, so a second call carries on where the first stopped; the crossfade and reel tests rely on
// this.
std::vector<float> runLeft (CassetteState& state, const std::vector<float>& input,
                            const CassetteSettings& settings)
{
    std::vector<float> out (input.size());
    for (size_t i = 0; i < input.size(); ++i)
        out[i] = cassetteTick (state, input[i], input[i], settings).left;
    return out;
}

/** Wobble and hiss off: what is left is delay and tone. */
CassetteSettings steady (int tape)
{
    return { tape, 0.0f, 0.2f, 0.0f, 1.0f, 1.0f };
}
} // namespace

TEST (Cassette, WithoutWobbleItIsATenMillisecondDelayThatNeverChanges)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
        for (const int tape : { (int) cassetteChrome, (int) cassetteWorn })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, tape " << tape);
            auto state = cassetteAt (rate);
            // 10 ms is 441, 480 and 960 samples at the three rates. The samples before it must be
            // exactly 0, so nothing of the input may leak past the delay.
            const auto delay = (size_t) std::round (0.01 * rate);
            std::vector<float> input ((size_t) rate, 0.0f);
            const size_t second = (size_t) (0.6 * rate);
            input[0] = 0.5f;
            input[second] = 0.5f;
            const auto out = runLeft (state, input, steady (tape));
            for (size_t n = 0; n < delay; ++n)
                ASSERT_EQ (out[n], 0.0f) << n;
            EXPECT_NE (out[delay], 0.0f);
            // The same impulse later gives the same response: no modulation of any kind.
            for (size_t n = 0; n < 2000; ++n)
                ASSERT_NEAR (out[second + delay + n], out[delay + n], 1e-6f) << n;
        }
}

// The frames are compared for exact equality while the other settings are high, so a mix of 0 must
// return the input bit for bit, not merely close to it.
TEST (Cassette, MixZeroOutputsTheDryInput)
{
    auto state = cassetteAt (48000.0);
    const auto left = seededNoise (3000, 1.0f, 1);
    const auto right = seededNoise (3000, 1.0f, 2);
    const CassetteSettings settings { cassetteWorn, 1.0f, 1.0f, 1.0f, 0.0f, 4.0f };
    for (size_t i = 0; i < left.size(); ++i)
        ASSERT_EQ (cassetteTick (state, left[i], right[i], settings), (StereoFrame { left[i], right[i] }))
            << i;
}

TEST (Cassette, DropoutsFollowTheTape)
{
    struct Case
    {
        int tape;
        bool dropouts;
    };
    const Case cases[] = { { cassetteChrome, false }, { cassetteFerric, true }, { cassetteWorn, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.tape);
        auto state = cassetteAt (48000.0);
        const CassetteSettings settings { c.tape, 1.0f, 0.2f, 0.25f, 1.0f, 1.0f };
        float deepest = 0.0f;
        // Ten seconds of silence suffice because the dropout depth is read from the state after
        // each tick, not from the sound. Chrome must stay at exactly 0; the other two tapes must
        // exceed 0.1 at least once.
        for (int n = 0; n < 48000 * 10; ++n)
        {
            cassetteTick (state, 0.0f, 0.0f, settings);
            deepest = std::max (deepest, state.dropoutShown);
        }
        if (c.dropouts)
            EXPECT_GT (deepest, 0.1f);
        else
            EXPECT_EQ (deepest, 0.0f);
    }
}

TEST (Cassette, SwitchingTheTapeCrossfadesThroughTheMiddleOne)
{
    auto state = cassetteAt (48000.0);
    // A single tick is enough to put the first tape's preset in force, without a fade. The fade to
    // the worn tape starts with the next run: 600 samples at 48 kHz are 12.5 ms, half of the 25
    // ms.
    runLeft (state, { 0.0f }, steady (cassetteChrome));
    EXPECT_EQ (state.current, state.presets[cassetteChrome]);
    runLeft (state, std::vector<float> (600, 0.0f), steady (cassetteWorn));
    for (size_t v = 0; v < state.current.size(); ++v)
    {
        const float ferric = state.presets[cassetteFerric][v];
        // The tolerance scales with how far a value travels between the outer tapes, so large and
        // small preset values are held to the same relative accuracy. A value equal on both tapes
        // gets a tolerance of 0.
        const float range = std::abs (state.presets[cassetteWorn][v] - state.presets[cassetteChrome][v]);
        EXPECT_NEAR (state.current[v], ferric, 1e-4f * range)
            << "half way through 25 ms the tape is ferric: " << v;
    }
    runLeft (state, std::vector<float> (600, 0.0f), steady (cassetteWorn));
    for (size_t v = 0; v < state.current.size(); ++v)
        EXPECT_FLOAT_EQ (state.current[v], state.presets[cassetteWorn][v]) << v;
}

TEST (Cassette, WobbleModulatesTheDelay)
{
    const auto tone = sineWave (48000, 1000.0, 48000.0, 0.3f);
    auto plain = cassetteAt (48000.0);
    auto wobbly = cassetteAt (48000.0);
    const auto flat = runLeft (plain, tone, steady (cassetteFerric));
    auto settings = steady (cassetteFerric);
    settings.wobble = 1.0f;
    const auto moving = runLeft (wobbly, tone, settings);
    // The same tone, its phase pulled about by several degrees.
    float difference = 0.0f;
    // The first half second is left out so that start-up does not count. At 1 kHz one sample of
    // extra delay turns the phase by 7.5 degrees; on a tone of amplitude 0.3 a difference of 0.05
    // takes about 9.6 degrees.
    for (size_t n = 24000; n < tone.size(); ++n)
        difference = std::max (difference, std::abs (moving[n] - flat[n]));
    EXPECT_GT (difference, 0.05f);
}

TEST (Cassette, TheReelWindsOneWayPerHalfHourAndBack)
{
    auto state = cassetteAt (48000.0);
    EXPECT_FLOAT_EQ (cassetteReelPosition (state), 0.29f);
    runLeft (state, std::vector<float> (48000, 0.0f), steady (cassetteFerric));
    // The position needs double precision: one step is 1 / (1800 x 48000), about 1.2e-8, less than
    // half the spacing of floats near 0.29, so a float would never move.
    EXPECT_NEAR (state.reelPosition, 0.29 + 1.0 / 1800.0, 1e-9) << "one second of thirty minutes";

    struct Case
    {
        double position;
        float shown;
    };
    // The stored position runs from 0 to 2 and the shown one folds back above 1: 1.25 is shown as
    // 2 - 1.25 = 0.75.
    const Case cases[] = { { 0.5, 0.5f }, { 1.0, 1.0f }, { 1.25, 0.75f }, { 1.999, 0.001f } };
    for (const auto& c : cases)
    {
        state.reelPosition = c.position;
        EXPECT_NEAR (cassetteReelPosition (state), c.shown, 1e-6f) << c.position;
    }
    // Half a step below 2, one tick lands half a step past it, so the wrapped position must be
    // about 0.5 steps. Resetting to 0 would pass as well; staying above 2 would not.
    state.reelPosition = 2.0 - 0.5 * state.reelStep;
    runLeft (state, { 0.0f }, steady (cassetteFerric));
    EXPECT_LT (state.reelPosition, state.reelStep) << "past 2 the reel starts again at 0";
}

TEST (Cassette, TheSeedDecidesTheWobbleAndHiss)
{
    const CassetteSettings settings { cassetteWorn, 1.0f, 0.5f, 1.0f, 1.0f, 2.0f };
    const auto input = sineWave (9600, 300.0, 48000.0, 0.2f);
    auto a = cassetteAt (48000.0, seed);
    auto b = cassetteAt (48000.0, seed);
    auto c = cassetteAt (48000.0, seed + 4);
    const auto outA = runLeft (a, input, settings);
    EXPECT_EQ (outA, runLeft (b, input, settings));
    EXPECT_NE (outA, runLeft (c, input, settings));
}

TEST (Cassette, NonFiniteInputIsSilenceThenPlayResumes)
{
    auto state = cassetteAt (48000.0);
    // 2000 samples outlast the 480-sample delay, so a NaN stored in the line would have had time
    // to reach the output. The tone that follows shows that the same state still plays.
    const auto silent = runLeft (state, std::vector<float> (2000, std::numeric_limits<float>::quiet_NaN()),
                                 steady (cassetteFerric));
    EXPECT_EQ (peakFrom (silent), 0.0f);
    const auto out = runLeft (state, sineWave (4800, 1000.0, 48000.0, 0.3f), steady (cassetteFerric));
    EXPECT_GT (peakFrom (out, 2400), 0.1f);
}

TEST (Cassette, InvalidRatesPrepareFor44100)
{
    for (const double rate : { 0.0, -1.0, std::numeric_limits<double>::infinity() })
    {
        auto state = cassetteAt (rate);
        EXPECT_EQ (state.sampleRate, 44100.0);
        EXPECT_EQ (state.baseDelay, 441.0);
    }
}

TEST (Cassette, BlockEqualsTicks)
{
    auto ticked = cassetteAt (44100.0);
    // The copy gives both forms the same starting state, noise included. The settings change at
    // the second pass and then stay, so whatever is still gliding has to carry over from one block
    // to the next.
    auto blocked = ticked;
    const auto left = seededNoise (512, 1.0f, 7);
    const auto right = seededNoise (512, 1.0f, 8);
    std::vector<float> outL (512), outR (512);
    CassetteSettings settings { cassetteFerric, 0.6f, 0.2f, 0.25f, 1.0f, 1.0f };
    for (int pass = 0; pass < 3; ++pass)
    {
        if (pass == 1)
            settings = { cassetteWorn, 0.9f, 0.7f, 0.5f, 0.6f, 3.0f };
        cassetteProcessBlock (blocked, settings, left.data(), right.data(), outL.data(), outR.data(), 512);
        for (size_t n = 0; n < 512; ++n)
            ASSERT_EQ (cassetteTick (ticked, left[n], right[n], settings), (StereoFrame { outL[n], outR[n] }))
                << pass << ", " << n;
    }
}

TEST (Cassette, TheTapeParameterRoundsToATape)
{
    struct Case
    {
        float value;
        int tape;
    };
    // Halves go to the even neighbour: 0.5 gives 0 and 1.5 gives 2, whereas rounding away from
    // zero would turn 0.5 into ferric. Values outside the range stop at the end tapes, and NaN
    // gives chrome.
    const Case cases[] = { { 0.0f, cassetteChrome },
                           { 0.5f, cassetteChrome },
                           { 0.51f, cassetteFerric },
                           { 1.5f, cassetteWorn },
                           { 7.0f, cassetteWorn },
                           { -3.0f, cassetteChrome },
                           { std::numeric_limits<float>::quiet_NaN(), cassetteChrome } };
    for (const auto& c : cases)
        EXPECT_EQ (cassetteTapeType (c.value), c.tape) << c.value;
}
