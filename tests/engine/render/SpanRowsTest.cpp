#include "engine/render/SpanRows.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>

namespace nodewharf
{
namespace
{
constexpr float infinity = std::numeric_limits<float>::infinity();

// Values where lanes and scalar code part most easily: NaN, infinities, signed zeros, subnormals, the
// clamps' own limits and values just past them.
const float awkward[] = { std::numeric_limits<float>::quiet_NaN(),
                          -std::numeric_limits<float>::quiet_NaN(),
                          infinity,
                          -infinity,
                          0.0f,
                          -0.0f,
                          1.0e-45f,
                          -1.0e-45f,
                          std::numeric_limits<float>::max(),
                          -std::numeric_limits<float>::max(),
                          1.0f,
                          1.0000001f,
                          -60.0f,
                          -60.00001f,
                          160.0f,
                          160.00002f,
                          0.05f,
                          0.95f,
                          0.3f,
                          -0.7f };

bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

/** Each awkward value through the lanes, four at a time, against `scalar` one at a time. */
template <typename Lanes, typename Scalar>
void expectLanesMatch (const char* what, Lanes lanes, Scalar scalar)
{
    static_assert (std::size (awkward) % 4 == 0);
    for (size_t i = 0; i < std::size (awkward); i += 4)
    {
        float out[4];
        fastmath::store (out, lanes (spanRows::F32x4::load (awkward + i)));
        for (size_t k = 0; k < 4; ++k)
            EXPECT_TRUE (sameBits (out[k], scalar (awkward[i + k])))
                << what << " of " << awkward[i + k] << ": " << out[k] << " against "
                << scalar (awkward[i + k]);
    }
}

TEST (SpanRows, LanesGiveTheScalarBits)
{
    const std::pair<float, float> limits[] = {
        { 0.0f, 1.0f }, { -60.0f, 160.0f }, { 0.05f, 0.95f }, { -octaveCvLimit, octaveCvLimit }
    };
    for (const auto& [low, high] : limits)
    {
        SCOPED_TRACE (testing::Message() << "clamped to " << low << " .. " << high);
        expectLanesMatch (
            "clamp",
            [low = low, high = high] (spanRows::F32x4 x) { return spanRows::clampLanes (x, low, high); },
            [low = low, high = high] (float x) { return std::clamp (x, low, high); });
    }
    expectLanesMatch ("finite or zero", spanRows::finiteOrZeroLanes, finiteOrZero);
}

// A column of every length a span can end on, read as the per-row reader reads it, and the padding after it
// defined.
TEST (SpanRows, PlainRowsReadAsRowByRow)
{
    std::array<CableSample, subBlockCapacity> column {};
    for (size_t i = 0; i < column.size(); ++i)
        column[i] = monoCableSample (awkward[i % std::size (awkward)]);
    CableList plain;
    plain.directCount = 1;
    plain.direct = column.data();
    const CableList unpatched;

    for (const int length : { 1, 2, 3, 4, 5, 7, 8, 61, 64 })
        for (const bool patched : { true, false })
        {
            SCOPED_TRACE (testing::Message() << length << " rows, " << (patched ? "patched" : "unpatched"));
            const auto& list = patched ? plain : unpatched;
            std::array<float, subBlockCapacity> rows;
            rows.fill (-123.0f);
            spanRows::readPlainRows (list, patched, length, 0.25f, rows.data());
            for (int i = 0; i < length; ++i)
                EXPECT_TRUE (sameBits (rows[(size_t) i], ModuleSpan::readPlain (list, i, 0.25f)))
                    << "row " << i;
            for (int i = length; i < spanRows::paddedLength (length); ++i)
                EXPECT_NE (rows[(size_t) i], -123.0f) << "padding row " << i;
        }
}
// Mono rows over a column that held pairs: each row written whole, the rows after the span left as they were.
TEST (SpanRows, MonoRowsStoreWhatTheRowByRowStoreGives)
{
    std::array<float, subBlockCapacity> values;
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = awkward[(i * 7) % std::size (awkward)];
    const CableSample pair { 3.0f, -5.0f, true };
    for (const int length : { 1, 3, 4, 5, 6, 7, 8, 63, 64 })
    {
        SCOPED_TRACE (testing::Message() << length << " rows");
        std::array<CableSample, subBlockCapacity> column;
        column.fill (pair);
        spanRows::storeMonoRows (column.data(), values.data(), length);
        for (int i = 0; i < subBlockCapacity; ++i)
        {
            const auto want = i < length ? monoCableSample (values[(size_t) i]) : pair;
            const auto& row = column[(size_t) i];
            EXPECT_TRUE (sameBits (row.left, want.left) && sameBits (row.right, want.right)
                         && row.stereo == want.stereo)
                << "row " << i;
        }
    }
}
} // namespace
} // namespace nodewharf
