#pragma once

#include "dsp/ClockPosition.h"
#include "dsp/StereoDelayLine.h"
#include "dsp/WorkingParameters.h"

#include <cstdint>

namespace nodewharf
{
/** State of one Decimator: a sample-and-hold on a free or tempo-synced clock, a quantiser, a jittered clock
    and a tone lowpass. Plain and copyable; no heap. */
struct DecimatorState
{
    double sampleRate = 44100.0;
    /** 5 ms glide of the targets. */
    float k = 1.0f;
    bool initialised = false;
    WorkingParameters last {};

    /** Free-running clock in captures; 1 so the first tick captures. */
    double phase = 1.0;
    float jitterFactor = 1.0f;
    uint32_t rngState = 521288629u;

    int64_t lastStepCount = 0;
    double lastStepBeats = 0.0;
    /** The hold point within the current synced step. */
    double threshold = 0.0;
    bool wasSynced = false;
    bool heldThisStep = false;

    GlidedValue rate, levels, jitter, toneCoeff, mix, gain;

    float heldL = 0.0f, heldR = 0.0f;
    float toneL = 0.0f, toneR = 0.0f;
};

/** Message thread. Sets the state up for `sampleRate` (not finite or not above 0: 44100). */
void decimatorPrepare (DecimatorState& state, double sampleRate);

/** Audio thread; never allocates. One frame: `params` by `decimatorModule::Param` (rate in Hz, bits 2..16,
    jitter, tone, mix 0..1, level dB); `clock` the synced position, or null while free-running. */
StereoFrame decimatorTick (DecimatorState& state, float inL, float inR, const WorkingParameters& params,
                           const ClockPosition* clock) noexcept;

/** Audio thread. `n` free-running frames with constant `params`; the same as `n` ticks. */
void decimatorProcessBlock (DecimatorState& state, const WorkingParameters& params, const float* inL,
                            const float* inR, float* outL, float* outR, int n) noexcept;
} // namespace nodewharf
