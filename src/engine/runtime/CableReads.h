#pragma once

#include "engine/graph/CompiledGraph.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
// How a voice reads the cables at its inputs out of its sources' output columns, and stores its own
// outputs. No cable has a buffer of its own. Audio thread; none of these allocates, and no value that is
// not finite ever leaves a reader.

/** The largest pitch CV in octaves that still gives a finite note (x 12 + 60). */
constexpr float octaveCvLimit = 2.1267647e37f;

/** The value, or 0 when it is infinite or NaN. */
inline float finiteOrZero (float x) noexcept
{
    return std::isfinite (x) ? x : 0.0f;
}

/** A pitch CV in octaves as a note: the value kept within float range, clamped to +-2.1267647e37, x 12 + 60.
 */
float cvToMidiNote (double cv) noexcept;

/** The gate flag of `voice` through hysteresis: it opens above 0.1 and closes at or below 0.05. Returns the
    new flag. */
inline bool gateHysteresis (GraphEngine::Runtime::GateInput& gate, float level, int voice) noexcept
{
    auto& open = gate.open[(size_t) voice];
    open = open ? level > 0.05f : level > 0.1f;
    return open;
}

/** Stores output `port`: the first value always; for a stereo sample also the second, marking the output
    as a pair written in this evaluation. */
inline void writeOutputValue (RuntimeModule& module, int port, const CableSample& sample) noexcept
{
    module.outputValue[(size_t) port] = sample.left;
    if (sample.stereo)
    {
        module.outputSecond[(size_t) port] = sample.right;
        module.pairedOutputs |= 1ull << port;
        module.writtenPairOutputs |= 1ull << port;
    }
}

/** Before a record is evaluated: its outputs read as pairs only where the catalogue fixes one, until the
    evaluation writes a pair. */
inline void beginEvaluation (RuntimeModule& module) noexcept
{
    if (module.stereoCandidateOutputs != 0)
    {
        module.pairedOutputs = module.fixedPairedOutputs;
        module.writtenPairOutputs = 0;
    }
}

/** After the records of a sample were evaluated: each output of histories `begin` .. `end` of the program's
    list (by default all), which latency-aligned and feedback readers read late, keeps its value in its
    history. */
void pushOutputHistories (CompiledGraph& graph, size_t begin = 0, size_t end = SIZE_MAX) noexcept;

/** Output `port` of the record's own current values as a cable sample: a pair written in this evaluation,
    else a note pair (v, v / 127) for an output that reads as a pair, else the mono value. */
inline CableSample readOutputValue (const RuntimeModule& module, int port) noexcept
{
    const auto v = module.outputValue[(size_t) port];
    if (((module.writtenPairOutputs >> port) & 1u) != 0)
        return { v, module.outputSecond[(size_t) port], true };
    if (((module.pairedOutputs >> port) & 1u) != 0)
        return { v, v / 127.0f, true };
    return monoCableSample (v);
}

/** After a record was evaluated for a sample: the outputs that cables read, into their columns' current
    row; an output that can never read as a pair by its first value alone, so every row of its spans does. */
inline void storeOutputColumns (RuntimeModule& module, int row) noexcept
{
    const auto pairable = module.stereoCandidateOutputs | module.fixedPairedOutputs;
    for (int c = 0; c < module.columnCount; ++c)
    {
        const auto port = (int) module.columnPorts[(size_t) c];
        auto& column = *module.outputColumns[(size_t) port];
        if (((pairable >> port) & 1u) == 0)
            column.storeMono (row, module.outputValue[(size_t) port]);
        else
            column.store (row, readOutputValue (module, port));
    }
}

/** Output `port` of `source` as an undelayed cable reads it now: the current row of its column. */
inline CableSample readSourceColumn (const CompiledGraph& graph, const RuntimeModule& source,
                                     int port) noexcept
{
    return source.outputColumns[(size_t) port]->row (graph.outputRow);
}

/** The cable's value from source voice `voiceOffset`: silence from a re-assigned voice over a feedback
    cable, the delayed value for a latency-aligned cable, non-finite sides as 0, and mono values of a
    clamped cable held to -1..1. */
inline CableSample readSourceVoiceValue (const CompiledGraph& graph, const RuntimeCable& cable,
                                         int voiceOffset) noexcept
{
    const auto& source = graph.entries[(size_t) (cable.sourceRecordIndex + voiceOffset)];
    if (cable.feedback && source.voiceChanged)
        return {};

    auto s = cable.alignmentDelay > 0
                 ? source.outputAlignmentDelays[(size_t) cable.sourcePort]->read (cable.alignmentDelay)
                 : readSourceColumn (graph, source, cable.sourcePort);
    s.left = finiteOrZero (s.left);
    s.right = finiteOrZero (s.right);
    if (cable.clampToUnit && ! s.stereo)
    {
        s.left = std::clamp (s.left, -1.0f, 1.0f);
        s.right = std::clamp (s.right, -1.0f, 1.0f);
    }
    return s;
}

/** The first value of `readSourceVoiceValue`, 0 when not finite. */
float readSourceGateLevel (const CompiledGraph& graph, const RuntimeCable& cable, int voiceOffset) noexcept;

/** The cable's value for reader voice `voice`, by its read mode. Gate modes update the cable's gate flags. */
CableSample readCableSource (const CompiledGraph& graph, int voice, RuntimeCable& cable) noexcept;

/** `readInputSample` of a list that is patched and not a single plain read. */
float readPatchedInputSample (const CompiledGraph& graph, int voice, CableList& list) noexcept;

/** `readInputCableSample` of a list that is patched and not a single plain read. */
CableSample readPatchedInputCableSample (const CompiledGraph& graph, int voice, CableList& list) noexcept;

/** The single plain cable of a list with a `direct` column: its first value now. */
inline float readDirect (const CompiledGraph& graph, const CableList& list) noexcept
{
    return list.direct->left[(size_t) graph.outputRow];
}

/** The single cable of a list with a `directPair`: the source's output (a column holds finite sides). */
inline CableSample readDirectPair (const CompiledGraph& graph, const CableList& list) noexcept
{
    return list.directPair->row (graph.outputRow);
}

/** The single cable of a list with a `directGate`: 1 while its gate is open, else 0. */
inline float readDirectGate (const CompiledGraph& graph, const CableList& list) noexcept
{
    return gateHysteresis (*list.directGate, finiteOrZero (readDirect (graph, list)), list.directGateVoice)
               ? 1.0f
               : 0.0f;
}

// Most inputs are unpatched or one plain cable, so those cases are read inline.

/** One float from an input: `fallback` when unpatched; the second value of a single cable (so a control
    input sees the right side of a pair and v / 127 of a note); the largest first value of several gate
    cables; else the sum of the second values. */
inline float readInputSample (const CompiledGraph& graph, int voice, CableList& list, float fallback) noexcept
{
    if (list.directCount == 1)
        return finiteOrZero (readDirect (graph, list));
    if (list.directPair != nullptr)
        return readDirectPair (graph, list).right;
    if (list.directGate != nullptr)
        return readDirectGate (graph, list);
    if (list.cables.empty())
        return fallback;
    return readPatchedInputSample (graph, voice, list);
}

/** Input port `port` (below 32) as a cable sample: `fallback` on both sides when unpatched; several cables
    summed side by side (gate cables: the largest first value). */
inline CableSample readInputCableSample (RuntimeModule& module, const CompiledGraph& graph, int voice,
                                         int port, float fallback) noexcept
{
    auto& list = module.inputs[(size_t) port];
    if (list.directCount == 1)
        return monoCableSample (finiteOrZero (readDirect (graph, list)));
    if (list.directPair != nullptr)
        return readDirectPair (graph, list);
    if (list.directGate != nullptr)
        return monoCableSample (readDirectGate (graph, list));
    if (list.cables.empty())
        return monoCableSample (fallback);
    return readPatchedInputCableSample (graph, voice, list);
}

/** Every cable read at the reader's voice (limited to the source's voices), gate cables through their
    hysteresis; one cable as it is, several summed (gate cables: the largest first value). */
CableSample readInputMatchingVoice (const CompiledGraph& graph, CableList& list, int voice) noexcept;

/** `readInputMatchingVoice`, or `fallback` on both sides when the input is unpatched. */
CableSample readInputWithDefault (const CompiledGraph& graph, CableList& list, int voice,
                                  float fallback) noexcept;

/** `readInputAsNote` of a list with several cables. */
float readSeveralInputsAsNote (const CompiledGraph& graph, const CableList& list, int voice) noexcept;

/** The input as a note: 60 when unpatched; a note-valued cable passes its note, a control cable counts in
    octaves from middle C; several cables add control values x 12 to the notes. */
inline float readInputAsNote (const CompiledGraph& graph, const CableList& list, int voice) noexcept
{
    if (list.directCount == 1)
        return std::clamp (finiteOrZero (readDirect (graph, list)), -octaveCvLimit, octaveCvLimit) * 12.0f
               + 60.0f;
    if (list.directPair != nullptr)
    {
        const auto s = readDirectPair (graph, list);
        return s.stereo ? s.left : std::clamp (s.left, -octaveCvLimit, octaveCvLimit) * 12.0f + 60.0f;
    }
    if (list.cables.empty())
        return 60.0f;
    if (list.cables.size() != 1)
        return readSeveralInputsAsNote (graph, list, voice);

    const auto& cable = list.cables.front();
    const auto s = readSourceVoiceValue (graph, cable, std::min (cable.sourceVoiceCount - 1, voice));
    if (s.stereo)
        return s.left;
    return std::clamp (s.left, -octaveCvLimit, octaveCvLimit) * 12.0f + 60.0f;
}
} // namespace nodewharf
