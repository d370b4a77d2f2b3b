#pragma once

#include "faces/KindFace.h"

namespace nodewharf
{
// The faces of the signal tools: the live LEDs, values, notes and scale keyboard of the utilities, the
// Rectifier's plot, and the Snapshot Switch's list of saved snapshots (or the button that opens
// them) and what lies under a point of it, its triggers that show one input for each saved slot, with their
// places, numbers and the snapshot names their hints give, and its triggers caption. Panel units; message
// thread.
namespace signalToolFaces
{
extern const KindFace snapshotSwitch;
/** The shared live face of the signal and MIDI utilities (Quantizer, Clock Utilities, Logic / Comparator,
    Sample & Hold, Sequential Switch, MIDI Range, Random Notes, MIDI Transpose, Signal Math, MIDI Out). */
extern const KindFace utility;
/** The Rectifier: its transfer plot over the utilities' value row. */
extern const KindFace rectifier;
} // namespace signalToolFaces
} // namespace nodewharf
