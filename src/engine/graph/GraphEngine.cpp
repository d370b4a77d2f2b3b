/*
 * Compiles patches into programs, hands them to the audio thread and frees them once they are
 * played out. `compileRuntime` exchanges a new program into `pendingGraph`, `takePendingRuntime`
 * empties that slot, `retireRuntime` pushes a replaced program onto `retiredGraphs`, and
 * `drainRetired` frees that list. The message side works under the engine mutex, while the two
 * audio-thread functions use atomics alone. Hosted plug-in states leave through a list declared
 * outside the locked scope, so clearing it runs with the mutex free.
 */
#include "engine/graph/GraphEngine.h"

#include "document/GraphComparison.h"
#include "engine/graph/EngineRoutines.h"
#include "engine/graph/GraphCompiler.h"
#include "engine/kinds/DelayKinds.h"
#include "engine/render/RenderSteps.h"
#include "hosting/HostedPlugin.h"

#include <cmath>

namespace nodewharf
{
namespace
{
/** The plug-ins of the patch's Host modules; with `playingOnly` only those of modules not bypassed. */
std::vector<std::shared_ptr<HostedPlugin>> hostedPluginsOf (const Patch& patch, bool playingOnly)
{
    std::vector<std::shared_ptr<HostedPlugin>> plugins;
    for (const auto& module : patch.modules)
        if (module.kind == kind::host && module.hostedPlugin != nullptr && ! (playingOnly && module.bypassed))
            plugins.push_back (module.hostedPlugin);
    return plugins;
}
} // namespace

GraphEngine::GraphEngine()
    : GraphEngine (TuningClientOps {})
{
}

GraphEngine::GraphEngine (TuningClientOps tuningOps)
    : mailboxes (mutex,
                 [this] (int32_t moduleId) -> std::optional<uint64_t>
                 {
                     if (! patchCopy.has_value())
                         return std::nullopt;
                     for (const auto& module : patchCopy->modules)
                         if (module.id == moduleId)
                             return module.instanceToken;
                     return std::nullopt;
                 })
    , notes (tuningOps)
    , renderSteps (std::make_unique<RenderStepTable>())
{
}

GraphEngine::~GraphEngine()
{
    HostedStateList hosted;
    latestGraph = nullptr;
    collectHostedPlugins (hosted, std::exchange (currentGraph, nullptr));
    collectHostedPlugins (hosted, pendingGraph.exchange (nullptr));
    drainRetired (hosted);
    hosted.clear();
    patchCopy.reset();
}

void GraphEngine::drainRetired (HostedStateList& hosted)
{
    // Detaches the whole chain in one step: a program retired meanwhile starts a new list and
    // waits for the next call.
    auto* graph = retiredGraphs.exchange (nullptr);
    while (graph != nullptr)
    {
        // Read before the program is freed, since the link lives inside it.
        auto* next = graph->nextRetired;
        collectHostedPlugins (hosted, graph);
        graph = next;
    }
}

void GraphEngine::prepare (HostedStateList& hosted, double rate, const Patch& patch, bool preparePlugins)
{
    released = false;
    prepared = true;
    // With no latest program the compile below has no states to reuse, so modules start afresh.
    // The pointer owns nothing; the pending slot or `currentGraph` owns its target, freed next.
    latestGraph = nullptr;
    sampleRate = std::isfinite (rate) && rate > 0.0 ? rate : 44100.0;

    collectHostedPlugins (hosted, std::exchange (currentGraph, nullptr));
    collectHostedPlugins (hosted, pendingGraph.exchange (nullptr));
    drainRetired (hosted);
    patchCopy.reset();

    notes.reset (mpeWord.load());
    pendingPitchWheel.store (-1);
    pendingModWheel.store (-1);
    mailboxes.clear();
    releaseMidiOutNotes = true;
    renderer = RendererState {};
    // The step table describes a program that was just freed, so it must be empty before the next
    // block.
    renderSteps->count = 0;

    compileRuntime (hosted, patch, preparePlugins, std::nullopt);
}

void GraphEngine::prepareLocked (double rate, const Patch& patch)
{
    HostedStateList hosted;
    {
        const std::lock_guard<std::mutex> lock (mutex);
        prepare (hosted, rate, patch, true);
    }
    hosted.clear();
}

// Equal graphs are not enough: a module with the same id but another instance token, or a pattern
// sequencer with another step revision, still forces a compile. When this returns true,
// `patchCopy` keeps its earlier contents.
bool GraphEngine::compiledProgramStays (const Patch& patch, const std::optional<SnapshotMorph>& morph) const
{
    if (morph.has_value() || ! patchCopy.has_value() || ! graphsEqual (*patchCopy, patch))
        return false;

    for (const auto& module : patch.modules)
    {
        const auto it = std::find_if (patchCopy->modules.begin(), patchCopy->modules.end(),
                                      [&module] (const ModuleRecord& m) { return m.id == module.id; });
        if (it == patchCopy->modules.end() || it->instanceToken != module.instanceToken)
            return false;
        if (isPatternSequencerKind (module.kind) && it->stepRevision != module.stepRevision)
            return false;
    }
    return true;
}

void GraphEngine::applyPatch (const Patch& patch, const std::optional<SnapshotMorph>& morph)
{
    HostedStateList hosted;
    {
        const std::lock_guard<std::mutex> lock (mutex);
        drainRetired (hosted);
        if (! compiledProgramStays (patch, morph))
            compileRuntime (hosted, patch, false, morph);
    }
    hosted.clear();
}

void GraphEngine::releaseResources()
{
    HostedStateList hosted;
    {
        const std::lock_guard<std::mutex> lock (mutex);
        released = true;
        drainRetired (hosted);
        releaseTapEchoes (currentGraph);
        releaseTapEchoes (pendingGraph.load());
    }
    hosted.clear();
}

void GraphEngine::reprepare()
{
    HostedStateList hosted;
    std::vector<std::shared_ptr<HostedPlugin>> plugins;
    {
        const std::lock_guard<std::mutex> lock (mutex);
        if (! patchCopy.has_value() || released)
            return;
        // `prepare` resets `patchCopy` before it compiles, so a reference to the stored patch
        // would dangle.
        const Patch copy = *patchCopy;
        plugins = hostedPluginsOf (copy, false);
        prepare (hosted, sampleRate, copy, false);
    }
    // Runs after the mutex is released; the shared pointers gathered above keep the plug-ins alive
    // until then.
    for (const auto& plugin : plugins)
        plugin->resetInstance();
    hosted.clear();
}

CompensationStatus GraphEngine::refreshHostedPlugins (bool finishLoading)
{
    // The list is gathered under the mutex but waited on without it, so a slow load does not block
    // other callers. Waiting comes first so that the latency comparison below sees the loaded
    // plug-ins.
    if (finishLoading)
    {
        std::vector<std::shared_ptr<HostedPlugin>> waiting;
        {
            const std::lock_guard<std::mutex> lock (mutex);
            if (patchCopy.has_value())
                waiting = hostedPluginsOf (*patchCopy, true);
        }
        for (const auto& plugin : waiting)
            if (! plugin->isInstancePublished())
                plugin->waitForLoadOffline();
    }

    HostedStateList hosted;
    CompensationStatus status;
    {
        const std::lock_guard<std::mutex> lock (mutex);
        if (latestGraph != nullptr && patchCopy.has_value())
        {
            if (buildLatencyTable (*patchCopy) != latestGraph->hostLatencies)
            {
                const Patch copy = *patchCopy;
                compileRuntime (hosted, copy, false, std::nullopt);
            }
            // Read after the possible recompile, so it belongs to the new program, or to the old
            // one if the compile was refused.
            status = latestGraph->compensation;
        }
    }
    hosted.clear();
    return status;
}

void GraphEngine::collectRetiredRuntimes()
{
    HostedStateList hosted;
    {
        const std::unique_lock<std::mutex> lock (mutex, std::try_to_lock);
        if (! lock.owns_lock())
            return;
        drainRetired (hosted);
    }
    hosted.clear();
}

void GraphEngine::retireRuntime (CompiledGraph* graph) noexcept
{
    if (graph == nullptr)
        return;
    // A failed exchange stores the head it found in `head`, and the loop links again. If B was the
    // head and a drain empties the list first, the retry links the program to null instead of the
    // freed B.
    auto* head = retiredGraphs.load();
    do
        graph->nextRetired = head;
    while (! retiredGraphs.compare_exchange_weak (head, graph));
}

CompiledGraph* GraphEngine::takePendingRuntime() noexcept
{
    return pendingGraph.exchange (nullptr);
}

void GraphEngine::compileRuntime (HostedStateList& hosted, const Patch& patch, bool preparePlugins,
                                  const std::optional<SnapshotMorph>& morph)
{
    CompileContext context;
    context.sampleRate = sampleRate;
    context.latest = latestGraph;
    context.outputBusMask = outputBusMask;
    context.stateSerialCounter = stateSerialCounter;
    context.morphCounter = morphCounter;
    context.faultsInMemory = prepared;

    auto graph = buildCompiledGraph (patch, morph, context);
    // Kept even when the build fails, so serials handed out during that attempt are not given out
    // again. The morph counter below advances only on success.
    stateSerialCounter = context.stateSerialCounter;
    if (graph == nullptr)
        return;

    morphCounter = context.morphCounter;
    // Released, the new program's tap echoes give back the history they were just given.
    if (released)
        releaseTapEchoes (graph.get());
    // Replaced only after a successful build, so the stored patch and `latestGraph` keep
    // describing the same program.
    patchCopy = patch;
    motionSensorsWanted = graph->motionSensorsWanted;
    latestGraph = graph.release();
    // The slot now owns the new program. With two compiles before one block, the first program
    // comes back from this exchange unplayed and is freed here, without passing through the
    // retired list. The previous `latestGraph` may be that program, so the build that reads it has
    // to come earlier.
    collectHostedPlugins (hosted, pendingGraph.exchange (latestGraph));

    // The new program holds its plug-ins now: those that have no instance load, the others prepare again
    // for a new rate or when asked to.
    for (const auto& plugin : hostedPluginsOf (patch, false))
        plugin->requestPluginLoad (sampleRate, preparePlugins);
}
} // namespace nodewharf
