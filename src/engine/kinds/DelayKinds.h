#pragma once

#include "engine/kinds/KindSetup.h"

namespace nodewharf
{
// The delays' set-up, pushes, resets and display publishing; their render arms are in DelayArms.h.

/** Compile step, a new processing state: the tape echo's tape, while not bypassed. Allocates. */
void setUpTapeEchoState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
/** Compile step, a new processing state: the feedback delay's history, while not bypassed and input L or R
    has a cable. Allocates. */
void setUpFeedbackDelayState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
/** Compile step, a new processing state: the digital delay's line, while not bypassed. Allocates. */
void setUpDigitalDelayState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);

/** Audio thread, a new note or a silenced voice: the feedback delay's and the digital delay's histories are
    forgotten, so reads beyond what is written from now on give silence. */
void resetFeedbackDelay (GraphEngine::Runtime& state) noexcept;
void resetDigitalDelay (GraphEngine::Runtime& state) noexcept;

/** Rate set-up: the tap echo's level as a gain and its time (synced at `bpm`, or free) and tap layout. */
void updateTapEchoForSampleRate (RuntimeModule& module, double sampleRate, double bpm) noexcept;

/** Compile step: a feedback delay keeps its history while the cables into L and R stay. */
bool feedbackDelayKeepsState (const RuntimeModule& module, const RuntimeModule& old) noexcept;
} // namespace nodewharf
