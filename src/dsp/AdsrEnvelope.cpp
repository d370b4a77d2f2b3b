#include "dsp/AdsrEnvelope.h"

#include "dsp/SampleRate.h"

#include <algorithm>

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
} // namespace

void adsrPrepare (AdsrState& s, double sampleRate)
{
    s.core.setSampleRate (validSampleRate (sampleRate));
    s.core.setParameters (s.core.getParameters());
    adsrReset (s);
}

void adsrSetParameters (AdsrState& s, float attack, float decay, float sustain, float release) noexcept
{
    const auto& held = s.core.getParameters();
    if (held.attack == attack && held.decay == decay && held.sustain == sustain && held.release == release)
        return;
    s.core.setParameters ({ attack, decay, sustain, release });
}

void adsrReset (AdsrState& s) noexcept
{
    s.core.reset();
    goIdle (s);
}

void adsrGateOn (AdsrState& s) noexcept
{
    s.attackStartLevel = s.level;
    s.attackStartRaw = s.raw;
    s.core.noteOn();
    s.stage = adsrStages::attack;
}

void adsrGateOff (AdsrState& s) noexcept
{
    s.releaseStartLevel = s.level;
    s.releaseStartRaw = s.raw;
    // The core releases at its present value / (release x rate), or goes idle at once without a release.
    s.core.noteOff();
    s.stage = s.core.isActive() ? adsrStages::release : adsrStages::idle;
}

float adsrTick (AdsrState& s, const fennick::EnvelopeCurveSet* curves, const float* bends) noexcept
{
    const float sustain = s.core.getParameters().sustain;

    switch (s.stage)
    {
        case adsrStages::attack:
        case adsrStages::decay:
        {
            s.raw = s.core.getNextSample();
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
                s.raw = s.core.getNextSample();
            break;

        case adsrStages::release:
            s.raw = s.core.getNextSample();
            if (s.core.isActive())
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

        // A held sustain, or an idle envelope with its gate low, stands still until the gate moves.
        const bool resting =
            (s.stage == adsrStages::sustain && high && s.raw == s.core.getParameters().sustain)
            || (s.stage == adsrStages::idle && ! high);
        if (! resting)
        {
            out[k++] = adsrTick (s, curves, bends);
            continue;
        }
        const float level = adsrTick (s, curves, bends);
        out[k++] = level;
        while (k < count && (gate[k] > 0.5f) == high)
            out[k++] = level;
    }
}
} // namespace nodewharf
