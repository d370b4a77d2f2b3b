#pragma once

#include "dsp/ComplexFft.h"

#include <cstdint>
#include <vector>

namespace nodewharf
{
/** Geometry of one analysis frame, fixed by the quality pitch shifter's set-up. */
struct SpectralGeometry
{
    /** Transform size N (a power of two) and N / 2. */
    int size = 0;
    int half = 0;
    /** Analysis frame length in samples. */
    int frame = 0;
    /** Width of one bin in Hz: sample rate / N. */
    float binHz = 0.0f;
    /** Phase advance of bin 1 over one hop: 2 pi hop / N. */
    double hopPhase = 0.0;
    /** Half-width in bins of the search for a region boundary: ceil(4 N / frame). */
    int regionHalfWidth = 0;
    /** The analysis window's sidelobe envelope in power by distance in bins (`spectralSidelobeMask`). */
    const float* sidelobeMask = nullptr;
    int sidelobeMaskSize = 0;
};

/** What changes from frame to frame. */
struct SpectralFrameParameters
{
    /** Transposition is non-zero; `ratio` is 2^(semitones / 12), 1 when not shifting. */
    bool shifting = false;
    double ratio = 1.0;
    /** The ratio of the previous analysed frame. */
    double previousRatio = 1.0;
    /** 2^(-formantShift / 12), formantShift in semitones. */
    float formantFactor = 1.0f;
    bool preserveFormants = false;
};

/** One bin of one channel: this frame's value, last frame's value, and the power (last frame's until the
    analysis overwrites it). */
struct SpectralBin
{
    float re = 0.0f, im = 0.0f;
    float prevRe = 0.0f, prevIm = 0.0f;
    float power = 0.0f;
};

/** A sinusoidal peak: the bin it was found in, its estimated frequency in bins (0..half) and the synthesis
    phase rotation it carries from frame to frame (radians). */
struct SpectralPeak
{
    int32_t bin = 0;
    float frequency = 0.0f;
    float phase = 0.0f;
};

/** Analysis state of one channel of the quality pitch shifter. Every list is sized when prepared, so the
    audio thread never allocates. */
struct SpectralChannel
{
    /** Message thread; allocates. Sizes for bins 0..half and clears. */
    void prepare (int half);
    /** Audio thread. Every bin zeroed, both peak lists emptied, previous total 0. */
    void reset() noexcept;

    std::vector<SpectralBin> bins;
    /** This frame's peaks in ascending bin order, and last frame's; each list holds half + 1 entries of which
        the count says how many are in use. */
    std::vector<SpectralPeak> peaks, previousPeaks;
    int peakCount = 0, previousPeakCount = 0;
    /** Entry 0 is 0; entry i + 1 the power of bins 0..i summed in double. */
    std::vector<double> cumulativePower;
    /** Total power of the previous frame. */
    double previousTotal = 0.0;
    /** Added to every envelope value. */
    float envelopeFloor = 0.0f;
    /** Estimated spacing of the harmonics, in bins. */
    float fundamentalBins = 0.0f;
    /** Share of the frame's energy in its loudest 1.5 ms sub-block, set by the shifter. */
    float timeConcentration = 0.0f;
    /** 0 (tonal, fully processed) to 1 (transient, passed through dry). */
    float transientAmount = 0.0f;
};

/** Message thread; allocates. The sidelobe envelope of the analysis window for an N-point transform of a
    `frame`-sample frame: ceil(12 N / frame) entries, entry 0 zero. */
std::vector<float> spectralSidelobeMask (int size, int frame);

/** Audio thread. Both channels' bins from the forward transform `z` of a frame packed as left + i right,
    after moving the current values to the previous ones. */
void unpackStereoSpectrum (const ComplexFloat* z, const SpectralGeometry& geometry, SpectralChannel& left,
                           SpectralChannel& right) noexcept;

/** Audio thread. Powers, onset and transient amount, the peaks (sidelobes rejected, each tracked to the
    nearest peak of the previous frame for its frequency and synthesis phase), the envelope floor and, when
    formants move, the fundamental spacing. */
void analyseChannel (SpectralChannel& channel, const SpectralGeometry& geometry,
                     const SpectralFrameParameters& parameters) noexcept;

/** Audio thread. Peaks the two channels share (within 0.12 Hz and 0.05 rad) get one frequency and phase,
    weighted by their powers, so the stereo image survives the transposition. */
void linkStereoPeaks (SpectralChannel& left, SpectralChannel& right,
                      const SpectralGeometry& geometry) noexcept;

/** Audio thread. Power of bins 0..x summed, read at a fractional bin. */
double cumulativePowerAt (const SpectralChannel& channel, const SpectralGeometry& geometry, float x) noexcept;
/** Audio thread. Mean power around bin x over about 55 Hz either side, plus the floor. */
float narrowEnvelope (const SpectralChannel& channel, const SpectralGeometry& geometry, float x) noexcept;
/** Audio thread. Mean power around bin x over about a fundamental either side (three widths blended), plus
    the floor. */
float wideEnvelope (const SpectralChannel& channel, const SpectralGeometry& geometry, float x) noexcept;

/** Audio thread. The output spectrum of one channel into `out` (half values, zero on entry): each peak's
    region moved as one block to the transposed frequency, rotated by its phase and scaled to preserve or
    move the formants; without transposition only the formant correction. A transient channel writes
    nothing. */
void synthesiseChannel (const SpectralChannel& channel, const SpectralGeometry& geometry,
                        const SpectralFrameParameters& parameters, ComplexFloat* out) noexcept;
} // namespace nodewharf
