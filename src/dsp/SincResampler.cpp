/*
 * Computes one stereo frame at a fractional source position from neighbouring frames. A read first
 * picks the mono or stereo instantiation, then tries the cheapest sum that applies: the mean of a
 * very short loop, a ready-made row of weights, or the general sum with weights looked up one by
 * one. Only the general sum can end in a blend with linear interpolation. The choice rests on
 * taps, step and blend, which configure sets together. Scalar and vector sums group their terms in
 * the same four lanes, so reads near a region's edge add up in the same order as reads inside it.
 */
#include "dsp/SincResampler.h"

#include "assets/SincTable.h"
#include "dsp/Sse2Lanes.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
// With 15 fraction bits, 2^26 is 2048 table entries per source frame.
constexpr int32_t unitStep = 1 << 26;
constexpr int32_t fractionBits = 15;
constexpr int64_t prototypeCentre = (sincPrototypeSize - 1) / 2;
// One less than the row count, because the rows cover fractions from 0 to 1 with both ends
// included.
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
    // A loop start at or past the end counts as no loop, which also keeps the modulo below from
    // dividing by zero.
    if (loopStart < 0 || loopStart >= end)
        return n < start ? start : end - 1;
    // With region [0, 10) and loop start 4 the length is 6: frame 17 becomes 4 + 7 % 6 = 5, and
    // frame -2 becomes 9 - 1 % 6 = 8.
    const int32_t length = end - loopStart;
    if (n >= end)
        return loopStart + (n - end) % length;
    return end - 1 - (start - 1 - n) % length;
}

using fastmath::F32x4;

/** A sum kept in four lanes, fed four terms at a time, so that each addition waits only on its own lane;
    totalled as (a + b) + (c + d). */
template <typename Value>
struct LaneSum
{
    Value a {}, b {}, c {}, d {};

    void add (Value x0, Value x1, Value x2, Value x3) noexcept
    {
        a += x0;
        b += x1;
        c += x2;
        d += x3;
    }
    Value total() const noexcept { return (a + b) + (c + d); }
};

/** `LaneSum` of floats in one SSE2 register: the same additions in the same lanes. */
struct VectorSum
{
    F32x4 lanes { 0.0f };

    void add (F32x4 x) noexcept { lanes = lanes + x; }
    float total() const noexcept
    {
        float l[4];
        fastmath::store (l, lanes);
        return (l[0] + l[1]) + (l[2] + l[3]);
    }
};

// The position plays no part here. Sums run in double and the division needs at least one frame;
// mono returns the left mean on both sides.
template <bool stereo>
StereoFrame regionMean (const float* c0, const float* cLast, int32_t start, int32_t end) noexcept
{
    LaneSum<double> left, right;
    int32_t n = start;
    for (; n + 4 <= end; n += 4)
    {
        left.add (c0[n], c0[n + 1], c0[n + 2], c0[n + 3]);
        if constexpr (stereo)
            right.add (cLast[n], cLast[n + 1], cLast[n + 2], cLast[n + 3]);
    }
    for (; n < end; ++n)
    {
        // The up to three frames left over all go to the first lane.
        left.a += (double) c0[n];
        if constexpr (stereo)
            right.a += (double) cLast[n];
    }
    const auto count = (double) (end - start);
    const auto l = (float) (left.total() / count);
    return { l, stereo ? (float) (right.total() / count) : l };
}

template <bool stereo>
StereoFrame phaseRow (const float* table, const float* c0, const float* cLast, int32_t i, double f) noexcept
{
    // The rows follow the prototype in the same table. A fraction close to 1 rounds up to the last
    // row, not past it.
    const float* w = table + sincPrototypeSize + (size_t) std::lround (phaseSteps * f) * sincTapsPerPhase;
    const auto* x = c0 + (i - (unitTaps - 1));
    const auto* y = cLast + (i - (unitTaps - 1));
    VectorSum left, right;
    // Reads whole registers, so the taps per phase must be a multiple of 4, and the caller must
    // have checked that every frame lies in the region.
    for (int k = 0; k < sincTapsPerPhase; k += 4)
    {
        const auto weights = F32x4::load (w + k);
        left.add (weights * F32x4::load (x + k));
        if constexpr (stereo)
            right.add (weights * F32x4::load (y + k));
    }
    return { left.total(), stereo ? right.total() : left.total() };
}

/** The general case. Frame n = first + m weighs h ((n - position) / a), read at the nearest table point:
    the index runs up by `step` per frame in 2^-15 entries, the 2^14 rounds it. */
template <bool stereo>
StereoFrame weightedSum (const float* table, const SincResampler& r, const float* c0, const float* cLast,
                         int32_t i, double f, int32_t start, int32_t end, int32_t loopStart) noexcept
{
    const int32_t count = 2 * r.taps;
    const auto step = (int64_t) r.step;
    // For a = 2 the step is 1024 entries and there are 28 taps a side; at position 10.25 the first
    // frame is -17, so the index starts 27.25 x 1024 = 27904 entries before the centre.
    auto index = (int64_t) (1 - r.taps) * step - std::llround ((double) r.step * f)
                 + (prototypeCentre << fractionBits) + (1 << (fractionBits - 1));
    const int32_t first = i - r.taps + 1;
    // Counts from the current index, so the loops below must advance the index together with m.
    const auto weight = [&] (int k) { return table[(size_t) ((index + k * step) >> fractionBits)]; };
    float weights = 0.0f, left = 0.0f, right = 0.0f;

    // The last frame used is first + count - 1 = i + taps, hence the strict comparison with the
    // end.
    if (first >= start && i + r.taps < end)
    {
        // Away from the region's edges the frames are contiguous: four taps per register.
        VectorSum w, l, rr;
        const auto* x = c0 + first;
        const auto* y = cLast + first;
        int32_t m = 0;
        for (; m + 4 <= count; m += 4, index += 4 * step)
        {
            const auto w4 = F32x4 (_mm_setr_ps (weight (0), weight (1), weight (2), weight (3)));
            w.add (w4);
            l.add (w4 * F32x4::load (x + m));
            if constexpr (stereo)
                rr.add (w4 * F32x4::load (y + m));
        }
        // Taps come in pairs; a last pair goes to the first two lanes.
        if (m < count)
        {
            const auto w4 = F32x4 (_mm_setr_ps (weight (0), weight (1), 0.0f, 0.0f));
            w.add (w4);
            l.add (w4 * F32x4 (_mm_setr_ps (x[m], x[m + 1], 0.0f, 0.0f)));
            if constexpr (stereo)
                rr.add (w4 * F32x4 (_mm_setr_ps (y[m], y[m + 1], 0.0f, 0.0f)));
        }
        weights = w.total();
        left = l.total();
        right = rr.total();
    }
    else
    {
        // Frames moved into the region, in the same lanes.
        LaneSum<float> w, l, rr;
        // Each frame is mapped on its own, since neighbours can land on either side of a loop
        // seam.
        const auto frame = [&] (int32_t m) { return frameInRegion (first + m, start, end, loopStart); };
        int32_t m = 0;
        for (; m + 4 <= count; m += 4, index += 4 * step)
        {
            const auto w0 = weight (0), w1 = weight (1), w2 = weight (2), w3 = weight (3);
            const auto n0 = frame (m), n1 = frame (m + 1), n2 = frame (m + 2), n3 = frame (m + 3);
            w.add (w0, w1, w2, w3);
            l.add (w0 * c0[n0], w1 * c0[n1], w2 * c0[n2], w3 * c0[n3]);
            if constexpr (stereo)
                rr.add (w0 * cLast[n0], w1 * cLast[n1], w2 * cLast[n2], w3 * cLast[n3]);
        }
        if (m < count)
        {
            const auto w0 = weight (0), w1 = weight (1);
            const auto n0 = frame (m), n1 = frame (m + 1);
            w.add (w0, w1, 0.0f, 0.0f);
            l.add (w0 * c0[n0], w1 * c0[n1], 0.0f, 0.0f);
            if constexpr (stereo)
                rr.add (w0 * cLast[n0], w1 * cLast[n1], 0.0f, 0.0f);
        }
        weights = w.total();
        left = l.total();
        right = rr.total();
    }
    // Avoids a division by zero when the weights cancel or are all zero.
    if (weights == 0.0f)
        return {};
    return { left / weights, (stereo ? right : left) / weights };
}

template <bool stereo>
StereoFrame readSource (const SincResampler& r, const float* c0, const float* cLast, double position,
                        int32_t start, int32_t end, int32_t loopStart) noexcept
{
    // Each instantiation asks for the table on its first read and keeps the pointer.
    static const float* const table = getSincTable();
    const auto i = (int32_t) std::floor (position);
    const auto f = position - (double) i;

    // Only when the whole region is the loop. At a = 2, 3 frames pass in 1.5 output samples and
    // are averaged, while 4 frames take 2 and are not. The product needs 64 bits: 2^26 x 512 is
    // 2^35.
    if (loopStart == start && r.blend == 1.0f && end - start <= maxAveragedFrames
        && (int64_t) r.step * (end - start) <= averagedLoopLimit)
        return regionMean<stereo> (c0, cLast, start, end);
    // The step alone does not prove unit stretch: a = 1 + 1e-9 rounds to the same step but gets 15
    // taps. The row is read without moving frames, so all of them must lie inside the region.
    if (r.step == unitStep && r.taps == unitTaps && i - (unitTaps - 1) >= start && i + unitTaps < end
        && r.blend == 1.0f)
        return phaseRow<stereo> (table, c0, cLast, i, f);

    const auto sinc = weightedSum<stereo> (table, r, c0, cLast, i, f, start, end, loopStart);
    if (r.blend >= 1.0f)
        return sinc;
    // The right neighbour of the last frame is the loop start, or the frame itself without a loop,
    // which makes the line flat there.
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
    // a = 2 gives 28 taps. From about a = 36.6 the cap holds, and since the step still shrinks,
    // the taps then cover less of the kernel.
    taps = (int32_t) std::min (std::ceil (14.0 * stretch), (double) maxTaps);
    step = (int32_t) std::round ((double) unitStep / stretch);
    // A ratio of 1.01 gives 0.64, and from 1.015625 the sinc stands alone. A NaN ratio fails the
    // comparison and gives 0.
    blend = ratio > 1.0 ? (float) std::min (64.0 * (ratio - 1.0), 1.0) : 0.0f;
}

StereoFrame SincResampler::read (const float* channel0, const float* channelLast, double position,
                                 int32_t regionStart, int32_t regionEnd, int32_t loopStart) const noexcept
{
    // Equal pointers mean mono: one channel is summed and its result serves both sides.
    if (channel0 == channelLast)
        return readSource<false> (*this, channel0, channel0, position, regionStart, regionEnd, loopStart);
    return readSource<true> (*this, channel0, channelLast, position, regionStart, regionEnd, loopStart);
}
} // namespace nodewharf
