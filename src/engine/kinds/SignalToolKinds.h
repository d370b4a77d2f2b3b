#pragma once

#include "engine/kinds/KindSetup.h"

namespace nodewharf
{
// The signal tools' code beside their render arms (in SignalToolArms.h): compile-step set-up, rate and block
// pushes, resets and display publishing, as far as they need any. Compile-step functions run on the message
// thread and may allocate where they say so; the others run on the audio thread and never allocate.

/** Compile step: the inputs that take on the signal kind of what feeds them, the logic comparator's A and
    B, the sample-hold's input, and the sequential switch's signal inputs (all but clock, reset and select). */
bool logicComparatorTakesSourceSignal (int input) noexcept;
bool sampleHoldTakesSourceSignal (int input) noexcept;
bool sequentialSwitchTakesSourceSignal (int input) noexcept;

/** Compile step, pairs: the sample-hold's output holds a pair (always while not bypassed), the sequential
    switch's output any selectable input's, signal math's output A's (or B's while not bypassed), the
    rectifier's output its input's in the modes that keep a signal's sign. */
uint64_t sampleHoldPairs (const RuntimeModule& module, uint64_t pairedInputs) noexcept;
uint64_t sequentialSwitchPairs (const RuntimeModule& module, uint64_t pairedInputs) noexcept;
uint64_t signalMathPairs (const RuntimeModule& module, uint64_t pairedInputs) noexcept;
uint64_t rectifierPairs (const RuntimeModule& module, uint64_t pairedInputs) noexcept;

/** Compile step, a new processing state: a clock utility voice that is not bypassed gets its pulse queue and
    its own chance seed. Allocates. */
void setUpClockUtilityState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);

/** Compile step: a snapshot switch keeps its state while its cables stay. */
bool snapshotSwitchKeepsState (const RuntimeModule& module, const RuntimeModule& old) noexcept;
} // namespace nodewharf
