/*
 * Tests a stereo delay line that stores frames in a ring and reads them back at a fractional
 * delay. Delay 1 is the frame pushed last, and a delay between two frames mixes them linearly.
 * Whatever lies beyond the pushed history reads as silence. The tests go from hand-worked delays
 * and non-finite input to a long comparison with a history that keeps every frame.
 */
#include "dsp/StereoDelayLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace nodewharf;

namespace
{
/** Frame n of a test history: distinct on each side and never 0. */
StereoFrame frameNumber (int n)
{
    // Frame 0 is 1 and -0.5, frame 9 is 10 and -5. The opposite signs make swapped sides show up.
    return { (float) (n + 1), -(float) (n + 1) * 0.5f };
}
} // namespace

TEST (StereoDelayLine, ReadsBackWhatWasPushedAndSilenceBeyondIt)
{
    StereoDelayLine line (100.0);
    const int k = 10;
    for (int n = 0; n < k; ++n)
        line.push (frameNumber (n).left, frameNumber (n).right);
    ASSERT_EQ (line.filled, (uint64_t) k);

    const auto first = frameNumber (0);
    const auto last = frameNumber (k - 1);
    struct Case
    {
        const char* what;
        double delay;
        StereoFrame expected;
    };
    // Ten frames are stored. Delay 2.5 lies between frames 8 and 7, whose left values 9 and 8 give
    // 8.5. Delay 10.5 mixes frame 0 with the silence before it and gives 0.5; delay 11 finds
    // nothing. Non-finite delays must give silence too, because they cannot be turned into a frame
    // index.
    const Case cases[] = {
        { "delay 1 is the last frame", 1.0, last },
        { "delay k is the first frame", (double) k, first },
        { "half way between two frames",
          2.5,
          { 0.5f * (frameNumber (k - 2).left + frameNumber (k - 3).left),
            0.5f * (frameNumber (k - 2).right + frameNumber (k - 3).right) } },
        { "past the first frame only half of it is left",
          k + 0.5,
          { 0.5f * first.left, 0.5f * first.right } },
        { "beyond the history", k + 1.0, {} },
        { "far beyond the line", 1.0e12, {} },
        { "NaN", std::numeric_limits<double>::quiet_NaN(), {} },
        { "infinite", std::numeric_limits<double>::infinity(), {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto got = line.read (c.delay);
        EXPECT_FLOAT_EQ (got.left, c.expected.left);
        EXPECT_FLOAT_EQ (got.right, c.expected.right);
    }
}

TEST (StereoDelayLine, StoresNonFiniteValuesAsSilence)
{
    const float denormal = std::numeric_limits<float>::denorm_min();
    struct Case
    {
        const char* what;
        float value, stored;
    };
    const Case cases[] = {
        { "NaN", std::numeric_limits<float>::quiet_NaN(), 0.0f },
        { "+infinity", std::numeric_limits<float>::infinity(), 0.0f },
        { "-infinity", -std::numeric_limits<float>::infinity(), 0.0f },
        { "a denormal is kept", denormal, denormal },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        StereoDelayLine line (4.0);
        // The bad value goes to the left in one frame and to the right in the next. The good value
        // beside it must survive, so the sides are cleaned separately.
        line.push (c.value, 0.25f);
        line.push (0.5f, c.value);
        // Whole delays need no mixing, so the stored values can be compared exactly, down to the
        // denormal.
        EXPECT_EQ (line.read (2.0), (StereoFrame { c.stored, 0.25f }));
        EXPECT_EQ (line.read (1.0), (StereoFrame { 0.5f, c.stored }));
    }
}

TEST (StereoDelayLine, MatchesAPlainHistoryAcrossManyWrapsOnSeededNoise)
{
    const double maxDelay = 37.3;
    StereoDelayLine line (maxDelay);
    // 37.3 rounds up to 38, and 2 more makes 40 frames. At most 39 of them count as filled, so 500
    // pushes go round the ring more than twelve times.
    const auto length = line.frames.size();
    ASSERT_EQ (length, (size_t) 40) << "ceil(maxDelay) + 2 frames";

    std::mt19937 random (20231);
    std::uniform_real_distribution<float> values (-1.0f, 1.0f);
    // Up to the whole history, where the older neighbour of the oldest frame must read as silence.
    std::uniform_real_distribution<double> delays (0.0, (double) length - 1.0);
    std::vector<StereoFrame> history;

    // The slow version keeps every frame and looks back by index.
    auto frameBack = [&history] (size_t back) -> StereoFrame
    { return back >= 1 && back <= history.size() ? history[history.size() - back] : StereoFrame {}; };

    for (int n = 0; n < 500; ++n)
    {
        for (int r = 0; r < 4; ++r)
        {
            // The first draw is a whole delay from 1 to 39, where the fraction is 0. The other
            // three are fractional and lie between 1 and 40.
            const double delay = r == 0 ? std::floor (delays (random)) + 1.0 : delays (random) + 1.0;
            const auto whole = (size_t) delay;
            const auto frac = (float) (delay - (double) whole);
            // The plain history grows without end, so the line's limit is applied by hand. At
            // delay 39.5 the newer frame is still there, but frame 40 counts as silence although
            // the history has it.
            const auto filled = std::min (history.size(), length - 1);
            const auto newer = whole <= filled ? frameBack (whole) : StereoFrame {};
            const auto older = whole < filled ? frameBack (whole + 1) : StereoFrame {};
            const auto got = line.read (delay);
            SCOPED_TRACE (delay);
            EXPECT_NEAR (got.left, (1.0f - frac) * newer.left + frac * older.left, 1e-6f);
            EXPECT_NEAR (got.right, (1.0f - frac) * newer.right + frac * older.right, 1e-6f);
        }
        // Braces evaluate from left to right, so the left side takes the first draw and the
        // sequence is repeatable. The reads come before this push, so the first round runs on an
        // empty line.
        const StereoFrame next { values (random), values (random) };
        line.push (next.left, next.right);
        history.push_back (next);
        EXPECT_EQ (line.filled, std::min ((uint64_t) history.size(), (uint64_t) length - 1));
    }
}
