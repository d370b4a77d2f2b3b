#pragma once

#include "faces/KindFace.h"

namespace nodewharf
{
// The faces of the effects: the Frequency Shifter's and the Pitch Shifter's input and output spectra, the
// live pictures of the Waveshaper, Phaser, Flanger, Decimator and Ring Modulator, the Diode's drive strip and
// the Chorus's sweeps. Panel units; message thread.
namespace effectFaces
{
extern const KindFace diode;
extern const KindFace chorus;
extern const KindFace frequencyShifter;
extern const KindFace pitchShifter;
extern const KindFace waveshaper;
extern const KindFace phaser;
extern const KindFace flanger;
extern const KindFace decimator;
extern const KindFace ringModulator;
} // namespace effectFaces
} // namespace nodewharf
