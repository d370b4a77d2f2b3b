#include "dsp/MultimodeFilter.h"

#include "catalogue/entries/ToneIndexes.h"
#include "dsp/CutoffRowMoves.h"
#include "dsp/FastMath.h"
#include "dsp/FilterCutoff.h"
#include "dsp/RampTarget.h"
#include "dsp/Rounding.h"
#include "dsp/SampleRate.h"
#include "dsp/SvfLanes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nodewharf
{
namespace
{
using namespace multimodeResponse;

constexpr double glideSeconds = 0.015;
constexpr double crossfadeSeconds = 0.012;
/** Samples between coefficient refreshes, less one. */
constexpr int refreshInterval = 7;

/** Mode choices ("LOW PASS 12", "BAND PASS 12", ...) to internal responses. */
constexpr int responseForChoice[count] = { lowPass12,  bandPass12, highPass12, lowPass24, highPass24,
                                           bandPass24, notch12,    notch24,    formant1,  formant2 };

enum class Group
{
    twelve,
    twentyFour,
    formantOne,
    formantTwo
};

Group groupOf (int response)
{
    if (response == formant1)
        return Group::formantOne;
    if (response == formant2)
        return Group::formantTwo;
    return (response & 1) != 0 ? Group::twentyFour : Group::twelve;
}

// clang-format off
bool isTwelve (int response) { return response < formant1 && (response & 1) == 0; }
bool isTwentyFour (int response) { return response < formant1 && (response & 1) != 0; }
// clang-format on

/** 0 low, 1 high, 2 band, 3 notch: which output of a stage a response below 8 takes. */
int outputKindOf (int response)
{
    return response / 2;
}

float pick (const SvfOutputs& o, int outputKind)
{
    // clang-format off
    switch (outputKind)
    {
        case 0:  return o.low;
        case 1:  return o.high;
        case 2:  return o.band;
        default: return o.notch;
    }
    // clang-format on
}

int validResponse (int32_t mode)
{
    return mode >= 0 && mode < count ? (int) mode : lowPass12;
}

float limitedResonance (float r)
{
    return std::isfinite (r) ? std::clamp (r, 0.0f, 1.0f) : 0.0f;
}

bool anyWeightAbove0 (const MultimodeFilter& f, bool (*inGroup) (int))
{
    for (int i = 0; i < count; ++i)
        if (inGroup (i) && f.weights[(size_t) i].getCurrentValue() > 0.0f)
            return true;
    return false;
}

void clearMemories (MultimodeFilter& f)
{
    f.memory12 = {};
    f.memory24First = {};
    f.memory24Second = {};
    f.formantMemory = {};
}

void invalidateCaches (MultimodeFilter& f)
{
    f.cutoffCacheValid = false;
    f.cache12.valid = false;
    f.cache24.valid = false;
    for (auto& cache : f.formantCache)
        cache.valid = false;
}

void setRampLengths (MultimodeFilter& f)
{
    const auto glide = (int) std::floor (glideSeconds * f.sampleRate);
    f.cutoffLog2.reset (glide);
    f.resonance.reset (glide);
    for (auto& s : f.formantLog2)
        s.reset (glide);
    for (auto& w : f.weights)
        w.reset ((int) std::floor (crossfadeSeconds * f.sampleRate));
}

void selectAtOnce (MultimodeFilter& f, int response)
{
    f.response = response;
    for (int i = 0; i < count; ++i)
        f.weights[(size_t) i].setCurrentAndTargetValue (i == response ? 1.0f : 0.0f);
}

float log2Cutoff (float hz, double sampleRate)
{
    return fastmath::log2 (clampFilterCutoff (hz, sampleRate));
}

/** `filterResonanceGain (r)`, worked out again only when r moves. */
float resonanceGain (MultimodeFilter& f, float r)
{
    if (! (f.resonanceGainKey == r))
    {
        f.resonanceGainKey = r;
        f.resonanceGain = filterResonanceGain (r);
    }
    return f.resonanceGain;
}

std::array<float, 3> formantLog2s (const MultimodeFilter& f, int n)
{
    return { f.formantLog2[(size_t) (3 * n)].getCurrentValue(),
             f.formantLog2[(size_t) (3 * n + 1)].getCurrentValue(),
             f.formantLog2[(size_t) (3 * n + 2)].getCurrentValue() };
}

/** Whether the group's coefficients were computed for this cutoff, resonance and (formant groups) the
    formants where they stand. */
bool coefficientsHold (const MultimodeFilter& f, Group group, float cutoffHz, float r)
{
    const auto matches = [&] (const MultimodeFilter::CoefficientCache& cache)
    { return cache.valid && cache.cutoff == cutoffHz && cache.resonance == r; };
    if (group == Group::twelve)
        return matches (f.cache12);
    if (group == Group::twentyFour)
        return matches (f.cache24);
    const int n = group == Group::formantOne ? 0 : 1;
    const auto& cache = f.formantCache[(size_t) n];
    return matches (cache) && cache.formantLog2 == formantLog2s (f, n);
}

// The tan and pow calls of a refresh cost more than a whole tick, hence the caches per group.
void refreshGroup (MultimodeFilter& f, Group group, float cutoffHz, float r)
{
    if (coefficientsHold (f, group, cutoffHz, r))
        return;

    if (group == Group::twelve || group == Group::twentyFour)
    {
        const bool twelve = group == Group::twelve;
        auto& cache = twelve ? f.cache12 : f.cache24;
        const float g = resonantSvfG (f.sampleRate, cutoffHz);
        // While only the cutoff moves, each stage keeps what its quality and resonance gave it.
        const bool retune = cache.valid && cache.resonance == r;
        cache = { cutoffHz, r, {}, true };
        if (twelve && retune)
        {
            retuneResonantSvf (f.stage12, g);
            return;
        }
        if (retune)
        {
            retuneResonantSvf (f.stage24First, g);
            retuneResonantSvf (f.stage24Second, g);
            return;
        }

        const float q = resonanceGain (f, r);
        const auto stage = [g] (float quality, float resonance)
        { return computeResonantSvfCoefficients (g, std::min (8.0f, quality), resonance); };
        if (twelve)
        {
            f.stage12 = stage (0.70710677f * q, r);
            return;
        }
        // A fourth-order Butterworth at r = 0; only the second stage rings.
        f.stage24First = stage (0.5411961f * q, 0.0f);
        f.stage24Second = stage (1.306563f * q, r);
        return;
    }

    const int n = group == Group::formantOne ? 0 : 1;
    const auto log2s = formantLog2s (f, n);
    auto& cache = f.formantCache[(size_t) n];

    // The Cutoff knob moves all three formants in proportion; at 20000 Hz they sit where they are set.
    const float bandQ = 2.5f * std::exp2 (2.5f * r);
    for (size_t band = 0; band < 3; ++band)
    {
        const float hz = clampFilterCutoff (cutoffHz / 20000.0f * std::exp2 (log2s[band]), f.sampleRate);
        f.formantBands[(size_t) n][band] = computeResonantSvfCoefficients (f.sampleRate, hz, bandQ, r);
    }
    cache = { cutoffHz, r, log2s, true };
}

bool groupIsSounding (const MultimodeFilter& f, Group group)
{
    for (int i = 0; i < count; ++i)
    {
        const auto& w = f.weights[(size_t) i];
        if (groupOf (i) == group && (w.getCurrentValue() > 0.0f || w.isSmoothing()))
            return true;
    }
    return false;
}

/** The limited cutoff in Hz where the glide stands at `smoothedLog2`, worked out again only when it moved. Inline
    into the moving cutoff's refresh, which runs every eighth row. */
[[gnu::always_inline]] inline float cutoffHzAt (MultimodeFilter& f, float smoothedLog2,
                                                FilterCutoffRange range)
{
    if (! f.cutoffCacheValid || smoothedLog2 != f.lastCutoffLog2)
    {
        f.lastCutoffLog2 = smoothedLog2;
        f.lastCutoffHz = clampFilterCutoff (fastmath::exp2 (smoothedLog2), range);
        f.cutoffCacheValid = true;
    }
    return f.lastCutoffHz;
}

void updateCoefficients (MultimodeFilter& f)
{
    cutoffHzAt (f, f.cutoffLog2.getCurrentValue(), filterCutoffRange (f.sampleRate));
    const float r = f.resonance.getCurrentValue();

    if (! f.weights[(size_t) f.response].isSmoothing())
    {
        refreshGroup (f, groupOf (f.response), f.lastCutoffHz, r);
        return;
    }

    for (const auto group : { Group::twelve, Group::twentyFour, Group::formantOne, Group::formantTwo })
        if (groupIsSounding (f, group))
            refreshGroup (f, group, f.lastCutoffHz, r);
}

float formantResponse (MultimodeFilter& f, int n, float x)
{
    static constexpr float bandWeights[2][3] = { { 1.0f, 0.78f, 0.52f }, { 0.52f, 0.78f, 1.0f } };
    constexpr float plus12dB = 3.9810717f;

    float sum = 0.0f, weightSum = 0.0f;
    for (size_t band = 0; band < 3; ++band)
    {
        const auto& coefficients = f.formantBands[(size_t) n][band];
        const auto o = resonantSvfTick (f.formantMemory[(size_t) n][band], coefficients, x);
        sum += bandWeights[n][band] * o.band;
        weightSum += bandWeights[n][band];
    }
    return weightSum > 0.0f ? sum / weightSum * plus12dB : 0.0f;
}

float twentyFourResponse (MultimodeFilter& f, const SvfOutputs& first, int response)
{
    const int kind = outputKindOf (response);
    const auto second =
        resonantSvfTick (f.memory24Second[(size_t) kind], f.stage24Second, pick (first, kind));
    return pick (second, kind);
}

float singleResponse (MultimodeFilter& f, float x)
{
    const int response = f.response;
    switch (groupOf (response))
    {
        case Group::twelve:
            return pick (resonantSvfTick (f.memory12, f.stage12, x), outputKindOf (response));
        case Group::twentyFour:
            return twentyFourResponse (f, resonantSvfTick (f.memory24First, f.stage24First, x), response);
        case Group::formantOne:
            return formantResponse (f, 0, x);
        case Group::formantTwo:
            return formantResponse (f, 1, x);
    }
    return 0.0f;
}

// Every sounding response, each stage stepped once; the first 24 dB stage feeds all 24 dB responses.
float crossfadedResponse (MultimodeFilter& f, float x)
{
    std::array<float, count> w;
    for (size_t i = 0; i < (size_t) count; ++i)
        w[i] = f.weights[i].getNextValue();

    float sum = 0.0f, weightSum = 0.0f;
    const auto add = [&] (int response, float value)
    {
        sum += w[(size_t) response] * value;
        weightSum += w[(size_t) response];
    };

    if (anyWeightAbove0 (f, isTwelve))
    {
        const auto o = resonantSvfTick (f.memory12, f.stage12, x);
        for (const int i : { lowPass12, highPass12, bandPass12, notch12 })
            if (w[(size_t) i] > 0.0f)
                add (i, pick (o, outputKindOf (i)));
    }
    if (anyWeightAbove0 (f, isTwentyFour))
    {
        const auto first = resonantSvfTick (f.memory24First, f.stage24First, x);
        for (const int i : { lowPass24, highPass24, bandPass24, notch24 })
            if (w[(size_t) i] > 0.0f)
                add (i, twentyFourResponse (f, first, i));
    }
    for (int n = 0; n < 2; ++n)
        if (w[(size_t) (formant1 + n)] > 0.0f)
            add (formant1 + n, formantResponse (f, n, x));

    return weightSum > 0.0f ? sum / weightSum : 0.0f;
}

void initialise (MultimodeFilter& f, const MultimodeFilterSettings& s, float cutoffLog2)
{
    clearMemories (f);
    invalidateCaches (f);

    f.cutoffLog2.setCurrentAndTargetValue (cutoffLog2);
    f.resonance.setCurrentAndTargetValue (limitedResonance (s.resonance));
    for (size_t i = 0; i < 6; ++i)
        f.formantLog2[i].setCurrentAndTargetValue (log2Cutoff (s.formants[i / 3][i % 3], f.sampleRate));

    f.seenCutoff = s.cutoff;
    f.seenResonance = s.resonance;
    f.seenFormants = s.formants;

    selectAtOnce (f, validResponse (s.mode));
    updateCoefficients (f);
    f.countdown = 0;
    f.initialised = true;
}

template <typename CutoffLog2>
void updateTargets (MultimodeFilter& f, const MultimodeFilterSettings& s, CutoffLog2 cutoffLog2)
{
    if (s.cutoff != f.seenCutoff)
    {
        f.seenCutoff = s.cutoff;
        setRampTarget (f.cutoffLog2, cutoffLog2());
    }
    if (s.resonance != f.seenResonance)
    {
        f.seenResonance = s.resonance;
        setRampTarget (f.resonance, limitedResonance (s.resonance));
    }
    // The same bits need no float comparison: taking them again would change nothing, NaNs included.
    if (std::memcmp (&s.formants, &f.seenFormants, sizeof s.formants) != 0 && s.formants != f.seenFormants)
    {
        f.seenFormants = s.formants;
        for (size_t i = 0; i < 6; ++i)
            setRampTarget (f.formantLog2[i], log2Cutoff (s.formants[i / 3][i % 3], f.sampleRate));
    }
}
/** A sample's glides, response change and coefficient refresh; false, with the memories cleared, for a
    non-finite input. `cutoffLog2` gives the log2 of the limited cutoff, asked for only when it moved. */
template <typename CutoffLog2>
bool advanceControls (MultimodeFilter& f, float input, const MultimodeFilterSettings& settings,
                      CutoffLog2 cutoffLog2) noexcept
{
    if (! f.initialised)
        initialise (f, settings, cutoffLog2());

    if (! std::isfinite (input))
    {
        clearMemories (f);
        return false;
    }

    updateTargets (f, settings, cutoffLog2);

    const int mode = validResponse (settings.mode);
    if (mode != f.response)
        f.changeMode (mode);

    f.cutoffLog2.getNextValue();
    f.resonance.getNextValue();
    const auto ramping = [] (const MultimodeFilter::Smoother& s) { return s.isSmoothing(); };
    if (std::any_of (f.formantLog2.begin(), f.formantLog2.end(), ramping))
        for (auto& s : f.formantLog2)
            s.getNextValue();

    if (f.countdown <= 0)
    {
        updateCoefficients (f);
        f.countdown = refreshInterval;
    }
    else
    {
        --f.countdown;
    }
    return true;
}

/** A finite input through the stages once its controls moved; a non-finite result clears the memories and
    gives 0. */
float respond (MultimodeFilter& f, float input) noexcept
{
    const float out = f.weights[(size_t) f.response].isSmoothing() ? crossfadedResponse (f, input)
                                                                   : singleResponse (f, input);
    if (! std::isfinite (out))
    {
        clearMemories (f);
        return 0.0f;
    }
    return out;
}

template <typename CutoffLog2>
float filterSample (MultimodeFilter& f, float input, const MultimodeFilterSettings& settings,
                    CutoffLog2 cutoffLog2) noexcept
{
    return advanceControls (f, input, settings, cutoffLog2) ? respond (f, input) : 0.0f;
}

/** Whether over these rows only the cutoff can move: the filter plays one 12 or 24 dB response with no
    crossfade, and its resonance and formants are the ones last seen and stand still. A tick then moves only
    the cutoff's glide, the countdown and the refresh before that response. */
bool onlyCutoffMoves (const MultimodeFilter& f, const MultimodeFilterSettings& s, const float* resonance,
                      int count) noexcept
{
    const auto ramping = [] (const MultimodeFilter::Smoother& r) { return r.isSmoothing(); };
    if (! f.initialised || validResponse (s.mode) != f.response || f.response >= formant1
        || f.weights[(size_t) f.response].isSmoothing() || f.resonance.isSmoothing()
        || ! (s.formants == f.seenFormants)
        || std::any_of (f.formantLog2.begin(), f.formantLog2.end(), ramping))
        return false;
    // Every row's comparison at once: a modulated cutoff passes this on every span.
    const __m128 seen = _mm_set1_ps (f.seenResonance);
    __m128 same = _mm_castsi128_ps (_mm_set1_epi32 (-1));
    int k = 0;
    for (; k + fastmath::F32x4::lanes <= count; k += fastmath::F32x4::lanes)
        same = _mm_and_ps (same, _mm_cmpeq_ps (_mm_loadu_ps (resonance + k), seen));
    bool hold = _mm_movemask_ps (same) == 0xf;
    for (; k < count; ++k)
        hold = hold && resonance[k] == f.seenResonance;
    return hold;
}

/** What `singleResponse` gives for `Response`, a 12 or 24 dB response. */
template <int Response>
[[gnu::always_inline]] inline float stagesOf (MultimodeFilter& f, float x) noexcept
{
    constexpr int kind = Response / 2;
    if constexpr ((Response & 1) == 0)
        return pick (resonantSvfTick (f.memory12, f.stage12, x), kind);
    const auto first = resonantSvfTick (f.memory24First, f.stage24First, x);
    return pick (resonantSvfTick (f.memory24Second[(size_t) kind], f.stage24Second, pick (first, kind)),
                 kind);
}

/** Ticks over rows where `onlyCutoffMoves`, in one loop for the response: the same steps in the same
    order, without the settings' comparisons that cannot find a change. `log2s` holds the limited cutoffs'
    log2. */
template <int Response>
void tickMovingCutoff (MultimodeFilter& f, const float* input, const float* cutoff, const float* log2s,
                       float* output, int count) noexcept
{
    for (int k = 0; k < count; ++k)
    {
        const float x = input[k];
        if (! std::isfinite (x))
        {
            clearMemories (f);
            output[k] = 0.0f;
            continue;
        }
        if (cutoff[k] != f.seenCutoff)
        {
            f.seenCutoff = cutoff[k];
            setRampTarget (f.cutoffLog2, log2s[k]);
        }
        f.cutoffLog2.getNextValue();
        if (f.countdown <= 0)
        {
            updateCoefficients (f);
            f.countdown = refreshInterval;
        }
        else
        {
            --f.countdown;
        }

        const float y = stagesOf<Response> (f, x);
        if (! std::isfinite (y))
        {
            clearMemories (f);
            output[k] = 0.0f;
            continue;
        }
        output[k] = y;
    }
}

/** What the rows of a span (at most 64) do to the glide, if every row whose cutoff moves gives it a new target
    (`flagsHold`). */
struct CutoffMoves
{
    /** Bit k: row k's cutoff differs from the row before (the first row's: from the one last seen). */
    uint64_t moved = 0;
    /** Whether every row that moves gives the glide a new target, and every input is finite. Then the rows'
        targets are known before the loop: each row that moves takes its own log2. */
    bool flagsHold = false;
};

/** `CutoffMoves` of a span, four rows at a time; each row that moves must not match (`rampTargetsMatch`) the
    row before's own log2, the first row the glide's target, and a first row that stays must stand at that
    target. */
CutoffMoves cutoffMovesOf (const MultimodeFilter& f, const float* input, const float* cutoff,
                           const float* log2s, int count) noexcept
{
    CutoffMoves moves;
    const float target = f.cutoffLog2.getTargetValue();
    bool hold = true;
    if (cutoff[0] != f.seenCutoff)
    {
        moves.moved = 1;
        hold = ! rampTargetsMatch (target, log2s[0]);
    }
    else
    {
        hold = target == log2s[0];
    }

    if (count > 8 && fastmath::processorHasAvx2())
    {
        const auto rows = cutoffRowMovesAvx2 (input, cutoff, log2s, count);
        moves.moved |= rows.moved;
        moves.flagsHold = hold && ! rows.stale && rows.finite && std::isfinite (input[0]);
        return moves;
    }

    using fastmath::F32x4;
    const __m128 smallest = _mm_set1_ps (std::numeric_limits<float>::min());
    const __m128 epsilon = _mm_set1_ps (std::numeric_limits<float>::epsilon());
    // Any lane that moves onto a matching target; inputs times 0, which stay 0 only while they are finite.
    __m128 stale = _mm_setzero_ps(), zeros = _mm_mul_ps (_mm_set1_ps (input[0]), _mm_setzero_ps());
    int k = 1;
    for (; k + F32x4::lanes <= count; k += F32x4::lanes)
    {
        const __m128 moved = _mm_cmpneq_ps (_mm_loadu_ps (cutoff + k), _mm_loadu_ps (cutoff + k - 1));
        const auto before = F32x4::load (log2s + k - 1), now = F32x4::load (log2s + k);
        const __m128 difference = absLanes (before - now).v;
        const __m128 larger = maxLanes (absLanes (before), absLanes (now)).v;
        const __m128 match = _mm_or_ps (_mm_cmplt_ps (difference, smallest),
                                        _mm_cmple_ps (difference, _mm_mul_ps (epsilon, larger)));
        stale = _mm_or_ps (stale, _mm_and_ps (moved, match));
        zeros = _mm_add_ps (zeros, _mm_mul_ps (_mm_loadu_ps (input + k), _mm_setzero_ps()));
        moves.moved |= (uint64_t) _mm_movemask_ps (moved) << k;
    }
    hold = hold && _mm_movemask_ps (stale) == 0
           && _mm_movemask_ps (_mm_cmpeq_ps (zeros, _mm_setzero_ps())) == 0xf;
    for (; k < count; ++k)
    {
        hold = hold && std::isfinite (input[k]);
        if (cutoff[k] != cutoff[k - 1])
        {
            moves.moved |= uint64_t { 1 } << k;
            hold = hold && ! rampTargetsMatch (log2s[k - 1], log2s[k]);
        }
    }
    moves.flagsHold = hold;
    return moves;
}

/** The memories of the stages that `Response` runs, held in registers over a span, and their step: with the
    boost's checks left out where `MayRing` is false (no stage's boost is on, nor can a refresh turn it on). */
template <int Response, bool MayRing>
struct HeldStages
{
    static constexpr bool twoStages = (Response & 1) != 0;
    static constexpr int kind = Response / 2;
    SvfMemory first, second;

    /** The stages' coefficients between two refreshes, held in registers too. */
    struct Coefficients
    {
        ResonantSvfCoefficients first, second;
    };

    explicit HeldStages (const MultimodeFilter& f) noexcept
        : first (twoStages ? f.memory24First : f.memory12)
        , second (twoStages ? f.memory24Second[(size_t) kind] : SvfMemory {})
    {
    }

    static Coefficients coefficientsOf (const MultimodeFilter& f) noexcept
    {
        if constexpr (twoStages)
            return { f.stage24First, f.stage24Second };
        return { f.stage12, {} };
    }

    /** `stagesOf<Response>`. */
    [[gnu::always_inline]] float tick (const Coefficients& c, float x) noexcept
    {
        if constexpr (! twoStages)
            return pick (resonantSvfTick<MayRing> (first, c.first, x), kind);
        const auto o = resonantSvfTick<MayRing> (first, c.first, x);
        return pick (resonantSvfTick<MayRing> (second, c.second, pick (o, kind)), kind);
    }

    void store (MultimodeFilter& f) const noexcept
    {
        if constexpr (twoStages)
        {
            f.memory24First = first;
            f.memory24Second[(size_t) kind] = second;
        }
        else
        {
            f.memory12 = first;
        }
    }
};

/** `refreshGroup` for a moving cutoff's 12 or 24 dB response with the glide at `smoothedLog2`: where the
    stages were last worked out for this resonance, only a new Hz takes a new g. */
template <int Response>
[[gnu::always_inline]] inline void refreshMovingCutoff (MultimodeFilter& f, float smoothedLog2,
                                                        FilterCutoffRange range, float r) noexcept
{
    constexpr bool twoStages = (Response & 1) != 0;
    const float hz = cutoffHzAt (f, smoothedLog2, range);
    auto& cache = twoStages ? f.cache24 : f.cache12;
    if (! (cache.valid && cache.resonance == r))
    {
        refreshGroup (f, twoStages ? Group::twentyFour : Group::twelve, hz, r);
        return;
    }
    if (hz == cache.cutoff)
        return;
    const float g = resonantSvfG (f.sampleRate, hz);
    if constexpr (twoStages)
    {
        retuneResonantSvf (f.stage24First, g);
        retuneResonantSvf (f.stage24Second, g);
    }
    else
    {
        retuneResonantSvf (f.stage12, g);
    }
    cache.cutoff = hz;
}

/** The cutoff's glide and the refresh countdown over a span's rows, held in registers: what `setTargetValue`
    and `getNextValue` do where each row that moves takes its own log2 and the glide takes more than one step.
    `EveryRowMoves`: every bit of `moved` is set. */
template <bool EveryRowMoves>
struct RowGlide
{
    const int steps;
    const float stepCount;
    float current, target, step;
    int glideCountdown, countdown;

    explicit RowGlide (const MultimodeFilter& f) noexcept
        : steps (f.cutoffLog2.steps)
        , stepCount ((float) f.cutoffLog2.steps)
        , current (f.cutoffLog2.current)
        , target (f.cutoffLog2.target)
        , step (f.cutoffLog2.step)
        , glideCountdown (f.cutoffLog2.countdown)
        , countdown (f.countdown)
    {
    }

    [[gnu::always_inline]] void row (const float* log2s, uint64_t moved, int k) noexcept
    {
        if (EveryRowMoves || (moved >> k & 1) != 0)
        {
            step = (log2s[k] - current) / stepCount;
            current += step;
            if constexpr (! EveryRowMoves)
            {
                target = log2s[k];
                glideCountdown = steps - 1;
            }
        }
        else if (glideCountdown > 0)
        {
            --glideCountdown;
            current = glideCountdown > 0 ? current + step : target;
        }
    }

    void store (MultimodeFilter& f, const float* log2s, int count) noexcept
    {
        if constexpr (EveryRowMoves)
        {
            target = log2s[count - 1];
            glideCountdown = steps - 1;
        }
        f.cutoffLog2.current = current;
        f.cutoffLog2.target = target;
        f.cutoffLog2.step = step;
        f.cutoffLog2.countdown = glideCountdown;
        f.countdown = countdown;
    }
};

/** The rows of a span where only the cutoff moves, each row's controls then `rowDone (coefficients, k)`
    with the stages' coefficients between two refreshes held in registers. */
template <int Response, bool EveryRowMoves, typename Coefficients, typename CoefficientsOf, typename RowDone>
[[gnu::always_inline]] inline void glideRows (MultimodeFilter& f, const float* log2s, uint64_t moved,
                                              int count, FilterCutoffRange range,
                                              CoefficientsOf coefficientsOf, RowDone rowDone) noexcept
{
    const float r = f.resonance.getCurrentValue();
    RowGlide<EveryRowMoves> glide (f);
    int k = 0;
    while (k < count)
    {
        if (glide.countdown <= 0)
        {
            glide.row (log2s, moved, k);
            refreshMovingCutoff<Response> (f, glide.current, range, r);
            glide.countdown = refreshInterval;
            const Coefficients refreshed = coefficientsOf (f);
            rowDone (refreshed, k++);
        }
        // The rows up to the next refresh only count down.
        const int end = std::min (count, k + glide.countdown);
        glide.countdown -= end - k;
        const Coefficients coefficients = coefficientsOf (f);
        for (; k < end; ++k)
        {
            glide.row (log2s, moved, k);
            rowDone (coefficients, k);
        }
    }
    glide.store (f, log2s, count);
}

/** The rows of `runMovingCutoff`'s fast case, with the stages' memories in registers. */
template <int Response, bool MayRing, bool EveryRowMoves>
void glideMovingCutoff (MultimodeFilter& f, const float* input, const float* log2s, uint64_t moved,
                        float* output, int count, FilterCutoffRange range) noexcept
{
    using Stages = HeldStages<Response, MayRing>;
    using Coefficients = typename Stages::Coefficients;
    Stages stages (f);
    const auto respond = [&](const Coefficients& c, int k) __attribute__ ((always_inline))
    {
        const float y = stages.tick (c, input[k]);
        if (! std::isfinite (y))
        {
            stages.first = stages.second = {};
            clearMemories (f);
            output[k] = 0.0f;
            return;
        }
        output[k] = y;
    };
    glideRows<Response, EveryRowMoves, Coefficients> (f, log2s, moved, count, range, Stages::coefficientsOf,
                                                      respond);
    stages.store (f);
}

/** `tickMovingCutoff` over a span of at most 64 rows with the glide, the refresh countdown and the stages'
    memories held in registers, where the rows' targets are known before the loop
    (`CutoffMoves::flagsHold`) and the glide takes more than one step to a target: a new target is then one
    division. Otherwise the rows tick one by one. */
template <int Response>
void runMovingCutoff (MultimodeFilter& f, const float* input, const float* cutoff, const float* log2s,
                      float* output, int count, FilterCutoffRange range) noexcept
{
    const auto moves = cutoffMovesOf (f, input, cutoff, log2s, count);
    if (! moves.flagsHold || f.cutoffLog2.steps < 2)
    {
        tickMovingCutoff<Response> (f, input, cutoff, log2s, output, count);
        return;
    }

    // The boost stays off where it is off now and every refresh keeps the resonance's stages.
    constexpr bool twoStages = (Response & 1) != 0;
    const auto& cache = twoStages ? f.cache24 : f.cache12;
    const bool quiet = cache.valid && cache.resonance == f.resonance.getCurrentValue()
                       && ! (twoStages ? f.stage24First.boost > 0.0f || f.stage24Second.boost > 0.0f
                                       : f.stage12.boost > 0.0f);
    // An LFO or envelope on the cutoff moves it on every row.
    const bool everyRowMoves = moves.moved == (count == 64 ? ~uint64_t { 0 } : (uint64_t { 1 } << count) - 1);
    if (quiet && everyRowMoves)
        glideMovingCutoff<Response, false, true> (f, input, log2s, moves.moved, output, count, range);
    else if (quiet)
        glideMovingCutoff<Response, false, false> (f, input, log2s, moves.moved, output, count, range);
    else
        glideMovingCutoff<Response, true, false> (f, input, log2s, moves.moved, output, count, range);
    if (moves.moved != 0)
        f.seenCutoff = cutoff[63 - __builtin_clzll (moves.moved)];
}

using MovingCutoffRun = void (*) (MultimodeFilter&, const float*, const float*, const float*, float*, int,
                                  FilterCutoffRange);
/** `runMovingCutoff` for each response below 8. */
constexpr MovingCutoffRun movingCutoffRuns[formant1] = {
    runMovingCutoff<lowPass12>,  runMovingCutoff<lowPass24>,  runMovingCutoff<highPass12>,
    runMovingCutoff<highPass24>, runMovingCutoff<bandPass12>, runMovingCutoff<bandPass24>,
    runMovingCutoff<notch12>,    runMovingCutoff<notch24>
};

/** `glideRows` for a voice whose stages run in lanes: each row's coefficients into column `lane`. */
template <int Response, bool EveryRowMoves>
void glideControlsIntoLane (MultimodeFilter& f, const float* log2s, uint64_t moved, int count,
                            FilterCutoffRange range, svfLanes::StageColumns& first,
                            svfLanes::StageColumns& second, int lane) noexcept
{
    using Stages = HeldStages<Response, true>;
    using Coefficients = typename Stages::Coefficients;
    const auto storeRow = [&](const Coefficients& c, int k) __attribute__ ((always_inline))
    {
        svfLanes::storeStage (first, k, lane, c.first);
        if constexpr (Stages::twoStages)
            svfLanes::storeStage (second, k, lane, c.second);
    };
    glideRows<Response, EveryRowMoves, Coefficients> (f, log2s, moved, count, range, Stages::coefficientsOf,
                                                      storeRow);
}

using GlideControlsRun = void (*) (MultimodeFilter&, const float*, uint64_t, int, FilterCutoffRange,
                                   svfLanes::StageColumns&, svfLanes::StageColumns&, int);
/** `glideControlsIntoLane` for each response below 8: where some rows hold, then where every row moves. */
constexpr GlideControlsRun glideControlsRuns[2][formant1] = {
    { glideControlsIntoLane<lowPass12, false>, glideControlsIntoLane<lowPass24, false>,
      glideControlsIntoLane<highPass12, false>, glideControlsIntoLane<highPass24, false>,
      glideControlsIntoLane<bandPass12, false>, glideControlsIntoLane<bandPass24, false>,
      glideControlsIntoLane<notch12, false>, glideControlsIntoLane<notch24, false> },
    { glideControlsIntoLane<lowPass12, true>, glideControlsIntoLane<lowPass24, true>,
      glideControlsIntoLane<highPass12, true>, glideControlsIntoLane<highPass24, true>,
      glideControlsIntoLane<bandPass12, true>, glideControlsIntoLane<bandPass24, true>,
      glideControlsIntoLane<notch12, true>, glideControlsIntoLane<notch24, true> }
};

/** The refreshes of a lane whose every row moves, rows `rows[0 .. refreshes - 1]`, with the glide's position
    at each (`at`) and its limited Hz and stage g there worked out already (`cutoffHzAndGs`): what
    `refreshMovingCutoff` does at each, the rows' coefficients into the lane's columns and the refresh
    countdown left at `countdown`. */
template <int Response>
bool refreshRowsIntoLane (MultimodeFilter& f, const int* rows, const float* at, const float* hz,
                          const float* g, int refreshes, int count, int countdown,
                          svfLanes::StageColumns& first, svfLanes::StageColumns& second, int lane) noexcept
{
    using Stages = HeldStages<Response, true>;
    constexpr bool twoStages = Stages::twoStages;
    const float r = f.resonance.getCurrentValue();
    auto& cache = twoStages ? f.cache24 : f.cache12;
    // The coefficients stay in registers between refreshes: reading them back from the filter right after a
    // retune stored half of them would stall on the store.
    auto c = Stages::coefficientsOf (f);
    const auto storeBack = [&]
    {
        if constexpr (twoStages)
        {
            f.stage24First = c.first;
            f.stage24Second = c.second;
        }
        else
        {
            f.stage12 = c.first;
        }
    };
    // Where the stages were last worked out for this resonance, every refresh only retunes them: past row 0
    // the rows take only g and a1.
    const bool retunesOnly = cache.valid && cache.resonance == r;
    int k = 0;
    for (int n = 0;; ++n)
    {
        const int end = n < refreshes ? rows[n] : count;
        for (; k < end; ++k)
        {
            if (retunesOnly && k > 0)
            {
                svfLanes::storeTuning (first, k, lane, c.first);
                if constexpr (twoStages)
                    svfLanes::storeTuning (second, k, lane, c.second);
                continue;
            }
            svfLanes::storeStage (first, k, lane, c.first);
            if constexpr (twoStages)
                svfLanes::storeStage (second, k, lane, c.second);
        }
        if (n == refreshes)
            break;
        // `cutoffHzAt`: the lanes' Hz is what its exp2 and limits give.
        if (! f.cutoffCacheValid || at[n] != f.lastCutoffLog2)
        {
            f.lastCutoffLog2 = at[n];
            f.lastCutoffHz = hz[n];
            f.cutoffCacheValid = true;
        }
        const float cutoffHz = f.lastCutoffHz;
        if (! (cache.valid && cache.resonance == r))
        {
            storeBack();
            refreshGroup (f, twoStages ? Group::twentyFour : Group::twelve, cutoffHz, r);
            c = Stages::coefficientsOf (f);
            continue;
        }
        if (cutoffHz == cache.cutoff)
            continue;
        retuneResonantSvf (c.first, g[n]);
        if constexpr (twoStages)
            retuneResonantSvf (c.second, g[n]);
        cache.cutoff = cutoffHz;
    }
    storeBack();
    f.countdown = countdown;
    return retunesOnly;
}

using RefreshRowsRun = bool (*) (MultimodeFilter&, const int*, const float*, const float*, const float*, int,
                                 int, int, svfLanes::StageColumns&, svfLanes::StageColumns&, int);
constexpr RefreshRowsRun refreshRowsRuns[formant1] = {
    refreshRowsIntoLane<lowPass12>,  refreshRowsIntoLane<lowPass24>,  refreshRowsIntoLane<highPass12>,
    refreshRowsIntoLane<highPass24>, refreshRowsIntoLane<bandPass12>, refreshRowsIntoLane<bandPass24>,
    refreshRowsIntoLane<notch12>,    refreshRowsIntoLane<notch24>
};
} // namespace

MultimodeFilter::MultimodeFilter()
{
    cutoffLog2.setCurrentAndTargetValue (std::log2 (20000.0f));
    for (size_t i = 0; i < 6; ++i)
    {
        const float hz = MultimodeFilterSettings().formants[i / 3][i % 3];
        formantLog2[i].setCurrentAndTargetValue (std::log2 (hz));
    }
    setRampLengths (*this);
    selectAtOnce (*this, lowPass12);
}

MultimodeFilterSettings MultimodeFilter::settingsFromModule (const float* parameterValues,
                                                             const FormantTriples& formants)
{
    MultimodeFilterSettings s;
    const int choice = roundHalfEvenInRange (parameterValues[multimodeFilterModule::mode], 0, count - 1);
    s.mode = responseForChoice[choice];
    s.cutoff = parameterValues[multimodeFilterModule::cutoff];
    s.resonance = parameterValues[multimodeFilterModule::resonance];
    s.formants = formants;
    return s;
}

void MultimodeFilter::changeMode (int newResponse) noexcept
{
    // A stage that was silent starts from rest rather than from whatever it held when it faded out.
    if (isTwelve (newResponse) && ! anyWeightAbove0 (*this, isTwelve))
        memory12 = {};

    if (isTwentyFour (newResponse))
    {
        if (! anyWeightAbove0 (*this, isTwentyFour))
            memory24First = {};
        if (! (weights[(size_t) newResponse].getCurrentValue() > 0.0f))
            memory24Second[(size_t) outputKindOf (newResponse)] = {};
    }

    if (newResponse >= formant1 && ! (weights[(size_t) newResponse].getCurrentValue() > 0.0f))
        formantMemory[(size_t) (newResponse - formant1)] = {};

    // Every ramp restarts from where it stands, so a change during a crossfade fades on smoothly.
    for (int i = 0; i < count; ++i)
    {
        auto& w = weights[(size_t) i];
        w.setCurrentAndTargetValue (w.getCurrentValue());
        w.setTargetValue (i == newResponse ? 1.0f : 0.0f);
    }

    countdown = 0;
    response = newResponse;
}

void multimodeFilterPrepare (MultimodeFilter& f, double sampleRate)
{
    f.sampleRate = validSampleRate (sampleRate);
    setRampLengths (f);
    clearMemories (f);
    invalidateCaches (f);
    f.initialised = false;
}

float multimodeFilterTick (MultimodeFilter& f, float input, const MultimodeFilterSettings& settings) noexcept
{
    return filterSample (f, input, settings, [&] { return log2Cutoff (settings.cutoff, f.sampleRate); });
}

bool multimodeFilterControlTick (MultimodeFilter& f, float input, const MultimodeFilterSettings& settings,
                                 float cutoffLog2) noexcept
{
    return advanceControls (f, input, settings, [cutoffLog2] { return cutoffLog2; });
}

void multimodeFilterGlideControlsOfVoices (MultimodeFilter* const* filters,
                                           const MultimodeFilterSettings& settings, const float* const* input,
                                           const float* const* cutoff, const float* const* resonance,
                                           const float* const* log2s, int count,
                                           svfLanes::StageColumns& first, svfLanes::StageColumns& second,
                                           bool* glided, bool* retuned) noexcept
{
    using svfLanes::width;
    // Lanes whose every row moves: their glides' divisions step side by side, the rest of a lane alone.
    alignas (16) float target[svfLanes::span][width] {};
    alignas (16) float current[width] {}, stepCount[width], step[width] {};
    std::fill (std::begin (stepCount), std::end (stepCount), 1.0f);
    uint64_t moved[width] {};
    bool together[width] {};
    int togetherCount = 0;
    double togetherRate = 0.0;
    for (int lane = 0; lane < width; ++lane)
    {
        glided[lane] = false;
        retuned[lane] = false;
        auto* f = filters[lane];
        if (f == nullptr || ! onlyCutoffMoves (*f, settings, resonance[lane], count))
            continue;
        const auto moves = cutoffMovesOf (*f, input[lane], cutoff[lane], log2s[lane], count);
        if (! moves.flagsHold || f->cutoffLog2.steps < 2)
            continue;
        glided[lane] = true;
        moved[lane] = moves.moved;
        const bool everyRowMoves =
            moves.moved == (count == 64 ? ~uint64_t { 0 } : (uint64_t { 1 } << count) - 1);
        // The lanes that step together share one rate, for their refreshes' Hz and g.
        if (! everyRowMoves || count > svfLanes::span || (togetherCount > 0 && f->sampleRate != togetherRate))
        {
            glideControlsRuns[everyRowMoves ? 1 : 0][f->response](
                *f, log2s[lane], moves.moved, count, filterCutoffRange (f->sampleRate), first, second, lane);
            continue;
        }
        together[lane] = true;
        ++togetherCount;
        togetherRate = f->sampleRate;
        current[lane] = f->cutoffLog2.current;
        stepCount[lane] = (float) f->cutoffLog2.steps;
        for (int k = 0; k < count; ++k)
            target[k][lane] = log2s[lane][k];
    }

    if (togetherCount > 0)
    {
        // What `RowGlide::row` does where every row moves, four lanes at a time.
        alignas (16) float positions[svfLanes::span][width];
        for (int half = 0; half < width; half += 4)
        {
            __m128 now = _mm_load_ps (current + half), by = _mm_setzero_ps();
            const __m128 steps = _mm_load_ps (stepCount + half);
            for (int k = 0; k < count; ++k)
            {
                by = _mm_div_ps (_mm_sub_ps (_mm_load_ps (&target[k][half]), now), steps);
                now = _mm_add_ps (now, by);
                _mm_store_ps (&positions[k][half], now);
            }
            _mm_store_ps (step + half, by);
        }
        // Every refresh of every such lane at once: which rows refresh, then their Hz and g on lanes.
        constexpr int period = refreshInterval + 1;
        constexpr int mostPerLane = (svfLanes::span + refreshInterval) / period;
        alignas (32) float at[width * mostPerLane], hz[width * mostPerLane], g[width * mostPerLane];
        int rows[width * mostPerLane], firstOf[width + 1] {}, countdownAfter[width] {};
        int refreshCount = 0;
        for (int lane = 0; lane < width; ++lane)
        {
            firstOf[lane] = refreshCount;
            if (! together[lane])
                continue;
            // As the rows count down: a refresh where the countdown stands at 0 or below, then every period.
            int countdown = filters[lane]->countdown;
            for (int k = 0; k < count;)
            {
                if (countdown <= 0)
                {
                    rows[refreshCount] = k;
                    at[refreshCount++] = positions[k][lane];
                    countdown = period;
                }
                const int end = std::min (count, k + countdown);
                countdown -= end - k;
                k = end;
            }
            countdownAfter[lane] = countdown;
        }
        firstOf[width] = refreshCount;
        cutoffHzAndGs (at, filterCutoffRange (togetherRate), togetherRate, hz, g, refreshCount);

        for (int lane = 0; lane < width; ++lane)
        {
            if (! together[lane])
                continue;
            auto& f = *filters[lane];
            const int n = firstOf[lane];
            retuned[lane] =
                refreshRowsRuns[f.response](f, rows + n, at + n, hz + n, g + n, firstOf[lane + 1] - n, count,
                                            countdownAfter[lane], first, second, lane);
            f.cutoffLog2.current = positions[count - 1][lane];
            f.cutoffLog2.step = step[lane];
            f.cutoffLog2.target = log2s[lane][count - 1];
            f.cutoffLog2.countdown = f.cutoffLog2.steps - 1;
        }
    }

    for (int lane = 0; lane < width; ++lane)
        if (glided[lane] && moved[lane] != 0)
            filters[lane]->seenCutoff = cutoff[lane][63 - __builtin_clzll (moved[lane])];
}

void multimodeFilterClearMemories (MultimodeFilter& f) noexcept
{
    clearMemories (f);
}

bool multimodeFilterControlsHold (const MultimodeFilter& f, const MultimodeFilterSettings& settings,
                                  const float* cutoff, const float* resonance, int count) noexcept
{
    const auto ramping = [] (const MultimodeFilter::Smoother& s) { return s.isSmoothing(); };
    // The gliding cutoff of a modulated filter fails first.
    if (f.cutoffLog2.isSmoothing() || ! f.initialised || validResponse (settings.mode) != f.response
        || f.resonance.isSmoothing() || f.weights[(size_t) f.response].isSmoothing()
        || ! (settings.formants == f.seenFormants)
        || std::any_of (f.formantLog2.begin(), f.formantLog2.end(), ramping))
        return false;

    // A refresh would find what the last one left: the cutoff's Hz and the group's coefficients.
    if (! f.cutoffCacheValid || f.lastCutoffLog2 != f.cutoffLog2.getCurrentValue()
        || ! coefficientsHold (f, groupOf (f.response), f.lastCutoffHz, f.resonance.getCurrentValue()))
        return false;

    // Four rows at a time: the check runs on every span of every voice.
    const fastmath::F32x4 seenCutoff (f.seenCutoff), seenResonance (f.seenResonance);
    int k = 0;
    for (; k + fastmath::F32x4::lanes <= count; k += fastmath::F32x4::lanes)
        if (! allLanes (fastmath::F32x4::load (cutoff + k) == seenCutoff)
            || ! allLanes (fastmath::F32x4::load (resonance + k) == seenResonance))
            return false;
    for (; k < count; ++k)
        if (! (cutoff[k] == f.seenCutoff && resonance[k] == f.seenResonance))
            return false;
    return true;
}

void multimodeFilterSkipHeldControls (MultimodeFilter& f, int finiteCount) noexcept
{
    // Each tick with a finite input steps the countdown by one, from 0 back to `refreshInterval`.
    constexpr int period = refreshInterval + 1;
    f.countdown = ((f.countdown - finiteCount) % period + period) % period;
}

void multimodeFilterProcessBlock (MultimodeFilter& f, const float* input, const float* cutoff,
                                  const float* resonance, const MultimodeFilterSettings& settings,
                                  float* output, int count) noexcept
{
    // The cutoff's log2 goes over a span at once, on lanes; a sample takes its value only if the cutoff moved.
    constexpr int span = 64;
    float log2s[span];
    auto s = settings;
    const auto range = filterCutoffRange (f.sampleRate);
    for (int start = 0; start < count; start += span)
    {
        const int length = std::min (span, count - start);
        if (multimodeFilterControlsHold (f, settings, cutoff + start, resonance + start, length))
        {
            // The ticks' controls would move only the countdown; a non-finite input clears as a tick does.
            int finiteCount = 0;
            for (int k = 0; k < length; ++k)
            {
                const float x = input[start + k];
                if (! std::isfinite (x))
                {
                    clearMemories (f);
                    output[start + k] = 0.0f;
                    continue;
                }
                ++finiteCount;
                output[start + k] = respond (f, x);
            }
            multimodeFilterSkipHeldControls (f, finiteCount);
            continue;
        }
        clampedCutoffLog2s (cutoff + start, range, log2s, length);
        if (onlyCutoffMoves (f, settings, resonance + start, length))
        {
            movingCutoffRuns[f.response](f, input + start, cutoff + start, log2s, output + start, length,
                                         range);
            continue;
        }
        for (int k = 0; k < length; ++k)
        {
            s.cutoff = cutoff[start + k];
            s.resonance = resonance[start + k];
            output[start + k] = filterSample (f, input[start + k], s, [&] { return log2s[k]; });
        }
    }
}

void multimodeFilterPairPrepare (MultimodeFilterPair& pair, double sampleRate)
{
    multimodeFilterPrepare (pair.left, sampleRate);
    multimodeFilterPrepare (pair.right, sampleRate);
    pair.stereo = false;
}

void multimodeFilterPairTick (MultimodeFilterPair& pair, float inL, float inR, bool rightPatched,
                              const MultimodeFilterSettings& settings, float& outL, float& outR) noexcept
{
    if (rightPatched && ! pair.stereo)
    {
        pair.right = pair.left;
        pair.stereo = true;
    }

    outL = multimodeFilterTick (pair.left, inL, settings);
    outR = pair.stereo ? multimodeFilterTick (pair.right, inR, settings) : outL;
}

void multimodeFilterPairProcessBlock (MultimodeFilterPair& pair, const float* inL, const float* inR,
                                      bool rightPatched, const float* cutoff, const float* resonance,
                                      const MultimodeFilterSettings& settings, float* outL, float* outR,
                                      int count) noexcept
{
    if (rightPatched && ! pair.stereo)
    {
        pair.right = pair.left;
        pair.stereo = true;
    }

    multimodeFilterProcessBlock (pair.left, inL, cutoff, resonance, settings, outL, count);
    if (pair.stereo)
        multimodeFilterProcessBlock (pair.right, inR, cutoff, resonance, settings, outR, count);
    else
        std::copy (outL, outL + count, outR);
}
} // namespace nodewharf
