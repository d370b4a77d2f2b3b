/*
 * Drives the step sequencer with patterns short enough to work out by hand. Each tick advances the
 * clock, picks a step, adds the offset, limits the result to -1..1 and glides towards it. The
 * glide length is not part of the settings: patternBuilderSyncHold sets it on the state before the
 * ticks. State carries over between runs, and the last test compares whole blocks with single
 * ticks on separate copies of everything the kernel changes.
 */
#include "dsp/PatternBuilder.h"

#include <gtest/gtest.h>

#include <vector>

using namespace nodewharf;

namespace
{
constexpr int samplesPerStep = 100;

PatternBuilderSettings settingsFor (int steps, float offset = 0.0f)
{
    PatternBuilderSettings s;
    // The increment is the part of a step covered by one sample, so 1/100 makes a step last 100
    // samples.
    s.increment = 1.0 / samplesPerStep;
    s.steps = steps;
    s.offset = offset;
    return s;
}

StepPattern patternOf (std::initializer_list<float> values)
{
    StepPattern p;
    size_t i = 0;
    // The list must not be longer than the pattern's values. Steps it leaves out keep their
    // defaults, and settings.steps decides how many are played.
    for (const auto v : values)
        p.values[i++] = v;
    return p;
}

std::vector<float> run (PatternBuilderState& s, const StepPattern& pattern,
                        const PatternBuilderSettings& settings, int samples)
{
    std::vector<float> out;
    // The last argument is true on every 64th sample, like the first sample of a block; the block
    // test below sets it at its own block starts.
    for (int i = 0; i < samples; ++i)
        out.push_back (patternBuilderTick (s, pattern, settings, false, false, nullptr, i % 64 == 0).cv);
    return out;
}
} // namespace

TEST (PatternBuilder, StepsWithoutGlideAndOffsetWithinRange)
{
    const auto pattern = patternOf ({ 0.5f, -0.25f, 0.9f });
    struct Case
    {
        const char* what;
        float offset;
        std::vector<float> expect;
    };
    // Four values for three steps: the fourth is step 0 again after the wrap. The offset is added
    // before the limit, so 0.9 + 0.25 = 1.15 gives 1, and -0.25 - 1 gives -1.
    const Case cases[] = {
        { "no offset", 0.0f, { 0.5f, -0.25f, 0.9f, 0.5f } },
        { "offset shifts, never beyond +1", 0.25f, { 0.75f, 0.0f, 1.0f, 0.75f } },
        { "never below -1", -1.0f, { -0.5f, -1.0f, -0.1f, -0.5f } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PatternBuilderState s;
        const auto out = run (s, pattern, settingsFor (3, c.offset), 4 * samplesPerStep);
        for (size_t k = 0; k < c.expect.size(); ++k)
        {
            // The first and the last sample of each step are checked, so a step that came one
            // sample early or late would fail.
            EXPECT_NEAR (out[k * samplesPerStep], c.expect[k], 1e-6f);
            EXPECT_NEAR (out[k * samplesPerStep + samplesPerStep - 1], c.expect[k], 1e-6f);
        }
    }
}

TEST (PatternBuilder, GlideRampsLinearlyFromTheLastValue)
{
    const auto pattern = patternOf ({ 0.0f, 1.0f });
    PatternBuilderState s;
    // A glide of 50 samples moves 1/50 of the distance per sample, starting with the step's first
    // sample: 0.02 at sample 100, 25/50 at 124 and 1 at 149. On the way down, sample 209 is the
    // tenth, so 1 - 10/50 = 0.8.
    patternBuilderSyncHold (s, 50);
    const auto out = run (s, pattern, settingsFor (2), 3 * samplesPerStep);
    EXPECT_EQ (out[0], 0.0f) << "the first step has nothing to glide from";
    EXPECT_NEAR (out[samplesPerStep], 0.02f, 1e-6f);
    EXPECT_NEAR (out[samplesPerStep + 24], 0.5f, 1e-6f);
    EXPECT_EQ (out[samplesPerStep + 49], 1.0f) << "ends exactly on the step after 50 samples";
    EXPECT_EQ (out[2 * samplesPerStep - 1], 1.0f);
    EXPECT_NEAR (out[2 * samplesPerStep + 9], 0.8f, 1e-6f);
    EXPECT_EQ (s.displayValue, out.back());

    // A new glide length starts from the value played last, without a jump.
    patternBuilderSyncHold (s, 10);
    EXPECT_EQ (s.glide.getCurrentValue(), (double) s.displayValue);
    EXPECT_FALSE (s.glide.isSmoothing());
    // Asking for the length already set must leave it as it is.
    patternBuilderSyncHold (s, 10);
    EXPECT_EQ (s.glideLength, 10);
}

TEST (PatternBuilder, ResetAndStop)
{
    const auto pattern = patternOf ({ 0.1f, 0.2f, 0.3f, 0.4f });
    PatternBuilderState s;
    const auto settings = settingsFor (4);
    // 210 samples end ten samples into step 2, so the reset below comes in the middle of a step.
    for (int i = 0; i < 2 * samplesPerStep + 10; ++i)
        patternBuilderTick (s, pattern, settings, false, false, nullptr, i % 64 == 0);
    ASSERT_EQ (s.clock.step, 2);
    EXPECT_NEAR (patternBuilderTick (s, pattern, settings, false, true, nullptr, false).cv, 0.1f, 1e-6f)
        << "a reset plays step 0 at once";

    auto stopped = settings;
    // Only running changes. The step reached by the reset stays, so its 0.1 keeps sounding and no
    // clock goes out.
    stopped.running = false;
    const auto out = patternBuilderTick (s, pattern, stopped, false, false, nullptr, true);
    EXPECT_FALSE (out.clock);
    EXPECT_NEAR (out.cv, 0.1f, 1e-6f) << "stopping holds the step's value";
}

TEST (PatternBuilder, BlockEqualsSamples)
{
    // 2000 is not a multiple of 256: seven full blocks are followed by one of 208, which tests a
    // short last block.
    constexpr int n = 2000, blockLength = 256;
    std::vector<float> clock (n), reset (n), random (n);
    std::vector<ClockPosition> positions;
    for (int i = 0; i < n; ++i)
    {
        // The clock is high for 45 samples and low for 45. The reset is a single high sample at
        // 1100, and the random input rises at 600 and 1800, all inside blocks rather than at their
        // edges.
        clock[(size_t) i] = (i / 45) % 2 ? 1.0f : 0.0f;
        reset[(size_t) i] = i == 1100 ? 1.0f : 0.0f;
        random[(size_t) i] = (i / 600) % 2 ? 1.0f : 0.0f;
        positions.push_back (clockPositionAt (i * 0.009, 0.25, true, i == 0));
    }

    struct Case
    {
        const char* what;
        bool external, synced, random;
        int64_t glide;
    };
    const Case cases[] = {
        { "free with glide and fills", false, false, true, 30 },
        { "external clock", true, false, false, 0 },
        { "synced with glide", false, true, false, 12 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto settings = settingsFor (5, 0.2f);
        settings.direction = playDirection::pendulum;
        settings.external = c.external;
        // Random fills write into the pattern and advance the random state, so each form needs its
        // own pattern and its own number, both starting equal.
        auto blockPattern = patternOf ({ -0.5f, 0.25f, 0.75f, -1.0f, 0.0f });
        auto singlePattern = blockPattern;
        uint32_t blockRandom = 5, singleRandom = 5;
        PatternBuilderState block, single;
        patternBuilderSyncHold (block, c.glide);
        patternBuilderSyncHold (single, c.glide);

        std::vector<float> cv (n), clockOut (n);
        bool blockChanged = false, singleChanged = false;
        for (int start = 0; start < n; start += blockLength)
            blockChanged |= patternBuilderProcessBlock (
                block, blockPattern, blockRandom, settings, clock.data() + start, reset.data() + start,
                c.random ? random.data() + start : nullptr, c.synced ? positions.data() + start : nullptr,
                true, cv.data() + start, clockOut.data() + start, std::min (blockLength, n - start));

        for (int i = 0; i < n; ++i)
        {
            // The fill comes before the tick, so a step played on the trigger's own sample already
            // uses the new value. The block form has to keep the same order.
            if (c.random)
                singleChanged |= singlePattern.randomizeCvOnTrigger (random[(size_t) i] > 0.5f, singleRandom,
                                                                     settings.steps);
            const auto o = patternBuilderTick (
                single, singlePattern, settings, clock[(size_t) i] > 0.5f, reset[(size_t) i] > 0.5f,
                c.synced ? &positions[(size_t) i] : nullptr, i % blockLength == 0);
            ASSERT_EQ (cv[(size_t) i], o.cv) << i;
            ASSERT_EQ (clockOut[(size_t) i] > 0.5f, o.clock) << i;
        }
        EXPECT_EQ (blockChanged, singleChanged);
        // The pattern may change only where the random input is connected; a null input must leave
        // it alone.
        EXPECT_EQ (blockChanged, c.random);
    }
}
