#pragma once

#include <cstdint>

namespace nodewharf
{
/** Where a span's cutoff moves from row to row, for the multimode filter's moving cutoff. */
struct CutoffRowMoves
{
    /** Bit k: row k's cutoff differs from row k - 1's (bit 0 stays clear). */
    uint64_t moved = 0;
    /** Whether a row that moves has a log2 that counts as its row before's (`rampTargetsMatch`). */
    bool stale = false;
    /** Whether rows 1 .. count - 1 of the input are finite. */
    bool finite = true;
};

/** `CutoffRowMoves` of rows 1 .. count - 1 of a span of 9 to 64 rows, on AVX2 lanes: call it only where
    `fastmath::processorHasAvx2` says so. `log2s` holds the rows' limited cutoffs' log2. */
CutoffRowMoves cutoffRowMovesAvx2 (const float* input, const float* cutoff, const float* log2s,
                                   int count) noexcept;
} // namespace nodewharf
