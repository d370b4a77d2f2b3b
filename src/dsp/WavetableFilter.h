#pragma once

#include "assets/Wavetable.h"
#include "dsp/StereoDelayLine.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace nodewharf
{
/** A filter kernel: the impulse response the wavetable filter applies, one per wavetable frame. */
using WavetableFilterKernel = std::array<float, wavetableKernelSize>;

/** State of one wavetable filter, both channels: a 64-coefficient kernel from the module's wavetable applied
    as a frequency-warped FIR, whose unit delays are first-order all-pass sections with one coefficient that
    moves the whole response along the frequency axis. Kernels crossfade over 1 ms, position and frequency
    glide over 30 ms, warp and mix over 1 ms. Plain and copyable; no heap. */
struct WavetableFilter
{
    static constexpr int sections = wavetableKernelSize - 1;

    using PositionRamp = juce::SmoothedValue<double, juce::ValueSmoothingTypes::Linear>;
    using FrequencyRamp = juce::SmoothedValue<double, juce::ValueSmoothingTypes::Multiplicative>;
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    /** The smoothed position 0..1 and frequency in Hz. */
    struct Shape
    {
        double position = 0.0;
        double frequency = 1.0;
    };

    /** Audio thread. New Position and Frequency parameter values: they glide over 30 ms once the filter
        runs, unless `immediate` (a snapshot morph moving them sample by sample) makes them jump. */
    static void setPosition (WavetableFilter& filter, double position, double frequency,
                             bool immediate) noexcept;

    /** Audio thread. Advances both glides one sample and gives their values. */
    static Shape updateShape (WavetableFilter& filter) noexcept;

    /** Audio thread. Installs the kernel of `table` at the frame index and fraction as the target: taken at
        once before the first tick, crossfaded over 1 ms afterwards, and ignored when it equals the target
        already. */
    static void loadFrame (WavetableFilter& filter, const Wavetable& table, FractionalIndex frame) noexcept;

    double sampleRate = 44100.0;
    /** 1 ms in samples (at least 1) and its reciprocal. */
    int kernelRampLength = 44;
    float inverseKernelRampLength = 1.0f / 44.0f;

    PositionRamp position;
    FrequencyRamp frequency;
    /** The all-pass coefficient and the mix; their ramps are set on the first tick. */
    Ramp warp;
    Ramp mix;

    WavetableFilterKernel current {};
    WavetableFilterKernel target {};
    WavetableFilterKernel increments {};
    int kernelCountdown = 0;

    /** Each section's memory for L and R, side by side. */
    std::array<StereoFrame, sections> memory {};

    /** The cutoff the warp target was computed for (-1: none), the warp m was computed for (2: none) and
        m = sqrt(1 - warp^2). */
    float lastCutoff = -1.0f;
    float lastWarp = 2.0f;
    float m = 0.0f;

    bool initialised = false;
};

/** Message thread. Sets the ramp lengths for `sampleRate` (not finite or not above 0: 44100) and clears
    everything, so that the first frame load and the first tick take their values at once. */
void wavetableFilterPrepare (WavetableFilter& filter, double sampleRate);

/** Any thread. The kernel of frame `frame` of `table`, blended by `fraction` towards the next frame (the
    last frame, or a fraction of 0, gives the frame's own kernel). */
WavetableFilterKernel interpolateWavetableFrame (const Wavetable& table, int frame, float fraction) noexcept;

/** Audio thread; never allocates, locks or throws. One frame through the filter: `cutoff` in Hz (40 ..
    min(16000, 0.45 x sample rate), moving the response; one eighth of the sample rate is the kernel's own
    response), `mix` 0..1 of the filtered signal (0 passes the input exactly). */
StereoFrame wavetableFilterTick (WavetableFilter& filter, float left, float right, float cutoff,
                                 float mix) noexcept;

/** Audio thread. `n` frames with the same cutoff and mix, bit for bit what `n` ticks give. */
void wavetableFilterProcessBlock (WavetableFilter& filter, float cutoff, float mix, const float* inL,
                                  const float* inR, float* outL, float* outR, int n) noexcept;
} // namespace nodewharf
