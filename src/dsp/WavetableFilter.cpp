#include "dsp/WavetableFilter.h"

#include "dsp/FastMath.h"
#include "dsp/RampTarget.h"
#include "dsp/Rounding.h"
#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>
#include <type_traits>

namespace nodewharf
{
namespace
{
constexpr double pi = juce::MathConstants<double>::pi;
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
    a = std::isfinite (a) ? a : 0.0f;
    b = std::isfinite (b) ? b : 0.0f;

    // Both channels side by side through the chain of normalised all-pass sections; the kernel weighs each
    // section's output. With g = 0 each section is a unit delay.
    const __m128 gs = _mm_set1_ps (g);
    const __m128 ms = _mm_set1_ps (f.m);
    const auto& k = f.current;
    __m128 x = _mm_setr_ps (a, b, 0.0f, 0.0f);
    __m128 sum = _mm_add_ps (_mm_setzero_ps(), _mm_mul_ps (_mm_set1_ps (k[0]), x));
    for (int n = 0; n < WavetableFilter::sections; ++n)
    {
        auto* memory = reinterpret_cast<__m64*> (&f.memory[(size_t) n]);
        const __m128 s = _mm_loadl_pi (_mm_setzero_ps(), memory);
        const __m128 next = _mm_add_ps (_mm_mul_ps (gs, x), _mm_mul_ps (ms, s));
        _mm_storel_pi (memory, _mm_sub_ps (_mm_mul_ps (ms, x), _mm_mul_ps (gs, s)));
        x = next;
        sum = _mm_add_ps (sum, _mm_mul_ps (_mm_set1_ps (k[(size_t) n + 1]), x));
    }

    const float w = f.mix.getNextValue();
    alignas (16) float sums[4];
    _mm_store_ps (sums, sum);
    return { sums[0] * w + a * (1.0f - w), sums[1] * w + b * (1.0f - w) };
}
constexpr int laneCount = 4;

/** Whether a tick with these settings would change nothing but the memories: no kernel crossfade, no
    warp or mix glide, and settings that start none. */
inline bool standsStill (const WavetableFilter& f, float cutoff, float mix) noexcept
{
    const float limitedMix = std::isfinite (mix) ? std::clamp (mix, 0.0f, 1.0f) : 0.0f;
    return f.initialised && f.kernelCountdown == 0 && ! f.warp.isSmoothing() && ! f.mix.isSmoothing()
           && cutoff == f.lastCutoff && rampTargetsMatch (f.mix.getTargetValue(), limitedMix);
}

inline __m128 finiteOrZero (__m128 x) noexcept
{
    // x - x is 0 for finite x and NaN otherwise.
    return _mm_and_ps (x, _mm_cmpeq_ps (_mm_sub_ps (x, x), _mm_setzero_ps()));
}

/** One lane-step of the wavefront for one channel: lane j runs section k - j on its sample. `Masked`
    keeps lanes that have not reached the chain yet, or have left it, as they are. */
template <bool Masked>
inline void wavefrontStep (__m128& x, __m128& sum, __m128& handed, float first, __m128 g, __m128 m,
                           __m128 coefficient, __m128 active) noexcept
{
    // Lane 0 takes the memory as the previous sample left it; lane j the one lane j - 1 just left.
    const __m128 s =
        _mm_move_ss (_mm_castsi128_ps (_mm_slli_si128 (_mm_castps_si128 (handed), 4)), _mm_set_ss (first));
    const __m128 next = _mm_add_ps (_mm_mul_ps (g, x), _mm_mul_ps (m, s));
    handed = _mm_sub_ps (_mm_mul_ps (m, x), _mm_mul_ps (g, s));
    if constexpr (Masked)
    {
        x = _mm_or_ps (_mm_and_ps (active, next), _mm_andnot_ps (active, x));
        sum = _mm_or_ps (_mm_and_ps (active, _mm_add_ps (sum, _mm_mul_ps (coefficient, x))),
                         _mm_andnot_ps (active, sum));
    }
    else
    {
        x = next;
        sum = _mm_add_ps (sum, _mm_mul_ps (coefficient, x));
    }
}

/** `n` (a multiple of four) frames with the kernel, warp and mix standing still: four samples run through
    the chain of sections as a wavefront, sample j a section behind sample j - 1, each section's memory
    handed on from lane to lane. Every lane does a tick's operations in a tick's order, so the result is
    the ticks' bit for bit. */
void runSteady (WavetableFilter& f, const float* inL, const float* inR, float* outL, float* outR,
                int n) noexcept
{
    constexpr int sections = WavetableFilter::sections;
    constexpr int steps = sections + laneCount - 1;
    // The kernel reversed and padded, so that lane j of the load at `padding + sections - 1 - k` holds
    // coefficient k + 1 - j.
    constexpr int padding = laneCount;
    float reversed[wavetableKernelSize + 2 * padding] = {};
    for (int c = 0; c < wavetableKernelSize; ++c)
        reversed[padding + wavetableKernelSize - 1 - c] = f.current[(size_t) c];
    const __m128 g = _mm_set1_ps (f.lastWarp);
    const __m128 m = _mm_set1_ps (f.m);
    const __m128 k0 = _mm_set1_ps (f.current[0]);
    const float w = f.mix.getCurrentValue();
    const __m128 wet = _mm_set1_ps (w);
    const __m128 dry = _mm_set1_ps (1.0f - w);
    const __m128i lane = _mm_setr_epi32 (0, 1, 2, 3);
    const __m128i lastSection = _mm_set1_epi32 (sections - 1);
    const __m128i none = _mm_set1_epi32 (-1);
    auto& memory = f.memory;

    for (int t = 0; t < n; t += laneCount)
    {
        const __m128 aL = finiteOrZero (_mm_loadu_ps (inL + t));
        const __m128 aR = finiteOrZero (_mm_loadu_ps (inR + t));
        __m128 xL = aL, xR = aR;
        __m128 sumL = _mm_add_ps (_mm_setzero_ps(), _mm_mul_ps (k0, xL));
        __m128 sumR = _mm_add_ps (_mm_setzero_ps(), _mm_mul_ps (k0, xR));
        __m128 handedL = _mm_setzero_ps(), handedR = _mm_setzero_ps();
        const auto step = [&] (auto masked, int k)
        {
            const __m128i section = _mm_sub_epi32 (_mm_set1_epi32 (k), lane);
            const __m128 active = _mm_castsi128_ps (
                _mm_andnot_si128 (_mm_cmpgt_epi32 (section, lastSection), _mm_cmpgt_epi32 (section, none)));
            const __m128 coefficient = _mm_loadu_ps (reversed + padding + sections - 1 - k);
            const StereoFrame first = k < sections ? memory[(size_t) k] : StereoFrame {};
            wavefrontStep<decltype (masked)::value> (xL, sumL, handedL, first.left, g, m, coefficient,
                                                     active);
            wavefrontStep<decltype (masked)::value> (xR, sumR, handedR, first.right, g, m, coefficient,
                                                     active);
            // The last lane's memory is the one the next four samples start from.
            if (k >= laneCount - 1)
                memory[(size_t) (k - laneCount + 1)] = {
                    _mm_cvtss_f32 (_mm_shuffle_ps (handedL, handedL, 0xff)),
                    _mm_cvtss_f32 (_mm_shuffle_ps (handedR, handedR, 0xff))
                };
        };
        int k = 0;
        for (; k < laneCount - 1; ++k)
            step (std::true_type {}, k);
        for (; k < sections; ++k)
            step (std::false_type {}, k);
        for (; k < steps; ++k)
            step (std::true_type {}, k);
        _mm_storeu_ps (outL + t, _mm_add_ps (_mm_mul_ps (sumL, wet), _mm_mul_ps (aL, dry)));
        _mm_storeu_ps (outR + t, _mm_add_ps (_mm_mul_ps (sumR, wet), _mm_mul_ps (aR, dry)));
    }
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
    int i = 0;
    while (i < n)
    {
        if (n - i >= laneCount && standsStill (filter, cutoff, mix))
        {
            const int steady = (n - i) / laneCount * laneCount;
            runSteady (filter, inL + i, inR + i, outL + i, outR + i, steady);
            i += steady;
            continue;
        }
        const auto out = tick (filter, inL[i], inR[i], cutoff, mix);
        outL[i] = out.left;
        outR[i] = out.right;
        ++i;
    }
}
} // namespace nodewharf
