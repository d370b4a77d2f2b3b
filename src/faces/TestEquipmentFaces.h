#pragma once

#include "faces/KindFace.h"

namespace nodewharf
{
// The faces of the test instruments: each drawn as the front panel of its instrument, on the grained panel
// with its printed legends, rails and screws. Panel units; message thread.
namespace testEquipmentFaces
{
extern const KindFace instrument;
} // namespace testEquipmentFaces
} // namespace nodewharf
