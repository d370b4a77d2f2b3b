/*
 * Shifts pitch by reading a short history of the input at a speed other than the writing speed.
 * `process` stores a frame, moves the read head by `drift` and, before the head leaves its range
 * of delays, calls `splice`, which picks a new position and starts a crossfade from the old head.
 * The output comes from the full-band history through a sinc, while the splice position is
 * searched in a low-passed copy. The history is written backwards, so a sample `d` frames old lies
 * at `writeIndex + d`. `prepare` must run first; `reset` returns the ratio to 1.
 */
#include "dsp/LivePitchShifter.h"

#include "dsp/Rounding.h"
#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>
#include <memory>

namespace nodewharf
{
namespace
{
constexpr double pi = juce::MathConstants<double>::pi;
/** Taps on the newer side of the read position; the reads need this many repeated entries. */
constexpr uint64_t repeated = LivePitchShifter::sincTaps - 1;
constexpr int searchPoints = 16;
constexpr int tableStride = (LivePitchShifter::sincPhases + 1) * LivePitchShifter::sincTaps;

std::unique_ptr<const LivePitchShifter::SincTables> buildSincTables()
{
    auto tables = std::make_unique<LivePitchShifter::SincTables>();
    for (int i = 0; i < LivePitchShifter::sincCutoffs; ++i)
    {
        const double cutoff = 0.2 + 0.76 * i / 12.0;
        for (int j = 0; j <= LivePitchShifter::sincPhases; ++j)
        {
            float* taps = tables->data() + i * tableStride + j * LivePitchShifter::sincTaps;
            double sum = 0.0;
            for (int t = 0; t < LivePitchShifter::sincTaps; ++t)
            {
                const double x = (t - 15) - j / 64.0;
                const double window =
                    0.42 + 0.5 * std::cos (pi * x / 16.0) + 0.08 * std::cos (2.0 * pi * x / 16.0);
                const double kernel = x == 0.0 ? cutoff : std::sin (pi * cutoff * x) / (pi * x);
                taps[t] = (float) (kernel * window);
                sum += taps[t];
            }
            // Scaling the taps to a sum of 1 gives all phases and cutoffs the same gain at DC, so
            // the level does not ripple as the head moves.
            for (int t = 0; t < LivePitchShifter::sincTaps; ++t)
                taps[t] = (float) (taps[t] / sum);
        }
    }
    return tables;
}

double clampDelay (double delay, double maxDelay) noexcept
{
    return std::min (std::max (delay, LivePitchShifter::minDelay), maxDelay);
}

float horizontalSum (__m128 v) noexcept
{
    alignas (16) float lanes[4];
    _mm_store_ps (lanes, v);
    return (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
}

/** The full-band history at `delay` through the sinc of the current cutoff. */
StereoFrame sincRead (const LivePitchShifter& s, double delay) noexcept
{
    const double whole = std::trunc (delay);
    const float position = (float) (delay - whole) * (float) LivePitchShifter::sincPhases;
    // Rounding to float can lift a fraction just below 1 to 1. The phase then stays on the last
    // one and `f` becomes 1, which selects the final row.
    const int phase = std::min ((int) position, LivePitchShifter::sincPhases - 1);
    const __m128 f = _mm_set1_ps (position - (float) phase);
    // Tap 15 falls on the whole delay and lower taps on newer frames, so a delay under 15 would
    // wrap to the oldest ones.
    const uint64_t base = (s.writeIndex + (uint64_t) whole - 15) & s.mask;

    const float* a0 =
        s.sincTables->data() + (size_t) s.tableIndex * tableStride + phase * LivePitchShifter::sincTaps;
    const float* a1 = a0 + LivePitchShifter::sincTaps;
    const float* left = s.historyLeft.data() + base;
    const float* right = s.historyRight.data() + base;
    __m128 sumL = _mm_setzero_ps(), sumR = _mm_setzero_ps();

    if (s.tableFraction == 0.0f)
    {
        for (int t = 0; t < LivePitchShifter::sincTaps; t += 4)
        {
            const __m128 p = _mm_loadu_ps (a0 + t);
            const __m128 c = _mm_add_ps (p, _mm_mul_ps (_mm_sub_ps (_mm_loadu_ps (a1 + t), p), f));
            sumL = _mm_add_ps (sumL, _mm_mul_ps (c, _mm_loadu_ps (left + t)));
            sumR = _mm_add_ps (sumR, _mm_mul_ps (c, _mm_loadu_ps (right + t)));
        }
    }
    else
    {
        const float* b0 = a0 + tableStride;
        const float* b1 = a1 + tableStride;
        const __m128 g = _mm_set1_ps (s.tableFraction);
        for (int t = 0; t < LivePitchShifter::sincTaps; t += 4)
        {
            const __m128 p = _mm_loadu_ps (a0 + t);
            const __m128 a = _mm_add_ps (p, _mm_mul_ps (_mm_sub_ps (_mm_loadu_ps (a1 + t), p), f));
            const __m128 q = _mm_loadu_ps (b0 + t);
            const __m128 b = _mm_add_ps (q, _mm_mul_ps (_mm_sub_ps (_mm_loadu_ps (b1 + t), q), f));
            const __m128 c = _mm_add_ps (a, _mm_mul_ps (_mm_sub_ps (b, a), g));
            sumL = _mm_add_ps (sumL, _mm_mul_ps (c, _mm_loadu_ps (left + t)));
            sumR = _mm_add_ps (sumR, _mm_mul_ps (c, _mm_loadu_ps (right + t)));
        }
    }
    return { horizontalSum (sumL), horizontalSum (sumR) };
}

/** The low-passed history at `delay`, linearly interpolated. */
StereoFrame smoothedRead (const LivePitchShifter& s, double delay) noexcept
{
    const double whole = std::trunc (delay);
    const auto frac = (float) (delay - whole);
    const uint64_t i = (s.writeIndex + (uint64_t) whole) & s.mask;
    const float* l = s.smoothedLeft.data() + i;
    const float* r = s.smoothedRight.data() + i;
    return { l[0] + (l[1] - l[0]) * frac, r[0] + (r[1] - r[0]) * frac };
}

/** The delay in [lo, hi] whose 16 points of the low-passed history best match what the old head plays,
    with a small pull toward `preferred`. */
double spliceSearch (const LivePitchShifter& s, double lo, double hi, double preferred) noexcept
{
    StereoFrame reference[searchPoints];
    double energy = 0.0;
    for (int k = 0; k < searchPoints; ++k)
    {
        reference[k] = smoothedRead (s, s.oldDelay + k * s.spacing);
        energy +=
            (double) reference[k].left * reference[k].left + (double) reference[k].right * reference[k].right;
    }
    if (energy < 1.0e-9)
        return preferred;

    const double range = std::max (hi - lo, 1.0);
    const auto score = [&] (double x)
    {
        double dot = 0.0, candidate = 0.0;
        for (int k = 0; k < searchPoints; ++k)
        {
            const auto c = smoothedRead (s, x + k * s.spacing);
            dot += (double) reference[k].left * c.left + (double) reference[k].right * c.right;
            candidate += (double) c.left * c.left + (double) c.right * c.right;
        }
        // A normalised correlation, about 1 for a perfect match, less a penalty of up to 0.035
        // across the range. The candidate's loudness cancels out, and 1e-20 keeps a silent one
        // from dividing by 0.
        return dot / std::sqrt (candidate * energy + 1.0e-20) - std::abs (x - preferred) * 0.035 / range;
    };
    const auto within = [&] (double x) { return std::min (std::max (x, lo), hi); };

    double best = preferred, bestScore = score (preferred);
    const auto consider = [&] (double x)
    {
        const double value = score (x);
        if (value > bestScore)
        {
            bestScore = value;
            best = x;
        }
    };

    // Three passes narrow the search. At 48 kHz the first goes in steps of 4 samples, the second
    // tries the whole samples up to 3 either side of its best, and the third quarter and half
    // samples.
    const double step = std::max (1.0, roundHalfEven (s.sampleRate / 12000.0));
    for (double x = lo; x <= hi; x += step)
        consider (x);
    const double coarse = best;
    for (double k = 1.0 - step; k <= step - 1.0; k += 1.0)
        consider (within (coarse + k));
    const double whole = best;
    for (const double o : { -0.5, -0.25, 0.25, 0.5 })
        consider (within (whole + o));
    return best;
}

void splice (LivePitchShifter& s) noexcept
{
    const double speed = std::abs (s.drift);
    // 2.5 ms, shortened when the delay changes by more than one sample per frame: at 48 kHz 120
    // frames for a ratio of 2, 40 for a ratio of 4.
    const auto u = (int32_t) std::max (1.0, std::trunc (0.0025 * s.sampleRate / std::max (speed, 1.0)));
    // How far the delay travels during the crossfade, plus 5 ms.
    const double travel = u * speed + 0.005 * s.sampleRate;
    // The limit the head drifts towards is pulled in by the travel, which is 120 + 240 = 360
    // samples for a ratio of 2 at 48 kHz.
    const double lo = LivePitchShifter::minDelay + (s.drift < 0.0 ? travel : 0.0);
    const double hi = s.maxDelay - (s.drift > 0.0 ? travel : 0.0);

    s.oldDelay = s.delay;
    // A zero length means the shifter was idle: there is no old head to match, so it starts at
    // `lo` without a crossfade. The count is set before the length is overwritten, because it
    // depends on the old value.
    s.delay = s.crossfadeLength == 0 ? lo : spliceSearch (s, lo, hi, lo + 0.24 * (hi - lo));
    s.crossfadeCount = s.crossfadeLength > 0 ? u : 0;
    s.crossfadeLength = u;

    const double room = s.drift < 0.0 ? s.delay - LivePitchShifter::minDelay : s.maxDelay - s.delay;
    // Frames until the head reaches its limit, less the time of a crossfade, capped at 24 ms. For
    // a ratio of 2 at 48 kHz, starting from `lo`, that is 360 / 1 - 120 = 240. The 0.001 keeps a
    // ratio of 1 from dividing by 0.
    const double due = std::min (room / std::max (speed, 0.001) - u, 0.024 * s.sampleRate);
    s.countdown = (int32_t) std::max (1.0, std::trunc (due));
}
} // namespace

const LivePitchShifter::SincTables& liveSincTables()
{
    static const auto tables = buildSincTables();
    return *tables;
}

void LivePitchShifter::prepare (double rate)
{
    sampleRate = validSampleRate (rate);
    maxDelay = std::max (64.0, 0.031 * sampleRate) + minDelay;
    spacing = 0.005 * sampleRate / 16.0;
    guard = (uint64_t) std::ceil (15.0 * spacing) + 1;
    const auto needed = (uint64_t) std::ceil (0.008 * sampleRate + maxDelay) + repeated;
    uint64_t length = 1;
    while (length <= needed)
        length *= 2;
    mask = length - 1;
    historyLeft.assign ((size_t) (length + repeated), 0.0f);
    historyRight.assign ((size_t) (length + repeated), 0.0f);
    smoothedLeft.assign ((size_t) (length + guard), 0.0f);
    smoothedRight.assign ((size_t) (length + guard), 0.0f);
    lowpassCoefficient = (float) (1.0 - std::exp (-2.0 * pi * 3500.0 / sampleRate));
    sincTables = &liveSincTables();
    reset();
}

void LivePitchShifter::reset() noexcept
{
    std::fill (historyLeft.begin(), historyLeft.end(), 0.0f);
    std::fill (historyRight.begin(), historyRight.end(), 0.0f);
    std::fill (smoothedLeft.begin(), smoothedLeft.end(), 0.0f);
    std::fill (smoothedRight.begin(), smoothedRight.end(), 0.0f);
    lowpassState = {};
    writeIndex = 0;
    crossfadeLength = crossfadeCount = 0;
    countdown = 0;
    delay = oldDelay = minDelay;
    setRatio (1.0);
}

void LivePitchShifter::setRatio (double ratio) noexcept
{
    drift = 1.0 - ratio;
    // Faster reading needs a lower cutoff, or content would fold back from above half the sample
    // rate. The factor is 12 / 0.76, the inverse of the table spacing: a ratio of 2 wants a cutoff
    // of 0.48, which is 4.42 and blends tables 4 and 5.
    const double x = std::clamp ((0.96 / std::max (ratio, 1.0) - 0.2) * 15.789474, 0.0, 12.0);
    tableIndex = (uint64_t) x;
    tableFraction = (float) (x - (double) tableIndex);
}

StereoFrame LivePitchShifter::process (StereoFrame input, bool active) noexcept
{
    const uint64_t length = mask + 1;
    writeIndex = (writeIndex - 1) & mask;
    historyLeft[writeIndex] = input.left;
    historyRight[writeIndex] = input.right;
    // The first entries are repeated past the end of the ring, so that a read starting near the
    // end runs on without wrapping.
    if (writeIndex < repeated)
    {
        historyLeft[writeIndex + length] = input.left;
        historyRight[writeIndex + length] = input.right;
    }

    const float k = lowpassCoefficient;
    lowpassState[0] += (input.left - lowpassState[0]) * k;
    lowpassState[1] += (lowpassState[0] - lowpassState[1]) * k;
    lowpassState[2] += (input.right - lowpassState[2]) * k;
    lowpassState[3] += (lowpassState[2] - lowpassState[3]) * k;
    smoothedLeft[writeIndex] = lowpassState[1];
    smoothedRight[writeIndex] = lowpassState[3];
    if (writeIndex < guard)
    {
        smoothedLeft[writeIndex + length] = lowpassState[1];
        smoothedRight[writeIndex + length] = lowpassState[3];
    }

    // The histories are kept up while inactive, so that a shift can start on real audio. Zeroing
    // the length and countdown makes the next active frame splice without a crossfade.
    if (! active)
    {
        delay = minDelay;
        crossfadeLength = crossfadeCount = 0;
        countdown = 0;
        return input;
    }

    // Where the head would be after another crossfade. This catches a ratio changed since the
    // countdown was set, but waits for a running crossfade, as there are just two heads.
    const double predicted = crossfadeLength * drift + delay;
    if (countdown == 0 || (crossfadeCount == 0 && (predicted < minDelay || predicted > maxDelay)))
        splice (*this);
    --countdown;

    auto out = sincRead (*this, delay);
    // For a ratio of 2 the drift is -1: the delay shrinks by a sample per frame, so the head
    // advances two.
    delay = clampDelay (delay + drift, maxDelay);

    if (crossfadeCount > 0)
    {
        // The crossfade starts fully on the old head and ends fully on the new one.
        const auto old = sincRead (*this, oldDelay);
        const float b = (float) crossfadeCount / (float) crossfadeLength;
        // A smooth step from 1 to 0 with flat ends; halfway, b = 0.5 gives 0.5.
        const float s = (3.0f - 2.0f * b) * b * b;
        out.left += (old.left - out.left) * s;
        out.right += (old.right - out.right) * s;
        --crossfadeCount;
        oldDelay = clampDelay (oldDelay + drift, maxDelay);
    }
    return out;
}
} // namespace nodewharf
