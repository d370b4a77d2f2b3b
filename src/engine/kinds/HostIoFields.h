#pragma once

#include "catalogue/entries/InputOutputIndexes.h"
#include "document/ModuleRecord.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>

namespace nodewharf
{
class HostedPluginAudio;

/** Input pairs of a multi-out module: the main output and outputs 2 to 9. */
constexpr int multiOutPairCount = multiOutModule::busCount;

/** What the compile step and the block preparation work out for the host's inputs and outputs and the Host
    module, kept in their records (`RuntimeModule::hostIo`). */
struct HostIoRecordFields
{
    /** Host module with a plug-in, not bypassed: hosted parameter id to CV input. */
    std::map<juce::String, HostCvAssignment> hostCvAssignments;
    /** Bit n: host CV input n (input port 6 + n) has a cable and drives an assigned parameter. */
    int32_t hostCvMask = 0;
    /** Multi-out: the buses whose host channels exist and whose L or R input has a cable, in bus order. */
    std::array<int32_t, multiOutPairCount> activeOutputPairs {};
    int32_t activeOutputPairCount = 0;
    /** Multi-out: bus b channel c at 2b + c, peak and sum of squares over the block. */
    std::array<float, 18> busPeaks {};
    std::array<double, 18> busSumSquares {};
};

/** What a Host module voice keeps in its processing state (`GraphEngine::Runtime::hostIo`); its plug-in is
    the state's shared `hostedPlugin`. */
struct HostIoStateFields
{
    /** Host module with a plug-in: the bridge between the per-sample engine and the plug-in's blocks. */
    std::unique_ptr<HostedPluginAudio> hostAudio;
};
} // namespace nodewharf
