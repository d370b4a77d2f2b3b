#pragma once

#include "document/RecordHelpers.h"
#include "dsp/PatternBuilder.h"
#include "dsp/StepSequencer.h"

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
    /** The block's settings: of a step or euclidean sequencer, or of a pattern builder. */
    StepSequencerSettings stepSettings;
    PatternBuilderSettings patternSettings;
    /** Synced with CLOCK open: the steps sit on the tempo's grid, the host's while `followHost`. */
    bool usePosition = false;
    bool followHost = false;
};

/** What a sequencer voice keeps in its processing state (`GraphEngine::Runtime::sequencers`); its random
    fills draw from the state's `voiceSeed`. */
struct SequencerStateFields
{
    /** Step and euclidean sequencers (kinds 10 and 11). */
    StepSequencerVoice stepSequencer;
    /** Pattern builder (kind 101); voice 0's pattern is the one every voice plays. */
    PatternBuilderState patternBuilder;
};
} // namespace nodewharf
