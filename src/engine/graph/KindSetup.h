#pragma once

#include "engine/graph/CompiledGraph.h"

namespace nodewharf
{
/** Which input ports of a module have at least one cable, by port. */
using PatchedInputs = std::vector<bool>;

/** Compile step, message thread; may allocate. Fills the settings of `module` that the renderer reads
    every sample without recomputing them, from its record, and raises the program-wide flags that the kind
    contributes to `graph` (MIDI output, device motion, snapshot-switch input). */
void applyKindSettings (RuntimeModule& module, const ModuleRecord& record, const PatchedInputs& patched,
                        CompiledGraph& graph, double sampleRate);

/** Compile step, message thread; may allocate. ADSR and DAHD: takes the curve tables of `previous` (the
    same module in the program being replaced, or null) while every curve parameter matches them, else
    builds a new set from a copy of them. Other kinds: nothing. */
void shareEnvelopeCurves (RuntimeModule& module, const RuntimeModule* previous);

/** Compile step, message thread; allocates. Makes and prepares the kernel states that `module`'s kind
    needs in a new processing state; kinds whose kernels are not built yet get none. */
void setUpProcessingState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
} // namespace nodewharf
