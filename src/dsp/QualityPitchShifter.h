#pragma once

#include "dsp/ComplexFft.h"
#include "dsp/SpectralPeaks.h"
#include "dsp/StereoDelayLine.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace nodewharf
{
/** The spectral engine of the pitch shifter's Quality and Balanced modes, a peak-locked phase vocoder that
    transposes at constant duration. Every hop it windows the last frame of input, transforms left and right
    together in one complex FFT, moves the spectral peaks of each channel and transforms back.

    Its output is a correction: added to the input delayed by exactly `Setup::latency` samples it gives the
    processed signal, and with nothing to do it is 0. The owner keeps that delay line. */
struct QualityPitchShifter
{
    /** The frame geometry and tables of one sample rate and mode, read-only once built, so that every
        shifter of a mode can share one (also across threads). */
    struct Setup
    {
        /** Message thread; allocates. Mode 2 is Balanced (24 ms latency, 32 ms window); any other mode is
            Quality (48 ms latency, 72 ms window). A rate that is not finite or not above 0 counts as 44100. */
        Setup (double sampleRate, uint32_t mode);

        double sampleRate = 44100.0;
        uint32_t mode = 1;
        /** Samples between frames: max(8, nearest(8 ms)). */
        int32_t hop = 0;
        /** max(64, nearest(48 or 24 ms)). */
        int32_t latency = 0;
        int32_t frame = 0;
        /** frame - latency: the first frame sample that reaches the output. */
        int32_t frameOffset = 0;
        /** N, the smallest power of two not below the frame. */
        int32_t fftSize = 0;
        ComplexFft fft;
        /** Hann at half-sample offsets, frame points. */
        std::vector<float> analysisWindow;
        /** 2 latency - frame points each: the overlap-add window, and that window times the matching part of
            the analysis window. Over successive frames both sum to exactly 1. */
        std::vector<float> synthesisWindow;
        std::vector<float> dryWindow;
        std::vector<float> sidelobeMask;
    };

    /** Message thread; allocates. Adopts `shared` when it was built for exactly this sample rate (after the
        same guard) and mode, else builds a private set-up; sizes every buffer, then `reset`. */
    void prepare (double sampleRate, uint32_t mode, std::shared_ptr<const Setup> shared);

    /** Audio thread. Silence and a fresh start: the first processed sample completes a frame, without a
        fade-in. */
    void reset() noexcept;

    /** Audio thread; never allocates, locks or throws. One sample: the correction for the input that came in
        `latency` samples ago. `semitones` is the transposition, `shifting` whether the module's target
        transposition is non-zero, `formantShift` in semitones (a NaN counts as non-zero). */
    StereoFrame process (StereoFrame input, float semitones, bool shifting, bool preserveFormants,
                         float formantShift) noexcept;

    std::shared_ptr<const Setup> setup;
    /** The last frame of input pairs, and the pending corrections (latency pairs). */
    std::vector<StereoFrame> inputRing;
    std::vector<StereoFrame> outputRing;
    /** Transform buffers of N values. */
    std::vector<ComplexFloat> timeBuffer;
    std::vector<ComplexFloat> spectrum;
    std::array<SpectralChannel, 2> channels;
    SpectralGeometry geometry;
    SpectralFrameParameters parameters;
    /** Ring positions, each below its ring's length. */
    uint64_t inputPos = 0;
    uint64_t outputPos = 0;
    /** inputPos when the current frame was analysed: the ring position of its oldest sample. */
    uint64_t frameStart = 0;
    int32_t hop = 0, frame = 0, frameOffset = 0;
    /** Samples since the last frame. */
    int32_t hopCounter = 0;
    int32_t mask = 0, half = 0;
    /** Energy sub-block length (1.5 ms). */
    int32_t subBlock = 1;
    /** Sub-block energies of the frame being windowed. */
    float energyTotalL = 0.0f, energyTotalR = 0.0f, energyMaxL = 0.0f, energyMaxR = 0.0f;
    /** Frame samples already windowed at mid-hop. */
    int32_t prewindowed = 0;
    /** Active frames after a pause fade in over this many hops (6 Balanced, 4 Quality). */
    int32_t fadeCount = 0, fadeFrames = 4;
    bool wasActive = false;
};

/** Any thread. Latency of the pitch shifter in samples for a mode (0 Live, 1 Quality, 2 Balanced) at a
    sample rate (not finite or not above 0: 44100): 0 in Live, else max(64, nearest(48 or 24 ms)). */
int pitchShifterLatency (double sampleRate, int mode) noexcept;
} // namespace nodewharf
