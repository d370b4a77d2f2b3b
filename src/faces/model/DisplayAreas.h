#pragma once

#include "catalogue/Kind.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
// Areas inside the displays of the wavetable, sample, filter, equaliser and Advanced LFO faces, with the
// sample waveform's hit test. Panel units; pure; any thread.

/** The Wavetable Oscillator's header strip (the Wavetable Filter has the same). */
juce::Rectangle<float> getWavetableHeaderBounds();

/** The wavetable graph under the header. */
juce::Rectangle<float> getWavetableGraphBounds();

/** The "Load..." button at the right of a sample face's header (Sample Player or Granular Oscillator). */
juce::Rectangle<float> getSampleButtonBounds (Kind kind);

/** The file-name strip left of the "Load..." button. */
juce::Rectangle<float> getSampleNameBounds (Kind kind);

/** The Sample Player's waveform. */
juce::Rectangle<float> getSampleWaveformBounds();

/** The waveform x of a position 0..1 in the sample, rounded to a whole unit with ties to even. */
float sampleWaveformX (float position);

/** The 12 x 14 start or end handle, kept inside the waveform; the end handle drops to the bottom while the
    two marker lines are less than 24 apart. */
juce::Rectangle<float> getSampleMarkerBounds (float start, float end, bool isEnd);

/** Hit codes of `hitTestSampleWaveform`. */
namespace sampleMarker
{
constexpr int start = 3;
constexpr int end = 4;
} // namespace sampleMarker

/** `sampleMarker::start` or `sampleMarker::end` for a point on a handle or a marker line, else -1. */
int hitTestSampleWaveform (juce::Point<float> point, float start, float end);

/** True for the filters whose display keeps a 14-high row under the graph. */
bool isFilterWithTypeRow (Kind kind);

/** The response graph of a filter display. */
juce::Rectangle<float> getFilterResponseBounds (Kind kind);

/** The 10-Band EQ's graph. */
juce::Rectangle<float> getGraphicEqGraphBounds();

/** The 4-Band Parametric EQ's graph. */
juce::Rectangle<float> getParametricEqGraphBounds();

/** Brevo's graph. */
juce::Rectangle<float> getTiltEqGraphBounds();

/** The 10-Band EQ's "Graph" tab, or the "Sliders" tab when `second`. */
juce::Rectangle<float> getEqViewTabBounds (bool second);

/** Centre frequency in Hz of band 0..9 of the 10-Band EQ. */
float graphicEqBandFrequency (int band);

/** The 34-wide column of band 0..9 centred on its frequency. */
juce::Rectangle<float> getGraphicEqBandColumnBounds (int band);

/** The Advanced LFO's drawing area. */
juce::Rectangle<float> getAdvancedLfoDrawBounds();

/** Shape preset button 0..6 under the drawing area. */
juce::Rectangle<float> getAdvancedLfoShapeButtonBounds (int button);

/** The curve point 0..127 under x. */
int advancedLfoXToPoint (float x);

/** The curve value -1..1 at y. */
float advancedLfoYToValue (float y);

/** The button beside the Advanced LFO's knobs. */
juce::Rectangle<float> getAdvancedLfoSideButtonBounds();
} // namespace nodewharf
