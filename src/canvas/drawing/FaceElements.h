#pragma once

#include "canvas/drawing/ModulePaintState.h"

namespace nodewharf
{
/** Message thread. The elements a few kinds show on their face besides the face body and the controls, in
    module units: the Host module's plug-in buttons, the Snapshot Switch's button or rows, the Complex
    Oscillator's dividers, the Random Notes' second display, the Sequential Switch's hints and the Advanced
    LFO's voicing buttons. */
void paintFaceElements (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state);
} // namespace nodewharf
