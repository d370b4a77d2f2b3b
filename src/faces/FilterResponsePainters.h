#pragma once

#include "catalogue/Kind.h"
#include "faces/model/FilterResponse.h"
#include "faces/model/ResonantFilterModel.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <optional>

namespace nodewharf
{
struct SpectrumAnalyser;

// The filters' response pictures: the one-mode response of the Multimode Filter and Iron VCF, the Drops VCF's
// three outputs, and the resonant filters' responses over their plot. Each keeps its paths in a cache that a
// caller may keep between frames; without one a temporary cache draws the same picture. Message thread.

/** What one drawn response curve keeps between frames. */
struct FilterResponseCache
{
    juce::Path curve, fillArea;
    juce::Path outlineThin, outlineGlow, outlineLine;
    /** The pixel scale the outlines were made for; 0 after the curve was rebuilt. */
    float outlineScale = 0.0f;
    juce::Rectangle<float> area;
    FilterDisplayParams params;
    double sampleRate = 0.0;
    bool valid = false;
};

/** The Multimode Filter's and Iron VCF's two curves: the live one and the set one. */
struct FilterResponseCaches
{
    FilterResponseCache live, set;
};

/** One response curve: the live one (`live`) as a thin line, the set one filled with a glow and a line. */
void paintFilterResponse (juce::Graphics& g, juce::Rectangle<float> area, const FilterDisplayParams& params,
                          double sampleRate, bool live, FilterResponseCache* cache);

/** What the Drops VCF face keeps between frames. */
struct DropsFilterFaceCache
{
    DropsFilterValues values {};
    double sampleRate = 0.0;
    juce::Rectangle<float> area;
    bool valid = false;
    juce::Path lowPassPath, bandPassPath, highPassPath;
};

/** The whole Drops VCF display: grid, the input spectrum of `analyser` when given, cutoff marker, the three responses, legend and axis labels. */
void paintDropsFilterFace (juce::Graphics& g, DropsFilterFaceCache* cache, juce::Rectangle<float> area,
                           const DropsFilterValues& values, double sampleRate,
                           SpectrumAnalyser* analyser = nullptr);

/** What a resonant filter's face keeps between frames. */
struct FilterFaceCache
{
    ResonantFilterValues params {};
    juce::Rectangle<float> plot;
    double sampleRate = 0.0;
    Kind kind = 0;
    bool valid = false;
    std::array<juce::Path, 2> curves, strokes;
    /** The pixel scale of the strokes and of `image`; 0 after the curves were rebuilt. */
    float strokeScale = 0.0f;
    /** The strokes rendered at `strokeScale`, kept only for a cache the canvas holds. */
    juce::Image image;
    std::array<double, 512> frequencies {};
    std::array<float, 512> xs {};
};

/** The Quad Peak Filter's, Comb Resonator's or Ladder Filter's grid, curve, markers and labels in the display
    `area`; `accent` colours the one curve of the last two. With a cache the curves are drawn as one image of
    their strokes, remade only when they or the pixel scale change. */
void paintResonantFilterFace (juce::Graphics& g, juce::Rectangle<float> area, Kind kind,
                              const ResonantFilterValues& values, double sampleRate, juce::Colour accent,
                              FilterFaceCache* cache, SpectrumAnalyser* analyser = nullptr);

/** The Multimode Filter's and Iron VCF's display: grid, the live curve where it differs from the set one,
    the set curve, its handles and the axis labels. `live` replaces the set cutoff and resonance. */
void paintFilterResponseDisplay (juce::Graphics& g, juce::Rectangle<float> display,
                                 juce::Rectangle<float> area, const FilterDisplayParams& set,
                                 const FilterDisplayParams& live, double sampleRate,
                                 SpectrumAnalyser* analyser = nullptr,
                                 FilterResponseCaches* caches = nullptr);
} // namespace nodewharf
