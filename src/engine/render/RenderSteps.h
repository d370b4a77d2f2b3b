#pragma once

#include "engine/runtime/ModuleRuntime.h"
#include "engine/runtime/RuntimeModule.h"

namespace nodewharf
{
/** One record of the current program as the per-sample loop walks it: what decides how the record is
    evaluated, in a table small enough to stay in the nearest cache while the records themselves lie
    kilobytes apart. */
struct RenderStep
{
    RuntimeModule* record = nullptr;
    GraphEngine::Runtime* state = nullptr;
    Kind kind = 0;
    /** A polyphonic record that no arpeggiator drives: silent while its voice is free. */
    bool followsVoice = false;
    /** Some output can carry a pair, so the pair bits are reset before each evaluation. */
    bool hasPairs = false;
};

/** The current program's records in evaluation order, rebuilt by the audio thread at every program swap.
    Made with the engine, so the swap allocates nothing. */
struct RenderStepTable
{
    /** Records a program has at most: 128 modules of 16 voices. */
    static constexpr int capacity = maxModules * maxVoices;

    std::array<RenderStep, capacity> steps {};
    size_t count = 0;
    /** The records of `steps` that are feedback delays with a delay memory, for their block-start and
        end-of-sample work. */
    std::array<RuntimeModule*, capacity> feedbackDelays {};
    size_t feedbackDelayCount = 0;

    /** Audio thread. Lists the records of `graph` that have a processing state. */
    void rebuild (CompiledGraph& graph) noexcept
    {
        count = 0;
        feedbackDelayCount = 0;
        for (auto& record : graph.entries)
        {
            if (record.processingState == nullptr || count >= steps.size())
                continue;
            if (record.processingState->delays.feedbackDelay != nullptr)
                feedbackDelays[feedbackDelayCount++] = &record;
            steps[count++] = { &record, record.processingState.get(), record.kind,
                               record.voiceCount > 1 && ! record.arpeggiatorChain,
                               record.stereoCandidateOutputs != 0 };
        }
    }
};
} // namespace nodewharf
