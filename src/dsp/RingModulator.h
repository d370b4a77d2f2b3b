#pragma once

#include "dsp/StereoDelayLine.h"
#include "dsp/WorkingParameters.h"

namespace nodewharf
{
/** State of one Ring Modulator: the internal carrier's phase and the glided parameters. Plain and
    copyable; no heap. */
struct RingModulatorState
{
    double sampleRate = 44100.0;
    /** 5 ms glide of the targets. */
    float k = 1.0f;
    bool initialised = false;
    WorkingParameters last {};
    /** Carrier phase in cycles, 0..1; the arm sets it from the musical position while synced. */
    double phase = 0.0;
    GlidedValue rate, bias, shape, spread, mix, gain;
};

/** Message thread. Sets the state up for `sampleRate` (not finite or not above 0: 44100) and makes sure
    the shared sine table exists, so the tick only reads it. */
void ringModulatorPrepare (RingModulatorState& state, double sampleRate);

/** Audio thread; never allocates. One frame: `params` by `ringModulatorModule::Param` (rate Hz, bias,
    shape 0 sine .. 1 triangle, spread, mix, level dB); `carrier` replaces the internal carrier for both
    channels (clamped to -1..1) while `carrierPatched`. */
StereoFrame ringModulatorTick (RingModulatorState& state, float inL, float inR, float carrier,
                               bool carrierPatched, const WorkingParameters& params) noexcept;

/** Audio thread. `n` frames with constant `params`; `carrier` is null when the CARRIER input is unpatched.
    The same as `n` ticks. */
void ringModulatorProcessBlock (RingModulatorState& state, const WorkingParameters& params, const float* inL,
                                const float* inR, const float* carrier, float* outL, float* outR,
                                int n) noexcept;
} // namespace nodewharf
