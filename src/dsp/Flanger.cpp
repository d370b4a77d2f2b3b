/*
 * Flanges a stereo signal in place by sweeping the clock of a 256-stage delay line with an LFO and
 * feeding the line's output back into it. Around the line sit a compressor and expander, and
 * around those a pair of opposite high shelves. `flangerTick` glides the settings, hands changes
 * to the parts that use them and runs both channels for each sample. `flangerInit` and then
 * `flangerPrepare` must run first, since preparing leaves the LFO shape and the shelf corner as
 * initialised.
 */
#include "dsp/Flanger.h"

#include "dsp/DecibelGain.h"
#include "dsp/FastMath.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr double pi = juce::MathConstants<double>::pi;
constexpr double twoPi = juce::MathConstants<double>::twoPi;
// Full regeneration aims at this feedback gain, which stays below 1 in either polarity.
constexpr float regenerationLimit = 0.92f;
constexpr int stages = 256;

// Using floor keeps negative input in the cycle too: -0.25 gives 0.75.
double fraction (double x) noexcept
{
    return x - std::floor (x);
}

// Odd channels carry the stereo offset; channel 0 is the reference and is left alone.
void setOddPhases (FlangerState& s, double phase) noexcept
{
    phase = std::clamp (phase, 0.0, twoPi);
    for (size_t k = 1; k < s.lfo.phases.size(); k += 2)
        s.lfo.phases[k] = phase;
}

void setShelf (MultimodeSvf& shelf, float db) noexcept
{
    shelf.gain = gainAboveFloor (db);
    shelf.update();
}
} // namespace

void flangerInit (FlangerState& s)
{
    s = FlangerState {};
    s.lfo.setSampleRate (44100.0, 1);
    s.lfo.setRate (1.0f);
    s.lfo.skew = 0.5f;
    s.lfo.shape = SweepLfo::triangle;
    s.lfo.setDepth (0.0f);
    s.centreSmoother.setTarget (0.5f);
    s.line.setFiltersOn();
    s.line.setShelfOn();
    s.line.setHoldMix (0.5f);
    s.line.setCutoffFactor (1.1f);
    for (auto* shelf : { &s.emphasis, &s.deEmphasis })
    {
        shelf->cutoff = 410.0f;
        shelf->q = 0.70710677f;
        shelf->type = MultimodeSvf::highShelf;
        shelf->update();
    }
    flangerSetTone (s, 0.5f);
}

void flangerPrepare (FlangerState& s, double sampleRate)
{
    s.sampleRate = sampleRate > 0.0 ? sampleRate : 44100.0; // NaN too
    // Infinity passes the test above, so it is caught here.
    if (! std::isfinite (s.sampleRate))
        s.sampleRate = 44100.0;
    s.line.setStageCount (stages);
    // Must equal the line's stage count, because the clock rate is worked out from it.
    s.clockStages = stages;
    // Centre targets lie in 0..1, so this value matches none of them and the clock limits are
    // worked out afresh.
    s.cachedCentre = -1.0f;
    s.line.setFiltersOn();
    s.line.setShelfOn();
    s.line.setHoldMix (0.5f);
    s.line.setCutoffFactor (1.1f);
    s.companderOn = true;
    for (auto* c : { &s.compressor, &s.expander })
    {
        c->attackTime = (double) 0.04f;
        c->releaseTime = (double) 0.08f;
        c->smoothingTime = (double) 0.004f;
    }
    // Set before the reset below, which skips the feedback and centre smoothers unless this rate
    // is above 0.
    s.preparedRate = s.sampleRate;
    s.preparedChannels = 2;
    s.lfo.setSampleRate (s.sampleRate, 2);
    s.line.prepare (s.sampleRate, 2);
    for (auto* shelf : { &s.emphasis, &s.deEmphasis })
    {
        shelf->sampleRate = s.sampleRate;
        shelf->setChannels (2);
        shelf->update();
        shelf->reset();
    }
    s.compressor.prepare (s.sampleRate, 2);
    s.expander.prepare (s.sampleRate, 2);
    flangerReset (s);
    for (auto* ramp : { &s.mixRamp, &s.widthRamp, &s.toneRamp, &s.curveRamp, &s.rateRamp })
        ramp->reset (s.sampleRate, 0.02);
    flangerReset (s);
    // Makes the next tick jump its ramps to the settings instead of gliding from old values.
    s.started = false;
    s.displayPhase = 0.0;
}

// Clears the line, filter, compander and LFO memories but leaves the mix, width, tone, curve and
// rate ramps as they are.
void flangerReset (FlangerState& s) noexcept
{
    s.line.reset();
    for (size_t k = 0; k < s.lfo.phases.size(); ++k)
    {
        s.lfo.depthSmoothers[k].reset (s.lfo.sampleRate, 0.05, 1);
        s.lfo.phases[k] = 0.0;
    }
    for (auto* shelf : { &s.emphasis, &s.deEmphasis })
    {
        std::fill (shelf->state1.begin(), shelf->state1.end(), 0.0f);
        std::fill (shelf->state2.begin(), shelf->state2.end(), 0.0f);
        for (auto* mix : { &shelf->lowMix, &shelf->bandMix, &shelf->highMix })
            mix->reset (shelf->sampleRate, 0.05, (int) shelf->state1.size());
    }
    s.compressor.clear();
    s.expander.clear();
    // Channel 0 now stands at phase 0, so the odd phase is just the offset: a width of 1 gives a
    // quarter cycle, pi / 2.
    setOddPhases (s, fraction (s.width * (pi / 2.0) / twoPi) * twoPi);
    if (s.preparedRate > 0.0)
    {
        s.feedbackSmoother.reset (s.preparedRate, 0.05, s.preparedChannels);
        s.centreSmoother.reset (s.preparedRate, 0.05, s.preparedChannels);
    }
}

// The two shelves always get opposite decibels, so the tone mainly changes what the line and
// compander see. A tone of 0.5 gives 0 dB in both; 1 gives +20 dB before and -20 dB after.
void flangerSetTone (FlangerState& s, float t) noexcept
{
    setShelf (s.emphasis, 40.0f * t - 20.0f);
    setShelf (s.deEmphasis, (1.0f - t) * 40.0f - 20.0f);
}

float flangerProcessChannel (FlangerState& s, int k, float x) noexcept
{
    const float centre = s.centreSmoother.next (k);
    // Maps the centre to 0.1..6 ms. The sweep depth below stops 0.1 ms short of it, so the delay
    // stays positive: a centre of 0.5 gives 3.05 ms, swept by up to 2.95 ms, or 0.1 to 6 ms.
    const double c = (centre * 5.9 + 0.1) * 0.001;
    const double d = c - 0.0001;
    float e = s.emphasis.process (k, x);
    const double f = s.lfo.next (k);

    const double N = s.clockStages;
    const double g = s.sweepCurve;
    // A line of N stages delays by N / (2 x clock), so 3.05 ms needs about 41967 Hz.
    const double linearClock = N / (2.0 * (c + f * d));
    double clock = linearClock;
    // The curve blends three laws: 0 moves the delay linearly, 0.5 moves the clock exponentially
    // and 1 moves the clock linearly. At 0.25 the clock is halfway between the first two.
    if (g > 0.0)
    {
        // Recompute only on change: two logarithms per centre move.
        if (centre != s.cachedCentre)
        {
            s.cachedCentre = centre;
            // For a centre of 0.5 the limits are about 21.3 kHz and 1.28 MHz.
            s.minClock = N / (2.0 * (c + d));
            s.maxClock = N / (2.0 * (c - d));
            s.logMinClock = std::log10 (s.minClock);
            s.logClockRange = std::log10 (s.maxClock) - s.logMinClock;
        }
        const double u = 0.5 * f + 0.5;
        // Interpolates the logarithm, so the middle of the sweep is the geometric mean of the
        // limits, about 165 kHz in that example.
        const double exponential = std::pow (10.0, u * s.logClockRange + s.logMinClock);
        if (g <= 0.5)
            clock = linearClock + (exponential - linearClock) * 2.0 * g;
        else
            clock =
                exponential + (s.minClock + (s.maxClock - s.minClock) * u - exponential) * (2.0 * g - 1.0);
    }
    s.line.setClockRate (clock);
    s.line.updateClock();
    // Read before writing, because the write needs this delayed sample for the feedback.
    float y = s.line.read (k);
    if (s.companderOn)
        e = s.compressor.compress (k, e);
    // Feedback is taken ahead of the expander, so it joins the input while both are still
    // compressed.
    const float fb = s.feedbackSmoother.next (k);
    // The tanh holds what enters the line within -1..1, however loud the sum of input and
    // feedback.
    s.line.write (k, fastmath::tanh (fb * y + e));
    if (s.companderOn)
        y = s.expander.expand (k, y);
    return s.deEmphasis.process (k, y);
}

// A negative `syncedPhase` leaves the LFO running freely; from 0 up it is the cycle position of
// the block's first sample.
void flangerTick (FlangerState& s, float* left, float* right, int n, const FlangerSettings& settings,
                  double syncedPhase) noexcept
{
    const float rate = std::clamp (settings.rate, 0.001f, 32.0f);
    const float mix = std::clamp (settings.mix, 0.0f, 1.0f);
    const float width = std::clamp (settings.width, 0.0f, 1.0f);
    const float tone = std::clamp (settings.tone, 0.0f, 1.0f);
    const float sweep = std::clamp (settings.sweep, 0.0f, 1.0f);
    if (! s.started)
    {
        s.rateRamp.setCurrentAndTargetValue (rate);
        s.mixRamp.setCurrentAndTargetValue (mix);
        s.widthRamp.setCurrentAndTargetValue (width);
        s.toneRamp.setCurrentAndTargetValue (tone);
        s.curveRamp.setCurrentAndTargetValue (sweep);
        s.started = true;
    }
    s.rateRamp.setTargetValue (rate);
    s.mixRamp.setTargetValue (mix);
    s.widthRamp.setTargetValue (width);
    s.toneRamp.setTargetValue (tone);
    s.curveRamp.setTargetValue (sweep);
    // Compares the raw setting, so an unchanged value does not aim the smoother again on each
    // call.
    if (settings.depth != s.lastDepth)
    {
        s.lfo.setDepth (std::clamp (settings.depth, 0.0f, 1.0f));
        s.lastDepth = settings.depth;
    }
    if (settings.regeneration != s.lastFeedback)
    {
        s.feedbackSmoother.setTarget (
            std::clamp (settings.regeneration * regenerationLimit, -regenerationLimit, regenerationLimit));
        s.lastFeedback = settings.regeneration;
    }
    if (settings.centre != s.lastCentre)
    {
        s.centreSmoother.setTarget (std::clamp (settings.centre, 0.0f, 1.0f));
        s.lastCentre = settings.centre;
    }

    for (int i = 0; i < n; ++i)
    {
        const float r = s.rateRamp.getNextValue();
        // The ramps run per sample, but the costlier updates below happen only while a value
        // moves.
        if (r != s.lastRate)
        {
            s.lfo.setRate (r);
            s.lastRate = r;
        }
        const float m = s.mixRamp.getNextValue();
        const float w = s.widthRamp.getNextValue();
        const float t = s.toneRamp.getNextValue();
        if (w != s.lastWidth)
        {
            s.width = w;
            // Places the odd channels relative to where channel 0 is now, wrapped to one cycle: at
            // width 1 and a phase of 3 pi / 2 they go to 0.
            setOddPhases (s, fraction ((w * (pi / 2.0) + s.lfo.phases[0]) / twoPi) * twoPi);
            s.lastWidth = w;
        }
        if (t != s.lastTone)
        {
            flangerSetTone (s, t);
            s.lastTone = t;
        }
        const float curve = s.curveRamp.getNextValue();
        if (curve != s.lastCurve)
        {
            s.sweepCurve = curve;
            s.lastCurve = curve;
        }
        if (syncedPhase >= 0.0)
        {
            // Counts from the block's start with the target rate rather than the gliding one, so
            // the phase stays tied to `syncedPhase`. It overwrites the LFO phases on each sample,
            // with odd channels up to a quarter cycle ahead.
            const double p = fraction ((double) i * rate / s.sampleRate + syncedPhase);
            s.displayPhase = p;
            for (size_t k = 0; k < s.lfo.phases.size(); ++k)
                s.lfo.phases[k] =
                    std::clamp (twoPi * fraction (p + ((k & 1) != 0 ? s.width * 0.25 : 0.0)), 0.0, twoPi);
        }
        // Both gains are 1 at a mix of 0.5. At 0.25 the dry signal is still full and the wet one
        // is at half.
        const float dry = std::min (2.0f * (1.0f - m), 1.0f);
        const float wet = std::min (2.0f * m, 1.0f);
        left[i] = wet * flangerProcessChannel (s, 0, left[i]) + dry * left[i];
        right[i] = wet * flangerProcessChannel (s, 1, right[i]) + dry * right[i];
        // Carries the readout on while the LFO runs freely; under sync the next sample replaces
        // it.
        s.displayPhase = fraction (s.displayPhase + r / s.sampleRate);
    }
}

float flangerDisplayPhase (const FlangerState& state) noexcept
{
    return (float) state.displayPhase;
}
} // namespace nodewharf
