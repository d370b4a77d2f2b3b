#pragma once

#include "dsp/Oversampler4x.h"
#include "dsp/Pow10Smoother.h"
#include "dsp/SvfCoefficients.h"

#include <array>
#include <limits>

namespace nodewharf
{
/** State of one channel of a Filter 3550: a four-pole high-pass and a four-pole low-pass at eight times the
    rate, combined into low pass, high pass, band pass (in series) or band reject (summed). Plain and
    copyable; no heap. */
struct Filter3550State
{
    static constexpr int functionCount = 4;

    /** The smoothed cut-offs in Hz, readouts and display values. */
    double hpFrequency = 200.0;
    double lpFrequency = 2000.0;
    double sampleRate = 48000.0;
    OversamplingChain chain;
    SvfCoefficients hpFirst, hpSecond, lpFirst, lpSecond;
    /** High-pass first and second, low-pass first and second, band-pass first and second. */
    std::array<SvfState, 6> sections {};
    Pow10Smoother hpSmoother, lpSmoother, responseSmoother, levelGain;
    float lastHpOctaves = std::numeric_limits<float>::quiet_NaN();
    float hpFactor = 1.0f;
    float lastLpOctaves = std::numeric_limits<float>::quiet_NaN();
    float lpFactor = 1.0f;
    std::array<Pow10Smoother, functionCount> functionWeights {};
};

/** The two channels of one Filter 3550 voice; the right one runs only once R has been patched. */
struct Filter3550Pair
{
    Filter3550State left;
    Filter3550State right;
    bool stereo = false;

    /** Audio thread. The first call copies the left channel's whole state into the right one, so the right
        filter starts where the left one is, without a click, and runs from then on; later calls do nothing.
        The render arm calls it while R is patched. */
    void enableStereo() noexcept
    {
        if (stereo)
            return;
        right = left;
        stereo = true;
    }
};

/** Message thread. Resets every memory of one channel for `sampleRate` (not finite or not above 0: 44100). */
void filter3550Prepare (Filter3550State& state, double sampleRate);

/** Message thread. Prepares both channels; the right one stays off until `enableStereo`. */
void filter3550PairPrepare (Filter3550Pair& pair, double sampleRate);

/** Audio thread; never allocates, locks or throws. One sample of one channel. `highpassCv` and `lowpassCv`
    are the HP and LP inputs (+1 raises a cut-off four octaves, at most +-16); `parameters` in
    krohnHite3550Module::Param order. */
float filter3550Tick (Filter3550State& state, float x, const float* parameters, float highpassCv,
                      float lowpassCv) noexcept;

/** Audio thread. `n` samples of one channel with the parameters held: the same, bit for bit, as `n` ticks. */
void filter3550ProcessBlock (Filter3550State& state, const float* x, const float* parameters,
                             const float* highpassCv, const float* lowpassCv, float* out, int n) noexcept;
} // namespace nodewharf
