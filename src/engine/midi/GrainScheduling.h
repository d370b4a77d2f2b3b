#pragma once

#include "dsp/HannWindow.h"
#include "dsp/StereoDelayLine.h"

#include <array>
#include <cstdint>

namespace nodewharf
{
/** Grains a granular module plays at once; a start is skipped while this many play. */
constexpr int maxLiveGrains = 48;

/** When the next grain of a granular module starts: a countdown in grain periods that falls by
    density / sample rate every sample, and the xorshift32 generator (13, 17, 5) of the timing jitter and the
    grain draws. Audio thread. */
struct GrainClock
{
    /** Grain periods until the next start; a start is due at or below 0. */
    double countdown = 0.0;
    /** Density / sample rate, worked out again when the density changes. */
    double decrement = 0.0;
    float lastDensity = -1.0f;
    /** Xorshift state, never 0. */
    uint32_t random = 1;

    /** The next draw as a uniform value in [-1, 1): (x >> 8) x 2^-23 - 1. */
    float drawUniform() noexcept;
};

/** Where and how a granular effect grain starts, from the module's values and inputs. */
struct FxGrainParameters
{
    /** Milliseconds behind the newest input, 1..1000. */
    float lookback = 60.0f;
    /** Milliseconds, 5..200. */
    float size = 65.0f;
    /** Semitones, -24..24. */
    float tune = 0.0f;
    float scatter = 0.0f;
    float spread = 0.0f;
};

/** The granular effect's grain parameters: lookback clamp ((TIME + 1) x lookback, 1, 1000) ms, size
    clamp ((SIZE + 1) x size, 5, 200) ms, tune clamp (12 x TUNE + tune, -24, 24). */
FxGrainParameters granularFxParameters (float lookback, float size, float tune, float scatter, float spread,
                                        float timeInput, float sizeInput, float tuneInput) noexcept;

/** One grain as a face draws it: where it started and where it is (source fractions for the oscillator,
    milliseconds behind the newest input for the effect), where it ends, its pan (right gain - left gain) and
    its envelope now. */
struct GrainInfo
{
    float start = 0.0f, current = 0.0f, end = 0.0f, pan = 0.0f, envelope = 0.0f;
};

/** The time span a granular effect's face shows: the lookback, the span a grain reads (2^(tune / 12) x
    size), and the window of 250, 500, 1000 or 2000 ms that holds lookback + scatter time + span + size. */
struct FxDisplayWindow
{
    float lookback = 0.0f, span = 0.0f, window = 250.0f;
    bool frozen = false;
};

/** Any thread. The display window for lookback `lookback` ms, size `size` ms, tune `tune` semitones and a
    scatter time of `scatter` ms. */
FxDisplayWindow granularFxDisplayWindow (float lookback, float size, float tune, float scatter,
                                         bool frozen) noexcept;

/** One grain of the granular effect. */
struct FxGrain
{
    /** Playback ratio 2^(tune / 12). */
    double increment = 1.0;
    double windowStep = 1.0;
    int32_t age = 0;
    int32_t length = 2;
    float gainLeft = 1.0f, gainRight = 1.0f;
    /** Read position in samples behind the newest captured frame. */
    double delay = 1.0;
};

/** Granular FX (kind 97), one voice: grains read from the last 1.8 s of its own input, summed under their
    Hann envelopes and normalised by the envelope sum, mixed with the dry input. Made on the message thread
    (the history allocates); used on the audio thread. */
struct GranularFx
{
    /** Message thread; allocates the 1.8 s history. Seeds the generator from the module id and voice. */
    GranularFx (double sampleRate, int32_t moduleId, int32_t voice);

    /** Audio thread. Starts one grain with `parameters`; the caller makes sure fewer than 48 play. */
    void spawnGrain (const FxGrainParameters& parameters) noexcept;

    /** Audio thread. One sample: schedule, sum the grains, capture the input unless frozen, mix by `mix`
        (0 dry .. 1 grains only). */
    StereoFrame process (float inLeft, float inRight, float density, float jitter, float mix, bool freeze,
                         const FxGrainParameters& parameters) noexcept;

    /** Audio thread. Grain `n` (below `grainCount`) for the face. */
    GrainInfo grainInfo (int n) const noexcept;

    /** Audio thread. The captured input's peaks over the last `windowMs` ms in 128 bins, oldest first. */
    std::array<float, 128> levelBins (float windowMs) const noexcept;

    double sampleRate;
    const std::array<float, hannWindowSize + 1>& window;
    GrainClock clock;
    StereoDelayLine history;
    /** Frames captured so far. */
    uint64_t samplesWritten = 0;
    std::array<FxGrain, maxLiveGrains> grains {};
    int32_t grainCount = 0;
    /** Peak ring of the captured input for the face: one entry per `framesPerLevel` frames. */
    int32_t framesPerLevel = 1;
    std::array<float, 1024> levelHistory {};
    int32_t levelIndex = 0;
    int32_t levelCount = 0;
    int32_t levelFrames = 0;
    float levelPeak = 0.0f;

    /** Renderer: the captured frames and the window the face's peaks were last worked out for. */
    uint64_t peaksFrames = ~0ull;
    float peaksWindow = -1.0f;
};

/** Where a granular oscillator grain starts. */
struct OscillatorGrainParameters
{
    /** Semitones from C4, -60..100. */
    float tune = 0.0f;
    /** Fraction of the source, 0..1. */
    float position = 0.5f;
    /** Milliseconds, 5..200. */
    float size = 65.0f;
    float scatter = 0.0f;
    float spread = 0.0f;
};

/** One sine grain of the granular oscillator. */
struct OscillatorGrain
{
    /** Sine-table steps per sample. */
    double increment = 0.0;
    double windowStep = 1.0;
    int32_t age = 0;
    int32_t length = 2;
    float gainLeft = 1.0f, gainRight = 1.0f;
    /** Phase in table steps, 0..2048. */
    double readPosition = 0.0;
    float startFraction = 0.0f, endFraction = 0.0f;
};

/** Granular Oscillator (kind 72), one voice, with grains of the built-in sine: played while its gate is
    high, the first grain of a gate or of a new note at once. Audio thread after construction. */
struct GranularOscillator
{
    /** Any thread; allocates nothing. Seeds the generator from the module id and voice. */
    GranularOscillator (double sampleRate, int32_t moduleId, int32_t voice) noexcept;

    /** Audio thread. Starts one sine grain; the caller makes sure fewer than 48 play. */
    void spawnGrain (const OscillatorGrainParameters& parameters) noexcept;

    /** Audio thread. One sample: schedule while `gate` is high (`voiceRestarted` starts a grain at once) and
        return the grains' sum times `level`, normalised by the envelope sum. */
    StereoFrame process (float density, float jitter, float level, bool gate, bool voiceRestarted,
                         const OscillatorGrainParameters& parameters) noexcept;

    /** Audio thread. Grain `n` (below `grainCount`) for the face. */
    GrainInfo grainInfo (int n) const noexcept;

    double sampleRate;
    const std::array<float, hannWindowSize + 1>& window;
    GrainClock clock;
    std::array<OscillatorGrain, maxLiveGrains> grains {};
    int32_t grainCount = 0;
    /** Bit 0: sine grains play. */
    int32_t sourceKinds = 0;
    /** Start fraction of the newest grain: the face's playhead. */
    float lastStartPosition = 0.0f;
};
} // namespace nodewharf
