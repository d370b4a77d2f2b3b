#include "dsp/AdsrEnvelope.h"

#include "dsp/SampleRate.h"

#include <algorithm>
#include <emmintrin.h>

namespace nodewharf
{
using fennick::envelopeCurveShape;

namespace
{
enum Segment
{
    attackCurve,
    decayCurve,
    releaseCurve
};

void goIdle (AdsrState& s)
{
    s.stage = adsrStages::idle;
    s.progress = 0.0f;
    s.raw = 0.0f;
    s.level = 0.0f;
}

// As the curves' own lookup: NaN lands on 0.
float limitedPosition (float x)
{
    return x > 0.0f ? std::min (x, 1.0f) : 0.0f;
}

/** `values` holds a stretch's linear values; each becomes `level` of its position `position` through the
    segment's curve, as `envelopeCurveShape` gives it. A straight curve skips the lookup. */
template <typename Position, typename Level>
void shapeStretch (const fennick::EnvelopeCurveSet* curves, const float* bends, Segment segment,
                   float* values, int count, Position position, Level level) noexcept
{
    const bool straight =
        curves == nullptr
        || (bends != nullptr ? bends[segment] == 0.0f : (*curves)[(size_t) segment].curvature == 0.0f);
    if (straight)
    {
        for (int i = 0; i < count; ++i)
            values[i] = level (limitedPosition (position (values[i])));
        return;
    }
    for (int i = 0; i < count; ++i)
        values[i] = level (envelopeCurveShape (curves, bends, segment, position (values[i])));
}

/** The first sample from `k` on whose gate (above 0.5 is high, NaN low) is not `high`, or `count`. Four
    gates at a time: a held gate is most of what an envelope sees. */
int gateHoldsUntil (const float* gate, int k, int count, bool high) noexcept
{
    const __m128 threshold = _mm_set1_ps (0.5f);
    const int same = high ? 0xF : 0;
    for (; k + 4 <= count; k += 4)
        if (_mm_movemask_ps (_mm_cmpgt_ps (_mm_loadu_ps (gate + k), threshold)) != same)
            break;
    while (k < count && (gate[k] > 0.5f) == high)
        ++k;
    return k;
}

/** Up to `count` samples of the attack, decay or release the envelope is in, each what `adsrTick` gives,
    while the gate holds: the core's steps first, then the curve over them. Stops before the step that ends
    the segment (which `adsrTick` takes); 0 when the envelope is in no such segment. */
int runSegment (AdsrState& s, const fennick::EnvelopeCurveSet* curves, const float* bends, float* out,
                int count) noexcept
{
    auto& core = s.core;
    float v = core.value;
    int n = 0;
    if (s.stage == adsrStages::attack && core.segment == AdsrSegment::attack)
    {
        const float rate = core.attackRate;
        while (n < count && v + rate < 1.0f)
        {
            v += rate;
            out[n++] = v;
        }
        if (n == 0)
            return 0;
        const float startRaw = s.attackStartRaw, startLevel = s.attackStartLevel;
        const float span = std::max (1.0f - startRaw, 1.0e-6f);
        const auto position = [=] (float raw) { return std::clamp ((raw - startRaw) / span, 0.0f, 1.0f); };
        s.progress = position (v);
        shapeStretch (curves, bends, attackCurve, out, n, position,
                      [=] (float shaped) { return startLevel + (1.0f - startLevel) * shaped; });
    }
    else if (s.stage == adsrStages::decay && core.segment == AdsrSegment::decay)
    {
        const float rate = core.decayRate, sustain = core.sustain;
        while (n < count && v - rate > sustain)
        {
            v -= rate;
            out[n++] = v;
        }
        if (n == 0)
            return 0;
        const float span = std::max (1.0f - sustain, 1.0e-6f);
        const auto position = [=] (float raw) { return (1.0f - raw) / span; };
        s.progress = position (v);
        shapeStretch (curves, bends, decayCurve, out, n, position,
                      [=] (float shaped) { return 1.0f + (sustain - 1.0f) * shaped; });
    }
    else if (s.stage == adsrStages::release && core.segment == AdsrSegment::release)
    {
        const float rate = core.releaseRate;
        while (n < count && v - rate > 0.0f)
        {
            v -= rate;
            out[n++] = v;
        }
        if (n == 0)
            return 0;
        const float from = std::max (s.releaseStartRaw, 1.0e-6f), startLevel = s.releaseStartLevel;
        const auto position = [=] (float raw) { return 1.0f - raw / from; };
        s.progress = position (v);
        shapeStretch (curves, bends, releaseCurve, out, n, position,
                      [=] (float shaped) { return startLevel * (1.0f - shaped); });
    }
    else
    {
        return 0;
    }
    core.value = v;
    s.raw = v;
    s.level = out[n - 1];
    return n;
}
} // namespace

void adsrPrepare (AdsrState& s, double sampleRate)
{
    auto& core = s.core;
    core.sampleRate = validSampleRate (sampleRate);
    adsrCoreSetParameters (core, core.attack, core.decay, core.sustain, core.release);
    adsrReset (s);
}

void adsrSetParameters (AdsrState& s, float attack, float decay, float sustain, float release) noexcept
{
    const auto& held = s.core;
    if (held.attack == attack && held.decay == decay && held.sustain == sustain && held.release == release)
        return;
    adsrCoreSetParameters (s.core, attack, decay, sustain, release);
}

void adsrReset (AdsrState& s) noexcept
{
    adsrCoreReset (s.core);
    goIdle (s);
}

void adsrGateOn (AdsrState& s) noexcept
{
    s.attackStartLevel = s.level;
    s.attackStartRaw = s.raw;
    adsrCoreNoteOn (s.core);
    s.stage = adsrStages::attack;
}

void adsrGateOff (AdsrState& s) noexcept
{
    s.releaseStartLevel = s.level;
    s.releaseStartRaw = s.raw;
    // The core releases at its present value / (release x rate), or goes idle at once without a release.
    adsrCoreNoteOff (s.core);
    s.stage = adsrCoreIsActive (s.core) ? adsrStages::release : adsrStages::idle;
}

float adsrTick (AdsrState& s, const fennick::EnvelopeCurveSet* curves, const float* bends) noexcept
{
    const float sustain = s.core.sustain;

    switch (s.stage)
    {
        case adsrStages::attack:
        case adsrStages::decay:
        {
            s.raw = adsrCoreNext (s.core);
            if (s.stage == adsrStages::attack && s.raw < 1.0f)
            {
                const float span = std::max (1.0f - s.attackStartRaw, 1.0e-6f);
                const float p = std::clamp ((s.raw - s.attackStartRaw) / span, 0.0f, 1.0f);
                s.progress = p;
                s.level = s.attackStartLevel
                          + (1.0f - s.attackStartLevel) * envelopeCurveShape (curves, bends, attackCurve, p);
            }
            else if (s.raw > sustain)
            {
                s.stage = adsrStages::decay;
                const float p = (1.0f - s.raw) / std::max (1.0f - sustain, 1.0e-6f);
                s.progress = p;
                s.level = 1.0f + (sustain - 1.0f) * envelopeCurveShape (curves, bends, decayCurve, p);
            }
            else
            {
                s.stage = adsrStages::sustain;
                s.progress = 0.5f;
                s.level = sustain;
            }
            break;
        }

        case adsrStages::sustain:
            // A changed sustain level takes effect at once.
            s.level = sustain;
            if (s.raw != sustain)
                s.raw = adsrCoreNext (s.core);
            break;

        case adsrStages::release:
            s.raw = adsrCoreNext (s.core);
            if (adsrCoreIsActive (s.core))
            {
                const float p = 1.0f - s.raw / std::max (s.releaseStartRaw, 1.0e-6f);
                s.progress = p;
                s.level = s.releaseStartLevel * (1.0f - envelopeCurveShape (curves, bends, releaseCurve, p));
            }
            else
            {
                goIdle (s);
            }
            break;

        default:
            goIdle (s);
            break;
    }
    return s.level;
}

void adsrProcessBlock (AdsrState& s, const fennick::EnvelopeCurveSet* curves, const float* bends,
                       const float* gate, float* out, int count) noexcept
{
    for (int k = 0; k < count;)
    {
        const bool high = gate[k] > 0.5f;
        if (high && ! s.gateWasHigh)
            adsrGateOn (s);
        else if (! high && s.gateWasHigh)
            adsrGateOff (s);
        s.gateWasHigh = high;

        const int end = gateHoldsUntil (gate, k + 1, count, high);
        while (k < end)
        {
            // A held sustain, or an idle envelope with its gate low, stands still until the gate moves.
            const bool resting = (s.stage == adsrStages::sustain && high && s.raw == s.core.sustain)
                                 || (s.stage == adsrStages::idle && ! high);
            if (resting)
            {
                std::fill (out + k, out + end, adsrTick (s, curves, bends));
                k = end;
            }
            else if (const int done = runSegment (s, curves, bends, out + k, end - k); done > 0)
            {
                k += done;
            }
            else
            {
                out[k++] = adsrTick (s, curves, bends);
            }
        }
    }
}
} // namespace nodewharf
