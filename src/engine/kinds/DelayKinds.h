#pragma once

#include "engine/kinds/KindSetup.h"
#include "engine/render/BlockRenderPass.h"

namespace nodewharf
{
// The delays' code beside their render arms (in DelayArms.h): compile-step set-up, rate and block pushes,
// resets and display publishing, as far as they need any. Compile-step functions run on the message thread
// and may allocate where they say so; the others run on the audio thread and never allocate.

/** Compile step: a feedback delay keeps its history while the cables into L and R stay. */
bool feedbackDelayKeepsState (const RuntimeModule& module, const RuntimeModule& old) noexcept;

/** Compile step, a new processing state: the tape echo's tape, while not bypassed. Allocates. */
void setUpTapeEchoState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
/** Compile step, a new processing state: the feedback delay's history, while not bypassed and input L or R
    has a cable. Allocates. */
void setUpFeedbackDelayState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
/** Compile step, a new processing state: the digital delay's line, while not bypassed. Allocates. */
void setUpDigitalDelayState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);

/** Compile step, a new processing state: the tap echo with its history sized (32 MiB or more), while not
    bypassed. Allocates. */
void setUpTapEchoState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
/** Compile step, a new processing state: the BBD echo's line, while not bypassed. Allocates. */
void setUpBbdEchoState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);

/** Rate set-up: the tap echo's level as a gain and its time (synced at `bpm`, or free) and tap layout. */
void updateTapEchoForSampleRate (RuntimeModule& module, double sampleRate, double bpm) noexcept;

/** Audio thread, block start: the tap echo takes the blocks its pool thread made, and its time and tail for
    the block unless a morph or a cable at TIME or TAIL moves them per sample; its output level heads for
    its gain. Offline rendering lets it allocate a longer history at once. */
void prepareTapEchoBlock (RuntimeModule& module, const BlockRenderPass& pass) noexcept;

/** Message thread, while nothing renders: every tap echo of `graph` (may be null) gives its history back
    and passes its input until a compile prepares it again. */
void releaseTapEchoes (CompiledGraph* graph);

/** Audio thread, a new note or a silenced voice: the feedback delay's and the digital delay's histories are
    forgotten, so reads beyond what is written from now on give silence. */
void resetFeedbackDelay (GraphEngine::Runtime& state) noexcept;
void resetDigitalDelay (GraphEngine::Runtime& state) noexcept;
} // namespace nodewharf
