#pragma once

#include "dsp/TriggerPulse.h"

#include <cstdint>
#include <limits>

namespace nodewharf
{
/** The quantizer's "rounding" choices. */
namespace quantizerRounding
{
constexpr int nearest = 0;
constexpr int down = 1;
constexpr int up = 2;
} // namespace quantizerRounding

/** Any thread. `pitch` (semitones) on the nearest note of the scale: `mask` bit i allows the note i
    semitones above `root`; Down and Up take the scale note at or below, at or above; Nearest takes the
    closer one, the lower one at an exact middle. A mask of 0 passes the pitch unchanged; a pitch that is
    not finite gives 60; others are limited to +-10000 first. */
float quantizeToScale (float pitch, int root, uint32_t mask, int rounding) noexcept;

/** One voice of the quantizer (kind 48): its trigger countdown, the last note it put out, whether IN had a
    cable, and its one-entry cache of the quantized note. Plain and copyable. */
struct QuantizerState
{
    int32_t triggerSamples = 0;
    float lastOutput = 60.0f;
    bool lastPatched = false;
    /** The pitch the cache holds; NaN (the start, and what the arm stores when the parameters change)
        makes the next sample compute. */
    float cachedPitch = std::numeric_limits<float>::quiet_NaN();
    double cachedNote = 0.0;
};

/** What the render arm forms per block. */
struct QuantizerSettings
{
    double sampleRate = 44100.0;
    int root = 0;
    uint32_t mask = 0xAB5;
    int rounding = quantizerRounding::nearest;
    /** Semitones added after quantizing. */
    float transpose = 0.0f;
};

/** The quantized note (before tuning) and the trigger (before the tuning's mapped check). */
struct QuantizerOutputs
{
    float note = 60.0f;
    float trigger = 0.0f;
};

/** Audio thread. Starts the one-millisecond trigger: `counter` = max(1, nearest(0.001 x sampleRate)). */
inline void quantizerTriggerLength (int32_t& counter, double sampleRate) noexcept
{
    counter = millisecondPulseSamples (sampleRate);
}

/** Audio thread; never allocates, locks or throws. One sample: `pitch` quantized (cached while it stays),
    and a trigger whenever the note changes or IN was just patched; never without a cable (`patched`). */
QuantizerOutputs quantizerTick (QuantizerState& state, const QuantizerSettings& settings, float pitch,
                                bool patched) noexcept;

/** Audio thread. `quantizerTick` over `n` samples: pitches in, notes and triggers out. */
void quantizerProcessBlock (QuantizerState& state, const QuantizerSettings& settings, const float* pitch,
                            bool patched, float* note, float* trigger, int n) noexcept;
} // namespace nodewharf
