#pragma once

#include "document/RecordHelpers.h"

#include <cstdint>

namespace nodewharf
{
/** What the compile step and the rate set-up work out for the sequencers, kept in their records
    (`RuntimeModule::sequencers`). */
struct SequencerRecordFields
{
    /** The captured steps with their locks and revision. */
    StepBlock sequencerSteps;
    /** Step and euclidean sequencers: bit s when step s sounds. */
    uint32_t stepGateMask = 0;
    int32_t stepCount = 0;
    /** 0 forward, 1 reverse, 2 pendulum. */
    int32_t stepDirection = 0;
    /** Pattern builder: rate over sample rate, and the glide in samples. */
    double patternStep = 0.0;
    int64_t patternGlideLength = 0;
};
} // namespace nodewharf
