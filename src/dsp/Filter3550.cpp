/*
 * Mixes a four-pole high-pass and a four-pole low-pass into four responses, running both at eight
 * times the sample rate. Each tick glides the cut-offs, damping, function weights and level once
 * at the base rate, then holds the coefficients while the core lambda runs over the oversampled
 * points. Preparing must come before the first tick, because it sets the smoothing times and the
 * rate that limits the cut-offs.
 */
#include "dsp/Filter3550.h"

#include "catalogue/entries/TestEquipmentIndexes.h"
#include "dsp/Rounding.h"
#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
namespace p = krohnHite3550Module;

/** 2 cos(pi / 8) and 2 cos(3 pi / 8): the Butterworth pair of a four-pole section; "Low Q" damps the
    second section to 1.94 instead. */
constexpr double firstDamping = 1.847759065;
constexpr double maxFlatDamping = 0.76536686473;
constexpr double lowQDamping = 1.94;
constexpr int oversampling = 8;

// Indexes into the state's sections. The band-pass path uses the low-pass coefficients but needs
// its own two memories, because its input is the high-passed signal.
enum Section
{
    hp1,
    hp2,
    lp1,
    lp2,
    bp1,
    bp2
};

// Both the rounded function parameter and the index of its weight, so the order has to match the
// parameter's choices.
enum Function
{
    lowPass,
    highPass,
    bandPass,
    bandReject
};

/** A smoothed cut-off from its knob, its CV and the cached 2^octaves. */
double cutoffTarget (float knob, float cv, float& lastOctaves, float& factor, double fs) noexcept
{
    // A CV of 0.5 gives 2 octaves and a factor of 4, so a 200 Hz knob aims at 800 Hz.
    const float octaves = std::clamp (4.0f * cv, -16.0f, 16.0f);
    // The cache starts as NaN, which equals nothing, so this negated test computes the factor on
    // the first call. Later a knob move alone costs no exp2.
    if (! (octaves == lastOctaves))
    {
        lastOctaves = octaves;
        factor = std::exp2 (octaves);
    }
    const double f = factor * knob;
    // The ceiling is 19845 Hz at a rate of 44100, and 20000 Hz at 48000, where 0.45 of the rate
    // would be 21600.
    return f < 2.0 ? 2.0 : std::min ({ f, 0.45 * fs, 20000.0 });
}
} // namespace

void filter3550Prepare (Filter3550State& state, double sampleRate)
{
    const double fs = validSampleRate (sampleRate);
    // Replacing the whole state also puts the octave caches back to NaN, and must come before the
    // rate and smoothing times are set.
    state = Filter3550State {};
    state.sampleRate = fs;
    for (auto* smoother : { &state.hpSmoother, &state.lpSmoother, &state.responseSmoother, &state.levelGain })
        smoother->setTime (0.005, fs);
    for (auto& weight : state.functionWeights)
        weight.setTime (0.005, fs);
}

void filter3550PairPrepare (Filter3550Pair& pair, double sampleRate)
{
    filter3550Prepare (pair.left, sampleRate);
    filter3550Prepare (pair.right, sampleRate);
    pair.stereo = false;
}

float filter3550Tick (Filter3550State& state, float x, const float* parameters, float highpassCv,
                      float lowpassCv) noexcept
{
    const double fs = state.sampleRate;
    state.hpFrequency = state.hpSmoother.stepToward (
        cutoffTarget (parameters[p::highpass], highpassCv, state.lastHpOctaves, state.hpFactor, fs));
    state.lpFrequency = state.lpSmoother.stepToward (
        cutoffTarget (parameters[p::lowpass], lowpassCv, state.lastLpOctaves, state.lpFactor, fs));
    const double d =
        state.responseSmoother.stepToward (parameters[p::response] > 0.5f ? lowQDamping : maxFlatDamping);

    const double coreRate = oversampling * fs;
    state.hpFirst.update (state.hpFrequency, firstDamping, coreRate);
    state.lpFirst.update (state.lpFrequency, firstDamping, coreRate);
    state.hpSecond.update (state.hpFrequency, d, coreRate);
    state.lpSecond.update (state.lpFrequency, d, coreRate);

    const int function = roundedValue (parameters[p::function]);
    std::array<double, Filter3550State::functionCount> w {};
    // Changing the function cross-fades: one weight glides to 1 while the others glide to 0.
    for (int i = 0; i < Filter3550State::functionCount; ++i)
        w[(size_t) i] = state.functionWeights[(size_t) i].stepToward (function == i ? 1.0 : 0.0);

    auto filter3550Core = [&state, &w] (double in) noexcept
    {
        auto& s = state.sections;
        const double hpOne = svfStep (state.hpFirst, s[hp1], in).high;
        const double lpOne = svfStep (state.lpFirst, s[lp1], in).low;
        const double hpTwo = svfStep (state.hpSecond, s[hp2], hpOne).high;
        const double lpTwo = svfStep (state.lpSecond, s[lp2], lpOne).low;
        // Both low-pass stages follow the finished high-pass, giving the band between the two
        // cut-offs.
        const double bp = svfStep (state.lpSecond, s[bp2], svfStep (state.lpFirst, s[bp1], hpTwo).low).low;
        return lpTwo * w[lowPass] + hpTwo * w[highPass] + bp * w[bandPass] + (lpTwo + hpTwo) * w[bandReject];
    };
    const double result = oversample8x (state.chain, x, filter3550Core);
    // The level works after the return to the base rate; 20 is unity and 10 halves the signal.
    return (float) (state.levelGain.next (parameters[p::level] / 20.0) * result);
}

void filter3550ProcessBlock (Filter3550State& state, const float* x, const float* parameters,
                             const float* highpassCv, const float* lowpassCv, float* out, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        out[i] = filter3550Tick (state, x[i], parameters, highpassCv[i], lowpassCv[i]);
}
} // namespace nodewharf
