#pragma once

#include "document/ModuleRecord.h"
#include "faces/SpectrumAnalyser.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace nodewharf
{
/** The 10-Band EQ's display: the Graph view (response over the live spectra, with a handle per band) or the
    Sliders view, its two tabs and the strip of band names and values under either, with the response it
    last built. Message thread. */
struct GraphicEqDisplay
{
    std::array<float, 20> cachedValues {};
    double cachedSampleRate = 0.0;
    /** 0 forces a new stroke. */
    float cachedScale = 0.0f;
    juce::Path curvePath, fillPath, strokePath;

    /** The whole display; `hovered` is -1 or the parameter (0..19) under the pointer or being dragged, and
        `set` the module's spectra (none in the Sliders view). */
    void paint (juce::Graphics& g, const ModuleRecord& module, double sampleRate, int hovered,
                juce::Point<float> pointer, AnalyserSet* set);

    /** Rebuilds the response for the module's gains and Qs at `sampleRate` when they changed. */
    void updateResponse (const ModuleRecord& module, juce::Rectangle<float> graph, double sampleRate);
};

/** The parameter a pointer at `point` highlights: the band under it, else the first gain or Q control whose
    rectangle holds it; -1 for none or a bypassed module. */
int graphicEqHoveredParameter (const ModuleRecord& module, juce::Point<float> point);
} // namespace nodewharf
