#pragma once

#include "dsp/AdsrEnvelopeCore.h"
#include "dsp/EnvelopeCurve.h"

#include <cstdint>

namespace nodewharf
{
/** Stages of the ADSR envelope as published for its face. */
namespace adsrStages
{
constexpr int32_t idle = 0;
constexpr int32_t attack = 1;
constexpr int32_t decay = 2;
constexpr int32_t sustain = 3;
constexpr int32_t release = 4;
} // namespace adsrStages

/** One voice of the ADSR envelope: the linear core gives the timing and each segment is reshaped through
    its curve. Plain and copyable; no heap. */
struct AdsrState
{
    /** The linear core: attack, decay and release in seconds, sustain as a fraction. */
    AdsrCore core;
    /** `adsrStages`. */
    int32_t stage = adsrStages::idle;
    /** The core's last linear value. */
    float raw = 0.0f;
    /** The last shaped output, before the amount. */
    float level = 0.0f;
    /** Position within the stage for the face, 0..1; 0.5 while sustaining. */
    float progress = 0.0f;
    float attackStartLevel = 0.0f;
    float attackStartRaw = 0.0f;
    float releaseStartLevel = 0.0f;
    float releaseStartRaw = 0.0f;
    /** The gate of the previous sample; the render arm detects the edges with it. */
    bool gateWasHigh = false;
};

/** Message thread (compile step). Sets the core's sample rate (not finite or not above 0: 44100) and puts
    the voice to idle. Set the times with `adsrSetParameters` afterwards. */
void adsrPrepare (AdsrState& state, double sampleRate);

/** Hands attack, decay, release (s) and sustain (0..1) to the core, which then recalculates its rates;
    nothing happens when all four equal what it holds. Block rate, audio or message thread. */
void adsrSetParameters (AdsrState& state, float attack, float decay, float sustain, float release) noexcept;

/** Audio thread. Idle with value 0, as on a voice reset by the engine; the remembered gate is kept. */
void adsrReset (AdsrState& state) noexcept;

/** Audio thread. A rising gate: the attack continues from where the envelope stands and always ends at 1. */
void adsrGateOn (AdsrState& state) noexcept;

/** Audio thread. A falling gate: release from the present level to 0 over the full release time. */
void adsrGateOff (AdsrState& state) noexcept;

/** Audio thread; never allocates, locks or throws. Advances one sample and returns the shaped level 0..1.
    `curves` null plays straight segments; `bends`, when not null, points to live attack, decay and release
    curvatures that replace the tables' while the engine glides the module's parameters. */
float adsrTick (AdsrState& state, const fennick::EnvelopeCurveSet* curves, const float* bends) noexcept;

/** Audio thread; never allocates, locks or throws. `count` samples, each the gate's edge against the
    remembered gate (above 0.5 is high: `adsrGateOn` or `adsrGateOff`) and then `adsrTick`, bit for bit as
    the render arm's samples give them. Within a gate that holds, each attack, decay and release runs its
    core's steps and then its curve over the whole stretch. */
void adsrProcessBlock (AdsrState& state, const fennick::EnvelopeCurveSet* curves, const float* bends,
                       const float* gate, float* out, int count) noexcept;

/** The stage for the face (`adsrStages`). */
inline int32_t adsrStage (const AdsrState& state) noexcept
{
    return state.stage;
}

/** Progress within the stage for the face, 0..1 (0.5 while sustaining). */
inline float adsrStageProgress (const AdsrState& state) noexcept
{
    return state.progress;
}
} // namespace nodewharf
