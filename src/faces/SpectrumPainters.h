#pragma once

#include "catalogue/Kind.h"
#include "faces/SpectrumAnalyser.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
// The painters of the analysed spectra, with the faces of the two shifters, which show nothing else.
// Message thread.

/** Dims the spectrum levels map to: -84 dB at the bottom, 0 dB (a full-scale sine) at the top. */
constexpr float spectrumFloorDb = -84.0f;

/** One analyser as a gold line over a gradient fill; nothing while it shows no level. */
void paintSpectrumCurve (SpectrumAnalyser& analyser, juce::Graphics& g, juce::Rectangle<float> area);

/** Row 0 (inputs) or 1 (outputs) of a set: the louder of its left and right analysers in `colour`, filled
    at `fillAlpha` when above 0; nothing while neither shows a level. */
void paintSpectrumTrace (AnalyserSet& set, juce::Graphics& g, juce::Rectangle<float> area, int row,
                         juce::Colour colour, float fillAlpha);

/** The Frequency Shifter's or Pitch Shifter's face in `area`: input and output spectra over a frequency axis
    with marks, or piano keys with octave names; "No signal" without a set or a level. */
void paintShifterSpectrumFace (juce::Graphics& g, juce::Rectangle<float> area, Kind kind, AnalyserSet* set);
} // namespace nodewharf
