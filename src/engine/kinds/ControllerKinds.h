#pragma once

#include "engine/kinds/KindSetup.h"

namespace nodewharf
{
struct BlockRenderPass;

// The pads', gestures', device motion and MIDI out modules' code beside their render arms (in
// ControllerArms.h): compile-step set-up, rate and block pushes, as far as they need any. Compile-step
// functions run on the message thread and may allocate where they say so; the others run on the audio thread
// and never allocate.

/** Compile step: a MIDI out module that is not bypassed gives the program MIDI output. */
void applyMidiOutSettings (RuntimeModule& module, const KindSetup& setup);
/** Compile step: tilt's and motion's output count; one that is not bypassed and reads the device asks the
    program for the motion sensors. */
void applyMotionSettings (RuntimeModule& module, const KindSetup& setup);

/** Compile step, a new processing state: the pads' empty press ring and their pulses at `sampleRate`.
    Allocates. */
void setUpPadsState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
/** Compile step, a new processing state of a bounce pad that is not bypassed: its gesture slot and the puck
    at rest in the centre. Allocates. */
void setUpBouncePadState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
/** Compile step, a new processing state: tilt's and motion's outputs start at their manual values when the
    source is "Manual", else at 0. */
void setUpMotionState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);

/** Rate set-up: the bounce pad's friction as a per-sample factor at `sampleRate`. */
void updateBouncePadForSampleRate (RuntimeModule& module, double sampleRate, double bpm) noexcept;
/** Rate set-up: tilt's and motion's smoothing as a per-sample coefficient at `sampleRate`, 1 for none. */
void updateMotionForSampleRate (RuntimeModule& module, double sampleRate, double bpm) noexcept;

/** Block start: the bounce pad takes the gesture the face posted last, unless the face holds the slot. */
void prepareBouncePadBlock (RuntimeModule& module) noexcept;
/** Block start: tilt's and motion's targets from the block's device readings or the manual values, and
    whether the outputs move this block. */
void prepareMotionBlock (RuntimeModule& module, const BlockRenderPass& pass) noexcept;
} // namespace nodewharf
