#pragma once

#include "engine/kinds/KindSetup.h"

namespace nodewharf
{
// The set-up, pushes and display publishing of the host's inputs and outputs and the Host module; their
// render arms are in HostIoArms.h.

/** Compile step: the Host module's plug-in and buffer size, its CV assignments while it has a plug-in and
    is not bypassed, and its CV inputs that have a cable and drive an assigned parameter. Allocates. */
void applyHostSettings (RuntimeModule& module, const KindSetup& setup);

/** Compile step, a new processing state: the effect edition's output mixes the dry input in through a 5 ms
    ramp that starts where its Mix parameter stands. */
void setUpOutputState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
/** Compile step, a new processing state: the Host module's plug-in. */
void setUpHostState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);

/** Rate set-up: the level of an output or the gain of an input as a gain. */
void updateHostIoForSampleRate (RuntimeModule& module, double sampleRate, double bpm) noexcept;
} // namespace nodewharf
