#pragma once

#include "faces/ModulePaintState.h"

namespace nodewharf
{
/** A kind whose face body is drawn among its face elements rather than by the face body painter: the Host,
    the Text module, the Snapshot Switch, the kinds whose face says so and every record of an External Module
    type. */
bool hasOwnFaceBody (const ModuleRecord& module);

/** Message thread. The elements a few kinds show on their face besides the face body and the controls, in
    module units: the elements of the kind's face, the Host face and its plug-in buttons, an External
    Module's placeholder, the Text module's page, the Snapshot Switch's button or rows, the mixers' Mono and
    Stereo buttons, the Complex Oscillator's dividers, the Random Notes' second display, the Sequential
    Switch's hints, the Advanced LFO's voicing buttons, the Parametric EQ's band labels and the caption
    arrows. */
void paintFaceElements (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state);
} // namespace nodewharf
