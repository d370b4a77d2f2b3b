#pragma once

#include "engine/kinds/KindSetup.h"

namespace nodewharf
{
// The signal tools' set-up; their render arms are in SignalToolArms.h.

/** Compile step, pairs: the sample-hold's output holds a pair (always while not bypassed), the sequential
    switch's output any selectable input's, signal math's output A's (or B's while not bypassed), the
    rectifier's output its input's in the modes that keep a signal's sign. */
uint64_t sampleHoldPairs (const RuntimeModule& module, uint64_t pairedInputs) noexcept;
uint64_t sequentialSwitchPairs (const RuntimeModule& module, uint64_t pairedInputs) noexcept;
uint64_t signalMathPairs (const RuntimeModule& module, uint64_t pairedInputs) noexcept;
uint64_t rectifierPairs (const RuntimeModule& module, uint64_t pairedInputs) noexcept;

/** Compile step: a snapshot switch keeps its state while its cables stay. */
bool snapshotSwitchKeepsState (const RuntimeModule& module, const RuntimeModule& old) noexcept;
} // namespace nodewharf
