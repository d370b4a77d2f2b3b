/*
 * Decides for each module which display data a block should collect, then copies the results into
 * the slots of the shared exchange. Preparation turns the canvas's visible parts and socket
 * requests into flags, ring sources and an output mask on the module record. Metering adds up
 * levels in the records of the voices while the block renders, and publishing folds them into one
 * slot per module at the end. Preparation therefore has to come before metering, and metering
 * before publishing. A slot's id, instance token and kind carry over between blocks, and they
 * decide whether old levels are smoothed on or dropped.
 */
#include "engine/render/BlockRenderPass.h"

#include "catalogue/entries/ControllerIndexes.h"
#include "dsp/KindConversions.h"
#include "engine/kinds/KindDisplay.h"
#include "engine/kinds/SequencerKinds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nodewharf
{
namespace
{
// Ten bits, as `requestModuleDisplay` tests them: 0 the display area, 1 the filter scope, 2 to 7
// the six visualizer channels, 8 the grain display, 9 the spectrum rings.
constexpr int32_t allVisibleParts = 0x3FF;

/** The canvas's entry for `id`: entries are sorted by id, the unused ones (id 0) at the end. */
const VisibleModule* findVisibleModule (
    const std::array<VisibleModule, EngineDisplayExchange::slotCount>& table, int32_t id) noexcept
{
    // The listed modules are one ascending run: after the empty entries, as the canvas writes the table, or
    // before them.
    const auto empty = [] (const VisibleModule& entry) { return entry.moduleId.load() == 0; };
    // A table with no listed module counts as empty first: the partition point is then the end,
    // the run has no entries and the search finds nothing.
    const bool emptyFirst = empty (table.front());
    const auto first = emptyFirst ? std::partition_point (table.begin(), table.end(), empty) : table.begin();
    const auto last = emptyFirst
                          ? table.end()
                          : std::partition_point (table.begin(), table.end(),
                                                  [&empty] (const VisibleModule& e) { return ! empty (e); });
    const auto it = std::lower_bound (first, last, id,
                                      [] (const VisibleModule& entry, int32_t wanted)
                                      { return entry.moduleId.load() < wanted; });
    return it != last && it->moduleId.load() == id ? &*it : nullptr;
}

// The id alone is not enough: a module with the same id but another instance token or kind counts
// as a new owner, so it inherits no levels or meter requests.
bool holdsModule (const DisplaySlot& slot, const RuntimeModule& module) noexcept
{
    return slot.moduleId == module.moduleId && slot.instanceToken == module.instanceToken
           && slot.kind == module.kind;
}

void emptySlot (EngineDisplayExchange& exchange, int index) noexcept
{
    auto& slot = exchange.slots[index];
    // Id 0 marks a slot as already emptied, so the grain part and the rings are released once, not
    // on every block.
    if (slot.moduleId == 0)
        return;
    slot.moduleId = 0;
    slot.releaseGrainPart();
    exchange.analysisRings[index].clearSource();
    for (auto& ring : exchange.scopeInputs[index])
        ring.clearSource();
}
} // namespace

void BlockRenderPass::prepareModuleDisplay (RuntimeModule& module) noexcept
{
    // Last block's request has to be saved before either branch overwrites it.
    module.displayWasRequested = module.displayRequested;
    if (displaysOn)
        requestModuleDisplay (module);
    else
    {
        module.displayRequested = module.filterScope = module.grainDisplay = module.metered = false;
        module.scopeChannelMask = 0;
        module.meteredOutputMask = 0;
    }
}

void BlockRenderPass::requestModuleDisplay (RuntimeModule& module) noexcept
{
    // With the editor open, a module without an entry gets no parts. With it closed, the table's
    // parts are ignored and every part counts as visible.
    const auto* entry = findVisibleModule (state.visibleModules, module.moduleId);
    auto socketMask = entry != nullptr ? entry->socketMask.load() : 0;
    const auto parts = editorOpen ? (entry != nullptr ? entry->visibleParts.load() : 0) : allVisibleParts;

    const auto slotIndex = module.slot;
    auto& slot = exchange->slots[slotIndex];
    // The meter requests stored in the slot belong to the module that held it, so they are added
    // just when this module is still that owner.
    const bool continuing = holdsModule (slot, module);
    if (continuing)
        socketMask |= slot.meterRequestMask.load (std::memory_order_relaxed);

    const auto k = module.kind;
    // A module may have fewer voices than the engine: with newest voice 5 and 4 voices here,
    // record 3 represents the module. A module with one voice uses its first record.
    const auto newest = std::min (engine.newestVoice(), module.voiceCount - 1);
    const auto& representative =
        graph->entries[(size_t) (module.firstRecordIndex + (module.voiceCount > 1 ? newest : 0))];
    const void* writer = representative.processingState.get();

    module.displayRequested = (parts & 1) != 0;
    module.filterScope = (parts & 2) != 0 && isFilterKind (k);
    auto& analysis = exchange->analysisRings[slotIndex];
    if (firstCopyBlock)
        analysis.clearSource();
    if (module.filterScope)
        analysis.setSource (module.moduleId, writer, module.instanceToken);
    else
        analysis.clearSource();

    uint8_t channelMask = 0;
    if (! module.bypassed)
    {
        // Parts 0x0C shift down to mask 3, which opens channels 0 and 1. With hold on, the mask
        // stays 0 and no new channel data is published.
        if (k == kind::visualizer && module.values[visualizerModule::hold] < 0.5f)
            channelMask = (uint8_t) ((parts >> 2) & 0x3F);
        else if (isSpectrumDisplayKind (k) && (parts & 0x200) != 0)
            channelMask = k == kind::brevo ? 3 : 15;
    }
    module.scopeChannelMask = channelMask;

    // Other kinds have mask 0, so their pass through the loop just clears rings, which is needed
    // when the slot changes owner or on a first copy block.
    if (k == kind::visualizer || isSpectrumDisplayKind (k) || ! continuing || firstCopyBlock)
    {
        const auto& voiceZero = graph->entries[(size_t) module.firstRecordIndex];
        // Spectrum rings take the representative voice as their writer, while the visualizer's are
        // tied to voice 0.
        const void* ringWriter = isSpectrumDisplayKind (k) ? writer : voiceZero.processingState.get();
        const bool held = k == kind::visualizer && module.values[visualizerModule::hold] >= 0.5f
                          && ! module.bypassed && continuing;
        for (int r = 0; r < EngineDisplayExchange::scopeInputsPerSlot; ++r)
        {
            auto& ring = exchange->scopeInputs[slotIndex][(size_t) r];
            // This test comes before both clears, so a held visualizer keeps the ring it already
            // owns even on a first copy block. A ring from another source still gets cleared.
            if (held && ring.hasSource (module.moduleId, module.instanceToken))
                continue;
            if (firstCopyBlock)
                ring.clearSource();
            if (((channelMask >> r) & 1u) != 0)
                ring.setSource (module.moduleId, ringWriter, module.instanceToken);
            else
                ring.clearSource();
        }
    }

    const bool grainKind =
        k == kind::granularFx || (k == kind::granularOscillator && module.sampleData != nullptr);
    module.grainDisplay = (parts & 0x100) != 0 && ! module.bypassed && grainKind;
    // Bit 63 of the socket mask stands for no single output; it asks for metering of an audio
    // output module as a whole.
    module.metered = module.displayRequested || (isAudioOutputKind (k) && ((socketMask >> 63) & 1u) != 0);

    const auto outputs = std::min<uint64_t> (module.outputCount, 63);
    // Requests beyond the module's outputs are cut off, and bit 63 with them: 3 outputs give the
    // mask 0b111.
    module.meteredOutputMask = socketMask & (outputs >= 63 ? ~0ull >> 1 : (1ull << outputs) - 1);
}

void BlockRenderPass::prepareMetering (RuntimeModule& module) noexcept
{
    module.peakLeft = module.peakRight = module.peakExtra = 0.0f;
    module.sumSquares = {};
    // Other voices copy the mask of the first record, so that record's mask must already be set
    // for this block.
    if (module.voiceIndex != 0)
        module.meteredOutputMask = graph->entries[(size_t) module.firstRecordIndex].meteredOutputMask;

    module.meteredOutputCount = 0;
    // Each round takes the lowest set bit and clears it: mask 0b1010 lists outputs 1 and 3. Only
    // listed outputs have their sums reset, so the values of the others must not be read as this
    // block's.
    for (auto mask = module.meteredOutputMask; mask != 0; mask &= mask - 1)
    {
        const auto o = (size_t) __builtin_ctzll (mask);
        module.meteredOutputs[(size_t) module.meteredOutputCount++] = (uint8_t) o;
        module.meterPeaks[o] = 0.0f;
        module.meterSumSquares[o] = 0.0;
    }
}

void BlockRenderPass::meterOutputs (RuntimeModule& module) noexcept
{
    // Relies on the list and the zeroed sums from `prepareMetering`.
    for (int n = 0; n < module.meteredOutputCount; ++n)
    {
        const auto o = module.meteredOutputs[(size_t) n];
        addToOutputMeter (module, o, readOutputValue (module, o).right);
    }
}

void BlockRenderPass::publishDisplays() noexcept
{
    if (state.morphRemaining >= 1)
        exchange->publishTransition ((uint64_t) graph->documentMorphSerial, graph->morphFromSnapshot,
                                     graph->morphToSnapshot, (float) morphProgress());
    else
        exchange->clearTransition();

    // The wheels of the block, `modWheel` among them, are published by block processing, which decides how
    // they agree with the on-screen wheels; a second writer here would count every change twice.

    if (state.stepPatternsDirty)
    {
        // The whole table is rewritten between begin and end, and entries past the last sequencer
        // get id 0 so that earlier reports do not linger.
        exchange->beginValueReportWrite();
        size_t n = 0;
        for (const auto first : graph->sequencerEntries)
        {
            if (n >= (size_t) EngineDisplayExchange::slotCount)
                break;
            reportSequencerSteps (graph->entries[(size_t) first], exchange->valueReports[n++]);
        }
        for (; n < (size_t) EngineDisplayExchange::slotCount; ++n)
            exchange->valueReports[n].moduleId = 0;
        exchange->endValueReportWrite();
        state.stepPatternsDirty = false;
    }

    // Set before the early return, so it is stored even with displays off, as are the transition
    // and the step reports.
    exchange->blockRendered.store (true, std::memory_order_relaxed);
    if (! displaysOn)
        return;

    // All slot writes below, emptying included, happen before `endFrameWrite`.
    exchange->beginFrameWrite();
    exchange->sampleRate.store (sampleRate, std::memory_order_relaxed);
    exchange->transportFlags[0].store (transport.followHost ? 1 : 0, std::memory_order_relaxed);
    exchange->transportFlags[1].store (transport.isPlaying ? 1 : 0, std::memory_order_relaxed);
    exchange->tempo.store (transport.followHost ? (float) tempo : 0.0f, std::memory_order_relaxed);

    // Factors come from the block's duration, so meters move at the same speed at any block size.
    // For 480 samples at 48000 Hz, dt is 0.01 s, peak decay about 0.946, attack 0.574 and release
    // 0.905.
    const auto dt = (double) blockLength / sampleRate;
    const auto peakDecay = std::exp (-dt / 0.18);
    const auto attack = std::exp (-dt / 0.018);
    const auto release = std::exp (-dt / 0.1);
    const auto listDecay = std::exp (-dt / 0.15);

    int used = 0;
    // Voice 0 stands for its module here; the other voices are reached through it while its slot
    // is published.
    for (auto& module : graph->entries)
        if (module.voiceIndex == 0 && module.slot < EngineDisplayExchange::slotCount)
        {
            publishSlot (module, exchange->slots[module.slot], peakDecay, attack, release, listDecay);
            used = std::max (used, module.slot + 1);
        }
    // If the highest published slot is 4, `used` is 5 and the slots from 5 on are emptied.
    for (int s = used; s < EngineDisplayExchange::slotCount; ++s)
        emptySlot (*exchange, s);
    exchange->endFrameWrite();
}

void BlockRenderPass::publishSlot (RuntimeModule& first, DisplaySlot& slot, double peakDecay, double attack,
                                   double release, double listDecay) noexcept
{
    auto& shown =
        graph->entries[(size_t) (first.firstRecordIndex + shownVoiceOf (first.kind, engine, first))];
    // Must be worked out before `publishMetersAndHeader` writes the new identity into the slot,
    // after which the comparison would match every time.
    const bool sameModule = holdsModule (slot, first);
    SlotPublisher publisher { *this,
                              first,
                              shown,
                              shown.processingState.get(),
                              slot,
                              sameModule,
                              sameModule && ! firstCopyBlock,
                              peakDecay,
                              attack,
                              release,
                              listDecay };
    publishMetersAndHeader (publisher);
    publishFace (publisher);
    // Runs last, so values a kind writes itself replace the general ones from `publishFace`.
    publishKindSlot (first.kind, publisher);
}

void BlockRenderPass::publishMetersAndHeader (SlotPublisher& p) noexcept
{
    auto& first = p.first;
    auto& slot = p.slot;
    const auto slotIndex = first.slot;
    if (first.filterScope)
        exchange->analysisRings[slotIndex].publish();
    for (int r = 0; r < EngineDisplayExchange::scopeInputsPerSlot; ++r)
        if (((first.scopeChannelMask >> r) & 1u) != 0)
            exchange->scopeInputs[slotIndex][(size_t) r].publish();

    // A new owner must not inherit the previous module's requests, which `requestModuleDisplay`
    // would otherwise add on the next block.
    if (! p.sameModule)
        slot.meterRequestMask.store (0, std::memory_order_relaxed);

    // Output meters: the loudest voice, smoothed across blocks while the slot keeps its module.
    const auto previouslyMetered = p.continuing ? slot.meteredMask.load() : ~0ull;
    for (int n = 0; n < first.meteredOutputCount; ++n)
    {
        const auto o = (size_t) first.meteredOutputs[(size_t) n];
        float peak = 0.0f;
        double sum = 0.0;
        for (int v = 0; v < first.voiceCount; ++v)
        {
            const auto& voice = p.voice (v);
            peak = std::max (peak, voice.meterPeaks[o]);
            sum = std::max (sum, voice.meterSumSquares[o]);
        }
        // Mean square of the block, capped so that its root fits a float.
        auto m = std::min (sum / (double) blockLength, (double) std::numeric_limits<float>::max());
        const double r = p.continuing ? (double) slot.outputRms[o] : 0.0;
        // Smoothing works on squares, and a smaller factor moves faster. With a stored level of
        // 0.5, a block mean square of 1 and attack 0.574, the result is 1 - 0.75 x 0.574 = 0.57,
        // shown as about 0.75.
        m = m + (r * r - m) * (m > r * r ? p.attack : p.release);
        // A stored peak of 0.8 with decay 0.946 holds at 0.757 over a block peak of 0.3.
        if (p.continuing)
            peak = std::max (peak, (float) (slot.outputPeak[o] * p.peakDecay));
        slot.outputRms[o] = (float) std::sqrt (std::max (m, 0.0));
        slot.outputPeak[o] = peak;
    }
    // Outputs no longer metered would freeze at their last level. Going from 0b111 to 0b101 zeroes
    // output 1; a slot that does not continue starts from all ones, so every unmetered output is
    // zeroed.
    const auto dropped = previouslyMetered & ~first.meteredOutputMask;
    for (int o = 0; o < maxModuleOutputs; ++o)
        if (((dropped >> o) & 1u) != 0)
        {
            slot.outputRms[o] = 0.0f;
            slot.outputPeak[o] = 0.0f;
        }
    slot.meteredMask = first.meteredOutputMask;

    slot.moduleId = first.moduleId;
    slot.instanceToken = first.instanceToken;
    slot.kind = first.kind;
    slot.displayRequested = first.displayRequested ? 1 : 0;
    // The grain kinds' publishers write the grain part.
    if (! first.grainDisplay)
        slot.releaseGrainPart();
}

void BlockRenderPass::publishFace (SlotPublisher& p) noexcept
{
    if (! p.facePublished())
        return;
    auto& first = p.first;
    auto& slot = p.slot;
    auto& render = p.state->render;
    for (int i = 0; i < 16; ++i)
    {
        const bool shown = i < render.displayPeakCount;
        // The slot takes the peak before this block's decay. The decay also runs while bypassed,
        // so old peaks fade behind the zeros shown.
        slot.displayPeaks[i] = shown && ! first.bypassed ? render.displayPeaks[(size_t) i] : 0.0f;
        if (shown)
            render.displayPeaks[(size_t) i] *= (float) p.listDecay;
    }
    for (size_t i = 0; i < 32; ++i)
        slot.displayValues[i] = render.displayValues[i];
    for (size_t o = 0; o < (size_t) maxModuleOutputs; ++o)
        slot.outputValues[o] = p.shown.outputValue[o];
    slot.scopeValid = 0;

    const auto voices = first.voiceCount;
    slot.voiceCount = voices;
    for (int v = 0; v < 16; ++v)
    {
        // Rows past the voice count are reset, as the slot may have held a module with more
        // voices. Note 60 is the same resting value a voice without a state gets below.
        if (v >= voices)
        {
            slot.voiceOutput[v] = 0.0f;
            slot.voicePhase[v] = 0.0f;
            slot.voiceLevel[v] = 0.0f;
            slot.voiceNote[v] = 60;
            slot.voiceStatus[v] = 0;
            continue;
        }
        const auto& record = p.voice (v);
        const auto* voiceState = record.processingState.get();
        slot.voiceOutput[v] = record.outputValue[0];
        slot.voicePhase[v] = voiceState != nullptr ? voiceState->render.displayPosition : 0.0f;
        slot.voiceLevel[v] = voiceState != nullptr ? voiceState->render.levelWord : 0.0f;
        slot.voiceNote[v] = voiceState != nullptr ? voiceState->render.note : 60;
        const auto& voice = engine.voices()[(size_t) v];
        // Status 3 is a voice with a nonzero order that is active, 1 one that is no longer active,
        // and 0 one whose order is zero.
        slot.voiceStatus[v] = voice.order != 0 ? (voice.active ? 3 : 1) : 0;
    }

    slot.peakLeft = first.peakLeft;
    slot.peakRight = first.peakRight;
    slot.auxValue = render.auxWord;
    slot.peakThird = first.peakExtra;
    // Unlike the output meters, this level covers just the current block, unsmoothed: a sum of 120
    // over 480 samples gives 0.25, shown as 0.5.
    slot.rmsLeft = (float) std::sqrt (first.sumSquares[0] / (double) blockLength);
    slot.rmsRight = (float) std::sqrt (first.sumSquares[1] / (double) blockLength);
}
} // namespace nodewharf
