#pragma once

#include <array>
#include <cstdint>

namespace nodewharf
{
/** Turns white noise into pink (-3 dB per octave): up to sixteen first-order shelving sections an octave
    apart from 20 Hz, a light smoothing of the result and a gain that brings its level back near the
    input's. Shared by the noise module and the chorus's hiss. Plain and copyable; no heap. */
struct PinkNoiseFilter
{
    /** One shelf: a one-pole low-pass memory, its coefficient and the gain of what lies above it. */
    struct Section
    {
        float state = 0.0f;
        float lowPassCoefficient = 0.0f;
        float highGain = 1.0f;
    };

    /** Sections at most: 20 Hz x 2^15 lies above every supported rate. */
    static constexpr int maxSections = 16;

    std::array<Section, maxSections> sections {};
    uint64_t sectionCount = 0;
    float gain = 1.0f;
    float lastOutput = 0.0f;

    /** Message thread. One section per octave from 20 Hz up to `sampleRate` (none below 20 Hz), memories
        cleared, and the level gain for the rate (about 4.41 at 48 kHz). */
    void prepare (double sampleRate) noexcept;

    /** Audio thread; never allocates. One pink sample from one white sample in -1..1. */
    float process (float x) noexcept;
};
} // namespace nodewharf
