#pragma once

#include "dsp/StereoDelayLine.h"

#include <array>
#include <cstdint>
#include <vector>

namespace nodewharf
{
/** The zero-latency engine of the pitch shifter's Live mode: two read heads on the stereo input history, the
    active one drifting by (1 - ratio) samples per sample so that it plays at the transposition ratio. Before
    its delay leaves the allowed range it jumps to a delay where the waveform matches what the old head
    plays, and the two are crossfaded. Reads are 32-tap windowed sinc, with a lower cutoff when shifting up
    so that the shifted signal does not alias. One delay serves both channels. */
struct LivePitchShifter
{
    static constexpr int sincTaps = 32;
    static constexpr int sincPhases = 64;
    static constexpr int sincCutoffs = 13;
    /** Per cutoff, 65 phases (the last one closes the interpolation) of 32 taps, each set at unit DC gain. */
    using SincTables = std::array<float, sincCutoffs*(sincPhases + 1) * sincTaps>;
    /** Shortest delay of either head: the sinc reads reach 15 samples to the newer side. */
    static constexpr double minDelay = 15.0;

    /** Message thread; allocates both histories, and the shared sinc tables on the first call in the process
        (safely against a concurrent first call). Prepares for `sampleRate` (not finite or not above 0:
        44100), then `reset`. */
    void prepare (double sampleRate);

    /** Audio thread. Silent histories, the heads at the shortest delay, ratio 1. */
    void reset() noexcept;

    /** Audio thread. The transposition ratio: the delay's drift and the anti-alias cutoff (0.96 of Nyquist,
        divided by the ratio above 1). */
    void setRatio (double ratio) noexcept;

    /** Audio thread; never allocates, locks or throws. One frame. While not `active` the input passes and
        the heads forget where they were, so the next active sample starts on a fresh head without a
        crossfade; the histories keep filling either way. */
    StereoFrame process (StereoFrame input, bool active) noexcept;

    /** Written backwards; the first 31 entries are repeated after the end so 32 consecutive entries read
        without wrapping. */
    std::vector<float> historyLeft, historyRight;
    /** The input low-passed at 3.5 kHz for the splice search, its first `guard` entries repeated likewise. */
    std::vector<float> smoothedLeft, smoothedRight;
    /** Two one-pole stages per channel: left first, left second, right first, right second. */
    std::array<float, 4> lowpassState {};
    const SincTables* sincTables = nullptr;
    uint64_t mask = 0;
    /** Position of the newest input; a delay d reads (writeIndex + d) & mask. */
    uint64_t writeIndex = 0;
    uint64_t tableIndex = sincCutoffs - 1;
    uint64_t guard = 0;
    double sampleRate = 44100.0;
    double maxDelay = 0.0;
    double delay = minDelay;
    double oldDelay = minDelay;
    /** 1 - ratio: change of the delay per sample. */
    double drift = 0.0;
    /** Spacing of the 16 points the splice search compares (5 ms across them). */
    double spacing = 0.0;
    float lowpassCoefficient = 0.0f;
    float tableFraction = 0.0f;
    /** Samples until a splice is due. */
    int32_t countdown = 0;
    /** Length of the last splice's crossfade, 0 before the first splice. */
    int32_t crossfadeLength = 0;
    int32_t crossfadeCount = 0;
};

/** Any thread. The process-wide sinc tables of the Live pitch shifter, built on the first call. */
const LivePitchShifter::SincTables& liveSincTables();
} // namespace nodewharf
