#pragma once

#include "faces/ModulePaintState.h"

namespace nodewharf
{
// A module's controls, one slot per parameter the face shows: a knob with its value box, a selector box or
// a row of option segments, with its caption, hover state and the live value of a patched modulation input;
// then the lock and MIDI-learn marks over them. Module units; message thread.

/** The parameter slot `slot` shows, or -1 when the slot is not drawn: the kinds' hidden parameters, run and
    clock-source switches, the members of a tempo-sync pair (slot 0 shows the division while synced), the
    parameters the face keeps off its panel and those its present mode or cables leave out (bit n of
    `patchedInputs` set while input n has a cable). */
int shownParameterForSlot (const ModuleRecord& module, int slot, uint32_t patchedInputs);

/** The caption over parameter `p`'s slot: its name, shortened on the Pitch Shifter's formant shift
    ("Shift") and the Parametric EQ's band controls ("Freq", then the name after its first word). */
juce::String getSlotCaption (Kind kind, int p);

/** Every shown control of the module. */
void paintModuleControls (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state);

/** The lock marks (lock editing, locked parameters) and the MIDI-learn outline and badge of every control. */
void paintControlMarks (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state);
} // namespace nodewharf
