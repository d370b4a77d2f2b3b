/*
 * Checks wavetables built from raw 2048-sample frames: the band-limited levels, the filter kernel
 * of each frame, interpolated reads, level selection and peak normalization. Expected values come
 * from slow, independent helpers, a direct transform and a plain Catmull-Rom read, so they share
 * no shortcuts with the code under test. A read picks a frame and a level, each as an index plus a
 * fraction, and blends between neighbours; the tests check those blends first and then the
 * clamping in front of them.
 */
#include "assets/Wavetable.h"

#include "AssetTestFiles.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <complex>
#include <random>

using namespace nodewharf;

namespace
{
constexpr double pi = juce::MathConstants<double>::pi;

// The cycle of one frame at one level, without its guard samples.
std::vector<float> levelCycle (const Wavetable& table, int level, int frame)
{
    const auto& l = table.levels[(size_t) level];
    // Each frame takes length + 4 samples, one guard before the cycle and three after. At level 3,
    // with length 512, the cycle of frame 1 starts at 516 + 1 = 517.
    const float* start = l.samples.data() + (size_t) frame * (size_t) (l.length + 4) + 1;
    return { start, start + l.length };
}

// Amplitude of harmonic k of a cycle, by a direct transform.
double harmonicAmplitude (const std::vector<float>& cycle, int k)
{
    std::complex<double> sum;
    const auto n = (double) cycle.size();
    for (size_t j = 0; j < cycle.size(); ++j)
        sum += (double) cycle[j] * std::polar (1.0, -2.0 * pi * k * (double) j / n);
    // Doubling adds the mirrored bin, so a sine of amplitude 1 gives 1. At half the cycle length
    // there is no separate mirror, and the result is twice the amplitude.
    return 2.0 * std::abs (sum) / n;
}

// Rises from -1 to just under 1 and jumps back at the wrap, which gives it energy in all harmonics
// up to Nyquist.
std::vector<float> sawFrame()
{
    std::vector<float> s (wavetableFrameSize);
    for (int i = 0; i < wavetableFrameSize; ++i)
        s[(size_t) i] = 2.0f * (float) i / wavetableFrameSize - 1.0f;
    return s;
}

// The obvious Catmull-Rom read on the raw cycle, wrapping by index arithmetic instead of guard samples.
float slowLevelRead (const Wavetable& table, double phase, FractionalIndex frame, int level)
{
    const int u = table.levels[(size_t) level].length;
    const auto a = levelCycle (table, level, frame.index);
    // The next frame is touched only when there is a fraction, so the last frame can be read with
    // fraction 0 without running past the end.
    const auto b = frame.fraction != 0.0f ? levelCycle (table, level, frame.index + 1) : a;
    // With length 512 and phase 0.3 the position is 153.6: i is 153, t is 0.6, and the four points
    // are 152 to 155.
    const double pos = u * phase;
    const int i = (int) pos;
    const float t = (float) (pos - i);
    float p[4];
    for (int m = 0; m < 4; ++m)
    {
        // Adding u keeps the dividend from going negative: at i = 0 the point before is (0 - 1 + 0
        // + 512) % 512 = 511.
        const size_t at = (size_t) ((i - 1 + m + u) % u);
        p[m] = a[at] + (b[at] - a[at]) * frame.fraction;
    }
    // The cubic passes through its middle points: t = 0 gives p[1] and t = 1 would give p[2].
    return p[1]
           + 0.5f * t
                 * ((p[2] - p[0])
                    + t
                          * ((2.0f * p[0] - 5.0f * p[1] + 4.0f * p[2] - p[3])
                             + t * (3.0f * (p[1] - p[2]) + p[3] - p[0])));
}
} // namespace

TEST (Wavetable, LevelsHaveTheirLengthsAndGuardSamples)
{
    auto frames = sawFrame();
    const auto sine = test::sineCycles (2048, 3);
    frames.insert (frames.end(), sine.begin(), sine.end());
    const Wavetable table ("two", frames);
    ASSERT_EQ (table.getFrameCount(), 2);
    ASSERT_EQ (table.filterKernels.size(), 2u);

    // Levels 0 and 1 both keep the full length, then the length halves down to a floor of 64.
    // Level 1 holds harmonics up to 512, so even its highest one has four samples per period.
    const int lengths[] = { 2048, 2048, 1024, 512, 256, 128, 64, 64, 64, 64, 64 };
    for (int level = 0; level < wavetableLevelCount; ++level)
    {
        SCOPED_TRACE (level);
        const auto& l = table.levels[(size_t) level];
        ASSERT_EQ (l.length, lengths[level]);
        ASSERT_EQ (l.samples.size(), 2u * (size_t) (l.length + 4));
        for (int f = 0; f < 2; ++f)
        {
            const float* s = l.samples.data() + (size_t) f * (size_t) (l.length + 4);
            // The cycle lies in s[1] to s[length]. A four-point read at its first sample needs
            // s[0], and one at its last sample needs s[length + 1] and s[length + 2], so the
            // guards must be exact copies from the other end.
            EXPECT_EQ (s[0], s[l.length]);
            EXPECT_EQ (s[l.length + 1], s[1]);
            EXPECT_EQ (s[l.length + 2], s[2]);
            EXPECT_EQ (s[l.length + 3], s[3]);
        }
    }
}

TEST (Wavetable, LevelsKeepOnlyTheirBand)
{
    auto sine = test::sineCycles (2048, 1);
    auto dc = std::vector<float> (2048, 0.7f);
    auto saw = sawFrame();
    std::vector<float> frames;
    for (auto* f : { &sine, &dc, &saw })
        frames.insert (frames.end(), f->begin(), f->end());
    const Wavetable table ("bands", frames);

    for (int level = 0; level < wavetableLevelCount; ++level)
    {
        SCOPED_TRACE (level);
        const auto pure = levelCycle (table, level, 0);
        EXPECT_NEAR (harmonicAmplitude (pure, 1), 1.0, 1e-4) << "a sine keeps its amplitude";
        EXPECT_NEAR (*std::max_element (pure.begin(), pure.end()), 1.0f, 2e-3f);
        for (auto v : levelCycle (table, level, 1))
            ASSERT_NEAR (v, 0.0f, 1e-5f) << "DC is removed";
    }

    const auto poorest = levelCycle (table, 10, 2);
    const double fundamental = harmonicAmplitude (poorest, 1);
    EXPECT_NEAR (fundamental, harmonicAmplitude (saw, 1), 1e-5) << "level 10 of a saw is its fundamental";
    // Stops below 32, the Nyquist bin of the 64-sample cycle.
    for (int k = 2; k < 32; ++k)
        EXPECT_LT (harmonicAmplitude (poorest, k), 1e-5) << k;

    const auto level1 = levelCycle (table, 1, 2);
    // The band edge is sharp: harmonic 512 passes unchanged and 513 is gone.
    EXPECT_NEAR (harmonicAmplitude (level1, 512), harmonicAmplitude (saw, 512), 1e-6);
    EXPECT_LT (harmonicAmplitude (level1, 513), 1e-5);
    EXPECT_LT (harmonicAmplitude (levelCycle (table, 0, 2), 1024), 1e-5) << "level 0 drops the Nyquist bin";
}

TEST (Wavetable, FilterKernelsFollowTheSpectrum)
{
    auto frames = std::vector<float> (2048, 0.0f);
    auto bright = sawFrame();
    frames.insert (frames.end(), bright.begin(), bright.end());
    const Wavetable table ("kernels", frames);

    // Silence has no peak to scale to 1, so the result must be zeros; a NaN from dividing by that
    // peak would fail here.
    for (auto v : table.filterKernels[0])
        EXPECT_EQ (v, 0.0f) << "silence has an all-zero kernel";

    // Peak gain 1 over 0..Nyquist, and a minimum-phase response keeps most energy at its start.
    const auto& k = table.filterKernels[1];
    double peakGain = 0.0, early = 0.0, total = 0.0;
    // Samples the frequency response at 129 evenly spaced points, bin 128 being Nyquist of a
    // 256-point transform.
    for (int bin = 0; bin <= 128; ++bin)
    {
        std::complex<double> sum;
        for (int n = 0; n < wavetableKernelSize; ++n)
            sum += (double) k[(size_t) n] * std::polar (1.0, -2.0 * pi * bin * n / 256.0);
        peakGain = std::max (peakGain, std::abs (sum));
    }
    for (int n = 0; n < wavetableKernelSize; ++n)
    {
        total += k[(size_t) n] * k[(size_t) n];
        // The first 8 kernel samples have to hold more than half of the energy.
        early += n < 8 ? k[(size_t) n] * k[(size_t) n] : 0.0;
    }
    EXPECT_NEAR (peakGain, 1.0, 1e-4);
    EXPECT_GT (early / total, 0.5);
}

TEST (Wavetable, ReadsMatchASlowReadOnNoise)
{
    // The fixed seed makes a failure repeatable, and noise leaves no symmetry that could hide a
    // wrong index.
    std::mt19937 random (7);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    std::vector<float> frames (3 * 2048);
    for (auto& v : frames)
        v = noise (random);
    const Wavetable table ("noise", frames);

    std::uniform_real_distribution<double> unit (0.0, 1.0);
    for (int n = 0; n < 2000; ++n)
    {
        // The first two rounds pin the ends of the range: phase 0 needs the guard before the
        // cycle, and the largest double below 1 needs those after it.
        const double phase = n == 0 ? 0.0 : (n == 1 ? std::nextafter (1.0, 0.0) : unit (random));
        const int level = n % wavetableLevelCount;
        // The index stays at 0 or 1 of three frames, so the next frame exists; every third round
        // has fraction 0 to cover the unblended read.
        const FractionalIndex frame { n % 2, n % 3 == 0 ? 0.0f : (float) unit (random) };
        ASSERT_NEAR (readWavetableLevel (table, phase, frame, level),
                     slowLevelRead (table, phase, frame, level), 1e-5f)
            << "phase " << phase << " level " << level;
    }

    // Index 1 skips the leading guard. With all fractions zero nothing is interpolated, so the
    // match has to be exact.
    const auto first = table.levels[3].samples[1];
    EXPECT_EQ (readWavetableSample (table, 0.0, { 0, 0.0f }, { 3, 0.0f }), first)
        << "phase 0 is the first sample";

    const float a = readWavetableLevel (table, 0.3, { 1, 0.25f }, 4),
                b = readWavetableLevel (table, 0.3, { 1, 0.25f }, 5);
    EXPECT_NEAR (readWavetableSample (table, 0.3, { 1, 0.25f }, { 4, 0.75f }), a + (b - a) * 0.75f, 1e-6f);
}

TEST (Wavetable, ReadClampsPositionAndLevel)
{
    std::vector<float> frames;
    for (int f = 0; f < 3; ++f)
    {
        // The frames hold 1, 2 and 3 cycles, so reading the wrong one gives a different value at
        // the chosen phase.
        auto s = test::sineCycles (2048, f + 1);
        frames.insert (frames.end(), s.begin(), s.end());
    }
    const Wavetable table ("clamp", frames);
    const double phase = 0.37;

    struct Case
    {
        const char* what;
        float position, level;
        FractionalIndex frame, levelAt;
    };
    // Position 0 to 1 spans the three frames: 0.75 * 2 = 1.5, which is frame 1 with fraction 0.5.
    // NaN has to be caught explicitly, because it compares false with both limits.
    const Case cases[] = {
        { "position 1 is the last frame", 1.0f, 0.0f, { 2, 0.0f }, { 0, 0.0f } },
        { "a negative position is frame 0", -0.5f, 0.0f, { 0, 0.0f }, { 0, 0.0f } },
        { "NaN position is frame 0", std::nanf (""), 0.0f, { 0, 0.0f }, { 0, 0.0f } },
        { "level 12 is level 10", 0.5f, 12.0f, { 1, 0.0f }, { 10, 0.0f } },
        { "NaN level is level 0", 0.5f, std::nanf (""), { 1, 0.0f }, { 0, 0.0f } },
        { "fractions carry over", 0.75f, 2.5f, { 1, 0.5f }, { 2, 0.5f } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (readWavetable (table, phase, c.position, c.level),
                   readWavetableSample (table, phase, c.frame, c.levelAt));
    }
}

TEST (Wavetable, LevelSelectionFollowsTheIncrement)
{
    struct Case
    {
        const char* what;
        double increment;
        float level;
    };
    // The expected levels follow log2 (4096 * increment), clamped to 0 to 10: 1/1024 gives log2
    // (4) = 2, and 0.25 gives log2 (1024) = 10.
    const Case cases[] = {
        { "at 1/4096", 1.0 / 4096.0, 0.0f },     { "below 1/4096", 1.0e-6, 0.0f },
        { "one octave up", 1.0 / 2048.0, 1.0f }, { "two octaves up", 1.0 / 1024.0, 2.0f },
        { "at a quarter", 0.25, 10.0f },         { "above a quarter", 0.6, 10.0f },
        { "NaN", std::nan (""), 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_FLOAT_EQ (selectWavetableLevel (c.increment), c.level);
    }
    // Between octaves the level is fractional: 4096 / 1448.15 is about 2.828, or 2 to the power
    // 1.5.
    EXPECT_NEAR (selectWavetableLevel (1.0 / 1448.15), 1.5f, 1e-4f);

    const auto split = splitLevelPosition (3.25f);
    EXPECT_EQ (split.index, 3);
    EXPECT_FLOAT_EQ (split.fraction, 0.25f);
}

TEST (Wavetable, NormalizePeakOnlyScalesDown)
{
    struct Case
    {
        const char* what;
        std::vector<float> in, out;
        bool ok;
    };
    const float nan = std::nanf ("");
    // The peak is an absolute value, so -2 halves both samples. The 3.0 in the refused cases would
    // show any scaling done before the bad value was found.
    const Case cases[] = {
        { "scales a peak above 1", { 0.5f, -2.0f }, { 0.25f, -1.0f }, true },
        { "leaves a quiet table", { 0.5f, -0.9f }, { 0.5f, -0.9f }, true },
        { "refuses NaN unchanged", { 3.0f, nan }, { 3.0f, nan }, false },
        { "refuses infinity unchanged", { 3.0f, INFINITY }, { 3.0f, INFINITY }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto v = c.in;
        EXPECT_EQ (normalizePeak (v), c.ok);
        ASSERT_EQ (v.size(), c.out.size());
        // NaN is unequal to itself and needs its own check, while infinity compares equal.
        for (size_t i = 0; i < v.size(); ++i)
            EXPECT_TRUE (v[i] == c.out[i] || (std::isnan (v[i]) && std::isnan (c.out[i])));
    }
}

TEST (Wavetable, ReadsDoNotAllocate)
{
    const Wavetable table ("sine", test::sineCycles (2048, 1));
    float sum = 0.0f;
    // Created after the table, whose sample vectors need the heap, so that only the reads are
    // counted.
    const test::AllocationCounter allocations;
    for (int i = 0; i < 1000; ++i)
        sum += readWavetable (table, i / 1000.0, 0.5f, (float) (i % 11));
    EXPECT_EQ (allocations.count(), 0u);
    // Using the sum keeps the reads from being optimized away.
    EXPECT_TRUE (std::isfinite (sum));
}
