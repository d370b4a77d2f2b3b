#include "dsp/GraphicEq.h"

#include "dsp/RampTarget.h"
#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr double twoPi = 6.283185307179586;
constexpr float lowestQ = 0.25f;
constexpr float highestQ = 12.0f;

inline double finiteOrZero (float x) noexcept
{
    return std::isfinite (x) ? (double) x : 0.0;
}

inline StereoFrame tick (GraphicEqState& state, float left, float right) noexcept
{
    double x[2] = { finiteOrZero (left), finiteOrZero (right) };
    for (int b = state.first; b <= state.last; ++b)
    {
        auto& band = state.bands[(size_t) b];
        if (! band.u.isSmoothing() && band.u.getCurrentValue() == 0.0)
            continue;
        const double u = band.u.getNextValue();
        const double w = band.w.getNextValue();
        if (u == 0.0 && ! band.u.isSmoothing())
        {
            // Faded out: start clean when it returns.
            band.states = {};
            band.w.setCurrentAndTargetValue (band.w.getTargetValue());
            continue;
        }
        const double h = (1.0 - w) * band.c;
        for (int c = 0; c < 2; ++c)
        {
            auto& s = band.states[(size_t) c];
            const double bp = w * x[c] + s[0];
            s[0] = s[1] - bp * h;
            s[1] = -w * x[c] - (1.0 - 2.0 * w) * bp;
            x[c] += u * bp;
        }
    }
    return { (float) x[0], (float) x[1] };
}
} // namespace

void graphicEqPrepare (GraphicEqState& state, double sampleRate)
{
    const double rate = validSampleRate (sampleRate);
    state = GraphicEqState {};
    const int ramp = (int) std::floor (0.02 * rate);
    while (state.bandCount < graphicEqModule::bandCount
           && GraphicEqState::centres[(size_t) state.bandCount] < 0.5 * rate)
    {
        auto& band = state.bands[(size_t) state.bandCount];
        const double omega = twoPi * GraphicEqState::centres[(size_t) state.bandCount] / rate;
        band.c = -2.0 * std::cos (omega);
        band.s = 0.5 * std::sin (omega);
        band.u.reset (ramp);
        band.w.reset (ramp);
        ++state.bandCount;
    }
}

void graphicEqSetSettings (GraphicEqState& state, const GraphicEqSettings& settings) noexcept
{
    state.first = state.bandCount;
    state.last = -1;
    for (int b = 0; b < state.bandCount; ++b)
    {
        auto& band = state.bands[(size_t) b];
        const float gain = std::isfinite (settings.gains[(size_t) b]) ? settings.gains[(size_t) b] : 0.0f;
        const float q = std::isfinite (settings.qs[(size_t) b])
                            ? std::clamp (settings.qs[(size_t) b], lowestQ, highestQ)
                            : 1.0f;
        if (gain != band.gain || q != band.q)
        {
            band.gain = gain;
            band.q = q;
            const double a = std::pow (10.0, (double) gain / 40.0);
            const double u = a * a - 1.0;
            const double w = band.s / ((double) q * a + band.s);
            // A band that is flat and at rest has nothing to glide from.
            if (state.pushed && (u != 0.0 || band.u.isSmoothing() || band.u.getCurrentValue() != 0.0))
            {
                setRampTarget (band.u, u);
                setRampTarget (band.w, w);
            }
            else
            {
                band.u.setCurrentAndTargetValue (u);
                band.w.setCurrentAndTargetValue (w);
            }
        }
        if (band.u.isSmoothing() || band.u.getTargetValue() != 0.0)
        {
            state.first = std::min (state.first, b);
            state.last = b;
        }
    }
    state.pushed = true;
}

StereoFrame graphicEqTick (GraphicEqState& state, float left, float right) noexcept
{
    return tick (state, left, right);
}

void graphicEqProcessBlock (GraphicEqState& state, const float* inL, const float* inR, float* outL,
                            float* outR, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const auto out = tick (state, inL[i], inR[i]);
        outL[i] = out.left;
        outR[i] = out.right;
    }
}
} // namespace nodewharf
