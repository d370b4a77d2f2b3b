/*
 * Plays a looping curve, drawn or random, as an LFO voice built from short linear ramps. Each tick
 * settles restart, delay and clock sync first, then lets updateSegment start a ramp when the last
 * is used up, reads the scaled value and moves on with advance. updateSegment has to come before
 * advance, which counts down the samples it sets. The display phase runs apart from the LFO's own,
 * so the face can move slowly over a fast LFO.
 */
#include "dsp/AdvancedLfo.h"

#include "dsp/Phase.h"
#include "dsp/SampleRate.h"
#include "dsp/Xorshift32.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr uint32_t defaultSeed = 0x6D2B79F5u;
const std::array<float, AdvancedLfo::pointCount> flatShape {};

/** Eight steps of sixteen points, two of them at +1 and two at -1, so every shape spans the full range. */
void randomise (AdvancedLfo& lfo) noexcept
{
    std::array<float, 8> level {};
    for (auto& l : level)
        l = (float) ((xorshift32 (lfo.rng) >> 8) & 0xFFFFu) / 32767.5f - 1.0f;
    // A shuffle from the top down gives four different step numbers for the forced extremes, so a
    // -1 cannot overwrite a +1.
    std::array<int, 8> perm { 0, 1, 2, 3, 4, 5, 6, 7 };
    for (int i = 7; i >= 1; --i)
        std::swap (perm[(size_t) i], perm[xorshift32 (lfo.rng) % (uint32_t) (i + 1)]);
    level[(size_t) perm[0]] = level[(size_t) perm[1]] = 1.0f;
    level[(size_t) perm[2]] = level[(size_t) perm[3]] = -1.0f;
    for (int i = 0; i < AdvancedLfo::pointCount; ++i)
        lfo.randomPoints[(size_t) i] = level[(size_t) (i / 16)];
}

double fractionOf (double x) noexcept
{
    return std::isfinite (x) ? x - std::floor (x) : 0.0;
}
} // namespace

float AdvancedLfo::evaluate (const float* points, double x) const noexcept
{
    const auto position = (double) loopStart + (double) (loopEnd - loopStart) * x;
    const auto whole = std::floor (position);
    const int i = (int) std::clamp (whole, (double) loopStart, (double) loopEnd);
    const int j = i < loopEnd ? i + 1 : loopStart;
    const auto a = points[i];
    const auto b = points[j];
    return std::clamp (a + (b - a) * (float) (position - whole), -1.0f, 1.0f);
}

void AdvancedLfo::updateSegment (const float* drawnPoints, int start, int end, double rate, float amount,
                                 bool random) noexcept
{
    if (samplesUntilUpdate > 0)
        return;
    if (random && ! randomMode)
        randomise (*this);
    randomMode = random;
    const float* curve =
        randomMode ? randomPoints.data() : (drawnPoints != nullptr ? drawnPoints : flatShape.data());

    // A start of at most 126 leaves room for an end one point later: 127 and 10 become 126 and
    // 127.
    loopStart = std::clamp (start, 0, pointCount - 2);
    loopEnd = end >= loopStart + 1 ? std::min (end, pointCount - 1) : loopStart + 1;

    // At 44100 the limit is 19845 Hz. A step of at most 0.45 of a cycle lets advance wrap with one
    // subtraction.
    const auto limit = std::min (0.45 * sampleRate, 20000.0);
    increment = (std::isfinite (rate) ? std::clamp (rate, 0.001, limit) : 0.001) / sampleRate;

    // Fast rates follow the curve sample by sample; slow ones ramp over eight.
    const int n = rate > 100.0 ? 1 : 8;
    // Each ramp starts from the curve itself, so rounding in the per-sample additions does not
    // build up from one segment to the next.
    const auto vNow = evaluate (curve, phase);
    const auto vEnd = evaluate (curve, wrapPhase (phase + n * increment, 1.0));
    value = vNow;
    valueStep = (vEnd - vNow) / (float) n;

    const auto a = std::isfinite (amount) ? std::clamp (amount, -1.0f, 1.0f) : 0.0f;
    scaled = std::clamp (a * vNow, -1.0f, 1.0f);
    scaledStep = (std::clamp (a * vEnd, -1.0f, 1.0f) - scaled) / (float) n;
    samplesUntilUpdate = n;
}

void AdvancedLfo::advance() noexcept
{
    value += valueStep;
    scaled += scaledStep;
    phase += increment;
    if (phase >= 1.0)
    {
        phase -= 1.0;
        if (randomMode)
            randomise (*this);
    }
    --samplesUntilUpdate;
}

void AdvancedLfo::syncPhase (double x) noexcept
{
    // A fall from 0.98 to 0.01 counts as a wrap, one from 0.40 to 0.39 does not. If advance has
    // already wrapped the phase, it stands below one half and no second shape is drawn.
    if (randomMode && phase > 0.5 && x < 0.5)
        randomise (*this);
    phase = x;
}

void advancedLfoInit (AdvancedLfo& lfo, uint32_t seed) noexcept
{
    const auto rate = lfo.sampleRate;
    lfo = {};
    lfo.sampleRate = rate;
    lfo.rng = seed != 0 ? seed : defaultSeed;
}

void advancedLfoResetPhase (AdvancedLfo& lfo, double x) noexcept
{
    lfo.phase = fractionOf (x);
    lfo.samplesUntilUpdate = 0;
}

void advancedLfoVoicePrepare (AdvancedLfoVoice& voice, double sampleRate, uint32_t seed) noexcept
{
    voice = {};
    voice.lfo.sampleRate = validSampleRate (sampleRate);
    advancedLfoInit (voice.lfo, seed);
    voice.displayStep = 6.0 / voice.lfo.sampleRate;
}

float advancedLfoVoiceTick (AdvancedLfoVoice& v, const AdvancedLfoVoiceSettings& settings, bool gateHigh,
                            bool resetHigh, const ClockPosition* position, double beatsPerSample) noexcept
{
    auto& lfo = v.lfo;
    // Rising edges count, not levels, so a held gate restarts once. The gate's level is stored
    // even without key reset, so turning that on under a held gate does not restart.
    const bool restart =
        (resetHigh && ! v.resetWasHigh) || (settings.keyReset && gateHigh && ! v.gateWasHigh);
    v.resetWasHigh = resetHigh;
    v.gateWasHigh = gateHigh;
    const auto cycles = position != nullptr && std::isfinite (position->position) ? position->position : 0.0;
    const auto ratio = settings.ratio > 0.0 && std::isfinite (settings.ratio) ? settings.ratio : 1.0;

    if (restart)
    {
        ++v.restarts;
        // The odd multiplier gives each restart count its own seed. Starting over also ends the
        // running ramp and leaves random mode, so with a random shape updateSegment below draws
        // afresh.
        advancedLfoInit (lfo, settings.restartSeed ^ (v.restarts * 0x9E3779B9u));
        const auto delay = (double) settings.delaySeconds * lfo.sampleRate;
        v.delaySamples = std::isfinite (delay) ? std::llrint (std::clamp (delay, 0.0, 1.0e12)) : 0;
        // Cancels the present position, so the synced phase starts at 0: at 2.3 cycles the offset
        // is -2.3.
        v.phaseOffset = -cycles;
        v.displayPhase = 0.0;
    }

    if (settings.synced)
    {
        const bool internal = position == nullptr || position->internal;
        // Ratio and clock source are recorded below even during a delay, so a change made then
        // does not cancel the restart's offset once the delay is over.
        const bool realign = (position != nullptr && position->restart) || ! v.wasSynced
                             || ratio != v.lastRatio || internal != v.lastInternal;
        if (! restart && v.delaySamples < 1)
        {
            if (realign)
            {
                v.phaseOffset = 0.0;
                advancedLfoResetPhase (lfo, cycles);
            }
            // On the engine's own clock the phase is the position; the host's position only realigns it.
            if (internal)
                lfo.syncPhase (fractionOf (cycles + v.phaseOffset));
        }
        v.lastRatio = ratio;
        v.lastInternal = internal;
    }
    v.wasSynced = settings.synced;

    lfo.updateSegment (settings.points, settings.loopStart, settings.loopEnd, settings.rateHz,
                       settings.amount, settings.randomShape);
    if (restart)
        v.displayPoints = lfo.randomPoints;

    float mix = 0.0f;
    // Read before the countdown below, so a delay of 3 gives exactly three zeros, the restart's
    // sample included.
    const bool delaying = v.delaySamples >= 1;
    if (! delaying)
    {
        mix = std::clamp (lfo.scaled + settings.offset, -1.0f, 1.0f);
        lfo.advance();
    }
    else
    {
        // The delay's last sample lines the start up with the position of the next one.
        if (v.delaySamples == 1)
        {
            // The next sample's position is taken to be further on by beatsPerSample / ratio
            // cycles; subtracting that too puts its phase at 0.
            v.phaseOffset = -cycles - beatsPerSample / ratio;
            // Also drops the ramp set up while waiting, so the first sounding sample uses the
            // settings of its own tick.
            advancedLfoResetPhase (lfo, 0.0);
        }
        --v.delaySamples;
    }

    if (! delaying)
    {
        v.displayPhase += v.displayStep;
        if (v.displayPhase >= 1.0)
        {
            v.displayPhase -= 1.0;
            // Refreshed once per display cycle, so the face's curve holds still while a fast LFO
            // draws many shapes.
            v.displayPoints = lfo.randomPoints;
        }
    }
    return mix;
}

double advancedLfoDisplayPhase (const AdvancedLfoVoice& v, double rateHz) noexcept
{
    return rateHz <= 6.0 ? v.lfo.phase : v.displayPhase;
}

float advancedLfoDisplayValue (const AdvancedLfoVoice& v, const AdvancedLfoVoiceSettings& settings) noexcept
{
    if (settings.rateHz <= 6.0)
        return v.lfo.value;
    const auto* points = settings.randomShape
                             ? v.displayPoints.data()
                             : (settings.points != nullptr ? settings.points : flatShape.data());
    return v.lfo.evaluate (points, v.displayPhase);
}

void advancedLfoProcessBlock (AdvancedLfoVoice& voice, const AdvancedLfoVoiceSettings& settings,
                              const float* gate, const float* reset, float* mix, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        mix[i] = advancedLfoVoiceTick (voice, settings, gate[i] > 0.5f, reset[i] > 0.5f, nullptr, 0.0);
}
} // namespace nodewharf
