#pragma once

#include "catalogue/entries/CountedIndexes.h"

#include <array>
#include <cstdint>

namespace nodewharf
{
/** Most inputs of a CV mixer. */
constexpr int maxCvMixerInputs = mixerMaxChannels;

/** One voice of the CV mixer. */
struct CvMixerState
{
    /** amount x input x master per input, left side. */
    std::array<float, maxCvMixerInputs> contribution {};
    /** Smoothed amounts. */
    std::array<float, maxCvMixerInputs> amount {};
    float offset = 0.0f;
    float master = 0.0f;
    /** The input count of the previous sample. */
    int32_t activeInputs = 0;
    /** Bit per input that is stereo and heard (amount and master not 0). */
    int32_t stereoInputs = 0;
    /** Bit per output (`cvMixerModule::Output`) that carries a right side. */
    int32_t outputStereo = 0;
    float k = 1.0f;
    bool initialised = false;
};

/** Message thread (compile step). Sets the 5 ms coefficient and marks the state uninitialised, so the first
    sample takes every setting directly. */
void cvMixerPrepare (CvMixerState& state, double sampleRate);

/** Audio thread. Mixes the left sides of `count` inputs (2..8) with the parameters (amount A, amount B,
    offset -2..2, master 0..1, then amounts C onward; amounts -1..1): SUM = master x (offset + sum of amount x
    input), INV = -SUM, and on the `submix` variant the sums of A, B and of C, D (else 0). Sums of mono inputs
    are limited to -128..128. Records which outputs are stereo; `cvMixerApplyGains` then gives their right
    sides. Inputs added since the previous sample start at their amounts; dropped ones stop contributing. */
std::array<float, 4> cvMixerInputs (CvMixerState& state, const float* inputsLeft, const float* parameters,
                                    uint32_t stereoBits, int count, bool submix) noexcept;

/** Audio thread, after `cvMixerInputs` of the same sample. The right sides of the four outputs from the
    inputs' right sides with the same gains, limited to -128..128. */
std::array<float, 4> cvMixerApplyGains (const CvMixerState& state, const float* inputsRight,
                                        bool submix) noexcept;
} // namespace nodewharf
