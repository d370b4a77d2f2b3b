#pragma once

#include "faces/KindFace.h"

namespace nodewharf
{
// The faces of the test instruments: each drawn as the front panel of its instrument, on the grained panel
// with its printed legends, rails and screws. Panel units; message thread.
namespace testEquipmentFaces
{
/** The eight instruments with a live panel under their own knobs and switches. */
extern const KindFace instrument;
/** The DIGITIMER, with its pin board and cycle counters, and the Geiger Counter with its count-rate meter. */
extern const KindFace digitimer;
extern const KindFace geigerCounter;
} // namespace testEquipmentFaces
} // namespace nodewharf
