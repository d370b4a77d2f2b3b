#pragma once

#include "engine/kinds/KindSetup.h"
#include "engine/kinds/SlotPublisher.h"

namespace nodewharf
{
// The host inputs', outputs' and Host module's code beside their render arms (in HostIoArms.h): compile-step
// set-up, rate and block pushes, resets and display publishing, as far as they need any. Compile-step
// functions run on the message thread and may allocate where they say so; the others run on the audio thread
// and never allocate.

/** Compile step: the Host module's plug-in and buffer size, its CV assignments while it has a plug-in and
    is not bypassed, and its CV inputs that have a cable and drive an assigned parameter. Allocates. */
void applyHostSettings (RuntimeModule& module, const KindSetup& setup);

/** Compile step, a new processing state: the effect edition's output mixes the dry input in through a 5 ms
    ramp that starts where its Mix parameter stands. */
void setUpOutputState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
/** Compile step, a new processing state: the Host module's plug-in, acquired for the state, and with one
    the bridge to its blocks at the module's buffer size. Allocates. */
void setUpHostState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);

/** Rate set-up: the level of an output or the gain of an input as a gain. */
void updateHostIoForSampleRate (RuntimeModule& module, double sampleRate, double bpm) noexcept;

/** Display: the output's meters, held peaks and smoothed mean squares of what it adds to the main bus,
    while metered (else 0), and their summary. */
void publishOutputSlot (SlotPublisher& p) noexcept;
/** Display: the sidechain input's meters as the output's, starting from 0 when the slot takes the module. */
void publishSidechainInputSlot (SlotPublisher& p) noexcept;
/** Display: the multi-out's meters per bus channel, carried over while the slot keeps the module and its
    meters, and their summary, where a mono bus shows its level on both sides. */
void publishMultiOutSlot (SlotPublisher& p) noexcept;
} // namespace nodewharf
