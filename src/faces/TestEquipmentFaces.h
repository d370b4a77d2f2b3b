#pragma once

#include "faces/KindFace.h"

namespace nodewharf
{
// The faces of the test instruments: each drawn as the front panel of its instrument, on the grained panel
// with its printed legends, rails and screws. Panel units; message thread.
namespace testEquipmentFaces
{
/** The eight instruments whose knobs are their own. */
extern const KindFace instrument;
/** The DIGITIMER and the Geiger Counter, whose controls keep the general forms for now. */
extern const KindFace digitimer;
extern const KindFace geigerCounter;
} // namespace testEquipmentFaces
} // namespace nodewharf
