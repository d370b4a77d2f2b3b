#pragma once

#include "dsp/ClockPosition.h"

#include <array>
#include <cstdint>

namespace nodewharf
{
/** The drawn-curve LFO of the advanced LFO (kind 19): 128 points between a loop start and end, sampled every
    8 samples (every sample above 100 Hz) and ramped linearly in between, or an eight-step random shape drawn
    anew every cycle. Plain; no heap. */
struct AdvancedLfo
{
    static constexpr int pointCount = 128;

    /** The shape in random mode. */
    std::array<float, pointCount> randomPoints {};
    double sampleRate = 44100.0;
    /** Phase 0..1, and cycles per sample. */
    double phase = 0.0;
    double increment = 0.0;
    /** The curve value and its per-sample ramp; amount x value (limited to -1..1) and its ramp. */
    float value = 0.0f, valueStep = 0.0f;
    float scaled = 0.0f, scaledStep = 0.0f;
    /** Never 0. */
    uint32_t rng = 0x6D2B79F5u;
    int32_t loopStart = 0;
    int32_t loopEnd = pointCount - 1;
    int32_t samplesUntilUpdate = 0;
    bool randomMode = false;

    /** Audio thread, every sample; works only when a segment is due: takes the shape (`drawnPoints`, or the
        random shape when `random`), the loop window, the rate (Hz) and the amount (-1..1), and ramps toward
        the curve one segment ahead. */
    void updateSegment (const float* drawnPoints, int start, int end, double rate, float amount,
                        bool random) noexcept;
    /** Audio thread. One sample along the ramps; a new random shape at each wrap in random mode. */
    void advance() noexcept;
    /** Audio thread. Puts the phase at `x` (0..1); in random mode a wrap (from above to below one half)
        draws a new shape. */
    void syncPhase (double x) noexcept;
    /** Any thread. The curve `points` at phase `x` within this LFO's loop window, -1..1. */
    float evaluate (const float* points, double x) const noexcept;
};

/** Any thread. Starts the LFO over from `seed` (0 counts as 0x6D2B79F5): phase, ramps and loop window back
    to their start, random mode off; the sample rate stays. */
void advancedLfoInit (AdvancedLfo& lfo, uint32_t seed) noexcept;
/** Audio thread. The phase at the fraction of `x`; the next sample starts a new segment. */
void advancedLfoResetPhase (AdvancedLfo& lfo, double x) noexcept;

inline double advancedLfoPhase (const AdvancedLfo& lfo) noexcept
{
    return lfo.phase;
}
inline float advancedLfoScaledValue (const AdvancedLfo& lfo) noexcept
{
    return lfo.scaled;
}
inline float advancedLfoValue (const AdvancedLfo& lfo) noexcept
{
    return lfo.value;
}
/** The face's playhead at phase `x`: its point position over 127. */
inline float advancedLfoPointIndex (const AdvancedLfo& lfo, double x) noexcept
{
    return (float) (((double) lfo.loopStart + (double) (lfo.loopEnd - lfo.loopStart) * x) / 127.0);
}

/** One voice of the advanced LFO module: the LFO with its restarts, its delay after a restart, the offset
    that ties it to the tempo position and what the face shows. Plain; no heap. */
struct AdvancedLfoVoice
{
    AdvancedLfo lfo;
    uint32_t restarts = 0;
    /** Samples of silence left after a restart. */
    int64_t delaySamples = 0;
    /** Cycles added to the tempo position while synced. */
    double phaseOffset = 0.0;
    bool gateWasHigh = false, resetWasHigh = false;
    /** Sync on the previous sample, with this ratio, on the engine's own clock. */
    bool wasSynced = false;
    double lastRatio = 0.0;
    bool lastInternal = true;
    /** Above 6 Hz the face's playhead runs at 6 Hz on its own (`displayStep` per sample), over a copy of
        the random shape. */
    double displayPhase = 0.0;
    double displayStep = 6.0 / 44100.0;
    std::array<float, AdvancedLfo::pointCount> displayPoints {};
};

/** Message thread (compile step). The voice at `sampleRate` (44100 when not finite or not above 0), its LFO
    started from `seed`. */
void advancedLfoVoicePrepare (AdvancedLfoVoice& voice, double sampleRate, uint32_t seed) noexcept;

/** What the render arm forms for a voice: the rate (Hz, modulated and limited, or the synced rate), the
    division's beats while synced, amount and offset (with their inputs, limited), the delay (s), the shape
    and the seed of the voice's restarts (voice x 0x85EBCA6B ^ module id ^ 0x6D2B79F5). */
struct AdvancedLfoVoiceSettings
{
    double rateHz = 1.0;
    bool synced = false;
    double ratio = 1.0;
    float amount = 0.5f, offset = 0.0f;
    float delaySeconds = 0.0f;
    bool keyReset = true;
    bool randomShape = false;
    const float* points = nullptr;
    int32_t loopStart = 0, loopEnd = AdvancedLfo::pointCount - 1;
    uint32_t restartSeed = 0;
};

/** Any thread. The seed part of a voice's restarts. */
inline uint32_t advancedLfoRestartSeed (int32_t moduleId, int32_t voice) noexcept
{
    return ((uint32_t) voice * 0x85EBCA6Bu) ^ (uint32_t) moduleId ^ 0x6D2B79F5u;
}

/** Audio thread; never allocates, locks or throws. One sample of MIX (-1..1): a rising RESET, or a rising
    GATE with key reset, restarts the voice (a new random seed, the delay, the tempo offset); while synced the
    phase follows `position` (in cycles; null counts as 0) and `beatsPerSample` places the start after a
    delay. */
float advancedLfoVoiceTick (AdvancedLfoVoice& voice, const AdvancedLfoVoiceSettings& settings, bool gateHigh,
                            bool resetHigh, const ClockPosition* position, double beatsPerSample) noexcept;

/** Audio thread, once per block while the face is shown: the playhead phase and the shown value. */
double advancedLfoDisplayPhase (const AdvancedLfoVoice& voice, double rateHz) noexcept;
float advancedLfoDisplayValue (const AdvancedLfoVoice& voice,
                               const AdvancedLfoVoiceSettings& settings) noexcept;

/** Audio thread. `advancedLfoVoiceTick` over `n` samples, unsynced, gate levels high above 0.5. */
void advancedLfoProcessBlock (AdvancedLfoVoice& voice, const AdvancedLfoVoiceSettings& settings,
                              const float* gate, const float* reset, float* mix, int n) noexcept;
} // namespace nodewharf
