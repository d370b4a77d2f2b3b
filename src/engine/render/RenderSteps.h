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
    /** A run of steps evaluated alike. A samplewise run evaluates all its steps for one sample, then does the
        end-of-sample work of its feedback delays and histories, before the next sample: it holds every
        record that reads a delayed cable or is a feedback delay, with the cable's source and every record
        evaluated between them, and the voices of a polyphonic arpeggiator. Any other run is evaluated step by step over the whole sub-block, which
        gives the same samples, since each of its records reads only values of the same sample from
        records before it. */
    struct Segment
    {
        uint32_t stepBegin = 0, stepEnd = 0;
        bool samplewise = false;
        /** Its feedback delays in `feedbackDelays` and its histories in the program's `historyList`. */
        uint32_t delayBegin = 0, delayEnd = 0;
        uint32_t historyBegin = 0, historyEnd = 0;
    };
    std::array<Segment, capacity> segments {};
    size_t segmentCount = 0;
    /** Some history belongs to a record that is never evaluated: the program is evaluated sample by sample,
        every record in turn, with every history pushed after each sample. */
    bool samplewise = false;

    /** Audio thread. Lists the records of `graph` that have a processing state, and its segments. */
    void rebuild (CompiledGraph& graph) noexcept
    {
        count = 0;
        feedbackDelayCount = 0;
        for (size_t e = 0; e < graph.entries.size(); ++e)
        {
            auto& record = graph.entries[e];
            stepOfRecord[e] = -1;
            if (record.processingState == nullptr || count >= steps.size())
            {
                // Never evaluated, the record keeps its values: every row of its columns holds them.
                for (int c = 0; c < record.columnCount; ++c)
                {
                    const auto port = (int) record.columnPorts[(size_t) c];
                    const auto value = readOutputValue (record, port);
                    for (int row = 0; row < outputColumnRows; ++row)
                        record.outputColumns[(size_t) port]->store (row, value);
                }
                continue;
            }
            if (record.processingState->delays.feedbackDelay != nullptr)
                feedbackDelays[feedbackDelayCount++] = &record;
            stepOfRecord[e] = (int32_t) count;
            steps[count++] = { &record, record.processingState.get(), record.kind,
                               record.voiceCount > 1 && ! record.arpeggiatorChain,
                               record.stereoCandidateOutputs != 0 };
        }

        samplewise = false;
        for (const auto& history : graph.historyList)
            samplewise = samplewise || stepOfRecord[(size_t) history.entry] < 0;
        findSamplewiseReach();
        buildSegments (graph);
    }

private:
    /** Per record of the program, its step, -1 for none. */
    std::array<int32_t, capacity> stepOfRecord {};
    /** Per step, the last step that a samplewise run starting at or before it must reach; the step itself
        when nothing ties it, -1 while unmarked. */
    std::array<int32_t, capacity> reach {};

    void findSamplewiseReach() noexcept
    {
        for (size_t s = 0; s < count; ++s)
            reach[s] = -1;
        for (size_t s = 0; s < count; ++s)
        {
            const auto& record = *steps[s].record;
            const bool feedbackDelay = record.processingState->delays.feedbackDelay != nullptr;
            if (feedbackDelay)
                reach[s] = std::max (reach[s], (int32_t) s);
            const auto tie = [&] (const CableList& list)
            {
                for (const auto& cable : list.cables)
                {
                    if ((cable.alignmentDelay == 0 && ! feedbackDelay) || cable.sourceRecordIndex < 0)
                        continue;
                    for (int v = 0; v < cable.sourceVoiceCount; ++v)
                    {
                        const auto t = stepOfRecord[(size_t) (cable.sourceRecordIndex + v)];
                        if (t < 0)
                            continue;
                        const auto low = (size_t) std::min ((int32_t) s, t);
                        reach[low] = std::max (reach[low], std::max ((int32_t) s, t));
                    }
                    reach[s] = std::max (reach[s], (int32_t) s);
                }
            };
            for (const auto& list : record.inputs)
                tie (list);
            for (const auto& list : record.overflowInputs)
                tie (list);
            // sample order: an arpeggiator's later voices read the slots its first voice fills on the same
            // sample, and a pattern builder's the pattern its first voice fills on RANDOM, so their voices
            // run sample by sample together.
            if ((record.kind == kind::arpeggiator || record.kind == kind::patternBuilder)
                && record.voiceIndex == 0 && record.voiceCount > 1)
            {
                const auto last = stepOfRecord[(size_t) (record.firstRecordIndex + record.voiceCount - 1)];
                if (last >= 0)
                    reach[s] = std::max (reach[s], std::max ((int32_t) s, last));
            }
        }
    }

    void buildSegments (const CompiledGraph& graph) noexcept
    {
        segmentCount = 0;
        size_t delay = 0, history = 0;
        const auto& histories = graph.historyList;
        for (size_t s = 0; s < count;)
        {
            Segment segment;
            segment.stepBegin = (uint32_t) s;
            segment.samplewise = reach[s] >= 0;
            auto end = s + 1;
            if (segment.samplewise)
                for (auto last = (size_t) reach[s]; end <= last; ++end)
                    last = std::max (last, (size_t) std::max (reach[end], (int32_t) end));
            else
                while (end < count && reach[end] < 0)
                    ++end;
            segment.stepEnd = (uint32_t) end;

            // Feedback delays and histories follow the steps' order.
            segment.delayBegin = (uint32_t) delay;
            while (delay < feedbackDelayCount && stepOf (*feedbackDelays[delay], graph) < (int32_t) end)
                ++delay;
            segment.delayEnd = (uint32_t) delay;
            segment.historyBegin = (uint32_t) history;
            while (history < histories.size()
                   && stepOfRecord[(size_t) histories[history].entry] < (int32_t) end)
                ++history;
            segment.historyEnd = (uint32_t) history;

            segments[segmentCount++] = segment;
            s = end;
        }
    }

    int32_t stepOf (const RuntimeModule& record, const CompiledGraph& graph) const noexcept
    {
        return stepOfRecord[(size_t) (&record - graph.entries.data())];
    }
};
} // namespace nodewharf
