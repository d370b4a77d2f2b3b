#pragma once

#include "canvas/drawing/ModulePaintState.h"

namespace nodewharf
{
/** A kind whose face body is drawn among its face elements rather than by the face body painter: the Host,
    the Text module, the Snapshot Switch, the surface faces and every record of an External Module type. */
bool hasOwnFaceBody (const ModuleRecord& module);

/** Message thread. The elements a few kinds show on their face besides the face body and the controls, in
    module units: the Host face and its plug-in buttons, an External Module's placeholder, the Text module's
    page, the Bounce Pad, Tilt and Motion surfaces, the Snapshot Switch's button or rows, the mixers' Mono and
    Stereo buttons, the Complex Oscillator's dividers, the Random Notes' second display, the Sequential
    Switch's hints, the Advanced LFO's voicing buttons, the Parametric EQ's band labels and the Pitch Shifter's
    and Cassette's caption arrow. */
void paintFaceElements (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state);

/** The live part of a Bounce Pad (its puck), Tilt or Motion face (silhouette and bars) inside `surface`. */
void paintLiveSurfaceOverlay (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state,
                              juce::Rectangle<float> surface);
} // namespace nodewharf
