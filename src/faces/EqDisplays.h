#pragma once

#include "document/ModuleRecord.h"
#include "faces/SpectrumAnalyser.h"
#include "faces/model/EqBellDesign.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace nodewharf
{
// The equalisers' response displays: the 4-Band Parametric EQ's graph with its legend, band shapes, response
// and numbered handles, and the legend the equaliser graphs share. Message thread.

/** The legend above an equaliser graph: "dB" and "dBFS" over the two scales, then the swatches of the
    input, output and response curves, right-aligned with the graph. */
void paintEqLegend (juce::Graphics& g, juce::Rectangle<float> display, juce::Rectangle<float> graph,
                    juce::Colour responseColour, juce::Colour textColour);

/** The input and output spectra of an equaliser's set over its graph: the outputs filled under a 1.7 line,
    the inputs as a bare line over them. */
void paintInputOutputSpectra (juce::Graphics& g, juce::Rectangle<float> graph, AnalyserSet& set);

/** The response path of a design across the area, from the tangents of the 360 display frequencies. */
void buildEqResponsePath (const std::array<double, 360>& tangents, juce::Path& path,
                          juce::Rectangle<float> area, const EqBellDesign& design);

/** The Brevo's graph background: its fill, the grid to `maxFrequency` and the frequency labels under it. */
void paintFrequencyAxisLabels (juce::Graphics& g, juce::Rectangle<float> display,
                               juce::Rectangle<float> graph, float maxFrequency);

/** What one Brevo face keeps between frames: its response, rebuilt only when the rate, cutoff, tilt or mode
    it was drawn from change, and its stroke, made again only at a new pixel scale. */
struct TiltEqCurve
{
    juce::Path curvePath;
    juce::Path strokePath;
    double cachedSampleRate = 0.0;
    float cachedCutoff = 0.0f;
    float cachedTilt = 0.0f;
    /** 0 makes the stroke again. */
    float cachedScale = 0.0f;
    int32_t cachedMode = -1;
};

/** What the Brevo faces share: the background and the tangents of the 121 display frequencies. */
struct TiltEqDisplay
{
    juce::Image background;
    float cachedScale = 0.0f;
    float cachedMaxFrequency = 0.0f;
    double tanSampleRate = 0.0;
    std::array<double, 121> tanTable {};

    /** The whole face of a Brevo whose response `curve` holds: background, the input spectrum of `set` when
        given, cutoff marker and the response of the two shelves (`mode` "Mix", "Cut" or "Boost"), flat while
        bypassed or without tilt. */
    void paint (juce::Graphics& g, TiltEqCurve& curve, float cutoff, float tilt, int32_t mode,
                double sampleRate, bool bypassed, AnalyserSet* set = nullptr);

    /** Builds `curve`'s response of the shelves across the graph, on an axis of natural-log range `logRange`,
        and keys it by the values it was built from. */
    void updateResponse (TiltEqCurve& curve, juce::Rectangle<float> graph, double sampleRate, double logRange,
                         float cutoff, float tilt, int32_t mode);
};

/** What a 4-Band Parametric EQ face keeps between frames: the background and the paths of the last parameters. */
struct ParametricEqResponse
{
    juce::Image background;
    float cachedScale = 0.0f;
    float strokeScale = 0.0f;
    double cachedSampleRate = 0.0;
    std::array<double, 360> tanTable {};
    std::array<float, 12> cachedParameters {};
    std::array<juce::Path, 4> bandPaths;
    juce::Path responsePath;
    juce::Path responseStroke;

    /** Rebuilds the response for `parameters` at `sampleRate`, and the band shapes that changed. */
    void update (juce::Rectangle<float> graph, double sampleRate, const std::array<float, 12>& parameters);
};

/** The graph's fill, legend, frequency and level marks. */
void paintParametricEqBackground (juce::Graphics& g, juce::Rectangle<float> display,
                                  juce::Rectangle<float> graph);

/** The whole face: background, the spectra of `set` when given, band shapes, response and handles;
    `parameters` are the bands' frequency, gain and Q as the engine applies them, `hoveredBand` -1 for none. */
void paintParametricEqFace (ParametricEqResponse& response, juce::Graphics& g, const ModuleRecord& module,
                            const std::array<float, 12>& parameters, double sampleRate, int hoveredBand,
                            AnalyserSet* set = nullptr);
} // namespace nodewharf
