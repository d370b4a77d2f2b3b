/*
 * Evaluates the inputs that the inline readers of the header do not settle themselves: several
 * cables, delayed cables, sums over voices and gates. A list reader picks the direct columns, a
 * single cable or a combination, and the cable reads below it go through `readSourceVoiceValue` or
 * straight to the source's column. Gate reads also write the open flags of the cable's gate state,
 * which carry over to the next sample. `pushOutputHistories` feeds the histories that delayed
 * cables read, once the records of a sample are evaluated.
 */
#include "engine/runtime/CableReads.h"

#include <algorithm>

namespace nodewharf
{
namespace
{
// The largest finite float, held as a double so that a double can be clamped before it is
// narrowed.
constexpr double floatRange = 3.4028234663852886e38;

int matchingVoice (const RuntimeCable& cable, int voice) noexcept
{
    // With 4 source voices, reader voice 6 gets voice 3; a mono source gives voice 0 to every
    // reader.
    return std::min (cable.sourceVoiceCount - 1, voice);
}

// Needed after summing, since finite addends can still overflow to infinity.
CableSample finiteSides (CableSample s) noexcept
{
    s.left = finiteOrZero (s.left);
    s.right = finiteOrZero (s.right);
    return s;
}

CableSample gateSample (bool open) noexcept
{
    return monoCableSample (open ? 1.0f : 0.0f);
}

/** Several cables: the largest first value when the first has a gate state, else both sides summed. */
template <typename ReadCable>
CableSample combineCables (CableList& list, ReadCable&& read) noexcept
{
    if (list.cables.front().gateState != nullptr)
    {
        auto largest = -std::numeric_limits<float>::infinity();
        // No early exit at the first open gate: each read also updates that cable's own hysteresis
        // flags.
        for (auto& cable : list.cables)
            largest = std::max (largest, read (cable).left);
        return monoCableSample (largest);
    }

    CableSample sum;
    for (auto& cable : list.cables)
        sum.accumulate (read (cable));
    return finiteSides (sum);
}

float directSum (const CompiledGraph& graph, const CableList& list) noexcept
{
    if (list.directCount == 1)
        return finiteOrZero (readDirect (graph, list));
    float sum = 0.0f;
    for (int i = 0; i < list.directCount; ++i)
    {
        const auto v = list.directList[i]->left[(size_t) graph.outputRow];
        // Skipping a bad source keeps the others: 0.5, NaN and 0.25 give 0.75, where a plain sum
        // would end as 0.
        if (std::isfinite (v))
            sum += v;
    }
    return finiteOrZero (sum);
}
} // namespace

float cvToMidiNote (double cv) noexcept
{
    // Limited while still a double, because converting a value beyond float range is undefined.
    // The second clamp keeps x 12 + 60 finite; a CV of 1 gives 72.
    const auto limited = (float) std::clamp (cv, -floatRange, floatRange);
    return std::clamp (limited, -octaveCvLimit, octaveCvLimit) * 12.0f + 60.0f;
}

void pushOutputHistories (CompiledGraph& graph, size_t begin, size_t end) noexcept
{
    // The default `end` is cut to the list's size; a `begin` at or past it pushes nothing.
    end = std::min (end, graph.historyList.size());
    for (auto h = begin; h < end; ++h)
    {
        const auto& history = graph.historyList[h];
        auto& entry = graph.entries[(size_t) history.entry];
        // Pushed after evaluation, so a read with delay 1 during the next sample returns this
        // value.
        entry.outputAlignmentDelays[(size_t) history.output]->push (
            readOutputValue (entry, (int) history.output));
    }
}

float readSourceGateLevel (const CompiledGraph& graph, const RuntimeCable& cable, int voiceOffset) noexcept
{
    return finiteOrZero (readSourceVoiceValue (graph, cable, voiceOffset).left);
}

CableSample readCableSource (const CompiledGraph& graph, int voice, RuntimeCable& cable) noexcept
{
    switch (cable.readMode)
    {
        case CableReadMode::fixedVoice:
            return readSourceVoiceValue (graph, cable, cable.fixedVoice);

        case CableReadMode::readerVoice:
            return readSourceVoiceValue (graph, cable, matchingVoice (cable, voice));

        case CableReadMode::sumOfVoices:
        {
            // Pairs need both sides summed, and delayed cables must read the history. Feedback
            // cables are always delayed, so their voice-change silence and clamp are applied on
            // this path too.
            if (cable.sourcePaired || cable.alignmentDelay > 0)
            {
                CableSample sum;
                for (int v = 0; v < cable.sourceVoiceCount; ++v)
                    sum.accumulate (readSourceVoiceValue (graph, cable, v));
                return finiteSides (sum);
            }
            float sum = 0.0f;
            for (int v = 0; v < cable.sourceVoiceCount; ++v)
            {
                // The voices of a source are consecutive records, starting at voice 0.
                const auto x = readSourceColumn (graph, graph.entries[(size_t) (cable.sourceRecordIndex + v)],
                                                 cable.sourcePort)
                                   .left;
                if (std::isfinite (x))
                    sum += x;
            }
            return monoCableSample (finiteOrZero (sum));
        }

        case CableReadMode::loudestVoice:
        {
            CableSample loudest;
            for (int v = 0; v < cable.sourceVoiceCount; ++v)
            {
                const auto s = readSourceVoiceValue (graph, cable, v);
                // Voices at -0.5, 0.2 and 0.7 give 0.7. The strict comparison keeps the lower
                // voice on a tie.
                if (s.left > 0.0f && s.left > loudest.left)
                    loudest = s;
            }
            return loudest;
        }

        case CableReadMode::gateOfFixedVoice:
        {
            const auto level = readSourceGateLevel (graph, cable, cable.fixedVoice);
            return gateSample (gateHysteresis (*cable.gateState, level, cable.fixedVoice));
        }

        case CableReadMode::gateOfAnyVoice:
        {
            bool open = false;
            // The hysteresis call stands left of `||` so that it runs for every voice; the other
            // way round, an open voice would leave the flags of later voices stale.
            for (int v = 0; v < cable.sourceVoiceCount; ++v)
                open = gateHysteresis (*cable.gateState, readSourceGateLevel (graph, cable, v), v) || open;
            return gateSample (open);
        }
    }
    // Reached only by a mode outside the enumeration, as every case returns.
    return {};
}

float readPatchedInputSample (const CompiledGraph& graph, int voice, CableList& list) noexcept
{
    if (list.directCount != 0)
        return directSum (graph, list);
    // The second side is what a control input sees: a note pair of 60 reads as 60 / 127, about
    // 0.47.
    if (list.cables.size() == 1)
        return readCableSource (graph, voice, list.cables.front()).right;

    // `front()` needs a cable; `readInputSample` has already returned its fallback for an empty
    // list.
    if (list.cables.front().gateState != nullptr)
    {
        auto largest = -std::numeric_limits<float>::infinity();
        for (auto& cable : list.cables)
            largest = std::max (largest, readCableSource (graph, voice, cable).left);
        return largest;
    }
    float sum = 0.0f;
    for (auto& cable : list.cables)
        sum += readCableSource (graph, voice, cable).right;
    return finiteOrZero (sum);
}

CableSample readPatchedInputCableSample (const CompiledGraph& graph, int voice, CableList& list) noexcept
{
    // Direct columns hold mono rows only, so one float describes both sides.
    if (list.directCount != 0)
        return monoCableSample (directSum (graph, list));
    if (list.cables.size() == 1)
        return readCableSource (graph, voice, list.cables.front());
    return combineCables (list, [&] (RuntimeCable& cable) { return readCableSource (graph, voice, cable); });
}

CableSample readInputMatchingVoice (const CompiledGraph& graph, CableList& list, int voice) noexcept
{
    const auto read = [&] (RuntimeCable& cable)
    {
        // The cable's `readMode` plays no part here. The limited voice also selects the gate flag,
        // so a flag always follows the same source voice.
        const auto v = matchingVoice (cable, voice);
        const auto s = readSourceVoiceValue (graph, cable, v);
        if (cable.gateState == nullptr)
            return s;
        return gateSample (gateHysteresis (*cable.gateState, s.left, v));
    };

    if (list.cables.empty())
        return {};
    if (list.cables.size() == 1)
        return read (list.cables.front());
    return combineCables (list, read);
}

CableSample readInputWithDefault (const CompiledGraph& graph, CableList& list, int voice,
                                  float fallback) noexcept
{
    // Tested first, because the reader below returns a default sample for an empty list.
    if (list.cables.empty())
        return monoCableSample (fallback);
    return readInputMatchingVoice (graph, list, voice);
}

float readSeveralInputsAsNote (const CompiledGraph& graph, const CableList& list, int voice) noexcept
{
    // Control values and notes are kept apart as their units differ: octaves against note numbers.
    // Doubles hold the sum of large floats without overflowing.
    double cvSum = 0.0, noteSum = 0.0;
    bool anyNote = false;
    for (const auto& cable : list.cables)
    {
        const auto s = readSourceVoiceValue (graph, cable, matchingVoice (cable, voice));
        if (s.stereo)
        {
            noteSum += s.left;
            anyNote = true;
        }
        else
            cvSum += s.left;
    }
    // A note already contains its base, so 60 is not added again: a CV of 0.5 with note 60 gives
    // 66. Without a note, CVs of 0.5 and 1 give 78.
    if (anyNote)
        return (float) std::clamp (cvSum * 12.0 + noteSum, -floatRange, floatRange);
    return cvToMidiNote (cvSum);
}
} // namespace nodewharf
