#pragma once

#include "dsp/BbdFilters.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cstdint>
#include <vector>

namespace nodewharf
{
/** Sample-and-hold at the clock period, per channel. */
struct BbdHoldState
{
    int32_t holdPeriod = 1;
    std::vector<int32_t> holdCounters;
    std::vector<float> heldValues;
};

/** An analog bucket-brigade delay chip: a chain of `stageCount` buckets clocked at `clockRate` delays by
    N / (2 clock) seconds, sampled through a clock-tracking eighth-order Butterworth low-pass around a
    sample-and-hold, then a gentle low shelf and an arctangent clipper. A member of the flanger, BBD echo
    and chorus states; built and prepared on the message thread, then used on the audio thread one sample
    and channel at a time: clock update, `read`, then `write`. */
struct BucketBrigadeLine
{
    /** The lowest clock taken, Hz: a clock at or below 0 would divide by zero. */
    static constexpr double minClockRate = 1.0e-3;

    double sampleRate = 44100.0;
    int32_t channelCount = 2;
    int32_t stageCount = 512;
    double clockRate = 1.0;
    /** The clock the delay, cutoff and hold were last computed for; 0 forces a recomputation. */
    double appliedClock = 0.0;
    float cutoffFactor = 1.35f;
    float maxCutoff = 0.0f;
    float maxCutoffTan = 0.0f;
    bool filtersOn = true;
    float holdMix = 1.0f;
    bool shelfOn = true;
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Lagrange3rd> delayLine;
    int32_t maxDelaySamples = 0;
    /** Section 0 before the hold, 1..3 after it. */
    std::array<TptSvfSection, 4> sections;
    IirFilter outputShelf;
    BbdHoldState hold;
    bool prepared = false;
    float preGain = 1.5707964f;
    float postGain = 0.63661975f;

    /** Message thread; allocates the delay line for `maxDelay` samples. */
    explicit BucketBrigadeLine (int32_t maxDelay);

    /** Message thread or audio thread; a changed count forces the next clock update to recompute. */
    void setStageCount (int32_t n) noexcept;
    void setCutoffFactor (float factor) noexcept;
    void setHoldMix (float mix) noexcept { holdMix = mix; }
    void setFiltersOn() noexcept { filtersOn = true; }
    void setShelfOn() noexcept { shelfOn = true; }
    /** Audio thread. Stores the clock in Hz (limited to at least `minClockRate`); `updateClock` applies it. */
    void setClockRate (double hz) noexcept;
    /** Audio thread. Sets all four sections' cutoff in Hz. */
    void setFilterCutoff (float hz) noexcept;

    /** Message thread; allocates. Sizes and clears everything for `rate` and `channels`, then `reset`. */
    void prepare (double rate, int32_t channels);
    /** Audio thread. Clears the signal state (nothing before `prepare`). */
    void reset() noexcept;
    /** Audio thread. Derives delay, section cutoff and hold period from the clock when it changed. */
    void updateClock() noexcept;
    /** Audio thread. The next output sample of `channel`. */
    float read (int channel) noexcept;
    /** Audio thread. The next input sample of `channel`. */
    void write (int channel, float x) noexcept;
};
} // namespace nodewharf
