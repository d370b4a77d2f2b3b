/*
 * Renders impulses and tones through a multi-tap echo and checks where the echoes land, how loud
 * they are and on which side. The caller prepares a state, calls beginBlock at the start of a
 * block and then ticks frame by frame; a tick replaces the two samples it is given. The state
 * holds the history and the current delay time, so a change of settings takes effect over later
 * ticks. Further tests cover release, odd sample rates, allocation and the block version.
 */
#include "dsp/TapEcho.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace nodewharf;

namespace
{
constexpr double rate = 48000.0;

/** Only the listed taps sound, at level 1; no tail, full wet, open tone. */
TapEchoSettings taps (std::initializer_list<int> active, int count, float time)
{
    // Tap numbers count from 0 here, while the case names count from 1. Tap z sounds at time * (1
    // + z / 4): with a time of 0.1 s, tap 3 comes at 0.175 s and tap 8 at 0.3 s.
    TapEchoSettings s;
    s.levels.fill (0.0f);
    for (const int z : active)
        s.levels[(size_t) z] = 1.0f;
    s.count = count;
    s.time = time;
    s.tail = 0.0f;
    s.mix = 1.0f;
    s.tone = 1.0f;
    s.pingPong = 1;
    s.pendulum = 0;
    return s;
}

std::unique_ptr<TapEchoState> makeEcho (const TapEchoSettings& settings, double sampleRate = rate)
{
    // The state must be prepared with its sample rate before the first tick; an unprepared one
    // passes its input through.
    auto s = std::make_unique<TapEchoState>();
    tapEchoPrepare (*s, sampleRate, settings);
    return s;
}

struct Rendered
{
    std::vector<float> left, right;
};

/** An impulse (on `leftIn`, `rightIn`) then silence, in blocks of 64 frames, one frame per call. */
Rendered renderImpulse (TapEchoState& s, const TapEchoSettings& settings, int frames, float leftIn = 1.0f,
                        float rightIn = 1.0f)
{
    Rendered out { std::vector<float> ((size_t) frames), std::vector<float> ((size_t) frames) };
    for (int i = 0; i < frames; ++i)
    {
        if (i % 64 == 0)
            TapEcho::beginBlock (s, true, false);
        // The tick writes its output over l and r, so they are set afresh for each frame, or the
        // output would be fed back in.
        float l = i == 0 ? leftIn : 0.0f, r = i == 0 ? rightIn : 0.0f;
        tapEchoTick (s, l, r, settings, true);
        out.left[(size_t) i] = l;
        out.right[(size_t) i] = r;
    }
    return out;
}

/** The sum of `x` around frame `at` (the tone lowpass smears an echo over a few frames). */
double echoAt (const std::vector<float>& x, double at)
{
    // The window runs from 2 frames before the echo to 39 after it. Summing restores the level
    // that the lowpass spread out, provided that the next echo is further away than that.
    double sum = 0.0;
    for (int i = (int) at - 2; i < (int) at + 40; ++i)
        if (i >= 0 && i < (int) x.size())
            sum += x[(size_t) i];
    return sum;
}

double total (const std::vector<float>& x)
{
    // Absolute values keep a stray positive and a stray negative sample from cancelling out.
    double sum = 0.0;
    for (const float v : x)
        sum += std::abs (v);
    return sum;
}
} // namespace

TEST (TapEcho, EchoesAtTheTapTimesAndLevels)
{
    struct Echo
    {
        double seconds;
        double left, right;
    };
    struct Case
    {
        const char* what;
        TapEchoSettings settings;
        std::vector<Echo> echoes;
    };
    const double half = 1.0 / std::sqrt (2.0);
    // Tap 3 would sound on the right in ping-pong; its flip moves it to the left and leaves its
    // time and level alone.
    auto flipped = taps ({ 0, 3, 8 }, 16, 0.1f);
    flipped.panFlip[3] = 1;
    auto stereoRouting = taps ({ 0, 1 }, 4, 0.1f);
    stereoRouting.pingPong = 0;
    // The level is divided by the square root of the number of sounding taps, not of the tap
    // count: two taps out of 4 give 0.707 each, three out of 16 give 0.577.
    const Case cases[] = {
        { "one tap, ping-pong: on the left only", taps ({ 0 }, 4, 0.5f), { { 0.5, 1.0, 0.0 } } },
        { "two taps: left then right, each 1/sqrt 2",
          taps ({ 0, 1 }, 4, 0.5f),
          { { 0.5, half, 0.0 }, { 0.625, 0.0, half } } },
        { "taps 1, 4 and 9 alternate",
          taps ({ 0, 3, 8 }, 16, 0.1f),
          { { 0.1, 1 / std::sqrt (3.0), 0.0 },
            { 0.175, 0.0, 1 / std::sqrt (3.0) },
            { 0.3, 1 / std::sqrt (3.0), 0.0 } } },
        { "a pan flip moves tap 4 left",
          flipped,
          { { 0.1, 1 / std::sqrt (3.0), 0.0 },
            { 0.175, 1 / std::sqrt (3.0), 0.0 },
            { 0.3, 1 / std::sqrt (3.0), 0.0 } } },
        { "stereo routing keeps a left input left",
          stereoRouting,
          { { 0.1, half, 0.0 }, { 0.125, half, 0.0 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto s = makeEcho (c.settings);
        const bool leftOnly = c.settings.pingPong == 0;
        // Stereo routing is tested with the left input alone, so a leak to the right side would
        // show. The render of 0.7 s leaves room after the latest echo at 0.625 s.
        const auto out = renderImpulse (*s, c.settings, (int) (0.7 * rate), 1.0f, leftOnly ? 0.0f : 1.0f);
        // The listed echoes use up the whole expected sum, so an extra echo at another place
        // pushes the total over the tolerance.
        double expectedTotal = 0.0;
        for (const auto& e : c.echoes)
        {
            EXPECT_NEAR (echoAt (out.left, e.seconds * rate), e.left, 0.01) << e.seconds;
            EXPECT_NEAR (echoAt (out.right, e.seconds * rate), e.right, 0.01) << e.seconds;
            expectedTotal += e.left + e.right;
        }
        // Nothing else: no echo before the first tap or between the taps.
        EXPECT_NEAR (total (out.left) + total (out.right), expectedTotal, 0.02);
    }
}

TEST (TapEcho, TailRepeatsForwardOrPendulum)
{
    struct Case
    {
        const char* what;
        uint8_t pendulum;
        std::vector<std::pair<double, double>> echoes; // multiples of the time, level
    };
    // Sixteen taps span 4 times the delay time, which is one pass. Going forward, tap 0 returns at
    // 1, 5 and 9. As a pendulum the second pass runs backwards and tap 0 comes last, at 1 + 4 + 15
    // / 4 = 8.75; the third pass puts it at 9.
    const Case cases[] = {
        { "forward: the pattern returns after 4 times at half level",
          0,
          { { 1.0, 1.0 }, { 5.0, 0.5 }, { 9.0, 0.25 } } },
        { "pendulum: reversed at 0.5, forward again after 8 times at 0.25",
          1,
          { { 1.0, 1.0 }, { 8.75, 0.5 }, { 9.0, 0.25 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto settings = taps ({ 0 }, 16, 0.05f);
        settings.tail = 0.5f;
        settings.pendulum = c.pendulum;
        settings.pingPong = 0;
        auto s = makeEcho (settings);
        // One time is 2400 frames, so 9.5 times reach past the last echo at 9. The two late
        // pendulum echoes are 600 frames apart, well outside the summing window.
        const auto out = renderImpulse (*s, settings, (int) (0.05 * rate * 9.5), 1.0f, 1.0f);
        for (const auto& [multiple, level] : c.echoes)
            EXPECT_NEAR (echoAt (out.left, multiple * 0.05 * rate), level, 0.01) << multiple;
    }
}

TEST (TapEcho, MixBlendsInputAndEchoes)
{
    struct Case
    {
        const char* what;
        float mix, dry, wet;
    };
    // At 0.5 both parts are at full level, so the middle is not half of each; moving away from it
    // lowers one part and leaves the other at 1.
    const Case cases[] = { { "mix 0 is the input", 0.0f, 1.0f, 0.0f },
                           { "mix 0.5 is input plus echoes", 0.5f, 1.0f, 1.0f },
                           { "mix 1 is the echoes", 1.0f, 0.0f, 1.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto settings = taps ({ 0 }, 1, 0.02f);
        settings.mix = c.mix;
        auto s = makeEcho (settings);
        const auto out = renderImpulse (*s, settings, 2000);
        // Frame 0 holds just the dry impulse, because the one echo comes 960 frames later.
        EXPECT_NEAR (out.left[0], c.dry, 1e-6);
        EXPECT_NEAR (echoAt (out.left, 0.02 * rate), c.wet, 0.01);
    }
}

TEST (TapEcho, TimeChangesCrossfadeOrGlide)
{
    auto settings = taps ({ 0 }, 1, 0.5f);
    auto s = makeEcho (settings);
    // Both samples start at 0 and stay silent; this test follows the current time rather than the
    // sound.
    float l = 0.0f, r = 0.0f;
    TapEcho::beginBlock (*s, false, false);
    tapEchoTick (*s, l, r, settings, false);
    // With TIME unpatched a new time crossfades over 25 ms (1200 frames) and then takes over.
    settings.time = 0.25f;
    // After 1199 ticks the fade has not finished, so the old time must still be reported. The two
    // ticks after the check take it over the end.
    for (int i = 0; i < 1199; ++i)
        tapEchoTick (*s, l, r, settings, false);
    EXPECT_EQ (s->currentTime, 0.5);
    tapEchoTick (*s, l, r, settings, false);
    tapEchoTick (*s, l, r, settings, false);
    EXPECT_EQ (s->currentTime, 0.25);

    // A moving TIME input glides, never faster than 4 s of delay per second.
    settings.timeBase = 0.25f;
    tapEchoTick (*s, l, r, settings, false); // the base appears: one crossfade, to the same time
    // 1300 ticks outlast the 1200-frame fade, so the glide below starts from a settled time of
    // 0.25.
    for (int i = 0; i < 1300; ++i)
        tapEchoTick (*s, l, r, settings, false);
    settings.time = 2.0f;
    for (int i = 0; i < 480; ++i)
        tapEchoTick (*s, l, r, settings, false);
    // 480 ticks are 10 ms, and at 4 s per second the delay may grow by 0.04 s. The time has
    // reached 0.29, still far from its target of 2.
    EXPECT_NEAR (s->currentTime, 0.25 + 480 * 4.0 / rate, 1e-6);
}

TEST (TapEcho, HistoryBeforeALongSilenceReadsAsSilence)
{
    auto settings = taps ({ 0 }, 1, 0.05f);
    auto s = makeEcho (settings);
    // n is 2400 frames, the first delay time. The new time of 0.5 s is 24000 frames, or 10 n.
    const int n = (int) (0.05 * rate);
    std::vector<float> out;
    for (int i = 0; i < 12 * n; ++i)
    {
        if (i % 64 == 0)
            TapEcho::beginBlock (*s, false, false);
        if (i == 4 * n)
            settings.time = 0.5f; // would reach back to the impulse at frame 0 around frame 10 n
        float l = i == 0 ? 1.0f : 0.0f, r = l;
        tapEchoTick (*s, l, r, settings, true);
        out.push_back (l);
    }
    EXPECT_NEAR (echoAt (out, n), 1.0, 0.01);
    double late = 0.0;
    // The sum starts one delay time after the echo, when its lowpass tail is over, and ends after
    // frame 10 n, where the old impulse would return. It must be exactly 0, so even a tiny
    // remainder fails.
    for (int i = 2 * n; i < 12 * n; ++i)
        late += std::abs (out[(size_t) i]);
    EXPECT_EQ (late, 0.0);
}

TEST (TapEcho, ReleasedOrUnpreparedPassesTheInput)
{
    // The settings ask for full wet, so a working echo would remove the dry signal. Getting the
    // input back unchanged shows that the state is being bypassed.
    auto settings = taps ({ 0 }, 4, 0.1f);
    auto s = makeEcho (settings);
    tapEchoRelease (*s);
    TapEchoState never;
    for (auto* echo : { s.get(), &never })
    {
        TapEcho::beginBlock (*echo, false, false);
        for (int i = 0; i < 100; ++i)
        {
            float l = 0.3f, r = -0.2f;
            tapEchoTick (*echo, l, r, settings, true);
            ASSERT_EQ (l, 0.3f);
            ASSERT_EQ (r, -0.2f);
        }
    }
}

TEST (TapEcho, RatesAndInvalidRates)
{
    struct Case
    {
        double rate, expected;
        int ringEntries;
    };
    // A rate of 0 or NaN falls back to 44100 and must give the same ring size as that rate.
    const Case cases[] = { { 44100.0, 44100.0, 756 },
                           { 96000.0, 96000.0, 1643 },
                           { 0.0, 44100.0, 756 },
                           { std::numeric_limits<double>::quiet_NaN(), 44100.0, 756 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        auto settings = taps ({ 0 }, 1, 0.02f);
        auto s = makeEcho (settings, c.rate);
        EXPECT_EQ (s->sampleRate, c.expected);
        EXPECT_EQ (s->history.ringEntries(), c.ringEntries);
        // The furthest read must stay inside the ring, or it would wrap round onto newer frames.
        EXPECT_LT (s->reach, (float) s->ringLength);
        const auto out = renderImpulse (*s, settings, 2000);
        // The echo is sought at the rate in use, not the one passed in: frame 882 at 44100 and
        // 1920 at 96000, both within the 2000 rendered frames.
        EXPECT_NEAR (echoAt (out.left, 0.02 * c.expected), 1.0, 0.01);
    }
}

// In real time a longer time only raises the wanted size: nothing allocates on the audio thread.
TEST (TapEcho, RealTimeRenderingNeverAllocates)
{
    auto settings = taps ({ 0, 4, 9, 15 }, 16, 0.3f);
    settings.tail = 0.6f;
    settings.pendulum = 1;
    auto s = makeEcho (settings);
    // The counter starts after makeEcho, so what the preparation allocates is not counted.
    test::AllocationCounter allocations;
    for (int i = 0; i < 20000; ++i)
    {
        if (i % 64 == 0)
            TapEcho::beginBlock (*s, true, false);
        // The jump from 0.3 s to 32 s comes in the middle of a block, with tail and pendulum on,
        // when a larger history is wanted at once.
        if (i == 5000)
            settings.time = 32.0f;
        float l = std::sin (0.01f * (float) i), r = 0.5f * l;
        tapEchoTick (*s, l, r, settings, i % 3 == 0);
    }
    EXPECT_EQ (allocations.count(), 0);
}

TEST (TapEcho, BlockEqualsOneFrameCalls)
{
    // The first echo comes after 480 frames, longer than a block of 256, so echoes cross block
    // borders and the history must carry over correctly. The tail brings the pattern back every
    // 960 frames.
    auto settings = taps ({ 0, 2, 5 }, 8, 0.01f);
    settings.tail = 0.4f;
    settings.tone = 0.5f;
    settings.mix = 0.6f;
    auto a = makeEcho (settings);
    auto b = makeEcho (settings);
    std::vector<float> left (4096), right (4096);
    for (size_t i = 0; i < left.size(); ++i)
    {
        left[i] = std::sin (0.02f * (float) i);
        right[i] = std::cos (0.03f * (float) i);
    }
    // The block call works in place on these copies, while the single ticks read the untouched
    // input.
    auto blockL = left, blockR = right;
    for (int start = 0; start < 4096; start += 256)
    {
        TapEcho::beginBlock (*b, true, false);
        float* channels[] = { blockL.data() + start, blockR.data() + start };
        tapEchoProcess (*b, channels, 2, 256, settings, true);
        // Both states get beginBlock at the same frames, so a difference can come just from the
        // way the frames are processed.
        TapEcho::beginBlock (*a, true, false);
        for (int i = start; i < start + 256; ++i)
        {
            float l = left[(size_t) i], r = right[(size_t) i];
            tapEchoTick (*a, l, r, settings, true);
            ASSERT_EQ (l, blockL[(size_t) i]) << i;
            ASSERT_EQ (r, blockR[(size_t) i]) << i;
        }
    }
}
