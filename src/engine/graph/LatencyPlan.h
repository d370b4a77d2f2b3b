#pragma once

#include "document/VoiceCounts.h"
#include "engine/graph/CompensationStatus.h"

namespace nodewharf
{
/** Output sockets a module can have, as the plan indexes them. */
constexpr int latencyPlanOutputs = 35;

/** How many samples each cable must be delayed so that every path from the patch's sources to its outputs
    arrives with the same total latency. A plain value, copied whole. */
struct LatencyPlan
{
    /** Per cable index: samples of delay, 0 for none. */
    std::array<int32_t, maxCables> cableDelay {};
    /** Per module position and output: the largest delay of a cable leaving it, the history it must keep. */
    std::array<std::array<int32_t, latencyPlanOutputs>, maxModules> outputDelayLength {};
    CompensationStatus status;
};

/** Latency compensation states. */
namespace compensationState
{
constexpr int32_t normal = 0;
constexpr int32_t off = 1;
constexpr int32_t feedbackLoop = 2;
constexpr int32_t delayLimit = 3;
constexpr int32_t memoryLimit = 4;
} // namespace compensationState

/** Longest path latency, in samples, that compensation still covers. */
constexpr int32_t maxCompensatedLatency = 65536;
/** Largest total of history samples (rack latency twice, plus every output history per voice). */
constexpr int64_t maxCompensationMemory = 8388608;

/** Message thread (compile step); allocates one edge list. Plans the delays for a patch that passed
    validation, given each module's latency in samples, its voice count and the output buses that have
    channels (bit k: output bus k, where multi-out input pair k plays). Never fails: a loop with latency,
    too long a path or too much memory give a plan without delays and a state that says why. */
LatencyPlan planLatencyCompensation (const Patch& patch, const std::array<int32_t, maxModules>& latency,
                                     const ModuleVoiceCounts& voiceCounts, int outputBusMask);
} // namespace nodewharf
