#pragma once

#include "dsp/StereoDelayLine.h"

#include <cstdint>
#include <vector>

namespace nodewharf
{
/** What the render arm hands the pitch relay each sample: the delay in seconds (0.02..4, already synced or
    modulated), the transposition in semitones (transpose with SHIFT plus fine / 100), the drift range in
    whole semitones (0..12), the regeneration 0..0.95, the mix 0..1 and the direction. */
struct PitchRelaySettings
{
    float time = 0.28f;
    float semitones = 7.0f;
    float drift = 0.0f;
    float regen = 0.38f;
    float mix = 0.45f;
    bool reverse = false;
};

/** State of one pitch relay voice: a stereo echo whose granular read head plays the delayed signal at the
    transposition ratio, so every pass through the regeneration is transposed once more. Owns its 6.4 s
    history. */
struct PitchRelayState
{
    std::vector<StereoFrame> buffer;
    /** The wet frame of the last tick. */
    float wetL = 0.0f, wetR = 0.0f;
    /** Read position of the current grain as a delay in frames before the write position, and its playback
        ratio (negative in reverse); the same for the grain being faded out. */
    double headDelay = 0.0, headRate = 1.0;
    double prevDelay = 0.0, prevRate = 1.0;
    int64_t writePos = 0;
    double sampleRate = 44100.0;
    /** Fraction of the delay period since the last drift value; starts at 1 so one is drawn at once. */
    double driftPhase = 1.0;
    /** xorshift32 state (13, 17, 5), never 0. */
    uint32_t seed = 1;
    /** 0 until the first grain. */
    int32_t grainLength = 0;
    int32_t grainRemaining = 0;
    int32_t crossfadeRemaining = 0;
    float driftValue = 0.0f;
    float crossfadeStep = 0.0f;
    /** 5 ms one-pole of the mix and the regeneration. */
    float smoothCoeff = 0.0f;
    float mixSmoothed = 0.0f, regenSmoothed = 0.0f;
    /** Transposition of the current grain, drift included. */
    float semitones = 0.0f;
    bool reverse = false;
};

/** Message thread; allocates ceil(6.4 x rate) + 4 silent frames (about 2.5 MB at 48 kHz). Prepares for
    `sampleRate` (not finite or not above 0: 44100) with the drift generator seeded from `seed` (0 counts
    as 1). */
void pitchRelayPrepare (PitchRelayState& state, double sampleRate, uint32_t seed);

/** Audio thread; never allocates, locks or throws. One frame through the relay; returns the output pair.
    Settings that are not finite count as the shortest time and no transposition; an input that is not
    finite counts as 0. */
StereoFrame pitchRelayTick (PitchRelayState& state, float inL, float inR,
                            const PitchRelaySettings& settings) noexcept;

/** Audio thread. `n` frames with the settings held for the block: the same output, bit for bit, as `n`
    ticks. `outL` and `outR` may be `inL` and `inR`. */
void pitchRelayProcessBlock (PitchRelayState& state, const float* inL, const float* inR,
                             const PitchRelaySettings& settings, float* outL, float* outR, int n) noexcept;

/** Audio thread. The current grain's transposition in semitones, drift included, for the face. */
float pitchRelaySemitones (const PitchRelayState& state) noexcept;

/** Audio thread. The wet frame of the last tick, for the level history. */
StereoFrame pitchRelayWetFrame (const PitchRelayState& state) noexcept;

namespace PitchRelay
{
/** Audio thread. The history `delay` frames before the write position, linearly interpolated toward the
    older frame; delays are held to 1..length - 2. */
StereoFrame read (const PitchRelayState& state, double delay) noexcept;

/** Audio thread. Frames by which the new grain's head moves so that it lines up with the old head over the
    crossfade, found by a coarse and a fine correlation search within min(0.12 D, 12 ms); 0 when nothing
    scores above 0.55. `delayFrames` is the nominal delay D. */
int findSpliceOffset (const PitchRelayState& state, double delayFrames) noexcept;
} // namespace PitchRelay
} // namespace nodewharf
