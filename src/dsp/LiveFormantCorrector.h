#pragma once

#include "dsp/StereoDelayLine.h"

#include <array>
#include <cstdint>

namespace nodewharf
{
/** One stage of the corrector's reshaping cascade: a narrow constant-peak band-pass (transposed direct form
    II, states per channel) added to its input with a smoothed gain. */
struct FormantBand
{
    float b0 = 0.0f, c1 = 0.0f, c2 = 0.0f;
    float s1Left = 0.0f, s1Right = 0.0f, s2Left = 0.0f, s2Right = 0.0f;
    /** Smoothed and wanted gain, each minus 1. */
    float gain = 0.0f, target = 0.0f;
};

/** Formant handling of the Live mode without latency: the input's spectral envelope in third-octave bands,
    and a cascade of narrow peaking stages that gives the shifted signal that envelope moved by the wanted
    formant shift (by the shift alone when preserving, by transposition plus shift when tracking). Plain and
    copyable; no heap. */
struct LiveFormantCorrector
{
    /** Bands at 125 x 2^(k/3) Hz below 0.45 of the sample rate, at most 22 (125 Hz to 16 kHz). */
    static constexpr int maxBands = 22;

    /** Message thread. Bands and coefficients for `sampleRate` (not finite or not above 0: 44100), the
        smoothing coefficients and the 50 ms hold; every state cleared. */
    void prepare (double sampleRate);

    /** Audio thread. Envelopes, states, gains and targets cleared; bypassed until a correction arrives. */
    void reset() noexcept;

    /** Audio thread; never allocates, locks or throws. `dry` is the unshifted input, `shifted` the Live
        shifter's output after the module's fade, `semitones` the smoothed transposition and `formantShift`
        the formant shift in semitones. While the correction (the shift, less the transposition when
        preserving) stays within 0.001 semitones the shifted pair passes unchanged; the corrector runs on
        for 50 ms after the correction returns to zero, then clears itself. */
    StereoFrame process (StereoFrame dry, StereoFrame shifted, float semitones, bool preserveFormants,
                         float formantShift) noexcept;

    /** The analysis runs four bands at a time; the bands past `bandCount` have zero coefficients and stay
        silent. */
    static constexpr int laneBands = 24;
    using AnalysisLanes = std::array<float, laneBands>;

    uint64_t bandCount = 0;
    /** Analysis band-pass per band (Q about 1.8). */
    AnalysisLanes analysisB0 {}, analysisC1 {}, analysisC2 {};
    /** Smoothed band power of the input, left^2 + right^2 of the band output. */
    AnalysisLanes envelope {};
    /** Analysis states per band. */
    AnalysisLanes analysisS1Left {}, analysisS2Left {}, analysisS1Right {}, analysisS2Right {};
    /** The reshaping cascade (Q 6.25). */
    std::array<FormantBand, maxBands> bands {};
    /** 12 ms envelope and 3 ms gain one-poles. */
    float envelopeCoefficient = 0.0f;
    float gainCoefficient = 0.0f;
    /** Samples the corrector keeps running after the correction became 0, and its full length (50 ms). */
    uint32_t holdCount = 0;
    uint32_t holdLength = 0;
    /** Samples until the band gains are computed again (every 32). */
    int32_t updateCountdown = 0;
};
} // namespace nodewharf
