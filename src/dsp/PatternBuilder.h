#pragma once

#include "dsp/SequencerClock.h"
#include "dsp/StepPattern.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

namespace nodewharf
{
/** One voice of the pattern builder (kind 101): its clock and its glide. Every voice plays the pattern of
    the first voice, which also holds the random fills. Made with the module state, carried over with it; no
    heap. */
struct PatternBuilderState
{
    SequencerClock clock;
    /** Linear glide between the step values, over `glideLength` samples. */
    juce::SmoothedValue<double> glide;
    /** The glide length the smoother was last set to, in samples. */
    int64_t glideLength = 0;
    /** The glide has a value to move from (a step was playing on the previous sample). */
    bool glideActive = false;
    /** The last CV before the offset, for the face and for a new glide length to start from. */
    float displayValue = 0.0f;
    StepPattern pattern;
};

/** What the render arm forms per block. */
struct PatternBuilderSettings
{
    /** Steps per sample: the rate over the sample rate. */
    double increment = 0.0;
    int steps = 16;
    int direction = playDirection::forward;
    bool running = true;
    /** CLOCK has a cable. */
    bool external = false;
    /** The offset added to the CV, -1..+1. */
    float offset = 0.0f;
};

/** The outputs of one sample. */
struct PatternBuilderOutputs
{
    float cv = 0.0f;
    bool clock = false;
};

/** Audio thread, at every block start: when the glide length (samples) changed, the glide takes it and jumps
    to the last value played. */
void patternBuilderSyncHold (PatternBuilderState& state, int64_t glideLength) noexcept;

/** Audio thread; never allocates, locks or throws. One sample: advances the clock (the full evaluation when
    `firstSample` of a block), plays `pattern` (the first voice's) at the step, gliding when the glide length
    is above 0. `clockHigh` and `resetHigh` are the inputs compared with 0.5; `position` while synced. */
PatternBuilderOutputs patternBuilderTick (PatternBuilderState& state, const StepPattern& pattern,
                                          const PatternBuilderSettings& settings, bool clockHigh,
                                          bool resetHigh, const ClockPosition* position,
                                          bool firstSample) noexcept;

/** Audio thread. `patternBuilderTick` over `n` samples: gate levels high above 0.5, `positions` one per
    sample while synced (else null), `firstSample` when the block starts a render block. With `random`
    (RANDOM's levels; null while unpatched) each sample first fills `pattern` from `randomState`, as the
    engine does once per module and sample; that is the ticks' result for the first voice, whose pattern
    every voice plays, so the other voices of such a module take the per-sample ticks. Returns whether a fill
    changed a value. */
bool patternBuilderProcessBlock (PatternBuilderState& state, StepPattern& pattern, uint32_t& randomState,
                                 const PatternBuilderSettings& settings, const float* clock,
                                 const float* reset, const float* random, const ClockPosition* positions,
                                 bool firstSample, float* cv, float* clockOut, int n) noexcept;
} // namespace nodewharf
