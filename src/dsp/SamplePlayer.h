#pragma once

#include "assets/SampleData.h"
#include "dsp/SincResampler.h"

#include <cstdint>
#include <limits>

namespace nodewharf
{
/** One voice of a Sample Player (kind 12): where it reads, the region it loops in, whether it plays, the
    cached read speed and the face's pending requests. A fresh state starts playing on its first tick when
    TRIG has no cable. Plain and copyable; no heap. */
struct SamplePlayerState
{
    /** Read position in frames of the full-rate sample. */
    double position = 0.0;
    /** Frame where the current play region starts. */
    int32_t loopStart = 0;
    bool playing = false;
    /** The state has run once. */
    bool started = false;
    bool previousGate = false;
    /** A seek happened while stopped: the next start continues from the sought position. */
    bool resumeFromSeek = false;
    /** What the read speed was worked out for (NaN: nothing yet), and that speed in full-rate frames per
        output sample. */
    float lastSemitones = std::numeric_limits<float>::quiet_NaN();
    double lastOutputRate = 0.0;
    double lastFileRate = 0.0;
    double ratio = 1.0;
    /** From the face through the engine: +1 play, -1 stop, 0 none. */
    int32_t pendingPlay = 0;
    /** From the face through the engine: a position as a fraction of the length; -1 when none. */
    float pendingSeek = -1.0f;

    /** The resampler as last set up, and the speed and decimation factor it was set up for. */
    SincResampler resampler;
    double resamplerRatio = 0.0;
    int32_t resamplerFactor = 0;
};

/** Audio thread; never allocates, locks or throws. One sample of `sample` at `outputRate`: transposed by
    `semitones` (held to +-60), times `level`; the region from `start` (0..0.99) to `end` (0..1) of the
    length, at least one frame; `loop` wraps it, otherwise the end stops playback. TRIG's rising edge (or,
    with TRIG unpatched, the first tick) starts at POS (0..1 of the region), as a pending play request
    does. With `filtered`, a sample read faster than its rate goes through the sinc resampler on its
    decimated copies. An empty sample or an invalid output rate gives silence and leaves the state alone;
    non-finite values count as 0. */
StereoFrame samplePlayerTick (SamplePlayerState& state, const SampleData& sample, double outputRate,
                              float semitones, float level, float start, bool loop, bool triggerPatched,
                              bool triggerHigh, float end, float positionInput, bool filtered) noexcept;

/** What stays the same over a block of the player: its parameters and flags as `samplePlayerTick` takes
    them. */
struct SamplePlayerSettings
{
    float start = 0.0f;
    float end = 1.0f;
    bool loop = false;
    bool triggerPatched = false;
    bool filtered = true;
};

/** One block of a player's per-sample values, one entry per sample: semitones (PITCH note - 60 + tune),
    level (smoothed), TRIG as its cable value (high above 0.5) and POS. */
struct SamplePlayerInputs
{
    const float* semitones = nullptr;
    const float* level = nullptr;
    const float* trigger = nullptr;
    const float* position = nullptr;
};

/** Audio thread. `n` samples of `samplePlayerTick`, bit for bit, into `outL` and `outR`; the region and
    the sample's channels are worked out once. Silence (zeros written) where the tick gives it. */
void samplePlayerProcessBlock (SamplePlayerState& state, const SampleData& sample, double outputRate,
                               const SamplePlayerSettings& settings, const SamplePlayerInputs& inputs,
                               float* outL, float* outR, int n) noexcept;

/** Any thread that owns the state. The face's playhead: position / length within 0..1 (0 for an empty
    sample). */
float samplePlayerPlayhead (const SamplePlayerState& state, const SampleData& sample) noexcept;
} // namespace nodewharf
