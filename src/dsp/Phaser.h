#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

namespace nodewharf
{
/** Settings from the render arm: rate in Hz, depth 0..1, feedback -1..1, mix 0..1, stages 1..16 (limited
    here again), active (always set in this system). */
struct PhaserSettings
{
    float rate = 0.4f, depth = 0.75f, feedback = 0.25f, mix = 0.5f;
    int stages = 8;
    bool active = true;
};

/** State of one Phaser: up to sixteen first-order all-pass stages per channel swept by a sine LFO, with a
    gliding stage count and a saturating feedback loop. Coefficients come from a table built for the rate. */
struct PhaserState
{
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    static constexpr int maxStages = 16;
    static constexpr int tableSize = 32769;

    struct Stage
    {
        float previousInput = 0.0f;
        float previousOutput = 0.0f;
    };

    /** All-pass coefficient for a break at 900 x 2^u Hz, u = -3.63 + 7.26 i / 32768; sized by prepare. */
    std::vector<float> allpassTable;
    std::array<std::array<Stage, maxStages>, 2> stageStates {};
    /** LFO phase per channel in cycles; the right runs a quarter cycle ahead. */
    std::array<double, 2> phaseCycles { 0.0, 0.25 };
    /** The low-passed wet output fed back, per channel. */
    std::array<float, 2> feedbackMemory {};
    float feedbackLeak = 0.0f;
    Ramp rateRamp, depthRamp, feedbackRamp, mixRamp, stagesRamp, activeRamp;
    double sampleRate = 44100.0;
    bool started = false;
};

/** Message thread; allocates the 32769-entry table (128 KiB). Builds it for `sampleRate` (not finite or not
    above 0: 44100) and clears everything. */
void phaserPrepare (PhaserState& state, double sampleRate);

/** Audio thread; never allocates. One stereo frame in place. */
void phaserTick (PhaserState& state, float& left, float& right, const PhaserSettings& settings) noexcept;

/** Audio thread. `n` free-running frames (no sync) with constant settings; the same as `n` ticks. */
void phaserProcessBlock (PhaserState& state, const PhaserSettings& settings, const float* inL,
                         const float* inR, float* outL, float* outR, int n) noexcept;

/** Audio thread. The left LFO phase, 0..1. */
float phaserLfoPhase (const PhaserState& state) noexcept;

/** Audio thread. Left phase = the fraction of `position` (cycles), right a quarter cycle ahead. */
void phaserSetLfoPhase (PhaserState& state, double position) noexcept;
} // namespace nodewharf
