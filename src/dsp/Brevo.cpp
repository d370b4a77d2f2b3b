/*
 * Tilts a stereo signal's spectrum with a low shelf followed by a high shelf, then blends in a
 * tanh clipper. Block settings become ramp targets; a tick advances the ramps and recomputes
 * coefficients while they run or when a control input changes, and otherwise reuses them. Each
 * shelf adds weighted outputs of a state-variable section to its input. Initialise first, then
 * push settings and run ticks on the same state.
 */
#include "dsp/Brevo.h"

#include "dsp/FastMath.h"
#include "dsp/RampTarget.h"
#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr double pi = juce::MathConstants<double>::pi;
constexpr double sqrt2 = 1.4142135623730951;
constexpr double ln10Over40 = 2.302585092994046 / 40.0;
constexpr float lowestCutoff = 50.0f;
constexpr float highestCutoff = 10000.0f;

inline float finiteOrZero (float x) noexcept
{
    return std::isfinite (x) ? x : 0.0f;
}

// These weights put a gain of A^2 where the section's low or high output equals the input: at -12
// dB A = 0.501, so m2 = -0.749 and 0.251 of the input remains.
void setShelfTerms (TiltShelf& shelf, double a, double frequencyScale) noexcept
{
    shelf.m1 = (a - 1.0) * sqrt2;
    shelf.m2 = a * a - 1.0;
    shelf.frequencyScale = frequencyScale;
}

/** The ramps advanced by one step (while they run), then the effective tilt, cutoff and shelf gains. */
void updateSettings (BrevoState& s, float tiltCv, float cutoffCv) noexcept
{
    if (s.rampsActive)
    {
        s.tilt.getNextValue();
        s.cutEnable.getNextValue();
        s.boostEnable.getNextValue();
        s.cutoff.getNextValue();
        // Worked out after the step, so the call that reaches the targets still computes with them
        // before updates stop. The soft clip ramp is left out because it affects no coefficient.
        s.rampsActive = s.tilt.isSmoothing() || s.cutEnable.isSmoothing() || s.boostEnable.isSmoothing()
                        || s.cutoff.isSmoothing();
    }

    // The sum is limited, not the parts: 18 dB with an input of 1 makes 30 and is held at 24.
    s.effectiveTilt = (float) std::clamp (s.tilt.getCurrentValue() + 12.0 * (double) tiltCv, -24.0, 24.0);
    const double cutoff = s.cutoff.getCurrentValue();
    if (cutoff != s.lastCutoffRamp || cutoffCv != s.lastCutoffCv)
    {
        // One unit doubles the cutoff: 1000 Hz with an input of 1 gives 2000 Hz. The power is
        // skipped at 0 and recomputed only when the ramp or the input has moved.
        double c = cutoffCv == 0.0f ? cutoff : cutoff * std::exp2 (std::clamp ((double) cutoffCv, -8.0, 8.0));
        // The rate limit comes last so that it wins, keeping the tangent's argument below pi / 2.
        // At 16000 Hz the cutoff stops at 7600 Hz.
        c = std::min (std::clamp (c, (double) lowestCutoff, (double) highestCutoff), 0.475 * s.sampleRate);
        s.effectiveCutoff = (float) c;
        s.lastCutoffRamp = cutoff;
    }
    s.lastTiltCv = tiltCv;
    s.lastCutoffCv = cutoffCv;

    const double tilt = s.effectiveTilt;
    const double cut = s.cutEnable.getCurrentValue();
    const double boost = s.boostEnable.getCurrentValue();
    // The shelves get opposite gains, each scaled by the enable that matches its sign. A tilt of
    // +6 gives -6 dB low and +6 dB high; with boosting disabled the high shelf gets 0 and the low
    // cut stays.
    const double lowGain = -tilt * (-tilt < 0.0 ? cut : boost);
    const double highGain = tilt * (tilt < 0.0 ? cut : boost);
    TiltEq::updateCoefficients (s.eq, s.sampleRate, s.effectiveCutoff, lowGain, highGain);
}

inline double lowShelf (TiltShelf& shelf, int channel, double x) noexcept
{
    // The section runs even when the shelf is flat, so its memory is current when a gain arrives.
    const auto out = trapezoidalSvfTick (shelf.memory[(size_t) channel], shelf.coefficients, x);
    return shelf.m2 == 0.0 ? x : x + shelf.m1 * out.band + shelf.m2 * out.low;
}

inline double highShelf (TiltShelf& shelf, int channel, double x) noexcept
{
    const auto out = trapezoidalSvfTick (shelf.memory[(size_t) channel], shelf.coefficients, x);
    // The high-pass output is rebuilt as x - sqrt2 x band - low. That sqrt2 is the damping the
    // coefficients are made with, so the two must stay equal.
    return shelf.m2 == 0.0 ? x : x + shelf.m1 * out.band + shelf.m2 * (x - sqrt2 * out.band - out.low);
}

inline float softClipped (float y, double mix) noexcept
{
    // Both ends of the blend are exact: 0 returns the sample untouched and 1 the clipped one.
    if (mix == 0.0)
        return y;
    const float clipped = fastmath::tanh (y);
    return mix == 1.0 ? clipped : y + (clipped - y) * (float) mix;
}

inline StereoFrame tick (BrevoState& s, float left, float right, float tiltCv, float cutoffCv) noexcept
{
    // Cleaned before the comparison below, because a NaN differs from everything and would force
    // an update on each sample.
    tiltCv = finiteOrZero (tiltCv);
    cutoffCv = finiteOrZero (cutoffCv);
    if (s.rampsActive || tiltCv != s.lastTiltCv || cutoffCv != s.lastCutoffCv)
        updateSettings (s, tiltCv, cutoffCv);

    // One non-finite sample would otherwise stay in the filter memories and spoil all later
    // output.
    const double x[2] = { finiteOrZero (left), finiteOrZero (right) };
    double y[2];
    auto& eq = s.eq;
    if (s.fresh && eq.low.m2 == 0.0 && eq.high.m2 == 0.0)
    {
        // Flat from the start: keep the low shelf's states current so the first gain starts from them.
        for (int c = 0; c < 2; ++c)
        {
            trapezoidalSvfTick (eq.low.memory[(size_t) c], eq.low.coefficients, x[c]);
            y[c] = x[c];
        }
    }
    else
    {
        if (s.fresh)
        {
            // Until now both shelves were flat with equal coefficients, so the high section would
            // have seen the same input as the low one. Copying the memory gives it the history it
            // would have had.
            eq.high.memory = eq.low.memory;
            s.fresh = false;
        }
        for (int c = 0; c < 2; ++c)
            y[c] = highShelf (eq.high, c, lowShelf (eq.low, c, x[c]));
    }

    const double mix = s.softClip.getNextValue();
    return { softClipped ((float) y[0], mix), softClipped ((float) y[1], mix) };
}
} // namespace

void TiltEq::setLowShelfGain (TiltShelf& shelf, double a, bool cutting) noexcept
{
    // A is below 1 when cutting, so 1 / A raises the low shelf's warped frequency: -12 dB gives 1
    // / 0.501 = 1.995. The high shelf uses A itself and moves down.
    setShelfTerms (shelf, a, cutting ? 1.0 / a : 1.0);
}

void TiltEq::setHighShelfGain (TiltShelf& shelf, double a, bool cutting) noexcept
{
    setShelfTerms (shelf, a, cutting ? a : 1.0);
}

void TiltEq::updateCoefficients (TiltEq& eq, double sampleRate, double cutoff, double lowGainDb,
                                 double highGainDb) noexcept
{
    // The comparisons must be taken before the last values are overwritten. A starting cutoff of
    // -1 matches no real one, so the first call computes both sections.
    const bool cutoffChanged = cutoff != eq.lastCutoff;
    const bool lowChanged = lowGainDb != eq.lastLowGain;
    const bool highChanged = highGainDb != eq.lastHighGain;
    if (cutoffChanged)
    {
        eq.tanCutoff = std::tan (pi * cutoff / sampleRate);
        eq.lastCutoff = cutoff;
    }
    if (lowChanged && highChanged && lowGainDb == -highGainDb)
    {
        // Opposite gains, as in the Mix type: one exponential serves both shelves.
        const double a = std::exp (highGainDb * ln10Over40);
        setHighShelfGain (eq.high, a, highGainDb < 0.0);
        // The amplitude for the negated gain is the reciprocal: +12 dB high gives 1.995, so -12 dB
        // low gets 0.501.
        setLowShelfGain (eq.low, 1.0 / a, lowGainDb < 0.0);
    }
    else
    {
        if (lowChanged)
            setLowShelfGain (eq.low, std::exp (lowGainDb * ln10Over40), lowGainDb < 0.0);
        if (highChanged)
            setHighShelfGain (eq.high, std::exp (highGainDb * ln10Over40), highGainDb < 0.0);
    }
    eq.lastLowGain = lowGainDb;
    eq.lastHighGain = highGainDb;
    // Must follow the gain terms, since they set the frequency scale used here.
    if (cutoffChanged || lowChanged)
        eq.low.coefficients = trapezoidalSvfCoefficients (eq.tanCutoff * eq.low.frequencyScale, sqrt2);
    if (cutoffChanged || highChanged)
        eq.high.coefficients = trapezoidalSvfCoefficients (eq.tanCutoff * eq.high.frequencyScale, sqrt2);
}

void brevoInit (BrevoState& state, double sampleRate)
{
    state = BrevoState {};
    state.sampleRate = validSampleRate (sampleRate);
    // Ramp length in samples, 480 at 48000 Hz.
    const int ramp = (int) std::floor (0.01 * state.sampleRate);
    for (auto* r : { &state.tilt, &state.cutEnable, &state.boostEnable, &state.softClip })
        r->reset (ramp);
    state.cutEnable.setCurrentAndTargetValue (1.0);
    state.boostEnable.setCurrentAndTargetValue (1.0);
    // This ramp moves by a constant ratio, which cannot start from or reach 0, so it gets a
    // positive value here.
    state.cutoff.setCurrentAndTargetValue (1000.0);
    state.cutoff.reset (ramp);
}

void brevoSetSettings (BrevoState& state, const BrevoSettings& settings) noexcept
{
    const double tilt = std::isfinite (settings.tilt) ? std::clamp (settings.tilt, -24.0f, 24.0f) : 0.0f;
    const double cutoff =
        std::isfinite (settings.cutoff) ? std::clamp (settings.cutoff, lowestCutoff, highestCutoff) : 1000.0f;
    // Each type switches off the opposite enable; an unknown type leaves both on, like the mixed
    // one.
    const double cut = settings.shelfType == brevoBoost ? 0.0 : 1.0;
    const double boost = settings.shelfType == brevoCut ? 0.0 : 1.0;
    const double clip = settings.softClip ? 1.0 : 0.0;
    if (! state.pushed)
    {
        state.tilt.setCurrentAndTargetValue (tilt);
        state.cutoff.setCurrentAndTargetValue (cutoff);
        state.cutEnable.setCurrentAndTargetValue (cut);
        state.boostEnable.setCurrentAndTargetValue (boost);
        state.softClip.setCurrentAndTargetValue (clip);
        state.pushed = true;
        // A jump leaves no ramp running, so this flag is what makes the next tick compute
        // coefficients for the new values.
        state.rampsActive = true;
        return;
    }
    setRampTarget (state.tilt, tilt);
    setRampTarget (state.cutoff, cutoff);
    setRampTarget (state.cutEnable, cut);
    setRampTarget (state.boostEnable, boost);
    setRampTarget (state.softClip, clip);
    // The flag is set but not cleared here; clearing it could lose a first push that no tick has
    // applied yet.
    if (state.tilt.isSmoothing() || state.cutoff.isSmoothing() || state.cutEnable.isSmoothing()
        || state.boostEnable.isSmoothing())
        state.rampsActive = true;
}

StereoFrame brevoTick (BrevoState& state, float left, float right, float tiltCv, float cutoffCv) noexcept
{
    return tick (state, left, right, tiltCv, cutoffCv);
}

void brevoProcessBlock (BrevoState& state, const float* inL, const float* inR, const float* tiltCv,
                        const float* cutoffCv, float* outL, float* outR, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        // All inputs of a frame are read before its outputs are written, so processing in place
        // works.
        const auto out = tick (state, inL[i], inR[i], tiltCv[i], cutoffCv[i]);
        outL[i] = out.left;
        outR[i] = out.right;
    }
}
} // namespace nodewharf
