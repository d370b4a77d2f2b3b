#pragma once

#include "faces/VisualizerPathModes.h"

namespace nodewharf
{
// The Visualizer's frequency displays beside its Spectrum line: the dot matrix, the spectrogram image and the
// scales of both. Display units; message thread.

/** Spectrum mode in the "Dot Matrix" style: 37 columns of 21 dots lit up to each input in `mask`'s level,
    from `state`'s analysers. */
void paintVisualizerDotMatrix (juce::Graphics& g, juce::Rectangle<float> bounds, const VisualizerState& state,
                               int mask, float gain, int palette, float glow);

/** The spectrogram image over the plot, its oldest column at the left edge. */
void paintVisualizerSpectrogram (juce::Graphics& g, const VisualizerPlot& plot, const VisualizerState& state);

/** The frequency scale (and for Spectrum the decibel scale) of mode `mode` around the plot. */
void paintVisualizerSpectrumLabels (juce::Graphics& g, int mode, juce::Rectangle<float> bounds,
                                    const VisualizerPlot& plot);
} // namespace nodewharf
