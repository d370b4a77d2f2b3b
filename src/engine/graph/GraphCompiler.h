#pragma once

#include "engine/graph/CompiledGraph.h"

#include <optional>

namespace nodewharf
{
/** What the compile step takes from the engine besides the patch. */
struct CompileContext
{
    double sampleRate = 44100.0;
    /** The most recently published program, whose states the new one reuses; may be null. */
    const CompiledGraph* latest = nullptr;
    int outputBusMask = 1;
    /** Serial of the next new processing state; raised for each one made. */
    uint64_t stateSerialCounter = 0;
    /** Raised when the program carries a new snapshot morph. */
    uint64_t morphCounter = 0;
    /** The new states fault their long buffers in (`GraphEngine::Runtime::faultsInMemory`). */
    bool faultsInMemory = true;
};

/** Message thread, under the engine mutex; allocates. Builds the program for `patch`: validation,
    latency plan, evaluation order, one record per module voice with its processing state (the matching
    state of `context.latest` where the module's processing is unchanged), cable lists and histories. Null
    when the patch is invalid or cannot be ordered; nothing of `context.latest` is changed either way. */
std::unique_ptr<CompiledGraph> buildCompiledGraph (const Patch& patch,
                                                   const std::optional<SnapshotMorph>& morph,
                                                   CompileContext& context);
} // namespace nodewharf
