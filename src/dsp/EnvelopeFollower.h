#pragma once

#include "dsp/WorkingParameters.h"

namespace nodewharf
{
/** The four outputs of an Envelope Follower, by `envelopeFollowerModule::Output`. */
struct EnvelopeFollowerOutputs
{
    float envelope = 0.0f;
    float inverted = 0.0f;
    float gate = 0.0f;
    float trigger = 0.0f;
};

/** State of one Envelope Follower: detector, envelope, gate with 3 dB hysteresis and a 1 ms trigger. Plain
    and copyable; no heap. */
struct EnvelopeFollowerState
{
    double sampleRate = 44100.0;
    /** 5 ms glide of gain and amount. */
    float k = 1.0f;
    bool initialised = false;
    WorkingParameters last {};
    /** 10 ms mean-square detector. */
    float detectorCoeff = 1.0f;
    float attackCoeff = 1.0f, releaseCoeff = 1.0f;
    float gain = 1.0f, threshold = 0.0f, amount = 0.0f;
    float gainSmoothed = 1.0f, amountSmoothed = 0.0f;
    float meanSquare = 0.0f, envelope = 0.0f;
    bool gate = false;
    int triggerCountdown = 0;
};

/** Message thread. Sets the state up for `sampleRate` (not finite or not above 0: 44100). */
void envelopeFollowerPrepare (EnvelopeFollowerState& state, double sampleRate);

/** Audio thread; never allocates. One frame: `params` by `envelopeFollowerModule::Param` (attack and release
    in seconds, gain and threshold in dB, amount 0..1, mode >= 0.5 for RMS). */
EnvelopeFollowerOutputs envelopeFollowerTick (EnvelopeFollowerState& state, float inL, float inR,
                                              const WorkingParameters& params) noexcept;

/** Audio thread. `n` frames with constant `params` into the four output rows; the same as `n` ticks. */
void envelopeFollowerProcessBlock (EnvelopeFollowerState& state, const WorkingParameters& params,
                                   const float* inL, const float* inR, float* env, float* inv, float* gate,
                                   float* trigger, int n) noexcept;
} // namespace nodewharf
