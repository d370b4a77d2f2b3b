/*
 * Steps four lanes of pins independently and turns their pinned steps into gates, short pulse
 * trains or decaying sounds. After preparation, setTempo has to derive each lane's increment,
 * pulse type and width; the tick only reads these, so a new tempo, lane time or pulse type takes
 * effect when setTempo runs again. A tick moves each lane to its step, forms the output, advances
 * the phase and mixes the lanes at the end. The block function repeats the tick and does not call
 * setTempo.
 */
#include "dsp/PinSequencer.h"

#include "dsp/ClockRatios.h"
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
namespace pins = pinSequencer4030Module;

constexpr double twoPi = juce::MathConstants<double>::twoPi;
constexpr double silentEnvelope = 1.0e-5;
/** C3, G3, C4, E4: the tones of lanes A to D. */
constexpr double laneTones[pins::laneCount] = { 130.81278265, 195.99771799, 261.6255653, 329.62755691 };
constexpr double partialRatios[4] = { 1.0, 5.43, 6.79, 8.21 };
constexpr double metalTickFirstRatio = 4.07;

double limited (double x, double lo, double hi) noexcept
{
    // A NaN fails the first comparison and gives lo, which std::clamp would not do.
    return x > lo ? (x < hi ? x : hi) : lo;
}

bool isVoiceType (int type) noexcept
{
    return type >= pinPulse::sinePing;
}

void startVoice (PulseVoice& v, int type, double tone) noexcept
{
    // Saved first because reset clears lastOutput.
    const double previous = v.lastOutput;
    v.reset();
    // Crossfade from what was sounding instead of jumping.
    v.fadeOut = previous;
    v.voiceType = type;
    v.envelope = 1.0;
    for (size_t k = 0; k < 4; ++k)
    {
        const double ratio = k == 0 && type == pinPulse::metalTick ? metalTickFirstRatio : partialRatios[k];
        v.partialIncrements[k] = std::min (ratio * tone / v.sampleRate, 0.4);
    }
    // Forces setDecay to recalculate, because its time range depends on the voice type, which may
    // just have changed.
    v.lastDecay = -1.0f;
}

double voiceSource (PulseVoice& v) noexcept
{
    if (v.voiceType == pinPulse::noiseClick)
    {
        const double w = (double) xorshift32 (v.noiseState) * (1.0 / 2147483648.0) - 1.0;
        v.lowpass1 += (w - v.lowpass1) * v.lowpass1Coefficient;
        v.lowpass2 += ((w - v.lowpass1) - v.lowpass2) * v.lowpass2Coefficient;
        return 0.8 * (double) fastmath::tanh ((float) (1.3 * v.lowpass2));
    }

    const size_t used = v.voiceType == pinPulse::metalTick ? 4 : 1;
    double sum = 0.0;
    for (size_t k = 0; k < used; ++k)
    {
        sum += fastmath::sin (twoPi * v.partialPhases[k]);
        v.partialPhases[k] = wrapPhase (v.partialPhases[k] + v.partialIncrements[k], 1.0);
    }
    return sum / (double) used;
}

double voiceTick (PulseVoice& v, float decay) noexcept
{
    v.setDecay (decay);
    if (v.envelope < silentEnvelope)
    {
        v.envelope = 0.0;
        return 0.0;
    }
    const double s = voiceSource (v);
    // At 48000 Hz the coefficient is about 0.971, so the first sample after a restart is 0.971 of
    // the old output plus 0.029 of the new sound.
    v.fadeOut *= v.clickCoefficient;
    v.fadeIn = v.clickCoefficient * v.fadeIn + (1.0 - v.clickCoefficient);
    const double output = v.envelope * s * v.fadeIn + v.fadeOut;
    v.lastOutput = (float) output;
    v.envelope *= v.envelopeCoefficient;
    return output;
}
} // namespace

void PulseVoice::setDecay (float decay) noexcept
{
    if (decay == lastDecay)
        return;
    lastDecay = decay;
    // Maps 0.1..0.9 to 0..1 and interpolates exponentially between the limits of the type. With
    // limits of 0.025 and 2.0 s, a setting of 0.5 gives sqrt (0.025 * 2.0) = 0.224 s to fall by 60
    // dB.
    const double c = limited (((double) decay - 0.1) / 0.8, 0.0, 1.0);
    const double shortest =
        voiceType == pinPulse::metalTick ? 0.015 : (voiceType == pinPulse::noiseClick ? 0.005 : 0.025);
    const double longest =
        voiceType == pinPulse::metalTick ? 1.2 : (voiceType == pinPulse::noiseClick ? 0.6 : 2.0);
    const double t = shortest * std::pow (longest / shortest, c);
    envelopeCoefficient = std::exp (-6.907755279 / (t * sampleRate));
}

void PulseVoice::reset() noexcept
{
    envelope = fadeIn = lowpass1 = lowpass2 = fadeOut = lastOutput = 0.0;
    partialPhases = {};
}

void PinSequencerState::setTempo (const float* p, double tempo) noexcept
{
    const double d = limited (p[pins::width], 0.1, 0.9);
    if (d != decayParameter)
    {
        decayParameter = d;
        pulseMilliseconds = std::pow (40.0, (d - 0.1) / 0.8);
    }
    const double bpm = std::isfinite (tempo) && tempo > 0.0 ? tempo : 120.0;

    for (int i = 0; i < laneCount; ++i)
    {
        auto& lane = lanes[(size_t) i];
        const double intervalMs = p[pins::syncParam (i)] > 0.5f
                                      ? clockRatioForIndex (roundHalfEvenInRange (p[pins::divisionParam (i)],
                                                                                  0, clockRatioCount - 1))
                                            * 60000.0 / bpm
                                      : limited (p[pins::timeParam (i)], 10.0, 10000.0);
        // A ratio of 1 at 120 bpm is 500 ms, so at 48000 Hz the phase takes 24000 samples to go
        // from 0 to 1.
        lane.increment = 1000.0 / (sampleRate * intervalMs);

        const int t = roundedValue (p[pins::pulseParam (i)]);
        double width = d;
        lane.pulseType = pinPulse::gate;
        lane.ratchetCount = 1;
        if (t >= 0)
        {
            lane.pulseType = std::min (t, (int) pinPulse::noiseClick);
            lane.ratchetCount =
                lane.pulseType == pinPulse::ratchet2 ? 2 : (lane.pulseType == pinPulse::ratchet4 ? 4 : 1);
            // The width is measured within one ratchet, so the count scales it: four pulses of 6.3
            // ms in 500 ms have 125 ms each, which gives about 0.05. The cap leaves a gap before
            // the next pulse.
            if (lane.pulseType != pinPulse::gate)
                width = std::min (lane.ratchetCount * pulseMilliseconds / intervalMs, 0.9);
        }
        // The phase is a running sum and can land a hair below the width, which would hold the
        // gate one sample too long; the margin absorbs that.
        lane.width = width - 1.0e-10;
    }
}

void pinSequencerPrepare (PinSequencerState& state, double sampleRate, uint32_t seed) noexcept
{
    state = {};
    const double rate = validSampleRate (sampleRate);
    state.sampleRate = rate;
    for (size_t k = 0; k < (size_t) PinSequencerState::laneCount; ++k)
    {
        state.laneSeeds[k] = (seed ^ (0x9E3779B9u * (uint32_t) (k + 1))) | 1u;
        auto& v = state.voices[k];
        v.sampleRate = rate;
        // Zero is the one state an xorshift generator cannot leave, so the lane seed that would
        // cancel to it gives 1 instead.
        v.seed = state.laneSeeds[k] == 0x50494E47u ? 1u : state.laneSeeds[k] ^ 0x50494E47u;
        v.noiseState = v.seed;
        v.clickCoefficient = std::exp (-1.0 / (rate * 0.0007));
        v.lowpass1Coefficient = 1.0 - std::exp (-twoPi * std::min (0.2 * rate, 1200.0) / rate);
        v.lowpass2Coefficient = 1.0 - std::exp (-twoPi * std::min (0.4 * rate, 12000.0) / rate);
        v.reset();
    }
    pinSequencerReset (state);
}

void pinSequencerReset (PinSequencerState& state) noexcept
{
    // With -1 the next running tick enters step 0 and counts it as a new step, so a pin there
    // sounds at once.
    state.steps.fill (-1);
    state.cycleCounters = {};
    state.phases = {};
    for (auto& v : state.voices)
    {
        v.reset();
        v.noiseState = v.seed;
    }
}

PinSequencerFrame pinSequencerTick (PinSequencerState& s, const float* p, bool resetHigh, bool resetRequest,
                                    bool bypassed) noexcept
{
    if ((resetHigh && ! s.lastReset) || resetRequest)
        pinSequencerReset (s);
    s.lastReset = resetHigh;

    PinSequencerFrame frame {};
    // Stopping silences the voices but keeps step and phase, so the lanes resume where they were;
    // a voice then waits for the next pinned step.
    if (bypassed || p[pins::run] < 0.5f)
    {
        for (auto& v : s.voices)
            v.reset();
        return frame;
    }

    const float decay = p[pins::width];
    bool anyVoice = false;
    float largest = 0.0f;
    float sum = 0.0f;
    for (int i = 0; i < pins::laneCount; ++i)
    {
        const auto& lane = s.lanes[(size_t) i];
        auto& step = s.steps[(size_t) i];
        auto& phase = s.phases[(size_t) i];
        bool stepped = false;
        if (step < 0)
        {
            step = 0;
            stepped = true;
        }
        if (phase >= 0.9999999999)
        {
            phase = std::max (phase - 1.0, 0.0);
            if (++step >= pins::pinsPerLane)
            {
                step = 0;
                auto& counter = s.cycleCounters[(size_t) i];
                counter = (counter + 1) % 10000;
            }
            stepped = true;
        }

        const auto level = (float) limited (p[pins::levelParam (i)], 0.0, 1.0);
        const bool pinned = p[pins::pinParam (i, step)] > 0.5f;
        auto& voice = s.voices[(size_t) i];
        float out = 0.0f;
        if (! isVoiceType (lane.pulseType))
        {
            voice.reset();
            double f = phase;
            if (lane.ratchetCount > 1)
            {
                const double ratchets = phase * lane.ratchetCount;
                f = std::max (ratchets - std::floor (ratchets), 0.0);
            }
            out = pinned && f < lane.width ? level : 0.0f;
        }
        else
        {
            anyVoice = true;
            // A voice starts only on the tick that enters a pinned step and then rings on over
            // later steps, while a gate follows its pin at every sample.
            if (stepped && pinned)
                startVoice (voice, lane.pulseType, laneTones[i]);
            out = (float) voiceTick (voice, decay) * level;
        }

        frame[(size_t) pins::laneOutput (i)] = out;
        largest = std::max (largest, out);
        sum += out;
        phase += lane.increment;
    }

    // Gates alone mix to the highest level, so overlapping ones do not add up. Once a lane has a
    // voice type, even a silent one, all lanes are summed and divided by four: gates at 0.8 and
    // 0.5 give 0.8 alone, but contribute 0.325 beside a voice lane.
    frame[pins::mix] = anyVoice ? sum * 0.25f : largest;
    return frame;
}

void pinSequencerProcessBlock (PinSequencerState& state, const float* parameters, const float* reset,
                               bool resetRequest, float* const* lanes, float* mix, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        // The request goes to the first sample only, or every sample would send the lanes back to
        // their start.
        const auto frame = pinSequencerTick (state, parameters, reset != nullptr && reset[i] > 0.5f,
                                             resetRequest && i == 0, false);
        for (int lane = 0; lane < pins::laneCount; ++lane)
            lanes[lane][i] = frame[(size_t) pins::laneOutput (lane)];
        mix[i] = frame[pins::mix];
    }
}
} // namespace nodewharf
