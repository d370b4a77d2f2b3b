/*
 * Sets up the delay line, four filter sections and output shelf, and keeps their rate-dependent
 * values in step with the clock. Changes to stage count or cutoff factor only zero appliedClock;
 * the next updateClock then recomputes delay, cutoff and hold period together. The rate must be
 * set through prepare before reset has any effect.
 */
#include "dsp/BucketBrigadeLine.h"

#include "dsp/FastMath.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr double pi = juce::MathConstants<double>::pi;

/** The Q of pole pair k of an eighth-order Butterworth low-pass. */
float butterworthSectionQ (int k)
{
    // The four values differ per pole pair: k = 0 gives about 0.51 and k = 3 about 2.56. Only the
    // cascade of all four is maximally flat.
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
    // setClockRate keeps the clock above 0, so 0 cannot match it and updateClock gets past its
    // early return.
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

void BucketBrigadeLine::setFilterCutoff (float hz) noexcept
{
    // The cached tangent is valid only for exactly maxCutoff, the value updateClock passes when it
    // limits the cutoff.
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
    // Scaling with the rate keeps the ratio of corner to rate constant: 3 Hz at 44100, about 6.5
    // Hz at 96000.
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
    // Must follow the prepared flag, since reset returns at once without it.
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

} // namespace nodewharf
