#pragma once

#include "engine/kinds/SlotPublisher.h"

namespace nodewharf
{
// The drum voices' code beside their render arms (in PercussionArms.h): compile-step set-up, resets and the
// voice their face shows. Compile-step functions run on the message thread and may allocate where they say
// so; the others run on the audio thread and never allocate.

/** Compile step, a new processing state: the drum voice of the module's kind at `sampleRate`, its noise
    seeded from the module id and the voice index. Allocates. */
void setUpPercussionState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);

/** Audio thread, a new note or a silenced voice: a gate input still high counts as a new hit. */
void resetPercussionTriggers (GraphEngine::Runtime& state) noexcept;

/** Display: from the newest voice on, the sounding voice hit most recently; the newest one while none
    sounds. */
int percussionShownVoice (const GraphEngine& engine, const RuntimeModule& first) noexcept;
} // namespace nodewharf
