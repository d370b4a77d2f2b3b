#pragma once

#include "engine/kinds/KindSetup.h"

namespace nodewharf
{
// The MIDI and note modules' set-up, pushes and display publishing; their render arms are in NoteArms.h.

/** Compile step: MIDI In's channel and key priority. */
void applyMidiInSettings (RuntimeModule& module, const KindSetup& setup);
/** Compile step: the quantizer's scale mask from its scale and note switches. */
void applyQuantizerSettings (RuntimeModule& module, const KindSetup& setup);
/** Compile step: MIDI range's and random notes' scale mask from their note controls. */
void applyNoteRangeSettings (RuntimeModule& module, const KindSetup& setup);
} // namespace nodewharf
