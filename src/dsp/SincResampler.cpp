#include "dsp/SincResampler.h"

#include "assets/SincTable.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr int32_t unitStep = 1 << 26;
constexpr int32_t fractionBits = 15;
constexpr int64_t prototypeCentre = (sincPrototypeSize - 1) / 2;
constexpr int32_t phaseSteps = sincPhaseCount - 1;
constexpr int32_t unitTaps = sincTapsPerPhase / 2;
constexpr int32_t maxTaps = 512;
constexpr int32_t maxAveragedFrames = 512;
/** The step times a loop's length at which the loop passes in 1.75 output samples. */
constexpr int64_t averagedLoopLimit = 117440512;
constexpr double maxStretch = 2048.0;

/** Frame `n` moved into [start, end): held at the edges, or through the loop from `loopStart`. */
int32_t frameInRegion (int32_t n, int32_t start, int32_t end, int32_t loopStart) noexcept
{
    if (n >= start && n < end)
        return n;
    if (loopStart < 0 || loopStart >= end)
        return n < start ? start : end - 1;
    const int32_t length = end - loopStart;
    if (n >= end)
        return loopStart + (n - end) % length;
    return end - 1 - (start - 1 - n) % length;
}

template <bool stereo>
StereoFrame regionMean (const float* c0, const float* cLast, int32_t start, int32_t end) noexcept
{
    double left = 0.0, right = 0.0;
    for (int32_t n = start; n < end; ++n)
    {
        left += (double) c0[n];
        if constexpr (stereo)
            right += (double) cLast[n];
    }
    const auto count = (double) (end - start);
    const auto l = (float) (left / count);
    return { l, stereo ? (float) (right / count) : l };
}

template <bool stereo>
StereoFrame phaseRow (const float* table, const float* c0, const float* cLast, int32_t i, double f) noexcept
{
    const float* row = table + sincPrototypeSize + (size_t) std::lround (phaseSteps * f) * sincTapsPerPhase;
    const auto first = i - (unitTaps - 1);
    float left = 0.0f, right = 0.0f;
    for (int k = 0; k < sincTapsPerPhase; ++k)
    {
        left += row[k] * c0[first + k];
        if constexpr (stereo)
            right += row[k] * cLast[first + k];
    }
    return { left, stereo ? right : left };
}

template <bool stereo>
StereoFrame weightedSum (const float* table, const SincResampler& r, const float* c0, const float* cLast,
                         int32_t i, double f, int32_t start, int32_t end, int32_t loopStart) noexcept
{
    const int32_t taps = r.taps;
    // Frame n = first + m weighs h ((n - position) / a), read at the nearest table point: the index runs
    // up by `step` per frame in 2^-15 entries, the 2^14 rounds it.
    auto index = (int64_t) (1 - taps) * r.step - std::llround ((double) r.step * f)
                 + (prototypeCentre << fractionBits) + (1 << (fractionBits - 1));
    const int32_t first = i - taps + 1;
    float weights = 0.0f, left = 0.0f, right = 0.0f;
    const auto sum = [&] (auto frameOf)
    {
        for (int32_t m = 0; m < 2 * taps; ++m, index += r.step)
        {
            const auto w = table[(size_t) (index >> fractionBits)];
            const auto n = frameOf (first + m);
            weights += w;
            left += w * c0[n];
            if constexpr (stereo)
                right += w * cLast[n];
        }
    };
    // Away from the region's edges no frame needs to be moved.
    if (first >= start && i + taps < end)
        sum ([] (int32_t n) { return n; });
    else
        sum ([=] (int32_t n) { return frameInRegion (n, start, end, loopStart); });
    if (weights == 0.0f)
        return {};
    return { left / weights, (stereo ? right : left) / weights };
}

template <bool stereo>
StereoFrame readSource (const SincResampler& r, const float* c0, const float* cLast, double position,
                        int32_t start, int32_t end, int32_t loopStart) noexcept
{
    static const float* const table = getSincTable();
    const auto i = (int32_t) std::floor (position);
    const auto f = position - (double) i;

    if (loopStart == start && r.blend == 1.0f && end - start <= maxAveragedFrames
        && (int64_t) r.step * (end - start) <= averagedLoopLimit)
        return regionMean<stereo> (c0, cLast, start, end);
    if (r.step == unitStep && r.taps == unitTaps && i - (unitTaps - 1) >= start && i + unitTaps < end
        && r.blend == 1.0f)
        return phaseRow<stereo> (table, c0, cLast, i, f);

    const auto sinc = weightedSum<stereo> (table, r, c0, cLast, i, f, start, end, loopStart);
    if (r.blend >= 1.0f)
        return sinc;
    const auto j = i + 1 < end ? i + 1 : (loopStart >= 0 ? loopStart : i);
    const auto t = (float) f;
    const auto linearLeft = c0[i] + (c0[j] - c0[i]) * t;
    const auto left = linearLeft + (sinc.left - linearLeft) * r.blend;
    if constexpr (! stereo)
        return { left, left };
    const auto linearRight = cLast[i] + (cLast[j] - cLast[i]) * t;
    return { left, linearRight + (sinc.right - linearRight) * r.blend };
}
} // namespace

void SincResampler::configure (double a, double ratio) noexcept
{
    // Below 1 or far above, the stretched kernel's table indexes would leave the table.
    const auto stretch = a >= 1.0 ? std::min (a, maxStretch) : 1.0;
    taps = (int32_t) std::min (std::ceil (14.0 * stretch), (double) maxTaps);
    step = (int32_t) std::round ((double) unitStep / stretch);
    blend = ratio > 1.0 ? (float) std::min (64.0 * (ratio - 1.0), 1.0) : 0.0f;
}

StereoFrame SincResampler::read (const float* channel0, const float* channelLast, double position,
                                 int32_t regionStart, int32_t regionEnd, int32_t loopStart) const noexcept
{
    if (channel0 == channelLast)
        return readSource<false> (*this, channel0, channel0, position, regionStart, regionEnd, loopStart);
    return readSource<true> (*this, channel0, channelLast, position, regionStart, regionEnd, loopStart);
}
} // namespace nodewharf
