#pragma once

#include "faces/KindFace.h"

namespace nodewharf
{
// The faces of the tone kinds: the Limiter's history display and the Cassette's tape row and socket order.
// Panel units; message thread.
namespace toneFaces
{
extern const KindFace limiter;
extern const KindFace cassette;
} // namespace toneFaces
} // namespace nodewharf
