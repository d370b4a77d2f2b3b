#pragma once

#include "dsp/HalfbandOversampler.h"
#include "dsp/StereoDelayLine.h"

#include <array>

namespace nodewharf
{
/** Per-sample settings from the render arm: cutoff in Hz (limited again by the filter to 20 .. the larger of
    20 and min(20000, 0.45 x sample rate)), resonance and drive 0..1. */
struct LadderFilterSettings
{
    float cutoff = 1200.0f;
    float resonance = 0.35f;
    float drive = 0.15f;
};

/** The halfband stages of one channel, in the order the signal meets them. */
namespace ladderStage
{
enum Stage
{
    upFirst,
    upSecond,
    downFirst,
    downSecond,
    count
};
} // namespace ladderStage

/** One channel: the four ladder stage memories and the states of its four halfband stages. */
struct LadderChannel
{
    std::array<double, 4> stages {};
    std::array<HalfbandStageState, ladderStage::count> halfband {};
};

/** State of one ladder filter, both channels: a four-stage transistor ladder with a saturating element in
    every stage and global resonance feedback, solved per sample by Newton's method at four times the sample
    rate. Plain and copyable; no heap (the design table is the shared one). */
struct LadderFilter
{
    /** Smoothed settings. */
    float cutoff = 0.0f;
    float resonance = 0.0f;
    float drive = 0.0f;

    const HalfbandDesigns* designs = nullptr;
    double oversampledRate = 4.0 * 44100.0;

    /** tan(pi cutoff / oversampled rate); feedback 5.5 r^3; the tuning compensation above the oscillation
        threshold of 4, and the integrator gain g x comp. */
    double g = 0.0;
    double k = 0.0;
    double comp = 1.0;
    double G = 0.0;
    /** 0.75 (5 drive + 1) into the ladder and 1 / (0.75 sqrt (5 drive + 1)) out of it. */
    double driveGain = 0.75;
    double makeup = 1.0 / 0.75;

    float cutoffLimit = 19845.0f;
    /** Glides: 2 ms for the cutoff, 5 ms for resonance and drive. */
    float cutoffGlide = 1.0f;
    float controlGlide = 1.0f;

    LadderChannel left;
    LadderChannel right;

    bool initialised = false;
    /** Until the inputs first differ the right channel is the left one and is not computed. */
    bool rightFollowsLeft = true;
    /** Until sound arrives (or resonance passes the threshold) the filter outputs zeros at no cost. */
    bool silentStart = true;
};

/** Message thread. Sets the oversampled rate, cutoff limit and glides for `sampleRate` (not finite or not
    above 0: 44100), takes the shared design table (building it on first use), clears both channels and lets
    the next tick take its settings at once. */
void ladderFilterPrepare (LadderFilter& filter, double sampleRate);

/** Audio thread; never allocates, locks or throws. One frame through the filter. Non-finite inputs count as
    0; inputs are limited to +-16. */
StereoFrame ladderFilterTick (LadderFilter& filter, float inL, float inR,
                              const LadderFilterSettings& settings) noexcept;

/** Audio thread. `n` frames with the same settings, bit for bit what `n` ticks give. */
void ladderFilterProcessBlock (LadderFilter& filter, const LadderFilterSettings& settings, const float* inL,
                               const float* inR, float* outL, float* outR, int n) noexcept;
} // namespace nodewharf
