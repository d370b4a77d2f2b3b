/*
 * Builds shaping curves from parameter arrays and checks the values they give. buildCvShaperCurve
 * turns a preset or the stored custom points into an ordered list of points, and cvShaperTick
 * reads that list for one input. In bipolar range the input -1..1 is mapped onto curve positions
 * 0..1 and the result is mapped back. The block function must agree exactly with the single-sample
 * one.
 */
#include "catalogue/entries/PadsMotionIndexes.h"
#include "dsp/CvShaper.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

using namespace nodewharf;

namespace
{
using Parameters = std::array<float, cvShaperModule::paramCount>;

Parameters presetParameters (float preset, bool bipolar)
{
    Parameters v {};
    v[cvShaperModule::range] = bipolar ? 1.0f : 0.0f;
    v[cvShaperModule::preset] = preset;
    // Point 0 stays at (0, 0) from the zero fill, so the stored custom points form a plain
    // diagonal while a preset is chosen.
    v[cvShaperModule::pointCount] = 2.0f;
    v[cvShaperModule::pointXParam (1)] = 1.0f;
    v[cvShaperModule::pointYParam (1)] = 1.0f;
    return v;
}

// The count is given apart from the points so that a test can store one that is too small or too
// large for them.
Parameters customParameters (float count, const std::vector<std::array<float, 2>>& points)
{
    auto v = presetParameters ((float) cvShaperPreset::custom, false);
    v[cvShaperModule::pointCount] = count;
    for (size_t i = 0; i < points.size(); ++i)
    {
        v[cvShaperModule::pointXParam ((int) i)] = points[i][0];
        v[cvShaperModule::pointYParam ((int) i)] = points[i][1];
    }
    return v;
}

float shape (const Parameters& v, float x)
{
    const auto curve = buildCvShaperCurve (v.data());
    const bool bipolar = v[cvShaperModule::range] >= 0.5f;
    // The linear flag is worked out here because cvShaperTick takes it as an argument beside the
    // curve.
    const bool linear = v[cvShaperModule::preset] == 0.0f;
    return cvShaperTick (curve, linear, bipolar, x);
}
} // namespace

TEST (CvShaper, PresetsAndRanges)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        float preset;
        bool bipolar;
        float x, expect;
    };
    // Bipolar Invert at 0.5 goes to position 0.75, reads 0.25 there and returns -0.5. Ease In at
    // 0.375 is halfway between two points, so it gives the mean of 0.0625 and 0.25, not the square
    // of 0.375.
    const Case cases[] = {
        { "bipolar Linear passes", 0, true, 0.3f, 0.3f },
        { "bipolar Linear clamps", 0, true, 1.7f, 1.0f },
        { "bipolar Linear clamps below", 0, true, -3.0f, -1.0f },
        { "NaN reads as 0", 0, true, nan, 0.0f },
        { "unipolar Linear clamps to 0..1", 0, false, -0.3f, 0.0f },
        { "unipolar Ease In at a point", 1, false, 0.5f, 0.25f },
        { "unipolar Ease In between (0.25, 0.0625) and (0.5, 0.25)", 1, false, 0.375f, 0.15625f },
        { "Ease Out", 2, false, 0.25f, 0.4375f },
        { "bipolar S-Curve at 0 is 0", 3, true, 0.0f, 0.0f },
        { "bipolar S-Curve at 1 is 1", 3, true, 1.0f, 1.0f },
        { "Invert", 4, false, 0.2f, 0.8f },
        { "bipolar Invert", 4, true, 0.5f, -0.5f },
        { "a NaN through a curve is the middle", 4, true, nan, 0.0f },
        { "a preset beyond the list is five straight points", 9, false, 0.6f, 0.6f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_FLOAT_EQ (shape (presetParameters (c.preset, c.bipolar), c.x), c.expect);
    }

    // Linear and Invert are straight and need just their two ends; the eased preset has a point at
    // each quarter.
    EXPECT_EQ (buildCvShaperCurve (presetParameters (0, true).data()).count, 2);
    EXPECT_EQ (buildCvShaperCurve (presetParameters (4, true).data()).count, 2);
    EXPECT_EQ (buildCvShaperCurve (presetParameters (1, true).data()).count, 5);
    // Infinity is read as an input of 0, not limited to 1. For a bipolar NaN the same rule gives
    // 0.5, the position of input 0.
    EXPECT_EQ (cvShaperInputPosition (std::numeric_limits<float>::infinity(), false), 0.0f);
    EXPECT_EQ (cvShaperInputPosition (nan, true), 0.5f);
}

TEST (CvShaper, CustomPointsStayInOrder)
{
    struct Case
    {
        const char* what;
        float count;
        std::vector<std::array<float, 2>> stored;
        std::vector<std::array<float, 2>> expect;
    };
    // The first and last points are pinned to x = 0 and x = 1, whatever x is stored. Points
    // between them keep at least 0.005 from their neighbours: with four points, the second can go
    // no further than 1 - 2 x 0.005 = 0.99, and a third stored at 0.1 is then raised to 0.995.
    const Case cases[] = {
        { "pointCount 1 uses two points",
          1,
          { { 0.3f, 0.2f }, { 0.9f, 0.7f } },
          { { 0, 0.2f }, { 1, 0.7f } } },
        { "coinciding points move apart",
          4,
          { { 0, 0 }, { 0.5f, 0.5f }, { 0.5f, 0.6f }, { 1, 1 } },
          { { 0, 0 }, { 0.5f, 0.5f }, { 0.505f, 0.6f }, { 1, 1 } } },
        { "a point past the end leaves room for the next",
          4,
          { { 0, 0 }, { 2.0f, 0.5f }, { 0.1f, 0.6f }, { 1, 1 } },
          { { 0, 0 }, { 0.99f, 0.5f }, { 0.995f, 0.6f }, { 1, 1 } } },
        { "outputs are limited to 0..1",
          3,
          { { 0, 1.4f }, { 0.5f, -0.2f }, { 1, 0.5f } },
          { { 0, 1 }, { 0.5f, 0 }, { 1, 0.5f } } },
        { "a NaN point sits just after the one before",
          3,
          { { 0, 0 },
            { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN() },
            { 1, 1 } },
          { { 0, 0 }, { 0.005f, 0 }, { 1, 1 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto curve = buildCvShaperCurve (customParameters (c.count, c.stored).data());
        // The count must match before the loop, or the points compared below would not belong
        // together.
        ASSERT_EQ (curve.count, (int) c.expect.size());
        for (size_t i = 0; i < c.expect.size(); ++i)
        {
            EXPECT_FLOAT_EQ (curve.points[i].x, c.expect[i][0]) << i;
            EXPECT_FLOAT_EQ (curve.points[i].y, c.expect[i][1]) << i;
        }
    }

    // Nine points evenly spaced from 0 to 1, so the ninth already ends the curve at x = 1.
    std::vector<std::array<float, 2>> many;
    for (int i = 0; i < 9; ++i)
        many.push_back ({ (float) i / 8.0f, 0.5f });
    const auto nine = buildCvShaperCurve (customParameters (12, many).data());
    EXPECT_EQ (nine.count, 9) << "pointCount 12 uses nine";
    EXPECT_EQ (nine.points[8].x, 1.0f);
}

TEST (CvShaper, BlockEqualsSamples)
{
    const auto v = presetParameters (3, true);
    const auto curve = buildCvShaperCurve (v.data());
    std::vector<float> in (300), out (300);
    // The ramp runs from -1.5 to just under 1.5, so both limits of the bipolar range are crossed.
    // Its 300 samples are 37 groups of eight and four more, which also covers the tail of a loop
    // working in eights.
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = -1.5f + 3.0f * (float) i / 300.0f;
    cvShaperProcessBlock (curve, false, true, in.data(), out.data(), (int) in.size());
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ (out[i], cvShaperTick (curve, false, true, in[i]));
}
