#pragma once

#include "catalogue/entries/ReverbIndexes.h"
#include "dsp/StereoDelayLine.h"

#include <array>
#include <cstdint>
#include <vector>

namespace nodewharf
{
/** The six working values of a Diffuser tick, indexed by `diffuserModule::Param`: size 0..1 (with its CV),
    decay in seconds (0.2..20, with its CV), damping, width and mix 0..1, freeze 1 (held) or 0. */
using DiffuserValues = std::array<float, diffuserModule::paramCount>;

/** One of the four feedback lines: a delay read between two neighbouring samples, its damping lowpass and
    its loop gain, both gliding toward targets. */
struct DiffuserLine
{
    std::vector<float> buffer;
    int64_t writePos = 0;
    int64_t readPos = 0;
    float readFrac = 0.0f;
    /** Samples. */
    float currentDelay = 0.0f;
    float targetDelay = 0.0f;
    float currentGain = 0.0f;
    float targetGain = 0.0f;
    float lowpass = 0.0f;
};

/** One input all-pass; its delay is the buffer's length. */
struct DiffuserAllPass
{
    std::vector<float> buffer;
    int64_t position = 0;
};

/** State of one Diffuser: two all-passes per input channel feeding four feedback lines mixed by a Hadamard
    matrix. Size, decay, damping and freeze are looked at every 32 samples and glide over 20 ms; freeze holds
    the tail by stopping the input, the damping and the decay together. */
struct DiffuserState
{
    static constexpr int lineCount = 4;

    double sampleRate = 48000.0;
    /** 20 ms one-pole glide. */
    float k = 0.001f;
    std::array<DiffuserLine, lineCount> lines;
    std::array<DiffuserAllPass, lineCount> allPasses;
    /** Lowpass coefficients of the lines. */
    float currentDamping = 0.0f;
    float targetDamping = 0.0f;
    float freezeSmoothed = 0.0f;
    float widthSmoothed = 1.0f;
    float mixSmoothed = 0.3f;
    /** The working values of the last evaluation. */
    DiffuserValues evaluated {};
    bool initialised = false;
    bool wasFrozen = false;
    bool delaysMoving = false;
    bool rampsMoving = false;
    /** Ticks to the next evaluation. */
    int32_t countdown = 0;
};

/** Message thread; allocates four lines of 0.1 s and four all-passes of 3.1 to 8.2 ms for `sampleRate` (not
    finite or not above 0: 44100) and clears every memory. The first tick then takes its values at once. */
void diffuserPrepare (DiffuserState& state, double sampleRate);

/** Audio thread; never allocates, locks or throws. One frame through the diffuser with this sample's working
    values; a non-finite input counts as 0. */
StereoFrame diffuserTick (DiffuserState& state, float inL, float inR, const DiffuserValues& values) noexcept;

/** Audio thread. `count` frames, exactly as `count` ticks: `values` for every sample, except that a non-null
    `size`, `decay` or `freeze` array gives that working value per sample. `out` may be `in`. */
void diffuserProcessBlock (DiffuserState& state, const DiffuserValues& values, const float* size,
                           const float* decay, const float* freeze, const float* inL, const float* inR,
                           float* outL, float* outR, int count) noexcept;
} // namespace nodewharf
