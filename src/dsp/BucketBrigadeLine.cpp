#include "dsp/BucketBrigadeLine.h"

#include "dsp/FastMath.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr double pi = 3.141592653589793;

/** atan within 2e-8 rad: an odd polynomial on -1..1 (Abramowitz and Stegun 4.4.49) and pi/2 - atan (1/x)
    beyond. The clipper runs on every sample that leaves the line, where the library's atan is the largest
    single cost. */
float fastAtan (float x) noexcept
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
        r = 1.5707963267948966f - r;
    return x < 0.0f ? -r : r;
}

/** The Q of pole pair k of an eighth-order Butterworth low-pass. */
float butterworthSectionQ (int k)
{
    return (float) (1.0 / (2.0 * std::cos ((2.0 * k + 1.0) * pi / 16.0)));
}
} // namespace

BucketBrigadeLine::BucketBrigadeLine (int32_t maxDelay)
    : delayLine (maxDelay)
    , maxDelaySamples (maxDelay)
{
    for (int k = 0; k < 4; ++k)
    {
        auto& s = sections[(size_t) k];
        s.resonance = butterworthSectionQ (k);
        s.damping = 1.0f / s.resonance;
        s.setCutoff (s.cutoff, (float) std::tan (s.cutoff * pi / s.sampleRate));
    }
    outputShelf.type = IirFilter::lowShelf;
    outputShelf.frequency = 3.0f;
    outputShelf.q = 0.1f;
    outputShelf.gain = std::pow (10.0f, -0.3f);
}

void BucketBrigadeLine::setStageCount (int32_t n) noexcept
{
    if (n != stageCount)
        appliedClock = 0.0;
    stageCount = n;
}

void BucketBrigadeLine::setCutoffFactor (float factor) noexcept
{
    if (factor != cutoffFactor)
        appliedClock = 0.0;
    cutoffFactor = factor;
}

void BucketBrigadeLine::setClockRate (double hz) noexcept
{
    // Also catches NaN: a clock that is not above the minimum takes the minimum.
    clockRate = hz > minClockRate ? hz : minClockRate;
}

void BucketBrigadeLine::setFilterCutoff (float hz) noexcept
{
    const float gw = hz == maxCutoff ? maxCutoffTan : (float) fastmath::tan (hz * pi / sampleRate);
    for (auto& s : sections)
        s.setCutoff (hz, gw);
}

void BucketBrigadeLine::prepare (double rate, int32_t channels)
{
    maxCutoff = (float) (rate * 0.49);
    sampleRate = rate;
    maxCutoffTan = (float) std::tan (maxCutoff * pi / rate);
    channelCount = channels;
    delayLine.prepare ({ rate, 1, (juce::uint32) channels });

    outputShelf.customCoefficients = false;
    outputShelf.dirty = true;
    outputShelf.frequency = (float) (rate * 3.0 / 44100.0);
    outputShelf.sampleRate = rate;
    outputShelf.channelStates.assign ((size_t) channels, {});
    outputShelf.design();
    outputShelf.reset (0.0f);
    outputShelf.enabled = true;

    for (auto& s : sections)
        s.prepare (rate, channels);
    hold.holdCounters.assign ((size_t) channels, 0);
    hold.heldValues.assign ((size_t) channels, 0.0f);
    prepared = true;
    reset();
}

void BucketBrigadeLine::reset() noexcept
{
    if (! prepared)
        return;
    appliedClock = 0.0;
    delayLine.reset();
    std::fill (hold.holdCounters.begin(), hold.holdCounters.end(), 0);
    std::fill (hold.heldValues.begin(), hold.heldValues.end(), 0.0f);
    for (auto& s : outputShelf.channelStates)
        std::fill (s.begin(), s.end(), 0.0f);
    for (auto& s : sections)
        s.clear();
}

void BucketBrigadeLine::updateClock() noexcept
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

float BucketBrigadeLine::read (int channel) noexcept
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
    return postGain * fastAtan (preGain * y);
}

void BucketBrigadeLine::write (int channel, float x) noexcept
{
    delayLine.pushSample (channel, x);
}
} // namespace nodewharf
