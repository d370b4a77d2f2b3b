/*
 * Copies the engine's live display data out of atomic words into plain records the faces can read
 * without locking. The readers share one pattern: take the sequence number, give up if a write is
 * running, copy, then accept the copy only if the sequence has not moved. The slot bank and the
 * analysis ring get a second attempt within the call, while the grain reader makes one attempt per
 * call and keeps its last good result in a cache. A false result means no new data was accepted,
 * and the caller can ask again later.
 */
#include "faces/model/DisplaySnapshotReaders.h"

#include "catalogue/Kind.h"
#include "engine/graph/SequenceCounter.h"

#include <algorithm>
#include <cstddef>

namespace nodewharf
{
namespace
{
// Each reader tries twice, one attempt straight after the other, and then waits for the next tick.
constexpr int attempts = 2;

// The exchange keeps peaks as fractions of this.
constexpr float peakScale = 32767.0f;

// Loads the words one by one, so the array as a whole is consistent only if the caller's sequence
// check passes afterwards. The source must hold at least N elements.
template <typename T, size_t N, typename Source>
void copyWords (std::array<T, N>& to, const Source* from) noexcept
{
    for (size_t i = 0; i < N; ++i)
        to[i] = from[i].load();
}

// The display part of one slot, field by field through its atomic words.
void copySlot (const DisplaySlot& slot, ModuleDisplaySnapshot& to) noexcept
{
    // Starting from the defaults matters because the traces and bus meters below are copied only
    // on a condition; without this they would keep the values of an earlier tick or another
    // module.
    to = emptyModuleDisplaySnapshot();
    to.moduleId = slot.moduleId;
    to.state = slot.statusValue;
    to.note = slot.noteValue;
    to.position = slot.phaseValue;
    to.output = slot.levelValue;
    // The envelopes publish the progress through their stage as their display position.
    const auto kind = slot.kind.load();
    to.progress =
        kind == kind::adsr || kind == kind::ahd ? slot.phaseValue.load() : slot.envelopeValue.load();
    to.peakLeft = slot.peakLeft;
    to.peakRight = slot.peakRight;
    to.auxValue = slot.auxValue;
    to.peakAux = slot.peakThird;
    to.meterValue = slot.reductionValue;
    to.rmsLeft = slot.rmsLeft;
    to.rmsRight = slot.rmsRight;
    to.instanceToken = slot.instanceToken;
    copyWords (to.historyA, slot.historyA);
    copyWords (to.historyB, slot.historyB);
    copyWords (to.outputMeters, slot.busMeterSummary);
    copyWords (to.outputValues, slot.outputValues);
    copyWords (to.filterValues, slot.responseValues);
    to.mixValue = slot.cvMixerLevel;
    copyWords (to.inputValues, slot.displayScalars);
    copyWords (to.stepValues, slot.displayValues);
    copyWords (to.channelMeters, slot.displayPeaks);
    copyWords (to.randomValues, slot.randomHistory);
    to.randomA = slot.randomValues[0];
    to.randomB = slot.randomValues[1];
    to.randomC = slot.randomValues[2];
    to.randomD = slot.randomCounters[0];
    to.randomE = slot.randomCounters[1];
    const auto flags = slot.randomFlags.load();
    to.randomFlagA = (flags & 1) != 0;
    to.randomFlagB = (flags & 2) != 0;
    copyWords (to.curve, slot.lfoCurve);
    to.curveValue = slot.lfoCurveValue;
    to.voiceCount = slot.voiceCount;
    copyWords (to.voiceOutput, slot.voiceOutput);
    copyWords (to.voicePosition, slot.voicePhase);
    copyWords (to.voiceValue, slot.voiceLevel);
    copyWords (to.voiceNote, slot.voiceNote);
    copyWords (to.voiceState, slot.voiceStatus);

    // The large arrays only when they hold data.
    to.hasTraces = slot.scopeValid != 0;
    if (to.hasTraces)
    {
        // The slot stores the three traces one after the other: A from element 0, B from 256 and C
        // from 512.
        const auto length = (ptrdiff_t) to.traceA.size();
        copyWords (to.traceA, slot.traces);
        copyWords (to.traceB, slot.traces + length);
        copyWords (to.traceC, slot.traces + 2 * length);
    }
    if (slot.busMetersOn != 0)
    {
        copyWords (to.busPeaks, slot.busPeak);
        copyWords (to.busLevels, slot.busRms);
    }
}

bool copyAllSlots (const EngineDisplayExchange& exchange, DisplaySnapshotBank& destination, int32_t& sequence)
{
    sequence = beginSequenceRead (exchange.frameSequence);
    if (isSequenceWriting (sequence))
        return false;

    for (size_t i = 0; i < destination.size(); ++i)
    {
        const auto& slot = exchange.slots[(ptrdiff_t) i];
        // Clearing the id alone marks the entry as empty and avoids resetting its large arrays, so
        // its other fields may still hold old data.
        if (slot.moduleId == 0 || slot.displayRequested == 0)
            destination[i].moduleId = 0;
        else
            copySlot (slot, destination[i]);
    }
    // If the engine wrote during the loop, the slots may come from different frames, and the copy
    // is refused.
    return endSequenceRead (exchange.frameSequence, sequence);
}

bool copyRing (const ScopeBuffer& ring, int32_t moduleId, std::optional<uint64_t> token,
               AnalysisSnapshot& local)
{
    const auto sequence = beginSequenceRead (ring.sequence);
    if (isSequenceWriting (sequence))
        return false;
    // The owner is checked inside the sequence read, so that the samples and the owner they are
    // attributed to belong together. Without a token the module id alone decides.
    if (ring.sourceModuleId != moduleId || (token.has_value() && ring.sourceToken != *token))
        return false;

    const auto w = ring.publishedWriteIndex.load();
    const auto n = std::clamp (ring.publishedCount.load(), 0, ScopeBuffer::capacity);
    // `local` is reused by the second attempt, which may find fewer samples than the first;
    // clearing it keeps the leading part zero.
    local.samples.fill (0.0f);
    local.sequence = sequence;
    // The address serves only as a value to compare for a change of source; it is not followed
    // here.
    local.sourceTag = (uint64_t) reinterpret_cast<uintptr_t> (ring.sourceOwner.load());
    for (int k = 0; k < n; ++k)
    {
        // The newest sample lies just before `w`. C++ remainders can be negative, hence the added
        // capacity: with w = 2 and n = 3 the reads go to capacity - 1, 0 and 1, and land in the
        // last three elements of the result.
        const auto from =
            ((w - n + k) % ScopeBuffer::capacity + ScopeBuffer::capacity) % ScopeBuffer::capacity;
        local.samples[(size_t) (AnalysisSnapshot::capacity - n + k)] = ring.samples[from];
    }
    return endSequenceRead (ring.sequence, sequence);
}
} // namespace

const ModuleDisplaySnapshot& emptyModuleDisplaySnapshot()
{
    static const ModuleDisplaySnapshot empty;
    return empty;
}

// Copies straight into `destination`, so after a false result it may mix two frames. `savedCopy`
// and `inOutSequence` change only after a confirmed copy and still describe the last good one.
bool readDisplaySnapshots (const EngineDisplayExchange& exchange, DisplaySnapshotBank& savedCopy,
                           int32_t& inOutSequence, DisplaySnapshotBank& destination)
{
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        int32_t sequence = 0;
        if (! copyAllSlots (exchange, destination, sequence))
            continue;

        for (size_t i = 0; i < destination.size(); ++i)
        {
            if (destination[i].moduleId == 0)
                savedCopy[i].moduleId = 0;
            else
                savedCopy[i] = destination[i];
        }
        inOutSequence = sequence;
        return true;
    }
    return false;
}

bool readAnalysisRing (const ScopeBuffer& ring, int32_t moduleId, AnalysisSnapshot& out,
                       std::optional<uint64_t> instanceToken)
{
    // Reading into a local record leaves `out` untouched when both attempts fail.
    AnalysisSnapshot local;
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        if (copyRing (ring, moduleId, instanceToken, local))
        {
            out = local;
            return true;
        }
    }
    return false;
}

GrainSnapshotReader::GrainSnapshotReader (const EngineDisplayExchange& e, int32_t id,
                                          std::optional<uint64_t> token, GrainSnapshot& c)
    : exchange (e)
    , moduleId (id)
    , instanceToken (token)
    , cache (c)
{
}

bool GrainSnapshotReader::read (int slotIndex)
{
    if (slotIndex < 0 || slotIndex >= EngineDisplayExchange::slotCount)
        return false;

    const auto& slot = exchange.slots[slotIndex];
    const auto sequence = beginSequenceRead (slot.grainSequence);
    if (isSequenceWriting (sequence))
        return false;
    if (slot.grainModuleId != moduleId
        || (instanceToken.has_value() && slot.grainInstanceToken != *instanceToken))
        return false;

    const auto cached = cache.moduleId == moduleId && cache.slotIndex == slotIndex;
    // An unchanged sequence means the cache already holds this data, so the grains are not copied
    // again; the closing check still has to pass.
    if (cached && cache.sequence == sequence)
        return endSequenceRead (slot.grainSequence, sequence);

    GrainSnapshot fresh;
    fresh.moduleId = moduleId;
    fresh.sequence = sequence;
    fresh.slotIndex = slotIndex;
    fresh.activeGrains = slot.grainSource;
    // Limited while still signed, since a negative count cast first would become huge. The limit
    // also keeps the grain loop inside its arrays.
    fresh.grainCount =
        (uint64_t) std::clamp<int64_t> (slot.grainCount.load(), 0, GrainSnapshot::maximumGrains);

    // The window and peaks belong to the Granular FX only, which keeps its level above 0.
    const auto span = slot.grainWindow[2].load();
    if (span > 0.0f && slot.grainLevel > 0.0f)
    {
        fresh.windowStartMs = slot.grainWindow[0];
        fresh.windowLengthMs = slot.grainWindow[1];
        fresh.windowSpanMs = span;
        fresh.windowFlag = slot.grainExtra != 0;
        fresh.peaksVersion = slot.peaksVersion;
        // The peaks are converted again only if their version changed or the cache belongs to
        // another module or slot. A stored 32767 becomes 1.0.
        if (cached && cache.peaksVersion == fresh.peaksVersion)
            fresh.peaks = cache.peaks;
        else
            for (size_t j = 0; j < fresh.peaks.size(); ++j)
                fresh.peaks[j] = (float) slot.peaks[j].load() / peakScale;
    }

    for (size_t n = 0; n < (size_t) fresh.grainCount; ++n)
    {
        const auto* grain = slot.grains[n];
        // The five words fill `GrainEntry` in declaration order: start, position, end, pan,
        // amplitude. Reordering that struct would silently mix them up.
        fresh.grains[n] = { grain[0], grain[1], grain[2], grain[3], grain[4] };
    }

    // The cache is replaced only after this check, so a read disturbed by a write leaves the
    // previous grains in place.
    if (! endSequenceRead (slot.grainSequence, sequence))
        return false;
    cache = fresh;
    return true;
}

CompensationStatus copyCompensationStatus (const EngineDisplayExchange& exchange)
{
    return exchange.copyCompensationStatus();
}
} // namespace nodewharf
