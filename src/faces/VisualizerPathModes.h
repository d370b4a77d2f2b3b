#pragma once

#include "faces/VisualizerState.h"

namespace nodewharf
{
// The modes that draw each input as polylines of its 128 points: Scope, Orbit, Kaleidoscope, Terrain,
// Spectrum, Aurora, Tunnel and Flower. Display units; message thread.

/** Where a frame is drawn: the plot area, its centre and the radius of the round modes. */
struct VisualizerPlot
{
    juce::Rectangle<float> area;
    juce::Point<float> centre;
    float radius = 0.0f;
};

/** The plot of mode `mode` in `bounds`: Spectrum and Spectrogram leave room for their scales. */
VisualizerPlot getVisualizerPlot (int mode, juce::Rectangle<float> bounds);

/** What one input's polylines are built from. */
struct VisualizerTraceInputs
{
    const VisualizerState::Frame& frame;
    const VisualizerState& state;
    int mode = 0;
    /** The input (0..5), its ordinal among the active inputs, their count and the active input after it. */
    int input = 0, ordinal = 0, count = 1, next = 0;
    float gain = 1.0f, phase = 0.0f, detail = 6.0f, glow = 0.65f;
    /** The input's RMS level and its loudest bass and treble bands, each 0..1. */
    float level = 0.0f, bass = 0.0f, treble = 0.0f;
    /** Scope: the point the trace starts at. */
    int trigger = 0;
    /** Spectrum: the analysis is drawn. */
    bool live = false;
};

/** Polylines per input of mode `mode` on a plot `plotWidth` wide, at most 3 in economy. */
int getVisualizerLayerCount (int mode, float plotWidth, float detail, bool economy);

/** Builds layer `layer` of `layers` of the input into `path` from its 128 points. */
void buildVisualizerLayerPath (juce::Path& path, const VisualizerPlot& plot, const VisualizerTraceInputs& in,
                               int layer, int layers);

/** The Scope's trigger: the first rising zero crossing of `input` among its first 32 points, 0 without. */
int getVisualizerScopeTrigger (const VisualizerState::Frame& frame, int input, float gain);

/** The grid of mode `mode`: rings and a cross for Orbit, a time or frequency grid for Scope, Spectrum and
    Spectrogram, nothing for the others. */
void paintVisualizerGrid (juce::Graphics& g, int mode, const VisualizerPlot& plot);
} // namespace nodewharf
