#pragma once

#include "dsp/GrainClock.h"
#include "dsp/HannWindow.h"
#include "dsp/StereoDelayLine.h"

#include <array>
#include <cstdint>
#include <type_traits>

namespace nodewharf
{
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

/** Any thread. The granular effect's grain parameters: lookback clamp ((TIME + 1) x lookback, 1, 1000) ms,
    size clamp ((SIZE + 1) x size, 5, 200) ms, tune clamp (12 x TUNE + tune, -24, 24); a non-finite result
    takes its lower limit. */
FxGrainParameters granularFxParameters (float lookback, float size, float tune, float scatter, float spread,
                                        float timeInput, float sizeInput, float tuneInput) noexcept;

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

/** One block of the effect's per-sample values, one entry per sample. */
struct GranularFxInputs
{
    /** The audio in; R reads L when unpatched. */
    const float* left = nullptr;
    const float* right = nullptr;
    /** TIME, SIZE and TUNE (0 unpatched). */
    const float* timeInput = nullptr;
    const float* sizeInput = nullptr;
    const float* tuneInput = nullptr;
    /** Grains per second in use (1..100), the mix in use (0..1) and whether the history is frozen. */
    const float* density = nullptr;
    const float* mix = nullptr;
    const bool* frozen = nullptr;
    /** The module's parameter values, by `granularFxModule::Param`. */
    const float* parameters = nullptr;
};

/** Granular FX (kind 97), one voice: grains read from the last 1.8 s of its own input, summed under their
    Hann envelopes and normalised by the envelope sum, mixed with the dry input. Made on the message thread
    (the history allocates); used on the audio thread. */
struct GranularFx
{
    /** Message thread; allocates the 1.8 s history. Seeds the generator from the module id and voice; an
        invalid rate counts as 44100. */
    GranularFx (double sampleRate, int32_t moduleId, int32_t voice);

    /** Audio thread. Starts one grain with `parameters`; the caller makes sure fewer than 48 play. */
    void spawnGrain (const FxGrainParameters& parameters) noexcept;

    /** Audio thread. The grains' sum and the capture of one sample, after the scheduling of
        `granularFxTick`. */
    StereoFrame renderAndCapture (float inLeft, float inRight, float mix, bool freeze) noexcept;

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

/** Any thread that owns the state, as the face reads it: the grains playing, and the frames captured so far
    (which tells whether new input arrived since the peaks were last worked out). */
inline int32_t granularFxGrainCount (const GranularFx& fx) noexcept
{
    return fx.grainCount;
}
inline uint64_t granularFxSamplesWritten (const GranularFx& fx) noexcept
{
    return fx.samplesWritten;
}

/** Audio thread. One sample of `fx`: schedule (a grain with the parameters `readParameters()` returns, read
    only when one starts), sum the grains, capture the input unless `frozen`, and mix by `mix` (0 dry .. 1
    grains only). A non-finite input counts as 0. */
template <typename ReadParameters, typename = std::enable_if_t<std::is_invocable_v<ReadParameters&>>>
StereoFrame granularFxTick (GranularFx& fx, float inLeft, float inRight, float density, float jitter,
                            float mix, bool frozen, ReadParameters&& readParameters) noexcept
{
    const bool due = fx.clock.countdown <= 0.0;
    if (due && fx.grainCount < maxLiveGrains)
        fx.spawnGrain (readParameters());
    fx.clock.advance (due, density, jitter, fx.sampleRate);
    return fx.renderAndCapture (inLeft, inRight, mix, frozen);
}

/** Audio thread. `granularFxTick` with parameters formed already. */
inline StereoFrame granularFxTick (GranularFx& fx, float inLeft, float inRight, float density, float jitter,
                                   float mix, bool frozen, const FxGrainParameters& parameters) noexcept
{
    return granularFxTick (fx, inLeft, inRight, density, jitter, mix, frozen,
                           [&parameters] { return parameters; });
}

/** Audio thread. `n` samples of `granularFxTick`, bit for bit, into `outL` and `outR`, the grain parameters
    formed from `inputs` only when a grain starts. */
void granularFxProcessBlock (GranularFx& fx, const GranularFxInputs& inputs, float* outL, float* outR,
                             int n) noexcept;
} // namespace nodewharf
