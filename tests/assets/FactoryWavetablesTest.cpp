/*
 * Checks the built-in wavetables against waveforms worked out afresh from their formulas, and
 * checks that lookups by bank, module index and id agree with the rows of kFactoryWavetables.
 * Samples come by two paths: finished tables from getBuiltInWavetable, which callers share, and
 * single frames generated on the spot at a length the caller picks. Several tests index the rows
 * by bank value, so they rely on the row order that the first test checks.
 */
#include "assets/FactoryWavetables.h"

#include <gtest/gtest.h>

#include <thread>

using namespace nodewharf;

namespace
{
constexpr double pi = juce::MathConstants<double>::pi;

const float* frameOf (const Wavetable& table, int frame)
{
    // Frames lie end to end in one array. The cast comes before the product so that the offset is
    // computed in size_t, not int; the frame number is not range-checked.
    return table.samples.data() + (size_t) frame * wavetableFrameSize;
}
} // namespace

TEST (FactoryWavetables, EveryBuiltInTableHasItsRowsShape)
{
    for (int bank = 0; bank < factoryWavetableCount; ++bank)
    {
        const auto& row = kFactoryWavetables[bank];
        SCOPED_TRACE (row.displayName);
        // A row's position must equal its bank's value, or every kFactoryWavetables[(int) bank]
        // would pick another table's row.
        EXPECT_EQ ((int) row.bank, bank);
        const auto& table = getBuiltInWavetable (row.bank);
        ASSERT_NE (table, nullptr);
        EXPECT_EQ (table->name, row.displayName);
        EXPECT_EQ (table->getFrameCount(), row.frameCount);
        float peak = 0.0f;
        for (auto v : table->samples)
        {
            // std::max keeps the old peak when handed a NaN, so the peak checks below would miss
            // one.
            ASSERT_TRUE (std::isfinite (v));
            peak = std::max (peak, std::abs (v));
        }
        EXPECT_LE (peak, 1.0f);
        EXPECT_GT (peak, 0.1f) << "no built-in table is silent";
    }
}

TEST (FactoryWavetables, BasicShapesAndHarmonicSeries)
{
    const auto& basic = *getBuiltInWavetable (WavetableBank::basic);
    for (int i = 0; i < wavetableFrameSize; i += 97)
    {
        const double p = (double) i / wavetableFrameSize, theta = 2.0 * pi * p;
        SCOPED_TRACE (i);
        EXPECT_NEAR (frameOf (basic, 0)[i], std::sin (theta), 1e-6);
        // asin folds the angle back into -pi/2 to pi/2, and 2/pi scales that to -1 to 1: a
        // triangle starting at zero.
        EXPECT_NEAR (frameOf (basic, 1)[i], 2.0 / pi * std::asin (std::sin (theta)), 1e-6);
        // The saw rises from 0, jumps at half a cycle and climbs back: p = 0.25 gives 0.5, p =
        // 0.75 gives 2 * (0.75 - 1) = -0.5.
        EXPECT_NEAR (frameOf (basic, 2)[i], 2.0 * (p - std::floor (p + 0.5)), 1e-6);
        EXPECT_EQ (frameOf (basic, 3)[i], p < 0.5 ? 1.0f : -1.0f);
    }

    const auto& harmonics = *getBuiltInWavetable (WavetableBank::harmonics);
    for (int i = 0; i < wavetableFrameSize; i += 31)
    {
        const double theta = 2.0 * pi * i / wavetableFrameSize;
        EXPECT_NEAR (frameOf (harmonics, 0)[i], std::sin (theta), 1e-5);
        EXPECT_NEAR (frameOf (harmonics, 15)[i], std::sin (16.0 * theta), 1e-5) << "frame 15 is harmonic 16";
    }
}

TEST (FactoryWavetables, PreviewIsTheUnnormalisedMiddleFrame)
{
    const auto basic = makeFactoryPreview (WavetableBank::basic);
    for (int i = 0; i < 64; ++i)
        EXPECT_NEAR (basic[(size_t) i], 2.0 * (i / 64.0 - std::floor (i / 64.0 + 0.5)), 1e-6)
            << "frame 2, the saw";

    const auto& row = kFactoryWavetables[(int) WavetableBank::talkbox];
    float expected[64];
    generateFactoryFrame (row, row.frameCount / 2, expected, 64);
    const auto vowel = makeFactoryPreview (WavetableBank::talkbox);
    // Exact equality holds only if the preview is generated at 64 points by the same code, without
    // rescaling. std::equal reads as many expected values as the preview has, so the preview must
    // not be longer than 64.
    EXPECT_TRUE (std::equal (vowel.begin(), vowel.end(), expected));
}

TEST (FactoryWavetables, VowelFramesAreSumsOfTheirHarmonics)
{
    // At t = 0 the first vowel of the talkbox sweep, with its formant amplitudes and phases.
    const auto& sweep = kVowelSweeps[0];
    const auto& v = kVowelFormants[sweep.vowels[0]];
    std::vector<float> frame (256);
    generateVowelFrame (sweep, 0.0, frame.data(), 256);

    const double centres[3] = { v.f1, v.f2, v.f3 };
    for (int j = 0; j < 256; j += 17)
    {
        double expected = 0.0;
        for (int h = 1; h <= 28; ++h)
        {
            // The base level falls as h to the power 1.5: harmonic 4 gets 0.17 / (4 * 2) =
            // 0.02125. Only the fundamental is boosted.
            double a = 0.17 / (h * std::sqrt ((double) h)) + (h == 1 ? sweep.fundamentalBoost : 0.0);
            for (int m = 0; m < 3; ++m)
                a += sweep.gains[m] * std::exp (-0.5 * std::pow ((h - centres[m]) / sweep.widths[m], 2.0));
            // The phase offset is zero for h = 1, so the spread shifts only the higher harmonics.
            expected +=
                a * std::sin (2.0 * pi * h * j / 256.0 + sweep.phaseSpread * std::sin (0.72 * (h - 1)));
        }
        EXPECT_NEAR (frame[(size_t) j], expected, 1e-4) << j;
    }
}

TEST (FactoryWavetables, BuiltOnceAndSharedByEveryCaller)
{
    // Sized up front so that each thread writes its own element without a lock or a reallocation.
    std::vector<const Wavetable*> seen (8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back ([&seen, i] { seen[i] = getBuiltInWavetable (WavetableBank::sync).get(); });
    for (auto& t : threads)
        t.join();
    for (auto* table : seen)
        EXPECT_EQ (table, seen[0]);

    const auto first = getBuiltInWavetable (WavetableBank::alloy);
    EXPECT_EQ (getBuiltInWavetable (WavetableBank::alloy), first);
    // Compares sample values, not addresses, since makeFactoryWavetable is called here apart from
    // the shared table.
    EXPECT_EQ (makeFactoryWavetable (kFactoryWavetables[(int) WavetableBank::alloy])->samples, first->samples)
        << "a rebuild makes identical frames";
}

TEST (FactoryWavetables, ModuleTableChoice)
{
    const auto own = std::make_shared<const Wavetable> ("own", std::vector<float> (2048, 0.0f));
    // A module's own table wins over the index; the index counts only when that pointer is null.
    EXPECT_EQ (getFactoryWavetable (own, 5), own);
    EXPECT_EQ (getFactoryWavetable (nullptr, 6), getBuiltInWavetable (WavetableBank::talkbox));

    // Indices from a patch or host state are checked before use.
    for (int outside : { -1, 18, 1000, INT32_MIN })
        EXPECT_EQ (getFactoryWavetable (nullptr, outside), getBuiltInWavetable (WavetableBank::basic))
            << outside;
}

TEST (FactoryWavetables, IdsNameTheirBanks)
{
    // An empty result equals no bank, so an id that is not found fails here, as would one shared
    // by two rows.
    for (const auto& row : kFactoryWavetables)
        EXPECT_EQ (findWavetableBankById (row.id), row.bank) << row.id;
    EXPECT_EQ (findWavetableBankById ("Basic"), std::nullopt) << "ids are exact";
    EXPECT_EQ (findWavetableBankById (""), std::nullopt);
    EXPECT_STREQ (kFactoryWavetables[(int) WavetableBank::glassVowels].id, "glass-vowels");
    EXPECT_STREQ (kFactoryWavetables[(int) WavetableBank::bitSteps].id, "bit-steps");
}
