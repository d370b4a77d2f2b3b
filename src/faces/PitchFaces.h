#pragma once

#include "faces/KindFace.h"

namespace nodewharf
{
// The faces of the pitch effects: the Frequency Shifter's and the Pitch Shifter's input and output spectra.
// Panel units; message thread.
namespace pitchFaces
{
extern const KindFace frequencyShifter;
extern const KindFace pitchShifter;
} // namespace pitchFaces
} // namespace nodewharf
