#pragma once

#include "engine/runtime/CableReads.h"
#include "engine/runtime/ModuleRuntime.h"
#include "engine/runtime/RuntimeModule.h"

namespace nodewharf
{
/** One record of the current program as the renderer walks it: what decides how the record is evaluated,
    in a table small enough to stay in the nearest cache while the records themselves lie kilobytes apart. */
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
    /** Some record's value depends on what a record after it made in the same sample or just before:
        a delayed cable (feedback or latency alignment) or a feedback delay. Such a program is evaluated
        sample by sample, every record in turn; any other is evaluated record by record over each
        sub-block, which gives the same samples. */
    bool samplewise = false;

    /** Audio thread. Lists the records of `graph` that have a processing state. */
    void rebuild (CompiledGraph& graph) noexcept
    {
        count = 0;
        feedbackDelayCount = 0;
        for (auto& record : graph.entries)
        {
            if (record.processingState == nullptr || count >= steps.size())
            {
                // Never evaluated, the record keeps its values: every row of its columns holds them.
                for (int c = 0; c < record.columnCount; ++c)
                {
                    const auto port = (int) record.columnPorts[(size_t) c];
                    std::fill_n (record.outputColumns[(size_t) port], outputColumnRows,
                                 readOutputValue (record, port));
                }
                continue;
            }
            if (record.processingState->delays.feedbackDelay != nullptr)
                feedbackDelays[feedbackDelayCount++] = &record;
            steps[count++] = { &record, record.processingState.get(), record.kind,
                               record.voiceCount > 1 && ! record.arpeggiatorChain,
                               record.stereoCandidateOutputs != 0 };
        }
        samplewise = feedbackDelayCount > 0 || ! graph.historyList.empty();
    }
};
} // namespace nodewharf
