/*
 * Works out how long each cable must hold its signal back so that parallel paths meet in step.
 * Cables that carry nothing are dropped, and the rest become edges between module positions.
 * Reachability over those edges finds the modules that lead to a sink and groups modules that
 * share a loop. Arrival times then run through the grouped graph, and a cable's delay is the gap
 * between its target's arrival and its source's output time.
 */
#include "engine/graph/LatencyPlan.h"

#include "catalogue/entries/TestEquipmentIndexes.h"
#include "document/RecordHelpers.h"
#include "dsp/KindConversions.h"

#include <algorithm>
#include <bitset>

namespace nodewharf
{
namespace
{
using ModuleSet = std::bitset<maxModules>;

// Source and target are positions in the module list, not ids; `cable` is the index in the patch's
// own cable list, so skipped cables do not shift the plan's entries.
struct Edge
{
    int source = 0, target = 0, sourceOutput = 0, cable = 0;
};

/** Whether a bypassed module still passes input `input` through to its output. */
bool bypassPassesInput (const ModuleRecord& module, int input)
{
    const auto k = module.kind;
    if (isKindOneOf (k, { 15, 16, 17, 20, 21, 22, 41, 42, 43, 64, 65,  66,  67, 70,
                          80, 81, 83, 90, 91, 92, 96, 97, 98, 99, 100, 104, 105 }))
        return input == 0 || input == 1;
    if (isKindOneOf (k, { 2, 3, 7, 8, 9, 13, 14, 25, 26, 28, 31, 59, 60, 75, 82, 85, 86 }))
    {
        const auto& inputs = getModuleDescriptor (module)->inputs;
        return input >= 0 && (size_t) input < inputs.size() && inputs[(size_t) input].signal == Signal::audio;
    }
    if (isKindOneOf (k, { 4, 30, 32, 33, 37, 38, 39, 48, 51, 52, 55, 77, 78, 103 }))
        return input == 0;
    if (k == kind::bk1405)
        // Only its external modes, from "-3 dB/oct" on, pass EXT.
        return input == bk1405Module::external && module.values[bk1405Module::mode] >= 4.0f;
    return k == kind::midiRange || k == kind::passiveMixer;
}

LatencyPlan planWithState (int32_t state)
{
    LatencyPlan plan;
    plan.status.state = state;
    return plan;
}

int findPosition (const Patch& patch, int32_t id)
{
    for (size_t i = 0; i < patch.modules.size(); ++i)
        if (patch.modules[i].id == id)
            return (int) i;
    return -1;
}
} // namespace

LatencyPlan planLatencyCompensation (const Patch& patch, const std::array<int32_t, maxModules>& latency,
                                     const ModuleVoiceCounts& voiceCounts, int outputBusMask)
{
    if (! patch.hostLatencyCompensation)
        return planWithState (compensationState::off);

    // The fixed arrays hold maxModules entries, so modules beyond that are left out; an empty
    // patch gives the normal state.
    const int n = std::min ((int) patch.modules.size(), maxModules);
    if (std::all_of (latency.begin(), latency.begin() + n, [] (int32_t l) { return l == 0; }))
        return planWithState (compensationState::normal);

    ModuleSet audioSinks, midiSinks;
    std::array<uint32_t, maxModules> hostCvMasks {};
    for (int i = 0; i < n; ++i)
    {
        const auto& module = patch.modules[(size_t) i];
        if (module.kind == kind::output && (outputBusMask & 1) != 0)
            audioSinks.set ((size_t) i);
        if (module.kind == kind::midiOut && ! module.bypassed)
            midiSinks.set ((size_t) i);
        if (module.kind == kind::host)
            hostCvMasks[(size_t) i] = hostCvInputMask (module.hostCvAssignments);
    }

    std::vector<Edge> edges;
    edges.reserve (patch.cables.size());
    for (size_t c = 0; c < patch.cables.size() && c < (size_t) maxCables; ++c)
    {
        const auto& cable = patch.cables[c];
        const int target = findPosition (patch, cable.to.moduleId);
        const int source = findPosition (patch, cable.from.moduleId);
        if (target < 0 || source < 0 || target >= n || source >= n)
            continue;
        const auto& module = patch.modules[(size_t) target];
        const int t = cable.to.port;
        if (module.kind == kind::externalModule)
            continue;
        if (module.bypassed && ! bypassPassesInput (module, t))
            continue;
        if (module.kind == kind::host)
        {
            // With zero latency, only cables into a host's inputs 0 and 1 count. Inputs 6 to 13
            // also need their mask bit: input 8 tests bit 2.
            const bool carried = latency[(size_t) target] != 0 || t < 2;
            const bool cvUnmapped =
                t >= 6 && t <= 13 && ((hostCvMasks[(size_t) target] >> (t - 6)) & 1u) == 0;
            if (! carried || cvUnmapped)
                continue;
        }
        // Two inputs share one bus bit, so input 5 tests bit 2. The module becomes a sink only
        // through a cable into a pair whose bus is enabled.
        if (module.kind == kind::multiOut && t < 18)
        {
            if (((outputBusMask >> (t / 2)) & 1) == 0)
                continue;
            audioSinks.set ((size_t) target);
        }
        edges.push_back ({ source, target, cable.from.port, (int) c });
    }

    std::array<ModuleSet, maxModules> reach {};
    for (const auto& e : edges)
        reach[(size_t) e.source].set ((size_t) e.target);
    // Transitive closure; k must be the outer loop. With cables 0 to 1 and 1 to 2, k = 1 adds 2 to
    // module 0's set. A module holds its own bit only when it lies on a loop.
    for (int k = 0; k < n; ++k)
        for (int i = 0; i < n; ++i)
            if (reach[(size_t) i].test ((size_t) k))
                reach[(size_t) i] |= reach[(size_t) k];

    const auto sinks = audioSinks | midiSinks;
    ModuleSet relevant;
    std::array<int, maxModules> representative {};
    LatencyPlan plan;
    int feedbackCount = 0;
    for (int k = 0; k < n; ++k)
    {
        const auto& r = reach[(size_t) k];
        if (sinks.test ((size_t) k) || (r & sinks).any())
            relevant.set ((size_t) k);
        if (relevant.test ((size_t) k) && latency[(size_t) k] > 0 && r.test ((size_t) k))
            plan.status.feedbackModuleIds[feedbackCount++] = patch.modules[(size_t) k].id;

        representative[(size_t) k] = k;
        // Modules that reach each other share a loop, and the lowest position stands for the
        // group: with 1 and 3 in a loop, both get 1.
        for (int m = 0; m < k; ++m)
            if (r.test ((size_t) m) && reach[(size_t) m].test ((size_t) k))
            {
                representative[(size_t) k] = m;
                break;
            }
    }
    // After this check no relevant module on a loop has positive latency, which lets the
    // representative's times serve its whole group.
    if (feedbackCount > 0)
    {
        plan.status.state = compensationState::feedbackLoop;
        return plan;
    }

    const auto rep = [&] (int i) { return representative[(size_t) i]; };
    const auto crossesComponents = [&] (const Edge& e)
    { return relevant.test ((size_t) e.target) && rep (e.source) != rep (e.target); };

    std::array<ModuleSet, maxModules> predecessors {};
    for (const auto& e : edges)
        if (crossesComponents (e))
            predecessors[(size_t) rep (e.target)].set ((size_t) rep (e.source));

    std::array<int32_t, maxModules> inputTime {}, outputTime {};
    ModuleSet done;
    // The grouped graph has no cycles, and a relevant target makes its source relevant too, so a
    // pass finishes at least one group until all are done and n passes are enough.
    for (int pass = 0; pass < n; ++pass)
    {
        bool processed = false;
        for (int k = 0; k < n; ++k)
        {
            if (! relevant.test ((size_t) k) || rep (k) != k || done.test ((size_t) k)
                || (predecessors[(size_t) k] & ~done).any())
                continue;
            int32_t arrival = 0;
            for (int m = 0; m < n; ++m)
                if (predecessors[(size_t) k].test ((size_t) m))
                    arrival = std::max (arrival, outputTime[(size_t) m]);
            // Subtracting keeps the sum from overflowing: at arrival 65000, a latency of 600
            // exceeds the remaining 536 and the plan is refused.
            if (latency[(size_t) k] > maxCompensatedLatency - arrival)
                return planWithState (compensationState::delayLimit);
            inputTime[(size_t) k] = arrival;
            outputTime[(size_t) k] = arrival + latency[(size_t) k];
            done.set ((size_t) k);
            processed = true;
        }
        if (! processed)
            break;
    }

    // Only audio sinks set the rack latency; a longer path to a MIDI sink does not raise it.
    int32_t rackLatency = 0;
    for (int s = 0; s < n; ++s)
        if (audioSinks.test ((size_t) s))
            rackLatency = std::max (rackLatency, outputTime[(size_t) rep (s)]);

    for (const auto& e : edges)
    {
        if (! crossesComponents (e))
            continue;
        // Audio sinks all wait for the slowest one, other targets only for their own latest input.
        // Sources ready at 100 and 40 that meet in such a target give delays of 0 and 60.
        const auto arrival =
            audioSinks.test ((size_t) e.target) ? rackLatency : inputTime[(size_t) rep (e.target)];
        const auto delay = arrival - outputTime[(size_t) rep (e.source)];
        plan.cableDelay[(size_t) e.cable] = delay;
        if (e.sourceOutput >= 0 && e.sourceOutput < latencyPlanOutputs)
        {
            auto& length = plan.outputDelayLength[(size_t) e.source][(size_t) e.sourceOutput];
            // Cables from one output share its history, so delays of 60 and 100 need a length of
            // 100, not 160.
            length = std::max (length, delay);
        }
    }

    int64_t memory = 2 * (int64_t) rackLatency;
    for (int m = 0; m < n; ++m)
    {
        int64_t lengths = 0;
        for (auto length : plan.outputDelayLength[(size_t) m])
            lengths += length;
        memory += (int64_t) voiceCounts[(size_t) m] * lengths;
    }
    // Returning a fresh plan drops the delays already filled in above.
    if (memory > maxCompensationMemory)
        return planWithState (compensationState::memoryLimit);

    plan.status.latency = rackLatency;
    return plan;
}
} // namespace nodewharf
