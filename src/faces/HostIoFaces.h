#pragma once

#include "faces/KindFace.h"

namespace nodewharf
{
// The faces of the host's outputs and inputs: the Audio Output's and the Sidechain Input's left and right
// meters with their peak readouts, and the Multi Out's meter pair under each bus's sockets. Panel units;
// message thread.
namespace hostIoFaces
{
extern const KindFace output;
extern const KindFace sidechainInput;
extern const KindFace multiOut;
} // namespace hostIoFaces
} // namespace nodewharf
