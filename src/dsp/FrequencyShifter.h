#pragma once

#include "dsp/SineTable.h"
#include "dsp/StereoDelayLine.h"

#include <array>

namespace nodewharf
{
/** What the render arm asks of the frequency shifter: the knob parts of shift (Hz) and regeneration, which
    the kernel smooths, and the mix 0..1 with its CV, smoothed whole. */
struct FrequencyShifterTargets
{
    float shift = 0.0f;
    float feedback = 0.0f;
    float mix = 1.0f;
};

/** State of one frequency shifter voice, both channels: single-sideband translation at twice the sample
    rate (half-band up, a 90-degree phase-difference network, a quadrature oscillator, half-band down) with a
    DC-blocked, softly limited regeneration path. Plain and copyable; no heap. */
struct FrequencyShifterState
{
    /** Phase-difference network: per stream (A and B, the earlier and later sample of each doubled-rate
        pair), 2 chains x 10 sections x (left, right). */
    std::array<double, 80> hilbertState {};
    /** Half-band up- and downsampler: 2 branches x 6 sections x (left, right) each. */
    std::array<double, 24> upsamplerState {};
    std::array<double, 24> downsamplerState {};
    /** Quadrature output of phase B of the previous sample, used one doubled-rate step late. */
    double lastQuadratureLeft = 0.0;
    double lastQuadratureRight = 0.0;

    /** DC blockers (5 Hz) and the limited regeneration of the previous sample. */
    float dcLastInputLeft = 0.0f, dcLastInputRight = 0.0f;
    float dcLastOutputLeft = 0.0f, dcLastOutputRight = 0.0f;
    float feedbackLeft = 0.0f, feedbackRight = 0.0f;

    const std::array<float, sineTableSize + 1>* sineTable = nullptr;

    float smoothedShift = 0.0f, smoothedFeedback = 0.0f, smoothedMix = 0.0f;
    double twiceSampleRate = 96000.0;
    /** Cycles in [0, 1) and cycles per step of the doubled rate. */
    double oscillatorPhase = 0.0;
    double oscillatorIncrement = 0.0;
    /** 3 ms one-pole of the knob parts, the mix and the active gain. */
    float smoothingCoefficient = 0.0f;
    float dcPole = 0.0f;
    /** 0..1: falls to 0 while both shift and regeneration are 0, taking the wet share with it. */
    float activeGain = 0.0f;
    /** The shift for which `oscillatorIncrement` was divided out. */
    float lastShift = 0.0f;
    bool started = false;
};

/** Message thread. Sets the coefficients for `sampleRate` (not finite or not above 0: 44100), clears every
    memory and lets the first tick take its targets at once. Builds the shared sine table if needed. */
void frequencyShifterPrepare (FrequencyShifterState& state, double sampleRate);

/** Audio thread; never allocates, locks or throws. One frame: the targets' knob parts glide over 3 ms while
    `shiftOffset` (Hz) and `feedbackOffset`, the CV parts, act at once; regeneration is held to -0.95..0.95.
    A positive shift moves every frequency up. An input that is not finite counts as 0. */
StereoFrame frequencyShifterTick (FrequencyShifterState& state, float inL, float inR,
                                  const FrequencyShifterTargets& targets, float shiftOffset,
                                  float feedbackOffset) noexcept;

/** Audio thread. `n` frames with targets and offsets held for the block: the same output, bit for bit, as
    `n` ticks. `outL` and `outR` may be `inL` and `inR`. */
void frequencyShifterProcessBlock (FrequencyShifterState& state, const float* inL, const float* inR,
                                   const FrequencyShifterTargets& targets, float shiftOffset,
                                   float feedbackOffset, float* outL, float* outR, int n) noexcept;

} // namespace nodewharf
