#pragma once

#include "faces/KindFace.h"

namespace nodewharf
{
// The faces of the signal tools: the Snapshot Switch's list of saved snapshots (or the button that opens
// them) and what lies under a point of it, its triggers that show one input for each saved slot, with their
// places, numbers and the snapshot names their hints give, and its triggers caption. Panel units; message
// thread.
namespace signalToolFaces
{
extern const KindFace snapshotSwitch;
} // namespace signalToolFaces
} // namespace nodewharf
