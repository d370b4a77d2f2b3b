#pragma once

#include "dsp/StereoDelayLine.h"

#include <array>
#include <limits>

namespace nodewharf
{
/** Per-sample settings from the render arm, in parameter order: cutoff Hz (20..18000), resonance, spread L
    and R (0..1), mode (0 low-pass, 1 band-pass, 2 high-pass, 3 notch; rounded) and drive (0..1). */
struct QuadPeakSettings
{
    float cutoff = 1100.0f;
    float resonance = 0.65f;
    float spreadL = 0.28f;
    float spreadR = 0.64f;
    float mode = 1.0f;
    float drive = 0.12f;
};

/** The four peaks, in the order of their memories: left low, left high, right low, right high. */
namespace quadPeak
{
enum Peak
{
    leftLow,
    leftHigh,
    rightLow,
    rightHigh,
    count
};
/** Response weights, in mode order. */
enum Response
{
    lowPass,
    bandPass,
    highPass,
    notch,
    responseCount
};
} // namespace quadPeak

/** State of one quad peak filter, both channels: two resonant state-variable peaks per channel spread
    around a shared cutoff, their responses crossfading over about 8 ms on a mode change. Plain and
    copyable; no heap. */
struct QuadPeakState
{
    double sampleRate = 48000.0;
    /** 8 ms glide of every setting and weight. */
    double glide = 0.001;
    QuadPeakSettings smoothed;
    std::array<double, quadPeak::responseCount> weights {};

    std::array<double, quadPeak::count> g {};
    /** 1 / ((k + g) g + 1) of each peak, for the samples without resonance boost. */
    std::array<double, quadPeak::count> gain {};
    double k = 2.0;
    double boost = 0.0;
    double boostScale = 0.0;
    /** 5 drive + 1 into the peaks and its square root out. */
    double driveGain = 1.0;
    double inverseDriveNorm = 1.0;
    /** The Mode setting last seen (NaN: none yet) and the response it selects. */
    float modeSetting = std::numeric_limits<float>::quiet_NaN();
    int mode = quadPeak::bandPass;

    /** The smoothed settings the coefficients were computed for. */
    float usedCutoff = 0.0f, usedSpreadL = 0.0f, usedSpreadR = 0.0f, usedResonance = -1.0f, usedDrive = -1.0f;

    /** The two integrator memories of each peak. */
    std::array<double, quadPeak::count> s1 {};
    std::array<double, quadPeak::count> s2 {};

    bool initialised = false;
    bool coefficientsValid = false;
};

/** Message thread. Sets the glide for `sampleRate` (not finite or not above 0: 44100), clears the filters
    and lets the next tick take its settings at once. */
void quadPeakFilterPrepare (QuadPeakState& state, double sampleRate);

/** Any thread. The four peak frequencies in Hz (left low, left high, right low, right high): cutoff x
    2^(-+1.5 spread) per side, at least 10 Hz and at most 0.45 x `sampleRate`. The face draws the peaks with
    it. */
std::array<double, quadPeak::count> quadPeakBandFrequencies (const QuadPeakSettings& settings,
                                                             double sampleRate) noexcept;

/** Audio thread; never allocates, locks or throws. One frame: each input is driven, fed to its side's two
    peaks in parallel, and their mixed responses saturated. A non-finite input counts as 0. */
StereoFrame quadPeakFilterTick (QuadPeakState& state, float left, float right,
                                const QuadPeakSettings& settings) noexcept;

/** Audio thread. `n` frames with the same settings, bit for bit what `n` ticks give. */
void quadPeakFilterProcessBlock (QuadPeakState& state, const QuadPeakSettings& settings, const float* inL,
                                 const float* inR, float* outL, float* outR, int n) noexcept;
} // namespace nodewharf
