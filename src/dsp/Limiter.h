#pragma once

#include "dsp/StereoDelayLine.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>
#include <vector>

namespace nodewharf
{
/** Taps of the intersample detector's window and the tap pairs its table holds. */
constexpr int limiterDetectorTaps = 48;
constexpr int limiterTapPairs = limiterDetectorTaps / 2;

/** The 8x intersample interpolation shared by every limiter: 48-tap Blackman-windowed sincs at the
    fractions 1/8 .. 4/8, kept as the symmetric and antisymmetric halves of each tap pair (the values at a/8
    and (8 - a)/8 are their sum and difference), and the two bounds that let the detector skip them. */
struct LimiterInterpolationTable
{
    /** [pair][a - 1] for a = 1..4. */
    std::array<std::array<double, 4>, limiterTapPairs> symmetric {};
    /** [pair][a - 1] for a = 1..3; the half at 1/2 is 0. */
    std::array<std::array<double, 3>, limiterTapPairs> antisymmetric {};
    /** Samples below this fraction of the ceiling can never interpolate above it. */
    double armLevel = 0.0;
    /** How far an interpolated value strays from the line between the centre frames, per unit of
        frame-to-frame difference. */
    double slopeBound = 0.0;
};

/** Any thread. The table, built on first use. */
const LimiterInterpolationTable& limiterInterpolationTable();

/** Block-rate settings: input gain (dB; at or below -100 silences), ceiling (dB) and release (ms). */
struct LimiterSettings
{
    float input = 0.0f;
    float ceiling = -1.0f;
    float release = 120.0f;
};

/** State of one stereo-linked lookahead limiter. Owns its delay and hold buffers, sized in `limiterInit`;
    the tick never allocates. */
struct LimiterState
{
    struct DetectorFrame
    {
        double left = 0.0;
        double right = 0.0;
    };
    struct DelayedFrame
    {
        float left = 0.0f;
        float right = 0.0f;
        /** The ceiling in force when the frame was written. */
        double ceiling = 1.0;
    };
    struct HeldPeak
    {
        double value = 0.0;
        int64_t expiry = 0;
    };
    /** A running mean over a fixed number of gains, starting full of 1. */
    struct MovingAverage
    {
        std::vector<double> values;
        size_t position = 0;
        double sum = 0.0;
    };

    double sampleRate = 44100.0;
    /** The lookahead L in samples. */
    int lookahead = 2;

    /** The last 48 detector frames twice over, so that any 48 consecutive frames are contiguous. */
    std::array<DetectorFrame, 2 * limiterDetectorTaps> history {};
    int historyPosition = 0;
    DetectorFrame lastFrame;
    double maxSlope = 0.0;
    double previousMaxSlope = 0.0;
    int armCountdown = 0;

    std::vector<DelayedFrame> delay;
    size_t delayPosition = 0;

    /** A decreasing deque of held peaks in a ring of L + 4 entries. */
    std::vector<HeldPeak> held;
    size_t heldFront = 0;
    size_t heldCount = 0;
    int64_t counter = 0;

    MovingAverage firstAverage;
    MovingAverage secondAverage;

    double ceiling = 1.0;
    double inverseCeiling = 1.0;
    double fastCoefficient = 0.0;
    double slowCoefficient = 0.0;
    double attackCoefficient = 0.0;
    double fastGain = 1.0;
    double slowGain = 1.0;
    double outputGain = 1.0;
    double inputPeak = 0.0;

    juce::SmoothedValue<double, juce::ValueSmoothingTypes::Linear> inputGain;
    float lastInput = -100.0f;
    float lastCeiling = -100.0f;
    float lastRelease = -1.0f;
    bool pushed = false;
};

/** Any thread. The limiter's latency in samples at `sampleRate`: the lookahead (5 ms rounded, ties to even,
    at least 2) plus the detector's 24. */
int limiterLatency (double sampleRate) noexcept;

/** Message thread; allocates. A new limiter for `sampleRate` (not finite or not above 0: 44100), its
    buffers sized, unity gain, waiting for the first push. */
void limiterInit (LimiterState& state, double sampleRate);

/** Audio thread. The block's settings: the input gain glides over 5 ms (taken at once on the first push),
    ceiling and release apply at once. */
void limiterSetSettings (LimiterState& state, const LimiterSettings& settings) noexcept;

/** Audio thread; never allocates, locks or throws. One frame in, the frame of `limiterLatency` samples ago
    out, never above the ceiling. A non-finite input counts as silence. */
StereoFrame limiterTick (LimiterState& state, float left, float right) noexcept;

/** Audio thread. `n` frames, bit for bit what `n` ticks give. */
void limiterProcessBlock (LimiterState& state, const float* inL, const float* inR, float* outL, float* outR,
                          int n) noexcept;

/** 1 - the gain applied to the last output frame. */
inline float limiterGainReduction (const LimiterState& state) noexcept
{
    return (float) (1.0 - state.outputGain);
}

/** The larger magnitude of the last output frame before its gain, at most 1000. */
inline float limiterInputPeak (const LimiterState& state) noexcept
{
    return (float) (state.inputPeak < 1000.0 ? state.inputPeak : 1000.0);
}
} // namespace nodewharf
