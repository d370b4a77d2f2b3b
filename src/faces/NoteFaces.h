#pragma once

#include "faces/KindFace.h"

namespace nodewharf
{
// The faces of the note modules: MIDI In's last note, velocity lights and voices in use, the Arpeggiator's
// held chord and the notes its voices play, and the MPE Controls' gesture bars or, while MPE is off for the
// instance, its Enable MPE button. Panel units; message thread.
namespace noteFaces
{
extern const KindFace midiIn;
extern const KindFace arpeggiator;
extern const KindFace mpeControls;
} // namespace noteFaces
} // namespace nodewharf
