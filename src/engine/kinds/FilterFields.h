#pragma once

#include "dsp/MultimodeFilter.h"

#include <cstdint>
#include <memory>

namespace nodewharf
{
/** What the compile step works out for the filters and equalisers, kept in their records
    (`RuntimeModule::filters`). */
struct FilterRecordFields
{
    /** Filter. */
    MultimodeFilterSettings filterSettings;
    /** Parametric EQ: bit b when band b's gain CV input has a cable. */
    int32_t gainCvBands = 0;
};

/** What a filter voice keeps in its processing state (`GraphEngine::Runtime::filters`). */
struct FilterStateFields
{
    /** Filter (kind 2): the left and right channel kernels. */
    std::unique_ptr<MultimodeFilterPair> multimodeFilter;
};
} // namespace nodewharf
