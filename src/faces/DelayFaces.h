#pragma once

#include "faces/KindFace.h"

namespace nodewharf
{
// The faces of the delays: the Tape Echo's reel-to-reel machine, its two reel flanges turning with the
// tape, the Tap Echo's taps, the Pitch Relay's level lanes and the Granular FX's capture buffer. Panel units; message thread.
namespace delayFaces
{
extern const KindFace echo;
extern const KindFace tapEcho;
extern const KindFace pitchRelay;
extern const KindFace granularFx;
} // namespace delayFaces
} // namespace nodewharf
