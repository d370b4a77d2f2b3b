#pragma once

#include "document/Patch.h"

namespace nodewharf
{
/** Any thread. A new module of a kind with every parameter at its catalogue default (the kind's base form:
    no extra inputs, no submix outputs) at `position`. */
ModuleRecord makeModuleRecord (Kind kind, int32_t id, juce::Point<float> position);

/** Any thread. The patch a new instrument document starts with: MIDI input, oscillator, filter, VCA, LFO,
    envelope, tape echo and output, wired as a simple voice, with macros on the filter and the echo. */
Patch makeDefaultInstrumentPatch();

/** Any thread. The patch a new effect document starts with: the audio input wired straight to the output. */
Patch makeDefaultEffectPatch();
} // namespace nodewharf
