#pragma once

#include "engine/graph/CompiledGraph.h"

#include <vector>

namespace nodewharf
{
/** Which input ports of a module have at least one cable, by port. */
using PatchedInputs = std::vector<bool>;

/** What the compile step hands a kind's set-up for one module: its record, its cables and the program
    being built. Message thread. */
struct KindSetup
{
    const ModuleRecord& record;
    const PatchedInputs& patched;
    /** Simple and complex oscillators: bit n when output n (modulo 32) has a cable. */
    uint32_t usedOutputs = 0;
    /** Voice 0 of the same module in the program being replaced, or null. */
    const RuntimeModule* previous = nullptr;
    CompiledGraph& graph;
    double sampleRate = 44100.0;

    /** Input `port` has at least one cable. */
    bool isPatched (int port) const noexcept
    {
        return port >= 0 && (size_t) port < patched.size() && patched[(size_t) port];
    }

    /** Bit p for each input port p below 32 that has a cable. */
    int32_t patchedInputMask() const noexcept;

    /** The ports from `firstPort` on that have a cable, ascending. Allocates. */
    std::vector<int32_t> patchedInputsFrom (int firstPort) const;
};

/** Compile step, message thread; may allocate. Fills the settings of `module` that the renderer reads
    every sample without recomputing them, and raises the program-wide flags that the kind contributes to
    the program (MIDI output, device motion, snapshot-switch input): one line per kind, naming its family's
    set-up. */
void applyKindSettings (RuntimeModule& module, const KindSetup& setup);

/** Compile step, message thread; allocates. Makes and prepares the kernel states that `module`'s kind
    needs in a new processing state: one line per kind, naming its family's set-up; kinds whose kernels are
    not built yet get none. */
void setUpProcessingState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);

/** Compile step. Whether input `input` of a module of kind `k` takes on the signal kind of whatever feeds it
    instead of its catalogue port's (the oscillators' sync, the signal tools' signal inputs): one line per
    kind with such inputs. */
bool takesSourceSignal (Kind k, int input) noexcept;

/** Compile step, message thread. Whether voice `module` may keep the processing state of `old`, the same
    voice of the same module in the program being replaced, as far as its kind decides (the compile step
    checks what every kind shares): one line per kind with a rule of its own, naming its family's rule. */
bool keepsProcessingState (const RuntimeModule& module, const RuntimeModule& old) noexcept;

/** Any thread. The samples by which a module of `record`'s kind delays its signal at `sampleRate`, besides a
    hosted plug-in's (which the engine measures itself): one line per kind that delays, naming its family's
    rule. */
int32_t kindLatency (const ModuleRecord& record, double sampleRate) noexcept;
} // namespace nodewharf
