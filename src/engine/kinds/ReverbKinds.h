#pragma once

#include "engine/kinds/KindSetup.h"
#include "engine/kinds/SlotPublisher.h"

namespace nodewharf
{
struct BlockRenderPass;

// The reverbs' code beside their render arms (in ReverbArms.h): compile-step set-up, rate and block pushes,
// resets and display publishing, as far as they need any. Compile-step functions run on the message thread
// and may allocate where they say so; the others run on the audio thread and never allocate.

/** Compile step, a new processing state: the diffuser's lines, while not bypassed. Allocates. */
void setUpDiffuserState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
/** Compile step, a new processing state: the spring tank with its design in use and its noise stage, while
    not bypassed. A rate the tank refuses leaves it unprepared, passing its input through. Allocates. */
void setUpSpringReverbState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
/** Compile step, a new processing state: the room with its design in use, while not bypassed. Allocates. */
void setUpRoomReverbState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
/** Compile step, a new processing state: the hall, while not bypassed. Allocates. */
void setUpHallReverbState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);

/** Rate set-up: the sixteen settings of the spring tank from its values, pushed at the next block start. */
void updateSpringReverbForSampleRate (RuntimeModule& module, double sampleRate, double bpm) noexcept;

/** Audio thread, block start: the spring tank hears its high chirps, takes settings not pushed yet and a
    click from the face on one of its springs. */
void prepareSpringReverbBlock (RuntimeModule& module, BlockRenderPass& pass) noexcept;
/** Audio thread, block start: the room aims at its values; a changed room crossfades to its new design. */
void prepareRoomReverbBlock (RuntimeModule& module) noexcept;
/** Audio thread, block start: the hall aims at its values. */
void prepareHallReverbBlock (RuntimeModule& module) noexcept;

/** Audio thread, a new note or a silenced voice: the hall forgets everything it heard. */
void resetHallReverb (GraphEngine::Runtime& state) noexcept;

/** Display: as `publishScalarSlot`; a spring's excitation that has decayed below what the face can show
    reads 0, so a silent tank shows still springs. */
void publishSpringReverbSlot (SlotPublisher& p) noexcept;
} // namespace nodewharf
