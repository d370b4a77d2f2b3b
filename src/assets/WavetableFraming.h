#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace nodewharf
{
/** One pitch period found in audio: start and length in samples. */
struct AudioCycle
{
    double start = 0.0, length = 0.0;
};

/** Any thread. True when `frameSize` lies in 2..4096 and `sampleCount` is 1 to 256 whole frames of it. */
bool isValidWavetableFraming (juce::int64 sampleCount, int frameSize) noexcept;

/** Message thread; allocates. `frameCount` frames of `frameSize` samples made 2048 samples each: copied at
    2048, spectrally resampled at other powers of two, linearly interpolated (wrapping) at any other size. */
std::vector<float> resampleFramesTo2048 (const std::vector<float>& samples, int frameCount, int frameSize);

/** Message thread; allocates. The upward mean crossings of steady pitched audio as cycles of 18 Hz to 4000 Hz
    at `sampleRate`; nothing for silence, noise or an unsteady pitch. */
std::vector<AudioCycle> findAudioCycles (const std::vector<float>& samples, double sampleRate);

/** Message thread; allocates. Up to 128 frames of 2048 samples taken from arbitrary mono audio: one detected
    cycle per frame, spread evenly, or without cycles evenly spread windows faded at both ends. */
std::vector<float> extractFramesFromAudio (const std::vector<float>& samples, double sampleRate);

/** Message thread; allocates. When every frame is within 6 % RMS of the middle frame, replaces the table by
    three frames that warp the middle frame's phase and back, and answers true; else leaves it, false. */
bool expandStaticWavetable (std::vector<float>& samples);
} // namespace nodewharf
