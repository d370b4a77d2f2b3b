#pragma once

#include "dsp/EnvelopeCurve.h"

#include <cstdint>

namespace nodewharf
{
/** Stages of the DAHD envelope (this numbering, not the order in which they run: delay, attack, hold,
    decay). */
namespace dahdStages
{
constexpr int32_t idle = 0;
constexpr int32_t attack = 1;
constexpr int32_t hold = 2;
constexpr int32_t decay = 3;
constexpr int32_t delay = 4;
} // namespace dahdStages

/** One voice of the DAHD envelope, which counts its stages in samples. Plain and copyable; no heap. */
struct DahdState
{
    /** At least 1. */
    double sampleRate = 44100.0;
    /** Stage lengths in samples: attack and decay at least 1; a hold or delay of 0 skips that stage. */
    int64_t attackSamples = 1;
    int64_t holdSamples = 0;
    int64_t decaySamples = 1;
    int64_t delaySamples = 0;
    /** Samples counted in the current stage, and its length. */
    int64_t elapsed = 0;
    int64_t stageLength = 1;
    /** `dahdStages`. */
    int32_t stage = dahdStages::idle;
    float output = 0.0f;
    /** The output when the envelope last started; the attack rises from it. */
    float startLevel = 0.0f;
    bool triggerWasHigh = false;
};

/** Message thread (compile step). Sets the sample rate (at least 1; NaN counts as 1) and puts the voice to
    idle. */
void dahdPrepare (DahdState& state, double sampleRate);

/** Sets the stage lengths from times in seconds, each the nearest whole number of samples (halves go to the
    even one): attack and decay at least one sample, hold and delay 0 when not above 0 (skipped) and otherwise
    at least one. A running stage keeps its length; the next ones take the new lengths. Block rate, audio or
    message thread. */
void dahdSetTimes (DahdState& state, float attack, float hold, float decay, float delay) noexcept;

/** Audio thread. Idle with output 0 and no remembered trigger, as on a voice reset by the engine. */
void dahdReset (DahdState& state) noexcept;

/** Audio thread; never allocates, locks or throws. Advances one sample and returns the output 0..1. A rising
    trigger, or `retrigger` (a new note on the voice) while it is high, starts the envelope again from the
    present output; a falling trigger changes nothing, so a short trigger plays the whole envelope.
    `curves` null plays straight segments; `bends`, when not null, points to live attack and decay
    curvatures. */
float dahdTick (DahdState& state, bool triggerHigh, bool retrigger, const fennick::EnvelopeCurveSet* curves,
                const float* bends) noexcept;

/** The stage for the face (`dahdStages`). */
inline int32_t dahdStage (const DahdState& state) noexcept
{
    return state.stage;
}

/** Progress within the stage for the face: elapsed / length, 0 when idle. */
inline float dahdProgress (const DahdState& state) noexcept
{
    return state.stage == dahdStages::idle ? 0.0f : (float) state.elapsed / (float) state.stageLength;
}
} // namespace nodewharf
