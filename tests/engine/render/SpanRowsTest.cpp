#include "engine/render/SpanRows.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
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

/** A column written row by row, as a record evaluated sample by sample writes it. */
OutputColumn columnOf (const std::function<CableSample (int)>& row)
{
    OutputColumn column;
    for (int i = 0; i < outputColumnRows; ++i)
        column.store (i, row (i));
    return column;
}

// A column of every length a span can end on, read as the per-row reader reads it, and the padding after it
// defined.
TEST (SpanRows, PlainRowsReadAsRowByRow)
{
    const auto column =
        columnOf ([] (int i) { return monoCableSample (awkward[(size_t) i % std::size (awkward)]); });
    CableList plain;
    plain.directCount = 1;
    plain.direct = &column;
    const CableList unpatched;

    for (const int length : { 1, 2, 3, 4, 5, 7, 8, 61, 64, subBlockCapacity - 1, subBlockCapacity })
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

// Several plain cables, with values that are not finite among them and sums that overflow: each row as the
// per-sample reader sums it.
TEST (SpanRows, SeveralPlainCablesSumAsRowByRow)
{
    constexpr size_t cables = 3;
    std::array<OutputColumn, cables> columns {};
    std::array<const OutputColumn*, cables> pointers {};
    for (size_t c = 0; c < cables; ++c)
    {
        columns[c] = columnOf (
            [c] (int i)
            { return monoCableSample (awkward[((size_t) i * (c + 2) + c) % std::size (awkward)]); });
        pointers[c] = &columns[c];
    }
    CableList several;
    several.directCount = (int32_t) cables;
    several.directList = pointers.data();
    several.cables.resize (cables);
    CompiledGraph graph;

    for (const int length : { 1, 3, 4, 5, 61, 64, subBlockCapacity - 3, subBlockCapacity })
    {
        SCOPED_TRACE (testing::Message() << length << " rows");
        std::array<float, subBlockCapacity> rows;
        rows.fill (-123.0f);
        spanRows::readPlainRows (several, true, length, 0.25f, rows.data());
        for (int i = 0; i < length; ++i)
        {
            graph.outputRow = i;
            EXPECT_TRUE (sameBits (rows[(size_t) i], readInputSample (graph, 0, several, 0.25f)))
                << "row " << i;
        }
        for (int i = length; i < spanRows::paddedLength (length); ++i)
            EXPECT_NE (rows[(size_t) i], -123.0f) << "padding row " << i;
    }
}

// A gate cable's levels crossing its thresholds both ways, with runs inside the band between them: the rows
// and the flag left behind as the row-by-row reader leaves them, from either flag.
TEST (SpanRows, GateRowsKeepTheHysteresis)
{
    const float levels[] = { 0.0f,
                             0.2f,
                             0.07f,
                             0.05f,
                             0.1f,
                             0.11f,
                             0.06f,
                             0.06f,
                             -0.3f,
                             0.1f,
                             0.5f,
                             0.04f,
                             0.08f,
                             0.1001f,
                             0.0f,
                             0.3f,
                             0.05f,
                             0.051f,
                             0.09f,
                             1.0f,
                             0.0f,
                             2.0f,
                             std::numeric_limits<float>::quiet_NaN(),
                             0.2f };
    const auto column =
        columnOf ([&] (int i) { return monoCableSample (levels[((size_t) i * 5) % std::size (levels)]); });
    constexpr int voice = 2;

    for (const int length : { 1, 2, 3, 4, 5, 7, 8, 61, 64, subBlockCapacity - 1, subBlockCapacity })
        for (const bool openBefore : { false, true })
        {
            SCOPED_TRACE (testing::Message() << length << " rows, open before: " << openBefore);
            GraphEngine::Runtime::GateInput spanGate, rowGate;
            spanGate.open[voice] = rowGate.open[voice] = openBefore;
            CableList spanList, rowList;
            spanList.direct = rowList.direct = &column;
            spanList.directGate = &spanGate;
            rowList.directGate = &rowGate;
            spanList.directGateVoice = rowList.directGateVoice = voice;

            std::array<float, subBlockCapacity> rows;
            rows.fill (-123.0f);
            spanRows::readPlainRows (spanList, true, length, 0.25f, rows.data());
            for (int i = 0; i < length; ++i)
                EXPECT_TRUE (sameBits (rows[(size_t) i], ModuleSpan::readPlain (rowList, i, 0.25f)))
                    << "row " << i;
            EXPECT_EQ (spanGate.open, rowGate.open);
            for (int i = length; i < spanRows::paddedLength (length); ++i)
                EXPECT_NE (rows[(size_t) i], -123.0f) << "padding row " << i;
        }
}

// Rows of pairs and mono values: the lanes see each row's flag, none past the span's end, and none in a column
// whose rows were stored mono.
TEST (SpanRows, StereoFlagsReadTheRowsFlags)
{
    const auto column = columnOf (
        [] (int i) {
            return CableSample { (float) i, (float) i / 127.0f, i % 3 == 1 || i % 7 == 0 };
        });
    auto mono = column;
    mono.pairs = false;
    for (int first = 0; first < subBlockCapacity; first += 4)
        for (const int count : { 1, 2, 3, 4 })
        {
            alignas (16) int32_t lanes[4], monoLanes[4];
            _mm_store_ps (reinterpret_cast<float*> (lanes),
                          spanRows::loadStereoFlags (column, first, count).v);
            _mm_store_ps (reinterpret_cast<float*> (monoLanes),
                          spanRows::loadStereoFlags (mono, first, count).v);
            for (int k = 0; k < 4; ++k)
            {
                EXPECT_EQ (lanes[k], k < count && column.row (first + k).stereo ? -1 : 0)
                    << "row " << first + k << " of " << count;
                EXPECT_EQ (monoLanes[k], 0) << "row " << first + k << " of " << count;
            }
        }
}

// Mono rows over a column that held pairs: each row of the span reads as the row-by-row store leaves it, the
// first values after the span left as they were.
TEST (SpanRows, MonoRowsStoreWhatTheRowByRowStoreGives)
{
    std::array<float, subBlockCapacity> values;
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = awkward[(i * 7) % std::size (awkward)];
    const CableSample pair { 3.0f, -5.0f, true };
    for (const int length : { 1, 3, 4, 5, 6, 7, 8, 63, 64, subBlockCapacity - 1, subBlockCapacity })
    {
        SCOPED_TRACE (testing::Message() << length << " rows");
        auto column = columnOf ([&] (int) { return pair; });
        spanRows::storeMonoRows (column, values.data(), length);
        for (int i = 0; i < subBlockCapacity; ++i)
        {
            OutputColumn byRow;
            byRow.store (0, monoCableSample (values[(size_t) i]));
            const auto want = i < length ? byRow.row (0) : monoCableSample (pair.left);
            const auto row = column.row (i);
            EXPECT_TRUE (sameBits (row.left, want.left) && sameBits (row.right, want.right)
                         && row.stereo == want.stereo)
                << "row " << i;
        }
    }
}

// A held value from any first row to any end, after rows written whole: the span's rows read it as the
// row-by-row store leaves it, the rows before them as they were.
TEST (SpanRows, FilledRowsHoldTheValue)
{
    const CableSample before { -7.0f, 9.0f, false };
    for (const auto& value : { CableSample { 0.5f, 0.5f / 127.0f, true }, monoCableSample (-0.0f),
                               monoCableSample (std::numeric_limits<float>::quiet_NaN()) })
        for (const int first : { 0, 1, 2, 3, 5, 60, 63 })
            for (const int length : { 1, 4, 6, 7, 8, 63, 64, subBlockCapacity - 1, subBlockCapacity })
            {
                if (first >= length)
                    continue;
                SCOPED_TRACE (testing::Message() << "rows " << first << " .. " << length);
                auto column = columnOf ([&] (int) { return before; });
                spanRows::fillRows (column, value, first, length);
                OutputColumn byRow;
                byRow.store (0, value);
                for (int i = 0; i < length; ++i)
                {
                    const auto want = i >= first ? byRow.row (0) : before;
                    const auto row = column.row (i);
                    EXPECT_TRUE (sameBits (row.left, want.left) && sameBits (row.right, want.right)
                                 && row.stereo == want.stereo)
                        << "row " << i;
                }
            }
}

// A column that holds a value from row 0 is not filled again for the next span while nothing wrote it: every
// writer in between, a longer span or another value makes the next fill write its rows again.
TEST (SpanRows, AHeldColumnIsFilledAgainOnceWritten)
{
    const std::array<float, subBlockCapacity> values {};
    struct Case
    {
        const char* what;
        std::function<void (OutputColumn&)> write;
        int nextLength;
    };
    const Case cases[] = {
        { "nothing written", [] (OutputColumn&) {}, 64 },
        { "nothing written, a shorter span", [] (OutputColumn&) {}, 7 },
        { "a row stored",
          [] (OutputColumn& c) {
              c.store (5, { 1.0f, 2.0f, true });
          },
          64 },
        { "a mono row stored", [] (OutputColumn& c) { c.storeMono (63, 1.0f); }, 64 },
        { "mono rows stored", [&] (OutputColumn& c) { spanRows::storeMonoRows (c, values.data(), 9); }, 64 },
        { "another value", [] (OutputColumn& c) { spanRows::fillRows (c, monoCableSample (4.0f), 0, 64); },
          64 },
        { "from a later row", [] (OutputColumn& c) { spanRows::fillRows (c, monoCableSample (4.0f), 3, 64); },
          64 },
        { "a longer span", [] (OutputColumn&) {}, subBlockCapacity },
    };
    for (const auto& value : { CableSample { 60.0f, 60.0f / 127.0f, true }, monoCableSample (0.25f) })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            auto column = columnOf ([] (int) { return CableSample { -7.0f, 9.0f, false }; });
            spanRows::fillRows (column, value, 0, 64);
            c.write (column);
            spanRows::fillRows (column, value, 0, c.nextLength);
            OutputColumn byRow;
            byRow.store (0, value);
            for (int i = 0; i < c.nextLength; ++i)
            {
                const auto row = column.row (i);
                EXPECT_TRUE (sameBits (row.left, byRow.row (0).left)
                             && sameBits (row.right, byRow.row (0).right)
                             && row.stereo == byRow.row (0).stereo)
                    << "row " << i;
            }
        }
}

// Four rows' bus sums in lanes and back, the other buses of those rows untouched.
TEST (SpanRows, BusRowsLoadAndStoreOneBus)
{
    std::array<spanRows::BusSums, 4> rows {};
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t b = 0; b < (size_t) renderBusCount; ++b)
            rows[r][b] = { (float) (100 * r + 10 * b), (float) (100 * r + 10 * b + 1) };
    const auto original = rows;
    constexpr size_t bus = 3;

    spanRows::F32x4 left (0.0f), right (0.0f);
    spanRows::loadBusRows (rows.data(), bus, left, right);
    float lefts[4], rights[4];
    fastmath::store (lefts, left);
    fastmath::store (rights, right);
    for (size_t r = 0; r < 4; ++r)
    {
        EXPECT_EQ (lefts[r], original[r][bus][0]);
        EXPECT_EQ (rights[r], original[r][bus][1]);
    }

    spanRows::storeBusRows (rows.data(), bus, left + spanRows::F32x4 (0.5f), right - spanRows::F32x4 (0.5f));
    for (size_t r = 0; r < 4; ++r)
        for (size_t b = 0; b < (size_t) renderBusCount; ++b)
        {
            const auto& want = original[r][b];
            const auto moved = b == bus;
            EXPECT_EQ (rows[r][b][0], moved ? want[0] + 0.5f : want[0]) << "row " << r << " bus " << b;
            EXPECT_EQ (rows[r][b][1], moved ? want[1] - 0.5f : want[1]) << "row " << r << " bus " << b;
        }
}
} // namespace
} // namespace nodewharf
