#pragma once

#include "dsp/ChannelSmoother.h"

#include <vector>

namespace nodewharf
{
/** The low-frequency oscillator that sweeps a delay, one phase per channel, with a smoothed depth. */
struct SweepLfo
{
    enum Shape
    {
        sine,
        triangle,
        saw,
        square
    };

    double sampleRate = 44100.0;
    float rate = 1.0f;
    /** Share of the cycle spent on its first half; 0.5 = no warping. */
    float skew = 0.5f;
    int shape = triangle;
    /** Radians per sample. */
    double phaseIncrement = 0.0;
    /** One single-channel depth smoother per channel. */
    std::vector<ChannelSmoother> depthSmoothers;
    float depth = 0.0f;
    /** Radians, 0..2 pi, per channel. */
    std::vector<double> phases;

    /** Message thread; allocates when the channel count changes. */
    void setSampleRate (double rate, int channels);
    /** Audio thread. */
    void setRate (float hz) noexcept;
    /** Audio thread. Every channel's depth glides to `value`. */
    void setDepth (float value) noexcept;
    /** Audio thread. The channel's next value, -depth .. +depth; every shape but the square starts a cycle
        at its lowest value. */
    float next (int channel) noexcept;
};
} // namespace nodewharf
