#include "dsp/WavetableFilter.h"

#include "dsp/FastMath.h"
#include "dsp/RampTarget.h"
#include "dsp/Rounding.h"
#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr double pi = 3.14159265358979323846;
/** tan(pi / 8): the warp is 0, and the kernel its own impulse response, at one eighth of the rate. */
constexpr double tanEighth = 0.41421356237309503;
constexpr float lowestCutoff = 40.0f;
constexpr float highestCutoff = 16000.0f;

int rampSamples (double rate, double seconds)
{
    return std::max (1, (int) roundHalfEven (rate * seconds));
}

/** Steps 1 to 5 of a tick: the warp and mix targets, the first tick's jump, the warp in use and the kernel
    crossfade. Returns the warp. */
inline float prepareSample (WavetableFilter& f, float cutoff, float mix) noexcept
{
    if (cutoff != f.lastCutoff)
    {
        const double limited =
            std::min ((double) (cutoff >= lowestCutoff ? std::min (cutoff, highestCutoff) : lowestCutoff)
                          / f.sampleRate,
                      0.45);
        const double t = fastmath::tan (pi * limited);
        setRampTarget (f.warp, (float) ((t - tanEighth) / (t + tanEighth)));
        f.lastCutoff = cutoff;
    }
    setRampTarget (f.mix, std::isfinite (mix) ? std::clamp (mix, 0.0f, 1.0f) : 0.0f);
    if (! f.initialised)
    {
        f.warp.reset (f.kernelRampLength);
        f.mix.reset (f.kernelRampLength);
        f.initialised = true;
    }

    const float g = f.warp.getNextValue();
    if (g != f.lastWarp)
    {
        f.lastWarp = g;
        f.m = std::sqrt (1.0f - g * g);
    }

    if (f.kernelCountdown > 0)
    {
        if (f.kernelCountdown == f.kernelRampLength)
            for (int n = 0; n < wavetableKernelSize; ++n)
                f.increments[(size_t) n] =
                    (f.target[(size_t) n] - f.current[(size_t) n]) * f.inverseKernelRampLength;
        if (f.kernelCountdown == 1)
            f.current = f.target;
        else
            for (int n = 0; n < wavetableKernelSize; ++n)
                f.current[(size_t) n] += f.increments[(size_t) n];
        --f.kernelCountdown;
    }
    return g;
}

inline StereoFrame tick (WavetableFilter& f, float a, float b, float cutoff, float mix) noexcept
{
    const float g = prepareSample (f, cutoff, mix);
    const float m = f.m;
    a = std::isfinite (a) ? a : 0.0f;
    b = std::isfinite (b) ? b : 0.0f;

    // Both channels through the chain of normalised all-pass sections; the kernel weighs each section's
    // output. With g = 0 each section is a unit delay.
    const auto& k = f.current;
    float xL = a, xR = b;
    float sumL = 0.0f, sumR = 0.0f;
    sumL += k[0] * xL;
    sumR += k[0] * xR;
    for (int n = 0; n < WavetableFilter::sections; ++n)
    {
        float& sL = f.memoryLeft[(size_t) n];
        float& sR = f.memoryRight[(size_t) n];
        const float nextL = g * xL + m * sL;
        const float nextR = g * xR + m * sR;
        sL = m * xL - g * sL;
        sR = m * xR - g * sR;
        xL = nextL;
        xR = nextR;
        sumL += k[(size_t) n + 1] * xL;
        sumR += k[(size_t) n + 1] * xR;
    }

    const float w = f.mix.getNextValue();
    return { sumL * w + a * (1.0f - w), sumR * w + b * (1.0f - w) };
}
} // namespace

void WavetableFilter::setPosition (WavetableFilter& filter, double position, double frequency,
                                   bool immediate) noexcept
{
    if (filter.initialised && ! immediate)
    {
        setRampTarget (filter.position, position);
        setRampTarget (filter.frequency, frequency);
    }
    else
    {
        filter.position.setCurrentAndTargetValue (position);
        filter.frequency.setCurrentAndTargetValue (frequency);
    }
}

WavetableFilter::Shape WavetableFilter::updateShape (WavetableFilter& filter) noexcept
{
    return { filter.position.getNextValue(), filter.frequency.getNextValue() };
}

void WavetableFilter::loadFrame (WavetableFilter& filter, const Wavetable& table,
                                 FractionalIndex frame) noexcept
{
    const auto kernel = interpolateWavetableFrame (table, frame.index, frame.fraction);
    if (! filter.initialised)
        filter.current = kernel;
    if (kernel == filter.target)
        return;
    filter.target = kernel;
    filter.kernelCountdown = filter.initialised ? filter.kernelRampLength : 0;
}

void wavetableFilterPrepare (WavetableFilter& filter, double sampleRate)
{
    const double rate = validSampleRate (sampleRate);
    filter = WavetableFilter {};
    filter.sampleRate = rate;
    filter.kernelRampLength = rampSamples (rate, 0.001);
    filter.inverseKernelRampLength = 1.0f / (float) filter.kernelRampLength;
    const int shapeRamp = rampSamples (rate, 0.03);
    filter.position.reset (shapeRamp);
    filter.frequency.setCurrentAndTargetValue (1.0);
    filter.frequency.reset (shapeRamp);
}

WavetableFilterKernel interpolateWavetableFrame (const Wavetable& table, int frame, float fraction) noexcept
{
    const int frames = (int) table.filterKernels.size();
    if (frames == 0)
        return {};
    frame = std::clamp (frame, 0, frames - 1);
    const auto& a = table.filterKernels[(size_t) frame];
    if (fraction == 0.0f || frame + 1 >= frames)
        return a;
    const auto& b = table.filterKernels[(size_t) frame + 1];
    WavetableFilterKernel kernel;
    for (int n = 0; n < wavetableKernelSize; ++n)
        kernel[(size_t) n] = a[(size_t) n] + (b[(size_t) n] - a[(size_t) n]) * fraction;
    return kernel;
}

StereoFrame wavetableFilterTick (WavetableFilter& filter, float left, float right, float cutoff,
                                 float mix) noexcept
{
    return tick (filter, left, right, cutoff, mix);
}

void wavetableFilterProcessBlock (WavetableFilter& filter, float cutoff, float mix, const float* inL,
                                  const float* inR, float* outL, float* outR, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const auto out = tick (filter, inL[i], inR[i], cutoff, mix);
        outL[i] = out.left;
        outR[i] = out.right;
    }
}
} // namespace nodewharf
