#pragma once

#include "engine/kinds/KindSetup.h"

namespace nodewharf
{
// The pads', gestures', device motion and MIDI out modules' code beside their render arms (not written yet):
// compile-step set-up, rate and block pushes, resets and display publishing, as far as they need any.
// Compile-step functions run on the message thread and may allocate where they say so; the others run on the
// audio thread and never allocate.

/** Compile step: a MIDI out module that is not bypassed gives the program MIDI output. */
void applyMidiOutSettings (RuntimeModule& module, const KindSetup& setup);
/** Compile step: tilt's and motion's output count; one that is not bypassed and reads the device asks the
    program for the motion sensors. */
void applyMotionSettings (RuntimeModule& module, const KindSetup& setup);

/** Rate set-up: the bounce pad's friction as a per-sample factor at `sampleRate`. */
void updateBouncePadForSampleRate (RuntimeModule& module, double sampleRate, double bpm) noexcept;
/** Rate set-up: tilt's and motion's smoothing as a per-sample coefficient at `sampleRate`, 1 for none. */
void updateMotionForSampleRate (RuntimeModule& module, double sampleRate, double bpm) noexcept;
} // namespace nodewharf
