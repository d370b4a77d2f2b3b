#pragma once

#include "document/ModuleRecord.h"
#include "faces/model/DisplaySnapshot.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
// The compact live faces of the signal tools: the Rectifier's transfer
// plot, the CV Shaper's curve, and the shared face of the signal and MIDI utilities (LEDs, value rows, note
// names and a one-octave scale keyboard). Panel units; message thread.

/** The Rectifier's transfer plot for its mode (the identity while bypassed) with a live dot at the input of
    `live` when it is given and the input lies within -1..1. */
void paintRectifierFace (juce::Graphics& g, juce::Rectangle<float> area, const ModuleRecord& module,
                         const ModuleDisplaySnapshot* live);

/** The shared face of Quantizer, Clock Utilities, Logic / Comparator, Sample & Hold, Sequential Switch,
    MIDI Range, Random Notes, MIDI Transpose, Signal Math, Rectifier and MIDI Out. `live` is true when the
    snapshot is live data of the module; `hoveredKey` and `pressedKey` are keyboard keys or -1. */
void paintSignalToolsFace (juce::Graphics& g, juce::Rectangle<float> area, const ModuleRecord& module,
                           const ModuleDisplaySnapshot& snapshot, bool live, int hoveredKey, int pressedKey);

/** The pitch class 0..11 of the live note (output 0, rounded) while the gate (output 1) is above 0.5 and
    `live`; -1 otherwise. Random Notes and MIDI Range light their key by it. */
int liveNotePitchClass (const ModuleDisplaySnapshot& block, bool live);

/** The keyboard key (pitch class) lit by the note a Quantizer, MIDI Range or Random Notes plays, -1 for none:
    the Quantizer's live note less its transpose, the others' `liveNotePitchClass`. */
int activeScaleKey (const ModuleRecord& module, const ModuleDisplaySnapshot& snapshot, bool live);
} // namespace nodewharf
