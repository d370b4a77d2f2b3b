/*
 * Synthesises four kinds of percussion sound one sample at a time from a single state struct.
 * Preparation comes first, because it sets the rate, the kind and the fixed-time factors that
 * later calls read. A tick looks for trigger edges, sets the envelopes to 1 on a hit and, while
 * the voice sounds, refreshes the coefficients whose parameters moved, runs the source for its
 * kind and shapes the result. The envelopes then shrink by one factor per sample. The block
 * function loops over the same tick, so state carries on across blocks.
 */
#include "dsp/PercussionVoice.h"

#include "catalogue/entries/PercussionIndexes.h"
#include "dsp/FastMath.h"
#include "dsp/Phase.h"
#include "dsp/Rounding.h"
#include "dsp/SampleRate.h"
#include "dsp/Xorshift32.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;
constexpr double sixtyDecibels = 6.907755279;
constexpr float silentLevel = 1.0e-6f;

// The per-sample factor that falls by 60 dB in t seconds; a time that is not finite counts as the shortest.
float decayFactor (double t, double rate) noexcept
{
    // Over t * rate samples the factor multiplies up to exp (-6.9078) = 0.001. For 0.008 s at
    // 48000 Hz that is 384 samples at about 0.982 each. The comparison keeps zero, negative and
    // NaN times out of the division.
    return (float) std::exp (-sixtyDecibels / ((t > 0.001 ? t : 0.001) * rate));
}

float onePoleCoefficient (double hz, double rate) noexcept
{
    return (float) (1.0 - std::exp (-twoPi * hz / rate));
}

float noiseSample (uint32_t& state) noexcept
{
    return (float) ((double) xorshift32 (state) * (1.0 / 2147483648.0) - 1.0);
}

// Leaves fadeIn, the filter states and the noise generator alone, so a hit on a sounding voice
// does not drop to zero first. An accent that is NaN or negative becomes 0.
void startHit (PercussionState& s, bool open, float accent) noexcept
{
    s.isOpen = open;
    s.timeSinceTrigger = 0.0;
    s.choked = false;
    s.ampEnvelope = s.toneEnvelope = s.noiseEnvelope = s.sweepEnvelope = 1.0f;
    s.accent = accent > 0.0f ? std::min (accent, 1.0f) : 0.0f;
    // The hi-hat's oscillators run freely; the drums start their waves at zero.
    if (s.kind != kind::tinware)
        s.phases[0] = s.phases[1] = 0.0;
}

// The split high-pass and the two tone low-passes that the snare's noise and the tinware share.
float splitAndTone (PercussionState& s, float x) noexcept
{
    auto& f = s.filterStates;
    f[0] += (x - f[0]) * s.highpassCoefficient;
    const float hp = x - f[0];
    f[1] += (hp - f[1]) * s.toneFilterCoefficient;
    f[2] += (f[1] - f[2]) * s.toneFilterCoefficient;
    return f[2];
}

float kickSource (PercussionState& s, const PercussionParameters& p, float w) noexcept
{
    // The sweep envelope starts at 1, so 50 Hz with a sweep of 3 begins at 200 Hz and falls back
    // toward 50 Hz.
    const double f =
        (double) p[kickModule::frequency] * (1.0 + (double) s.sweepEnvelope * p[kickModule::sweep]);
    const double phase = s.phases[0];
    s.phases[0] = wrapPhase (phase + std::min (f, 0.4 * s.sampleRate) / s.sampleRate, 1.0);
    float x = (float) fastmath::sin (twoPi * phase) + w * s.noiseEnvelope * p[kickModule::click] * 0.4f;
    const float drive = p[kickModule::drive];
    // Blends in a saturated copy by the drive amount; dividing by tanh of the gain maps an input
    // of 1 back to 1. With drive 0.5 the gain is 4.5, and x = 0.5 becomes 0.5 + (0.978 - 0.5) *
    // 0.5 = 0.74.
    if (drive > 0.0f)
        x += (fastmath::tanh (x * s.driveGain) / s.driveNormaliser - x) * drive;
    return x;
}

float snareSource (PercussionState& s, const PercussionParameters& p, float w) noexcept
{
    const double increment = p[snareModule::frequency] / s.sampleRate;
    const double phase0 = s.phases[0], phase1 = s.phases[1];
    s.phases[0] = wrapPhase (phase0 + increment, 1.0);
    s.phases[1] = wrapPhase (phase1 + std::min (1.47 * increment, 0.4), 1.0);
    const auto body = (float) (fastmath::sin (twoPi * phase0) + 0.5 * fastmath::sin (twoPi * phase1));
    const float noise = splitAndTone (s, w);
    // Body and noise fade at different speeds, so their envelopes are applied here and tick must
    // not multiply by ampEnvelope again.
    return 0.65f * body * s.toneEnvelope * p[snareModule::body]
           + 2.0f * noise * s.ampEnvelope * p[snareModule::snappy];
}

float clapperSource (PercussionState& s, float w) noexcept
{
    float burst = 1.0f;
    if (s.timeSinceTrigger <= s.burstLength)
    {
        // With 4 claps 10 ms apart the burst lasts 30 ms. At 23 ms k is 2 and the clap is 3 ms
        // old; once k reaches 3 the factor stays 1.
        const auto k = (int32_t) (s.timeSinceTrigger / s.clapSpacing);
        // Each early clap restarts and fades by 60 dB in 65 % of the spacing; the last follows the envelope.
        if (k < s.clapCount - 1)
            burst =
                (float) std::exp (-sixtyDecibels * (s.timeSinceTrigger - k * s.clapSpacing) / s.clapDecay);
    }
    const float y = s.bandpassB0 * w + s.bandpassZ1;
    s.bandpassZ1 = s.bandpassZ2 - s.bandpassA1 * y;
    s.bandpassZ2 = -s.bandpassB0 * w - s.bandpassA2 * y;
    return 2.0f * y * burst;
}

float tinwareSource (PercussionState& s, const PercussionParameters& p, float w) noexcept
{
    static constexpr float weights[6] = { 0.92f, 0.7f, 0.8f, 0.77f, 0.6f, 0.5f };
    float mix = 0.0f;
    for (size_t i = 0; i < 6; ++i)
    {
        const double t = s.phases[i], dt = s.increments[i];
        const double half = wrapPhase (t + 0.5, 1.0);
        const double q =
            (t < 0.5 ? 1.0 : -1.0) + polyBlepSquareResidual (t, dt) - polyBlepSquareResidual (half, dt);
        s.phases[i] = wrapPhase (t + dt, 1.0);
        mix += weights[i] * (float) q;
    }
    const float x = 0.28f * mix + 0.5f * w * p[tinwareModule::noise] * s.noiseEnvelope;
    return 2.0f * splitAndTone (s, x);
}

PercussionFrame tick (PercussionState& s, bool trigger, bool open, bool choke, float accent,
                      const PercussionParameters& p, int faceTrigger) noexcept
{
    // A gate has to rise to count, while a face trigger starts a hit on every call that carries
    // it. When both kinds arrive together the closed hit wins.
    const bool hit = (trigger && ! s.lastTrigger) || faceTrigger == percussionFaceTrigger::hit;
    const bool openHit = (open && ! s.lastOpen) || faceTrigger == percussionFaceTrigger::openHit;
    s.lastTrigger = trigger;
    s.lastOpen = open;

    if (hit)
        startHit (s, false, accent);
    else if (openHit && s.kind == kind::tinware)
        startHit (s, true, accent);

    // Tested after the hit, so a high choke also shortens a hit that starts on this sample. The
    // flag stays set when choke is released, until the next hit clears it.
    if (choke)
        s.choked = true;

    // A silent voice skips its source, so oscillators, filters and noise generator stand still
    // until the next hit. Zeroing fadeIn makes that hit ramp up from 0.
    if (s.ampEnvelope < silentLevel)
    {
        s.fadeIn = s.ampEnvelope = s.toneEnvelope = 0.0f;
        return {};
    }

    updatePercussionParameters (s, p);
    const float w = noiseSample (s.randomState);

    float x = 0.0f;
    switch (s.kind)
    {
        case kind::snare:
            x = snareSource (s, p, w);
            break;
        case kind::tinware:
            x = tinwareSource (s, p, w);
            break;
        case kind::clapper:
            x = clapperSource (s, w);
            break;
        default:
            x = kickSource (s, p, w);
            break;
    }

    s.fadeIn = s.fadeCoefficient * s.fadeIn + (1.0f - s.fadeCoefficient);
    PercussionFrame frame;
    frame.envelope = s.ampEnvelope * s.fadeIn * s.accent;
    // The snare's parts carry their own envelopes.
    const float level = p[kickModule::level];
    frame.out = s.kind == kind::snare ? s.fadeIn * x * s.accent * level : frame.envelope * x * level;

    // The envelopes shrink after the sample is formed, so the first sample of a hit uses 1. A
    // choke overrides both the open and the closed decay.
    s.ampEnvelope *= s.choked ? s.chokeCoefficient : (s.isOpen ? s.openCoefficient : s.decayCoefficient);
    s.toneEnvelope *= s.toneCoefficient;
    s.noiseEnvelope *= s.noiseCoefficient;
    s.sweepEnvelope *= s.sweepCoefficient;
    s.timeSinceTrigger += 1.0 / s.sampleRate;
    return frame;
}
} // namespace

void percussionPrepare (PercussionState& state, double sampleRate, Kind voiceKind, uint32_t seed) noexcept
{
    state = {};
    state.kind = voiceKind;
    const double rate = std::max (validSampleRate (sampleRate), 8000.0);
    state.sampleRate = rate;
    state.randomState = seed != 0 ? seed : 1u;
    const bool tinware = voiceKind == kind::tinware;
    state.fadeCoefficient = (float) std::exp (-1.0 / (rate * 0.0003));
    state.noiseCoefficient = decayFactor (tinware ? 0.11 : 0.008, rate);
    state.sweepCoefficient = decayFactor (0.065, rate);
    state.chokeCoefficient = decayFactor (0.004, rate);
    state.highpassCoefficient = onePoleCoefficient (std::min (0.4 * rate, tinware ? 3500.0 : 650.0), rate);
}

void updatePercussionParameters (PercussionState& s, const PercussionParameters& p) noexcept
{
    // c keeps the previous values until the copy at the end, which has to stay last or moved would
    // find no change.
    const auto& c = s.cachedParameters;
    const bool all = ! s.parametersValid;
    if (! all && p == c)
        return;

    auto moved = [&] (int i) { return all || p[(size_t) i] != c[(size_t) i]; };
    const double rate = s.sampleRate;
    const bool tinware = s.kind == kind::tinware;

    if (moved (tinwareModule::decay) || moved (tinwareModule::openDecay))
    {
        // For the drums both times come from the same slot, while the tinware reads a closed time
        // of its own. The snare's body takes 0.55 of the second time, so it fades before the
        // noise.
        const double decay = p[(size_t) (tinware ? (int) tinwareModule::decay : (int) kickModule::decay)];
        const double second = p[kickModule::decay];
        s.decayCoefficient = decayFactor (decay, rate);
        s.openCoefficient = decayFactor (second, rate);
        s.toneCoefficient = decayFactor (0.55 * second, rate);
    }

    static_assert ((int) tinwareModule::tone == snareModule::tone);
    if (moved (snareModule::tone))
    {
        const double tone = p[snareModule::tone];
        // Tone 0.5 gives 12500 Hz on the tinware and 8800 Hz on the snare. At 44100 Hz the cap
        // turns the tinware's 20000 Hz into 19845 Hz.
        const double f = tinware ? 5000.0 + 15000.0 * tone : 1800.0 + 14000.0 * tone;
        s.toneFilterCoefficient = onePoleCoefficient (std::min (0.45 * rate, f), rate);
    }

    if (tinware && moved (tinwareModule::color))
    {
        static constexpr double base[6] = { 325.0, 343.0, 376.0, 400.0, 433.0, 466.0 };
        const double color = p[tinwareModule::color];
        for (size_t i = 0; i < 6; ++i)
            s.increments[i] = std::min ((base[i] + (double) i * color) / rate, 0.4);
    }

    if (s.kind == kind::kick && moved (kickModule::drive))
    {
        s.driveGain = 1.0f + 7.0f * p[kickModule::drive];
        s.driveNormaliser = std::tanh (s.driveGain);
    }

    if (s.kind == kind::clapper
        && (moved (clapperModule::frequency) || moved (clapperModule::repeats)
            || moved (clapperModule::spacing) || moved (clapperModule::width)))
    {
        const double w0 = twoPi * std::min (0.4 * rate, (double) p[clapperModule::frequency]) / rate;
        // Width moves q from 4 (narrow) at 0 to 0.5 (wide) at 1. Dividing the terms below by 1 +
        // alpha gives the filter a gain of 1 at its centre.
        const double q = 4.0 - 3.5 * p[clapperModule::width];
        const double alpha = std::sin (w0) / (2.0 * q);
        s.bandpassB0 = (float) (alpha / (1.0 + alpha));
        s.bandpassA1 = (float) (-2.0 * std::cos (w0) / (1.0 + alpha));
        s.bandpassA2 = (float) ((1.0 - alpha) / (1.0 + alpha));
        // Held to the knob's 5..50 ms: a spacing of 0 would divide by zero in the burst.
        const double spacingMs = p[clapperModule::spacing];
        s.clapSpacing = (spacingMs > 5.0 ? (spacingMs < 50.0 ? spacingMs : 50.0) : 5.0) * 0.001;
        s.clapDecay = 0.65 * s.clapSpacing;
        s.clapCount = roundHalfEvenInRange (p[clapperModule::repeats], 1, 6);
        s.burstLength = (s.clapCount - 1) * s.clapSpacing;
    }

    s.cachedParameters = p;
    s.parametersValid = true;
}

PercussionFrame percussionTick (PercussionState& state, bool trigger, bool open, bool choke, float accent,
                                const PercussionParameters& parameters, int faceTrigger) noexcept
{
    return tick (state, trigger, open, choke, accent, parameters, faceTrigger);
}

void percussionProcessBlock (PercussionState& state, const PercussionParameters& parameters, int faceTrigger,
                             const float* trigger, const float* open, const float* choke, const float* accent,
                             float* out, float* envelope, int n) noexcept
{
    // trigger is read without a null test, unlike the other three inputs. The face trigger is
    // dropped after the first sample because tick would restart the hit on each one.
    for (int i = 0; i < n; ++i)
    {
        const auto frame = tick (state, trigger[i] > 0.5f, open != nullptr && open[i] > 0.5f,
                                 choke != nullptr && choke[i] > 0.5f, accent != nullptr ? accent[i] : 1.0f,
                                 parameters, i == 0 ? faceTrigger : percussionFaceTrigger::none);
        out[i] = frame.out;
        envelope[i] = frame.envelope;
    }
}

int percussionVoiceActivity (const PercussionState& state) noexcept
{
    if (! (state.ampEnvelope > silentLevel))
        return percussionActivity::silent;
    return state.isOpen ? percussionActivity::soundingOpen : percussionActivity::sounding;
}

void clearPercussionTriggerFlags (PercussionState& state) noexcept
{
    state.lastTrigger = state.lastOpen = false;
}

// Added to a square that jumps from -1 to 1, the residual pulls both sides of the edge toward 0:
// it is -1 at t = 0, -0.25 half an increment later and 0 from dt on, with the mirrored positive
// curve before the edge. With dt = 0 neither branch is taken for a phase in 0..1, so nothing
// divides by zero.
double polyBlepSquareResidual (double t, double dt) noexcept
{
    if (t < dt)
    {
        const double u = t / dt;
        return 2.0 * u - u * u - 1.0;
    }
    if (t > 1.0 - dt)
    {
        const double u = (t - 1.0) / dt;
        return u * u + 2.0 * u + 1.0;
    }
    return 0.0;
}
} // namespace nodewharf
