#pragma once

#include "engine/kinds/KindSetup.h"

namespace nodewharf
{
// The pads', gestures', device motion and MIDI out modules' set-up and pushes; their render arms are not
// written yet.

/** Compile step: a MIDI out module that is not bypassed gives the program MIDI output. */
void applyMidiOutSettings (RuntimeModule& module, const KindSetup& setup);
/** Compile step: tilt's and motion's output count; one that is not bypassed and reads the device asks the
    program for the motion sensors. */
void applyMotionSettings (RuntimeModule& module, const KindSetup& setup);
} // namespace nodewharf
