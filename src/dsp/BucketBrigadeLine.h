#pragma once

#include "dsp/BbdFilters.h"
#include "dsp/FastMath.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <array>
#include <cmath>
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
/** atan within 2e-8 rad: an odd polynomial on -1..1 (Abramowitz and Stegun 4.4.49) and pi/2 - atan (1/x)
    beyond. The line's clipper runs on every sample that leaves it, where the library's atan costs most. */
inline float bbdFastAtan (float x) noexcept
{
    const float a = std::abs (x);
    const bool outside = a > 1.0f;
    const float t = outside ? 1.0f / a : a;
    const float t2 = t * t;
    float p = -0.0040540580f;
    for (const float c : { 0.0218612288f, -0.0559098861f, 0.0964200441f, -0.1390853351f, 0.1994653599f,
                           -0.3332985605f, 0.9999993329f })
        p = p * t2 + c;
    float r = p * t;
    if (outside)
        r = juce::MathConstants<float>::halfPi - r;
    return x < 0.0f ? -r : r;
}

inline void BucketBrigadeLine::setClockRate (double hz) noexcept
{
    // Also catches NaN: a clock that is not above the minimum takes the minimum.
    clockRate = hz > minClockRate ? hz : minClockRate;
}

inline void BucketBrigadeLine::updateClock() noexcept
{
    if (clockRate == appliedClock)
        return;
    appliedClock = clockRate;

    const float d = std::max ((float) ((double) stageCount / (2.0 * clockRate) * sampleRate), 1.0f);
    delayLine.setDelay (std::min (d, (float) maxDelaySamples));

    float fc = maxCutoff;
    if (cutoffFactor > 0.0f)
    {
        const float e = (float) clockRate * 0.5f * cutoffFactor;
        fc = e < 20.0f ? 20.0f : std::min (maxCutoff, e);
    }
    // Most clocks pin the cutoff at 0.49 fs, where the tangent is cached.
    if (fc != sections[0].cutoff)
        setFilterCutoff (fc);

    const double ratio = sampleRate / clockRate;
    hold.holdPeriod = ratio < 1.0 ? 1 : (int32_t) std::min (ratio, 100.0);
    hold.holdPeriod = std::clamp (hold.holdPeriod, 1, 100);
}

inline float BucketBrigadeLine::read (int channel) noexcept
{
    float y = delayLine.popSample (channel);
    if (filtersOn)
    {
        y = sections[0].process (channel, y);
        auto& counter = hold.holdCounters[(size_t) channel];
        if (++counter >= hold.holdPeriod)
        {
            counter = 0;
            hold.heldValues[(size_t) channel] = y;
        }
        y += (hold.heldValues[(size_t) channel] - y) * holdMix;
        y = sections[1].process (channel, y);
        y = sections[2].process (channel, y);
        y = sections[3].process (channel, y);
        if (shelfOn)
            y = outputShelf.process (channel, y);
    }
    return postGain * bbdFastAtan (preGain * y);
}

inline void BucketBrigadeLine::write (int channel, float x) noexcept
{
    delayLine.pushSample (channel, x);
}
} // namespace nodewharf
