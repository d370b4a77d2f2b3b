#pragma once

#include "catalogue/Kind.h"

#include <array>
#include <cstdint>

namespace nodewharf
{
/** The six parameter values of a percussion voice in the catalogue's order of its kind (kick, snare,
    tinware or clapper), as the render arm modulated them. */
using PercussionParameters = std::array<float, 6>;

/** What the face posted to a percussion module, taken once by the engine. */
namespace percussionFaceTrigger
{
constexpr int none = 0;
constexpr int hit = 1;
constexpr int openHit = 2;
} // namespace percussionFaceTrigger

/** `percussionVoiceActivity`: what the face's activity light shows. */
namespace percussionActivity
{
constexpr int silent = 0;
constexpr int sounding = 1;
constexpr int soundingOpen = 2;
} // namespace percussionActivity

/** One sample of a percussion voice: the audio and the accented envelope. */
struct PercussionFrame
{
    float out = 0.0f;
    float envelope = 0.0f;
};

/** State of one voice of a kick, snare, tinware or clapper module: oscillators, noise, filters and
    exponential envelopes. One kernel plays all four kinds and branches on `kind` inside the tick. Plain and
    copyable; no heap. */
struct PercussionState
{
    Kind kind = kind::kick;
    /** At least 8000 after prepare. */
    double sampleRate = 44100.0;
    double timeSinceTrigger = 0.0;
    /** Oscillator phases in cycles; the kick and snare use the first two, the tinware all six. */
    std::array<double, 6> phases {};
    /** The tinware's square-wave increments, cycles per sample. */
    std::array<double, 6> increments {};
    /** Parameter values of the last coefficient update. */
    PercussionParameters cachedParameters {};
    uint32_t randomState = 1;
    float ampEnvelope = 0.0f;
    /** The snare's body envelope. */
    float toneEnvelope = 0.0f;
    /** The click (kick) or noise envelope. */
    float noiseEnvelope = 0.0f;
    /** The kick's pitch sweep envelope. */
    float sweepEnvelope = 0.0f;
    /** Anti-click ramp toward 1; not restarted by a hit on a sounding voice. */
    float fadeIn = 0.0f;
    float accent = 1.0f;
    /** Per-sample factors: `ampEnvelope` closed (or the drum's decay), open hi-hat, snare body, fade-in, noise,
        sweep and choke. */
    float decayCoefficient = 0.0f;
    float openCoefficient = 0.0f;
    float toneCoefficient = 0.0f;
    float fadeCoefficient = 0.0f;
    float noiseCoefficient = 0.0f;
    float sweepCoefficient = 0.0f;
    float chokeCoefficient = 0.0f;
    /** One-pole coefficients of the noise high-pass split and of the two tone low-passes. */
    float highpassCoefficient = 0.0f;
    float toneFilterCoefficient = 0.0f;
    /** Split low-pass, tone low-pass 1, tone low-pass 2. */
    std::array<float, 3> filterStates {};
    /** The clapper's band-pass (b1 = 0, b2 = -b0) and its states. */
    float bandpassB0 = 0.0f, bandpassA1 = 0.0f, bandpassA2 = 0.0f;
    float bandpassZ1 = 0.0f, bandpassZ2 = 0.0f;
    /** Clapper: seconds between claps, the decay of one clap and the length of the burst before the last. */
    double clapSpacing = 0.0;
    double clapDecay = 0.0;
    double burstLength = 0.0;
    int32_t clapCount = 1;
    /** Kick: 1 + 7 x Drive and tanh of it. */
    float driveGain = 1.0f;
    float driveNormaliser = 1.0f;
    /** The coefficients match `cachedParameters`. */
    bool parametersValid = false;
    bool lastTrigger = false, lastOpen = false;
    /** The current tinware hit is open, or choked. */
    bool isOpen = false;
    bool choked = false;
};

/** Message thread (compile step). Fresh defaults for `kind` (45, 46, 47 or 63) at `sampleRate` (an invalid
    rate counts as 44100, and any rate below 8000 Hz as 8000); the noise starts from `seed` (the compile step
    passes module id x 3571 + voice index x 7919; 0 gives 1). */
void percussionPrepare (PercussionState& state, double sampleRate, Kind kind, uint32_t seed) noexcept;

/** Audio thread. Refreshes the coefficients of the parameter groups whose values differ from the cached
    ones (all of them on the first call). */
void updatePercussionParameters (PercussionState& state, const PercussionParameters& parameters) noexcept;

/** Audio thread; never allocates, locks or throws. One sample: a rising `trigger` or face hit starts a
    closed hit, a rising `open` or face open hit an open hit (tinware only); `choke` held high cuts an open
    or closed hi-hat within about 4 ms. `accent` 0..1 scales the hit it starts. */
PercussionFrame percussionTick (PercussionState& state, bool trigger, bool open, bool choke, float accent,
                                const PercussionParameters& parameters, int faceTrigger) noexcept;

/** Audio thread. `percussionTick` over `n` samples with fixed parameters: gate levels above 0.5 count as
    high; `open` and `choke` may be null (low), `accent` null reads 1. The face trigger applies to the first
    sample. Bit for bit the ticks run `n` times. */
void percussionProcessBlock (PercussionState& state, const PercussionParameters& parameters, int faceTrigger,
                             const float* trigger, const float* open, const float* choke, const float* accent,
                             float* out, float* envelope, int n) noexcept;

/** Any thread. 0 silent, 1 sounding, 2 sounding as an open hi-hat (`percussionActivity`). */
int percussionVoiceActivity (const PercussionState& state) noexcept;

/** Audio thread, when the render loop restarts the module: forgets the input levels, so a high input counts
    as a new edge. */
void clearPercussionTriggerFlags (PercussionState& state) noexcept;

/** Any thread. The polyBLEP correction at phase `t` of a unit step at phase 0, for an increment `dt`. */
double polyBlepSquareResidual (double t, double dt) noexcept;
} // namespace nodewharf
