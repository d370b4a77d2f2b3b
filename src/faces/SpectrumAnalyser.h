#pragma once

#include "engine/graph/EngineDisplayExchange.h"
#include "faces/model/DisplaySnapshot.h"

#include <juce_dsp/juce_dsp.h>
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <memory>
#include <optional>

namespace nodewharf
{
// The spectra the faces show, analysed on the message thread from the newest 2048 samples of an analysis
// ring of the display exchange: 128 smoothed band levels on a logarithmic axis from 20 Hz to 20 kHz.

/** Bands of every spectrum display. */
constexpr int spectrumBandCount = 128;

/** The 128 band centres, 20 Hz x 1000^(i / 127). */
const std::array<float, spectrumBandCount>& getSpectrumBandFrequencies();

/** How one band reads the transform at the analyser's rate. */
struct SpectrumBand
{
    /** The whole bins inside the band, inclusive. */
    int32_t firstBin = 0, lastBin = 0;
    /** The two bins around the centre and the weight of the upper one, for a band without a whole bin. */
    int32_t lowerBin = 0, upperBin = 0;
    float fraction = 0.0f;
    /** The centre lies below half the rate. */
    bool valid = false;
};

/** The analysis of one signal with the paths `paintSpectrumCurve` last built from it. */
struct SpectrumAnalyser
{
    static constexpr int fftOrder = 11;
    static constexpr int fftSize = 1 << fftOrder;

    juce::Path curvePath, fillPath, strokePath;
    juce::Rectangle<float> cachedArea;
    std::array<float, spectrumBandCount> cachedLevels {};
    double cachedSampleRate = 0.0;
    /** 0 forces a new stroke. */
    float cachedScale = 0.0f;
    bool cacheValid = false;

    std::array<SpectrumBand, spectrumBandCount> bands {};
    std::unique_ptr<juce::dsp::FFT> fft;
    bool fftReady = false;
    AnalysisSnapshot input;
    std::array<float, 2 * fftSize> fftData {};
    /** Linear amplitude, 1 for a full-scale sine: what is drawn, and what the newest analysis found. */
    std::array<float, spectrumBandCount> displayLevels {}, targetLevels {};
    double sampleRate = 0.0;
    double lastFrameMs = -1.0;
    uint64_t lastSourceTag = 0;
    int32_t lastSequence = 0;
    /** Some displayed level is above -84 dB. */
    bool active = false;

    /** One frame: reads new samples (from `ring`, or the module's own analysis ring when none is given),
        analyses them and moves the displayed levels towards them. True when a displayed level changed. */
    bool update (const EngineDisplayExchange& exchange, int32_t moduleId, double rate, double nowMs,
                 bool live, const ScopeBuffer* ring, std::optional<uint64_t> instanceToken);

    /** Windows `input`, transforms it and fills `targetLevels`. */
    void computeBands();

    /** Maps the bands to the bins of a transform at `rate`. */
    void setSampleRate (double rate);
};

/** A row of an analyser set as last drawn. */
struct SpectrumTraceCache
{
    juce::Path curvePath, fillPath, strokePath;
    juce::Rectangle<float> cachedArea;
    /** 0 forces a new stroke. */
    float cachedScale = 0.0f;
    /** A level of the row changed since the last build. */
    bool dirty = false;
};

/** The spectra of a module with inputs and outputs: analysers in the order input left, input right, output
    left, output right; row 0 draws the inputs, row 1 the outputs. */
struct AnalyserSet
{
    static constexpr int size = 4;

    std::array<SpectrumAnalyser, size> analysers;
    std::array<SpectrumTraceCache, 2> rows;
    /** The ring each analyser last read; cleared when it no longer feeds the module. */
    std::array<const ScopeBuffer*, size> rings {};
};

/** One frame for the set from the module's rings (inputs only with `inputOnly`). True when something changed
    while some analyser is active, or was before. */
bool updateAnalyserSet (AnalyserSet& set, const EngineDisplayExchange& exchange, int32_t moduleId,
                        double nowMs, bool live, std::optional<uint64_t> instanceToken, bool inputOnly);

/** Any analyser of the set shows a level. */
bool anyAnalyserActive (const AnalyserSet& set);
} // namespace nodewharf
