#pragma once

#include "assets/SampleData.h"
#include "dsp/GrainClock.h"
#include "dsp/HannWindow.h"
#include "dsp/SincResampler.h"
#include "dsp/SineTable.h"

#include <array>
#include <cstdint>

namespace nodewharf
{
/** Where a granular oscillator grain starts. */
struct OscillatorGrainParameters
{
    /** Semitones from C4 (sine grains) or from the sample's own pitch, -60..100. */
    float tune = 0.0f;
    /** Fraction of the source, 0..1. */
    float position = 0.5f;
    /** Milliseconds, 5..200. */
    float size = 65.0f;
    float scatter = 0.0f;
    float spread = 0.0f;
};

/** Any thread. The oscillator's grain parameters from its knobs and inputs: tune clamp (PITCH note - 60 +
    tune, -60, 100), position clamp (POS + position, 0, 1), size clamp ((SIZE + 1) x size, 5, 200) ms;
    a non-finite result takes its lower limit. */
OscillatorGrainParameters granularOscillatorParameters (float tune, float position, float size, float scatter,
                                                        float spread, float pitchNote, float positionInput,
                                                        float sizeInput) noexcept;

/** Bits of `GranularOscillator::sourceKinds`: what the playing grains read. */
enum GrainSource : int32_t
{
    sineGrains = 1,
    monoSampleGrains = 2,
    stereoSampleGrains = 4
};

/** One grain of the granular oscillator: of the built-in sine (no channels) or of a level of a sample (its
    full-rate audio or a decimated copy). */
struct OscillatorGrain
{
    /** Frames of its level per sample (sample grains) or sine-table steps per sample. */
    double increment = 0.0;
    double windowStep = 1.0;
    int32_t age = 0;
    int32_t length = 2;
    float gainLeft = 1.0f, gainRight = 1.0f;
    /** The level's first and last channel, the same for a mono sample; null for a sine grain. */
    const float* channel0 = nullptr;
    const float* channelLast = nullptr;
    /** The sinc read of a sample grain played faster than the sample's rate; linear otherwise. */
    SincResampler resampler;
    bool sincEnabled = false;
    /** Frames at its level (sample grains) or phase in table steps, 0..2048 (sine grains). */
    double readPosition = 0.0;
    /** The level's last frame. */
    int32_t lastIndex = 0;
    /** Where the grain starts and ends as fractions of the source (the sine phase for sine grains). */
    float startFraction = 0.0f, endFraction = 0.0f;
};

/** One block of a voice's per-sample values, one entry per sample. */
struct GranularOscillatorInputs
{
    /** PITCH as a note (60 unpatched); POS and SIZE (0 unpatched). */
    const float* pitch = nullptr;
    const float* positionInput = nullptr;
    const float* sizeInput = nullptr;
    /** Grains per second in use, 1..100, and the level through its smoother. */
    const float* density = nullptr;
    const float* level = nullptr;
    /** GATE high (high when unpatched), and the voice's new-note flag. */
    const bool* gate = nullptr;
    const bool* noteStart = nullptr;
    /** The module's parameter values, by `granularOscillatorModule::Param`. */
    const float* parameters = nullptr;
};

/** Granular Oscillator (kind 72), one voice: Hann-windowed grains of the built-in sine or of a loaded
    sample, started at the density while the gate is high (at once on a gate or a new note), summed and
    normalised by the envelope sum. Grains hold pointers into the sample, which must live as long as they
    play. Any thread makes it (it allocates nothing); audio thread afterwards. */
struct GranularOscillator
{
    /** Seeds the generator from the module id and the voice; an invalid rate counts as 44100. */
    GranularOscillator (double sampleRate, int32_t moduleId, int32_t voice) noexcept;

    /** Audio thread. Starts one grain of `sample`, or of the sine when it is null, empty or without a
        valid rate; the caller makes sure fewer than 48 play. */
    void spawnGrain (const SampleData* sample, const OscillatorGrainParameters& parameters) noexcept;

    /** Audio thread. Advance every grain one sample and return the normalised sum times `level`: grains of
        a mono sample, of a stereo sample (channel 0 left, the last right), or any mix with sine grains. */
    StereoFrame renderMonoGrains (float level) noexcept;
    StereoFrame renderStereoGrains (float level) noexcept;
    StereoFrame renderMixedGrains (float level) noexcept;

    /** Audio thread. The renderer for what the playing grains read (`sourceKinds`); silence for none. */
    StereoFrame renderGrains (float level) noexcept;

    /** Audio thread. One sample: while `gate` is high a grain of `sample` starts when one is due (at once
        on `noteStart` or the gate's first sample), with the parameters `readParameters()` returns, read
        only then; then the grains are rendered. The gate low stops new grains and lets the last ones
        fade. */
    template <typename ReadParameters>
    StereoFrame scheduleGrains (const SampleData* sample, float density, float jitter, float level, bool gate,
                                bool noteStart, ReadParameters&& readParameters) noexcept
    {
        if (! gate || noteStart)
            clock.countdown = 0.0;
        if (gate)
        {
            const bool due = clock.countdown <= 0.0;
            if (due && grainCount < maxLiveGrains)
                spawnGrain (sample, readParameters());
            clock.advance (due, density, jitter, sampleRate);
        }
        return renderGrains (level);
    }

    /** Audio thread. Grain `n` (below `grainCount`) for the face: start, current and end fractions. */
    GrainInfo grainInfo (int n) const noexcept;

    double sampleRate;
    const std::array<float, hannWindowSize + 1>& window;
    const std::array<float, sineTableSize + 1>& sineTable;
    GrainClock clock;
    std::array<OscillatorGrain, maxLiveGrains> grains {};
    int32_t grainCount = 0;
    /** `GrainSource` bits of the grains since the count was last 0. */
    int32_t sourceKinds = 0;
    /** Start fraction of the newest grain: the face's playhead. */
    float lastStartPosition = 0.0f;
};

/** Any thread that owns the state, as the face's grain display reads it: whether grains play, how many, and
    where the newest one started (fraction of the source, or sine phase). */
inline bool isGrainDisplayActive (const GranularOscillator& oscillator) noexcept
{
    return oscillator.grainCount != 0;
}
inline int32_t granularGrainCount (const GranularOscillator& oscillator) noexcept
{
    return oscillator.grainCount;
}
inline float granularOscillatorPosition (const GranularOscillator& oscillator) noexcept
{
    return oscillator.lastStartPosition;
}

/** Audio thread. `n` samples of `GranularOscillator::scheduleGrains`, bit for bit, into `outL` and `outR`,
    the grain parameters formed from `inputs` only when a grain starts. */
void granularOscillatorProcessBlock (GranularOscillator& oscillator, const SampleData* sample,
                                     const GranularOscillatorInputs& inputs, float* outL, float* outR,
                                     int n) noexcept;
} // namespace nodewharf
