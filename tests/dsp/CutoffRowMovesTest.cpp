/*
 * Compares an AVX2 scan of up to 64 rows with a plain loop that defines the right answer. Both
 * report which rows change cutoff as a bit mask, whether a changed row's log2 still matches the
 * one before, and whether the inputs are finite. Each case starts from rows that all move and
 * alters at most one of them.
 */
#include "dsp/CutoffRowMoves.h"
#include "dsp/FastMathBlocks.h"
#include "dsp/RampTarget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using namespace nodewharf;

namespace
{
/** What the lanes must give, row by row. */
CutoffRowMoves rowByRow (const std::vector<float>& input, const std::vector<float>& cutoff,
                         const std::vector<float>& log2s)
{
    // Row 0 has no row before it, so bit 0 stays clear and input[0] is not looked at.
    CutoffRowMoves rows;
    for (size_t k = 1; k < cutoff.size(); ++k)
    {
        rows.finite = rows.finite && std::isfinite (input[k]);
        if (cutoff[k] != cutoff[k - 1])
        {
            // The one is widened before the shift because k reaches 63.
            rows.moved |= uint64_t { 1 } << k;
            rows.stale = rows.stale || rampTargetsMatch (log2s[k - 1], log2s[k]);
        }
    }
    return rows;
}
} // namespace

TEST (CutoffRowMoves, LanesFindTheMovesAndStaleTargetsOfEveryRow)
{
    // Running AVX2 instructions on a processor without them would end the whole test program.
    if (! fastmath::processorHasAvx2())
        GTEST_SKIP() << "no AVX2 here";

    struct Case
    {
        const char* what;
        int count;
        /** The row that changes the span, and how. */
        int at;
        enum Change
        {
            none,
            holds,
            creeps,
            infinite,
            nan
        } change;
    };
    // An AVX2 register holds eight floats. Nine rows give eight comparisons, exactly one register,
    // while 45 rows give 44, which is not a multiple of eight.
    const Case cases[] = {
        { "every row moves", 64, 0, Case::none },
        { "the last row holds", 64, 63, Case::holds },
        { "a row in the overlapping vector holds", 45, 40, Case::holds },
        { "the last row creeps onto its row before's target", 64, 63, Case::creeps },
        { "a middle row creeps", 37, 12, Case::creeps },
        { "the first row the lanes take creeps", 9, 1, Case::creeps },
        { "an infinite input in the last row", 64, 63, Case::infinite },
        { "a NaN input in the overlapping vector", 13, 10, Case::nan },
        { "a NaN input in the first vector", 64, 3, Case::nan },
        { "nine rows, all moving", 9, 0, Case::none },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto n = (size_t) c.count;
        std::vector<float> input (n), cutoff (n), log2s (n);
        for (size_t k = 0; k < n; ++k)
        {
            input[k] = std::sin (0.3f * (float) k);
            cutoff[k] = 800.0f + 7.0f * (float) k;
            log2s[k] = std::log2 (cutoff[k]);
        }
        const auto at = (size_t) c.at;
        switch (c.change)
        {
            case Case::none:
                break;
            case Case::holds:
                // The next row keeps its own cutoff, so only this row's bit clears.
                cutoff[at] = cutoff[at - 1];
                log2s[at] = log2s[at - 1];
                break;
            case Case::creeps:
                // One float up: the log2 moves by far less than epsilon of itself.
                cutoff[at] = std::nextafter (cutoff[at - 1], 20000.0f);
                // The log2 is stepped directly because recomputing it could give the same float:
                // near 1234 one float up adds about 0.00012, moving the log2 by 0.00000014, while
                // floats near 10 lie 0.00000095 apart.
                log2s[at] = std::nextafter (log2s[at - 1], 20.0f);
                break;
            case Case::infinite:
                input[at] = std::numeric_limits<float>::infinity();
                break;
            case Case::nan:
                input[at] = std::numeric_limits<float>::quiet_NaN();
                break;
        }

        const auto expected = rowByRow (input, cutoff, log2s);
        const auto lanes = cutoffRowMovesAvx2 (input.data(), cutoff.data(), log2s.data(), c.count);
        EXPECT_EQ (lanes.moved, expected.moved);
        EXPECT_EQ (lanes.stale, expected.stale);
        EXPECT_EQ (lanes.finite, expected.finite);
    }
}
