/*
 * Limits stereo peaks with lookahead: a frame waits in a delay line while its peak, at and between
 * the samples, is estimated, and the gain that peak needs is held, smoothed and averaged so that
 * it has arrived when the frame leaves. Peaks are measured relative to the ceiling, so 1 is the
 * threshold, and both channels share one gain. `limiterInit` has to come before any tick, because
 * it sizes the rings that the tick indexes; settings may then change between ticks.
 */
#include "dsp/Limiter.h"

#include "dsp/Rounding.h"
#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>

namespace nodewharf
{
namespace
{
constexpr double pi = juce::MathConstants<double>::pi;
/** The detector keeps interpolated peaks this much below the ceiling's scale. */
constexpr double margin = 1.02;
constexpr int centreTap = limiterTapPairs - 1;
constexpr int fractions = 4;

LimiterInterpolationTable buildTable()
{
    LimiterInterpolationTable table;
    double largestRatio = 0.0;
    for (int a = 1; a <= fractions; ++a)
    {
        const double e = a / 8.0;
        std::array<double, limiterDetectorTaps> h {};
        double sum = 0.0;
        for (int i = 0; i < limiterDetectorTaps; ++i)
        {
            // The distance from tap to interpolated point. As e lies between 1/8 and 1/2 it is
            // never 0, so the division below needs no special case.
            const double t = i - (centreTap + e);
            const double window =
                0.42 + 0.5 * std::cos (pi * t / 24.0) + 0.08 * std::cos (2.0 * pi * t / 24.0);
            h[(size_t) i] = window * std::sin (pi * t) / (pi * t);
            sum += h[(size_t) i];
        }
        double magnitudes = 0.0;
        double stray = 0.0;
        double running = 0.0;
        for (int i = 0; i < limiterDetectorTaps; ++i)
        {
            h[(size_t) i] /= sum;
            magnitudes += std::abs (h[(size_t) i]);
            const double linear = i == centreTap ? 1.0 - e : (i == centreTap + 1 ? e : 0.0);
            // Summed by parts, the interpolated value minus the straight line between the centre
            // frames is, up to sign, these running sums times the frame-to-frame differences.
            // Their summed magnitudes times the largest difference thus bound the deviation.
            running += h[(size_t) i] - linear;
            stray += std::abs (running);
        }
        largestRatio = std::max (largestRatio, magnitudes);
        table.slopeBound = std::max (table.slopeBound, stray);
        for (int i = 0; i < limiterTapPairs; ++i)
        {
            const double early = h[(size_t) i];
            const double late = h[(size_t) (limiterDetectorTaps - 1 - i)];
            table.symmetric[(size_t) i][(size_t) a - 1] = 0.5 * (early + late);
            if (a < fractions)
                table.antisymmetric[(size_t) i][(size_t) a - 1] = 0.5 * (early - late);
        }
    }
    // Input up to this level grows to at most 1 / margin, and the margin then brings it to at most
    // 1, where no gain reduction follows.
    table.armLevel = (1.0 / margin) / largestRatio;
    return table;
}

int lookaheadSamples (double rate) noexcept
{
    return std::max (2, (int) roundHalfEven (0.005 * rate));
}

void resetAverage (LimiterState::MovingAverage& average, int length)
{
    average.values.assign ((size_t) length, 1.0);
    average.position = 0;
    average.sum = (double) length;
}

inline double averaged (LimiterState::MovingAverage& average, double value) noexcept
{
    average.sum += value - average.values[average.position];
    average.values[average.position] = value;
    if (++average.position == average.values.size())
        average.position = 0;
    // Rounding errors collect in the running sum and could lift the mean just above 1, which would
    // amplify.
    return std::min (average.sum / (double) average.values.size(), 1.0);
}

/** The largest interpolated magnitude of either channel at the fractions 1/8 .. 7/8 between the centre
    frames of `window`; both channels side by side in one register. */
inline double interpolatedPeak (const LimiterInterpolationTable& table,
                                const LimiterState::DetectorFrame* window) noexcept
{
    // Named accumulators, so that all seven stay in registers.
    __m128d sym1 = _mm_setzero_pd(), sym2 = sym1, sym3 = sym1, sym4 = sym1;
    __m128d anti1 = sym1, anti2 = sym1, anti3 = sym1;
    for (int i = 0; i < limiterTapPairs; ++i)
    {
        const __m128d early = _mm_loadu_pd (&window[i].left);
        const __m128d late = _mm_loadu_pd (&window[limiterDetectorTaps - 1 - i].left);
        const __m128d sum = _mm_add_pd (early, late);
        const __m128d difference = _mm_sub_pd (early, late);
        const double* s = table.symmetric[(size_t) i].data();
        const double* d = table.antisymmetric[(size_t) i].data();
        sym1 = _mm_add_pd (sym1, _mm_mul_pd (_mm_set1_pd (s[0]), sum));
        sym2 = _mm_add_pd (sym2, _mm_mul_pd (_mm_set1_pd (s[1]), sum));
        sym3 = _mm_add_pd (sym3, _mm_mul_pd (_mm_set1_pd (s[2]), sum));
        sym4 = _mm_add_pd (sym4, _mm_mul_pd (_mm_set1_pd (s[3]), sum));
        anti1 = _mm_add_pd (anti1, _mm_mul_pd (_mm_set1_pd (d[0]), difference));
        anti2 = _mm_add_pd (anti2, _mm_mul_pd (_mm_set1_pd (d[1]), difference));
        anti3 = _mm_add_pd (anti3, _mm_mul_pd (_mm_set1_pd (d[2]), difference));
    }
    const __m128d sign = _mm_set1_pd (-0.0);
    const auto magnitude = [sign] (__m128d v) { return _mm_andnot_pd (sign, v); };
    // With S the symmetric and A the antisymmetric sum, S + A is the value at a/8 and S - A the
    // one at (8 - a)/8. The larger magnitude of the two is |S| + |A|.
    __m128d peak = magnitude (sym4);
    peak = _mm_max_pd (peak, _mm_add_pd (magnitude (sym1), magnitude (anti1)));
    peak = _mm_max_pd (peak, _mm_add_pd (magnitude (sym2), magnitude (anti2)));
    peak = _mm_max_pd (peak, _mm_add_pd (magnitude (sym3), magnitude (anti3)));
    return std::max (_mm_cvtsd_f64 (peak), _mm_cvtsd_f64 (_mm_unpackhi_pd (peak, peak)));
}

/** The detector's peak, relative to the ceiling, for the newest frame (x, y). */
inline double detect (LimiterState& s, const LimiterInterpolationTable& table, double x, double y) noexcept
{
    // The running block of slopes and the full one before it together cover the 47 differences
    // inside the window, which avoids a true sliding maximum.
    if (s.historyPosition == 0)
    {
        s.previousMaxSlope = s.maxSlope;
        s.maxSlope = 0.0;
    }
    s.maxSlope = std::max ({ s.maxSlope, std::abs (x - s.lastFrame.left), std::abs (y - s.lastFrame.right) });
    s.lastFrame = { x, y };

    s.history[(size_t) s.historyPosition] = s.lastFrame;
    s.history[(size_t) (s.historyPosition + limiterDetectorTaps)] = s.lastFrame;
    const auto* window = &s.history[(size_t) s.historyPosition + 1];
    if (++s.historyPosition == limiterDetectorTaps)
        s.historyPosition = 0;

    const auto& centre = window[centreTap];
    const auto& next = window[centreTap + 1];
    double peak = std::max (std::abs (centre.left), std::abs (centre.right));

    // A loud frame stays in the window for 48 ticks, so the detector stays armed that long.
    if (std::max (std::abs (x), std::abs (y)) > table.armLevel)
        s.armCountdown = limiterDetectorTaps;
    if (s.armCountdown > 0)
    {
        --s.armCountdown;
        const double samplePeak = std::max ({ peak, std::abs (next.left), std::abs (next.right) });
        // An interpolated value is at most the larger centre magnitude plus slope times bound. If
        // that stays below 1 / margin the scaled result could not pass 1, and `hold` ignores such
        // peaks.
        if (std::max (s.previousMaxSlope, s.maxSlope) * table.slopeBound + samplePeak >= 1.0 / margin)
        {
            peak = std::max (peak, margin * interpolatedPeak (table, window));
        }
    }
    return peak;
}

/** The largest peak of the last L + 2 samples, or 1 when none was above 1. */
inline double hold (LimiterState& s, double peak) noexcept
{
    const size_t capacity = s.held.size();
    if (s.heldCount > 0 && s.held[s.heldFront].expiry <= s.counter)
    {
        s.heldFront = (s.heldFront + 1) % capacity;
        --s.heldCount;
    }
    if (peak > 1.0)
    {
        // Older peaks that are no larger expire sooner and can't be the maximum again. Dropping
        // them keeps the values decreasing from the front: 1.5, 1.2 followed by 1.3 becomes 1.5,
        // 1.3.
        while (s.heldCount > 0 && s.held[(s.heldFront + s.heldCount - 1) % capacity].value <= peak)
            --s.heldCount;
        s.held[(s.heldFront + s.heldCount) % capacity] = { peak, s.counter + s.lookahead + 2 };
        ++s.heldCount;
    }
    if (s.heldCount == 0)
        return 1.0;
    ++s.counter;
    return s.held[s.heldFront].value;
}

inline StereoFrame tick (LimiterState& s, float left, float right) noexcept
{
    static const auto& table = limiterInterpolationTable();
    const double l = std::isfinite (left) ? left : 0.0f;
    const double r = std::isfinite (right) ? right : 0.0f;
    const double gainIn = s.inputGain.getNextValue();

    auto& slot = s.delay[s.delayPosition];
    const auto old = slot;
    slot = { (float) (l * gainIn), (float) (r * gainIn), s.ceiling };
    if (++s.delayPosition == s.delay.size())
        s.delayPosition = 0;

    const double held =
        hold (s, detect (s, table, l * gainIn * s.inverseCeiling, r * gainIn * s.inverseCeiling));
    const double needed = held > 1.0 ? 1.0 / held : 1.0;
    // Falls to the needed gain at once and recovers gradually, so it is never above `needed`.
    s.fastGain = std::min (needed, s.fastGain + (needed - s.fastGain) * s.fastCoefficient);
    // Falls gradually too: for a needed gain of 0.5 it is still about 0.68 after 45 ms. A short
    // peak therefore recovers at the fast rate, while long reduction pulls this gain down and
    // makes the slow release govern the minimum below.
    s.slowGain += (needed - s.slowGain) * (needed < s.slowGain ? s.attackCoefficient : s.slowCoefficient);
    // At 48 kHz both averages are 121 long and together span 241 ticks, the lookahead of 240 plus
    // one. A peak is held for 242, so when its frame leaves the delay the averages are filled with
    // gains low enough for it.
    double gain = averaged (s.secondAverage, averaged (s.firstAverage, std::min (s.fastGain, s.slowGain)));

    s.inputPeak = std::max (std::abs ((double) old.left), std::abs ((double) old.right));
    // The frame was gained for the ceiling it was written with; a lower ceiling since scales it down.
    if (old.ceiling > s.ceiling)
        gain *= s.ceiling / old.ceiling;
    // Catches whatever is still above the ceiling, such as rounding. The peak can't be 0 here,
    // because its product exceeds a positive ceiling.
    if (s.inputPeak * gain > s.ceiling)
        gain = s.ceiling / s.inputPeak;
    s.outputGain = gain;
    return { (float) (old.left * gain), (float) (old.right * gain) };
}
} // namespace

const LimiterInterpolationTable& limiterInterpolationTable()
{
    static const LimiterInterpolationTable table = buildTable();
    return table;
}

int limiterLatency (double sampleRate) noexcept
{
    return lookaheadSamples (validSampleRate (sampleRate)) + centreTap + 1;
}

void limiterInit (LimiterState& state, double sampleRate)
{
    limiterInterpolationTable();
    const double rate = validSampleRate (sampleRate);
    state = LimiterState {};
    state.sampleRate = rate;
    state.lookahead = lookaheadSamples (rate);
    state.delay.assign ((size_t) limiterLatency (rate), {});
    state.held.assign ((size_t) state.lookahead + 4, {});
    const int half = state.lookahead / 2;
    resetAverage (state.firstAverage, half + 1);
    resetAverage (state.secondAverage, state.lookahead - half + 1);
    state.attackCoefficient = 1.0 - std::exp (-1.0 / (0.045 * rate));
    state.inputGain.reset ((int) std::floor (0.005 * rate));
    state.inputGain.setCurrentAndTargetValue (1.0);
    // This reads `sampleRate`, so that is set first. It also sets `pushed`, which is cleared again
    // so that the first real settings take their input gain without a glide.
    limiterSetSettings (state, {});
    state.pushed = false;
}

void limiterSetSettings (LimiterState& state, const LimiterSettings& settings) noexcept
{
    const float input = std::isfinite (settings.input) ? std::clamp (settings.input, -100.0f, 24.0f) : 0.0f;
    const double gainIn = input > -100.0f ? std::pow (10.0, (double) input / 20.0) : 0.0;
    if (state.pushed)
        state.inputGain.setTargetValue (gainIn);
    else
        state.inputGain.setCurrentAndTargetValue (gainIn);
    state.lastInput = input;

    const float ceiling =
        std::isfinite (settings.ceiling) ? std::clamp (settings.ceiling, -24.0f, 0.0f) : -1.0f;
    if (ceiling != state.lastCeiling)
    {
        state.ceiling = std::pow (10.0, (double) ceiling / 20.0);
        state.inverseCeiling = 1.0 / state.ceiling;
        state.lastCeiling = ceiling;
    }
    const float release =
        std::isfinite (settings.release) ? std::clamp (settings.release, 20.0f, 1000.0f) : 120.0f;
    if (release != state.lastRelease)
    {
        const double seconds = release / 1000.0;
        // The fast gain recovers in 0.3 of the release time, 36 ms for 120 ms.
        state.fastCoefficient = 1.0 - std::exp (-1.0 / (0.3 * seconds * state.sampleRate));
        state.slowCoefficient = 1.0 - std::exp (-1.0 / (seconds * state.sampleRate));
        state.lastRelease = release;
    }
    state.pushed = true;
}

StereoFrame limiterTick (LimiterState& state, float left, float right) noexcept
{
    return tick (state, left, right);
}

void limiterProcessBlock (LimiterState& state, const float* inL, const float* inR, float* outL, float* outR,
                          int n) noexcept
{
    // Both inputs of a frame are read before its outputs are written, so the output buffers may be
    // the input buffers.
    for (int i = 0; i < n; ++i)
    {
        const auto out = tick (state, inL[i], inR[i]);
        outL[i] = out.left;
        outR[i] = out.right;
    }
}
} // namespace nodewharf
