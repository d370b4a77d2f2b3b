#pragma once

#include "engine/kinds/SlotPublisher.h"

namespace nodewharf
{
// The test instruments' set-up, pushes and display publishing; their render arms are not written yet.

/** Display: the visualizer's traces are valid. */
void publishVisualizerSlot (SlotPublisher& p) noexcept;

/** Compile step, pairs: the vintage scope's THRU output as its Y input. */
uint64_t vintageScopePairs (const RuntimeModule& module, uint64_t pairedInputs) noexcept;

/** Compile step: a visualizer keeps its captures while its cables stay. */
bool visualizerKeepsState (const RuntimeModule& module, const RuntimeModule& old) noexcept;
} // namespace nodewharf
