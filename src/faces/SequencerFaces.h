#pragma once

#include "document/ModuleRecord.h"
#include "faces/KindFace.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
// The faces of the step sequencers and the transport row every clocked module shares: the Step Sequencer's
// notes grid, the Euclidean ring with its playhead, Pattern's bipolar bars, and the Play/Stop, reset and
// clock-source buttons. Each painter tests its area against the clip first and keeps no state. Panel units;
// message thread.
namespace sequencerFaces
{
extern const KindFace stepSequencer;
extern const KindFace euclidean;
extern const KindFace pattern;
} // namespace sequencerFaces

/** The step a clocked module shows, or -1: none while bypassed, without data, stopped, or following a host
    transport that does not run (unless its clock input is patched). */
int clockedStepShown (const ModuleRecord& module, const ModuleDisplaySnapshot& snapshot,
                      bool transportRunning, uint32_t patchedInputs);

/** The learn outline of a cell waiting for a learned note. */
void paintCellOutline (juce::Graphics& g, juce::Rectangle<float> bounds);

/** A pill: a dark base tinted by `fillMix` of `accent` (more when highlighted) and outlined by `outlineMix`
    of it (all of it when highlighted). */
void paintPillBackground (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Colour accent,
                          bool highlighted, float fillMix, float outlineMix);

/** A Play/Stop button: a play triangle and "Play", or a stop square and "Stop" while running. */
void paintTransportButton (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Colour accent,
                           bool enabled, bool running, juce::Point<float> pointer);

/** A two-state pill; returns the colour of the label the caller draws on it. */
juce::Colour paintToggleButton (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Colour accent,
                                bool enabled, bool on, bool hovered);

/** The Step Sequencer's 32 cells: step number, gate dot and note name; `currentStep` and `learnStep` -1 for
    none. */
void paintStepSequencerGrid (juce::Graphics& g, const ModuleRecord& module, int currentStep, int learnStep,
                             bool pressHeld);

/** The Euclidean ring: its step dots and note labels, hits by `hits` and `offset`, the playhead at
    `currentStep` plus `stepPosition` (0..1) of a step; -1 for none. */
void paintEuclideanRing (juce::Graphics& g, const ModuleRecord& module, int currentStep, float stepPosition,
                         int hits, int offset, int learnStep, bool pressHeld);

/** What the Euclidean playhead sweeps moving from `a` to `b` of step `step` of `steps`: the rectangle to
    repaint instead of the ring. */
juce::Rectangle<float> getEuclideanPlayheadRepaintBounds (int step, int steps, float a, float b);

/** Pattern's sixteen bipolar bars with their numbers and value boxes. */
void paintPatternFace (juce::Graphics& g, const ModuleRecord& module, juce::Point<float> pointer);

/** The transport row of a kind with a run switch: Play/Stop, reset, the "Host"/"Free" selector and, on the
    note sequencers, the "Notes" button. */
void paintTransportRow (juce::Graphics& g, const ModuleRecord& module, bool resetLit,
                        juce::Point<float> pointer);
} // namespace nodewharf
