#include "engine/render/BlockRenderPass.h"

#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/DelayIndexes.h"
#include "dsp/KindConversions.h"
#include "engine/render/MixerMeters.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nodewharf
{
namespace
{
constexpr int32_t allVisibleParts = 0x3FF;

bool usesLevelHistories (Kind k) noexcept
{
    switch (k)
    {
        case kind::vca:
        case kind::random:
        case kind::slopePair:
        case kind::ironFilter:
        case kind::slew:
        case kind::decimator:
        case kind::ringModulator:
        case kind::envelopeFollower:
        case kind::pitchRelay:
        case kind::limiter:
            return true;
        default:
            return false;
    }
}

bool publishesDisplayScalars (Kind k) noexcept
{
    if (isTestEquipmentKind (k) || isStereoEffectKind (k))
        return true;
    switch (k)
    {
        case kind::quadMixer:
        case kind::cvMixer:
        case kind::xyMixer:
        case kind::stereoQuadMixer:
        case kind::decimator:
        case kind::diffuser:
        case kind::ringModulator:
        case kind::envelopeFollower:
        case kind::echo:
        case kind::slopePair:
        case kind::ironFilter:
        case kind::feedbackDelay:
        case kind::quantizer:
        case kind::clockUtility:
        case kind::logicComparator:
        case kind::sampleHold:
        case kind::sequentialSwitch:
        case kind::midiRange:
        case kind::midiTranspose:
        case kind::signalMath:
        case kind::rectifier:
        case kind::midiOut:
            return true;
        default:
            return false;
    }
}

bool publishesPhase (Kind k) noexcept
{
    return k == kind::oscillator || k == kind::lfo || k == kind::noise || k == kind::ringModulator
           || k == kind::simpleOscillator;
}

/** The canvas's entry for `id`: entries are sorted by id, the unused ones (id 0) at the end. */
const VisibleModule* findVisibleModule (const std::array<VisibleModule, EngineDisplayExchange::slotCount>& table,
                                        int32_t id) noexcept
{
    const auto it = std::lower_bound (table.begin(), table.end(), id,
                                      [] (const VisibleModule& entry, int32_t wanted)
                                      {
                                          const auto entryId = entry.moduleId.load();
                                          return entryId != 0 && entryId < wanted;
                                      });
    return it != table.end() && it->moduleId.load() == id ? &*it : nullptr;
}

bool holdsModule (const DisplaySlot& slot, const RuntimeModule& module) noexcept
{
    return slot.moduleId == module.moduleId && slot.instanceToken == module.instanceToken
           && slot.kind == module.kind;
}

/** A mean square moved towards `previous` with the attack coefficient while it rises, else the release. */
double smoothMeanSquare (double sum, int samples, double previous, double attack, double release) noexcept
{
    const auto ms = std::min (sum / (double) samples, (double) std::numeric_limits<float>::max());
    return ms + (previous - ms) * (previous < ms ? attack : release);
}

/** Frames per second of the grain displays at a render quality. */
int renderQualityFrameRate (int quality) noexcept
{
    return quality == 0 ? 15 : quality == 2 ? 45 : 30;
}

void storeGrain (GrainPart& part, int n, const GrainInfo& info) noexcept
{
    part.grains[n][0] = info.start;
    part.grains[n][1] = info.current;
    part.grains[n][2] = info.end;
    part.grains[n][3] = info.pan;
    part.grains[n][4] = info.envelope;
}

/** The voice whose values a module's face shows: voice 0 of a single voice or an arpeggiator, else the
    newest voice; a polyphonic MIDI In that is shown takes, among the voices in use on its channel, an
    active one before one that is not, and then the most recent note. */
int representativeVoiceOf (const GraphEngine& engine, const RuntimeModule& first) noexcept
{
    const auto voices = first.voiceCount;
    if (voices == 1 || first.kind == kind::arpeggiator)
        return 0;
    auto chosen = std::min (engine.newestVoice(), voices - 1);
    if (first.kind != kind::midi || ! first.displayRequested)
        return chosen;

    const EngineVoice* best = nullptr;
    for (int v = 0; v < voices; ++v)
    {
        const auto& voice = engine.voices()[(size_t) v];
        if (voice.order == 0 || (first.midiChannel != 0 && voice.channel != first.midiChannel))
            continue;
        if (best == nullptr || (voice.active && ! best->active)
            || (voice.active == best->active && voice.order > best->order))
        {
            best = &voice;
            chosen = v;
        }
    }
    return chosen;
}

void emptySlot (EngineDisplayExchange& exchange, int index) noexcept
{
    auto& slot = exchange.slots[index];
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
    module.displayWasRequested = module.displayRequested;
    if (displaysOn)
        requestModuleDisplay (module);
    else
    {
        module.displayRequested = module.filterScope = module.grainDisplay = module.metered = false;
        module.scopeChannelMask = 0;
        module.meteredOutputMask = 0;
    }

    // Histories that only feed the face start again when it shows them again.
    const auto k = module.kind;
    if ((k == kind::pitchRelay || k == kind::limiter) && module.displayWasRequested && ! module.displayRequested)
        for (int v = 0; v < module.voiceCount; ++v)
            if (auto* voiceState = graph->entries[(size_t) (module.firstRecordIndex + v)].processingState.get())
            {
                auto& render = voiceState->render;
                render.historyA = {};
                render.historyB = {};
                render.historyPosition = render.historySamples = 0;
            }
}

void BlockRenderPass::requestModuleDisplay (RuntimeModule& module) noexcept
{
    const auto* entry = findVisibleModule (state.visibleModules, module.moduleId);
    auto socketMask = entry != nullptr ? entry->socketMask.load() : 0;
    const auto parts = editorOpen ? (entry != nullptr ? entry->visibleParts.load() : 0) : allVisibleParts;

    const auto slotIndex = module.slot;
    auto& slot = exchange->slots[slotIndex];
    const bool continuing = holdsModule (slot, module);
    if (continuing)
        socketMask |= slot.meterRequestMask.load (std::memory_order_relaxed);

    const auto k = module.kind;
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
        if (k == kind::visualizer && module.values[visualizerModule::hold] < 0.5f)
            channelMask = (uint8_t) ((parts >> 2) & 0x3F);
        else if (isSpectrumDisplayKind (k) && (parts & 0x200) != 0)
            channelMask = k == kind::brevo ? 3 : 15;
    }
    module.scopeChannelMask = channelMask;

    if (k == kind::visualizer || isSpectrumDisplayKind (k) || ! continuing || firstCopyBlock)
    {
        const auto& voiceZero = graph->entries[(size_t) module.firstRecordIndex];
        const void* ringWriter = isSpectrumDisplayKind (k) ? writer : voiceZero.processingState.get();
        const bool held = k == kind::visualizer && module.values[visualizerModule::hold] >= 0.5f
                          && ! module.bypassed && continuing;
        for (int r = 0; r < EngineDisplayExchange::scopeInputsPerSlot; ++r)
        {
            auto& ring = exchange->scopeInputs[slotIndex][(size_t) r];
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
    module.metered = module.displayRequested || (isAudioOutputKind (k) && ((socketMask >> 63) & 1u) != 0);

    const auto outputs = std::min<uint64_t> (module.outputCount, 63);
    module.meteredOutputMask = socketMask & (outputs >= 63 ? ~0ull >> 1 : (1ull << outputs) - 1);

    if (k == kind::multiOut && module.metered)
    {
        module.busPeaks = {};
        module.busSumSquares = {};
    }
}

void BlockRenderPass::prepareMetering (RuntimeModule& module) noexcept
{
    module.peakLeft = module.peakRight = module.peakExtra = 0.0f;
    module.sumSquares = {};
    if (module.voiceIndex != 0)
        module.meteredOutputMask = graph->entries[(size_t) module.firstRecordIndex].meteredOutputMask;

    module.meteredOutputCount = 0;
    for (auto mask = module.meteredOutputMask; mask != 0; mask &= mask - 1)
    {
        const auto o = (size_t) __builtin_ctzll (mask);
        module.meteredOutputs[(size_t) module.meteredOutputCount++] = (uint8_t) o;
        module.meterPeaks[o] = 0.0f;
        module.meterSumSquares[o] = 0.0;
    }
}

void BlockRenderPass::meterOutputs() noexcept
{
    for (const auto index : graph->entryScratch)
    {
        auto& module = graph->entries[(size_t) index];
        if (module.processingState == nullptr || module.processingState->render.silenced)
            continue;
        for (int n = 0; n < module.meteredOutputCount; ++n)
        {
            const auto o = module.meteredOutputs[(size_t) n];
            const auto right = readOutputValue (module, o).right;
            const auto v = std::isfinite (right) ? std::clamp (right, -4.0f, 4.0f) : 0.0f;
            module.meterPeaks[o] = std::max (module.meterPeaks[o], std::abs (v));
            module.meterSumSquares[o] += (double) v * (double) v;
        }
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
        exchange->beginValueReportWrite();
        size_t n = 0;
        for (const auto first : graph->sequencerEntries)
        {
            if (n >= (size_t) EngineDisplayExchange::slotCount)
                break;
            const auto& module = graph->entries[(size_t) first];
            auto& report = exchange->valueReports[n++];
            report.moduleId = module.moduleId;
            report.patternId = module.sequencerSteps.stepRevision[0];
            report.patternVersion = module.sequencerSteps.stepRevision[1];
            for (size_t s = 0; s < 32; ++s)
                report.values[s] = module.sequencerSteps.steps[s];
        }
        for (; n < (size_t) EngineDisplayExchange::slotCount; ++n)
            exchange->valueReports[n].moduleId = 0;
        exchange->endValueReportWrite();
        state.stepPatternsDirty = false;
    }

    exchange->blockRendered.store (true, std::memory_order_relaxed);
    if (! displaysOn)
        return;

    exchange->beginFrameWrite();
    exchange->sampleRate.store (sampleRate, std::memory_order_relaxed);
    exchange->transportFlags[0].store (transport.followHost ? 1 : 0, std::memory_order_relaxed);
    exchange->transportFlags[1].store (transport.isPlaying ? 1 : 0, std::memory_order_relaxed);
    exchange->tempo.store (transport.followHost ? (float) tempo : 0.0f, std::memory_order_relaxed);

    const auto dt = (double) blockLength / sampleRate;
    const auto peakDecay = std::exp (-dt / 0.18);
    const auto attack = std::exp (-dt / 0.018);
    const auto release = std::exp (-dt / 0.1);
    const auto listDecay = std::exp (-dt / 0.15);

    int used = 0;
    for (auto& module : graph->entries)
        if (module.voiceIndex == 0 && module.slot < EngineDisplayExchange::slotCount)
        {
            publishSlot (module, exchange->slots[module.slot], peakDecay, attack, release, listDecay);
            used = std::max (used, module.slot + 1);
        }
    for (int s = used; s < EngineDisplayExchange::slotCount; ++s)
        emptySlot (*exchange, s);
    exchange->endFrameWrite();
}

void BlockRenderPass::publishSlot (RuntimeModule& first, DisplaySlot& slot, double peakDecay, double attack,
                                   double release, double listDecay) noexcept
{
    const auto k = first.kind;
    const auto slotIndex = first.slot;
    const auto voices = first.voiceCount;
    const auto representativeVoice = representativeVoiceOf (engine, first);
    auto& representative = graph->entries[(size_t) (first.firstRecordIndex + representativeVoice)];

    if (first.filterScope)
        exchange->analysisRings[slotIndex].publish();
    for (int r = 0; r < EngineDisplayExchange::scopeInputsPerSlot; ++r)
        if (((first.scopeChannelMask >> r) & 1u) != 0)
            exchange->scopeInputs[slotIndex][(size_t) r].publish();

    const bool sameModule = holdsModule (slot, first);
    const bool continuing = sameModule && ! firstCopyBlock;
    if (! sameModule)
        slot.meterRequestMask.store (0, std::memory_order_relaxed);

    // Output meters: the loudest voice, smoothed across blocks while the slot keeps its module.
    const auto previouslyMetered = continuing ? slot.meteredMask.load() : ~0ull;
    for (int n = 0; n < first.meteredOutputCount; ++n)
    {
        const auto o = (size_t) first.meteredOutputs[(size_t) n];
        float peak = 0.0f;
        double sum = 0.0;
        for (int v = 0; v < voices; ++v)
        {
            const auto& voice = graph->entries[(size_t) (first.firstRecordIndex + v)];
            peak = std::max (peak, voice.meterPeaks[o]);
            sum = std::max (sum, voice.meterSumSquares[o]);
        }
        auto m = std::min (sum / (double) blockLength, (double) std::numeric_limits<float>::max());
        const double r = continuing ? (double) slot.outputRms[o] : 0.0;
        m = m + (r * r - m) * (m > r * r ? attack : release);
        if (continuing)
            peak = std::max (peak, (float) (slot.outputPeak[o] * peakDecay));
        slot.outputRms[o] = (float) std::sqrt (std::max (m, 0.0));
        slot.outputPeak[o] = peak;
    }
    const auto dropped = previouslyMetered & ~first.meteredOutputMask;
    for (int o = 0; o < maxModuleOutputs; ++o)
        if (((dropped >> o) & 1u) != 0)
        {
            slot.outputRms[o] = 0.0f;
            slot.outputPeak[o] = 0.0f;
        }
    slot.meteredMask = first.meteredOutputMask;

    auto* state0 = representative.processingState.get();
    if (k == kind::multiOut)
    {
        const bool carry = sameModule && slot.busMetersOn != 0 && ! firstCopyBlock;
        slot.busMetersOn = first.metered ? 1 : 0;
        std::array<float, 4> summary {};
        for (int b = 0; b < renderBusCount; ++b)
            for (int c = 0; c < 2; ++c)
            {
                const auto j = (size_t) (2 * b + c);
                if (buses[(size_t) b][(size_t) c] == nullptr)
                {
                    slot.busPeak[j] = 0.0f;
                    slot.busRms[j] = 0.0f;
                    continue;
                }
                const auto carriedPeak = carry ? (double) slot.busPeak[j] : 0.0;
                const auto carriedRms = carry ? (double) slot.busRms[j] : 0.0;
                const auto peak = std::max ((double) first.busPeaks[j], carriedPeak * peakDecay);
                const auto ms = smoothMeanSquare (first.busSumSquares[j], blockLength, carriedRms * carriedRms,
                                                  attack, release);
                slot.busPeak[j] = (float) peak;
                slot.busRms[j] = (float) std::sqrt (std::max (ms, 0.0));
                const bool mono = c == 0 && buses[(size_t) b][1] == nullptr;
                for (int side = c; side <= (mono ? 1 : c); ++side)
                {
                    summary[(size_t) side] = std::max (summary[(size_t) side], (float) slot.busPeak[j]);
                    summary[(size_t) side + 2] = std::max (summary[(size_t) side + 2], (float) slot.busRms[j]);
                }
            }
        for (size_t i = 0; i < 4; ++i)
            slot.busMeterSummary[i] = summary[i];
    }
    else if ((k == kind::output || k == kind::sidechainInput) && state0 != nullptr)
    {
        auto& meter = state0->render.outputMeter;
        if (k == kind::sidechainInput && ! continuing)
            meter = {};
        if (first.metered)
        {
            meter.peakLeft = std::max (first.peakLeft, (float) (meter.peakLeft * peakDecay));
            meter.peakRight = std::max (first.peakRight, (float) (meter.peakRight * peakDecay));
            meter.meanSquareLeft = (float) smoothMeanSquare (first.sumSquares[0], blockLength,
                                                             meter.meanSquareLeft, attack, release);
            meter.meanSquareRight = (float) smoothMeanSquare (first.sumSquares[1], blockLength,
                                                              meter.meanSquareRight, attack, release);
        }
        else
            meter = {};
        slot.busMeterSummary[0] = meter.peakLeft;
        slot.busMeterSummary[1] = meter.peakRight;
        slot.busMeterSummary[2] = std::sqrt (std::max (meter.meanSquareLeft, 0.0f));
        slot.busMeterSummary[3] = std::sqrt (std::max (meter.meanSquareRight, 0.0f));
    }

    slot.moduleId = first.moduleId;
    slot.instanceToken = first.instanceToken;
    slot.kind = k;
    slot.displayRequested = first.displayRequested ? 1 : 0;

    if (first.grainDisplay)
        publishGrains (first, slot, sameModule);
    else
        slot.releaseGrainPart();
    if (k == kind::granularOscillator && first.displayRequested)
        slot.statusValue = first.grainDisplay ? (slot.grainSource > 0 ? 1 : 0)
                                              : (first.sampleData != nullptr ? 1 : 0);

    if (! first.displayRequested || state0 == nullptr)
        return;

    auto& render = state0->render;
    for (int i = 0; i < 16; ++i)
    {
        const bool shown = i < render.displayPeakCount;
        slot.displayPeaks[i] = shown && ! first.bypassed ? render.displayPeaks[(size_t) i] : 0.0f;
        if (shown)
            render.displayPeaks[(size_t) i] *= (float) listDecay;
    }
    if (publishesDisplayScalars (k))
        for (size_t i = 0; i < 8; ++i)
            slot.displayScalars[i] = render.displayScalars[i];
    for (size_t i = 0; i < 32; ++i)
        slot.displayValues[i] = render.displayValues[i];
    for (size_t o = 0; o < (size_t) maxModuleOutputs; ++o)
        slot.outputValues[o] = representative.outputValue[o];
    slot.scopeValid = k == kind::visualizer ? 1 : 0;

    slot.voiceCount = voices;
    for (int v = 0; v < 16; ++v)
    {
        if (v >= voices)
        {
            slot.voiceOutput[v] = 0.0f;
            slot.voicePhase[v] = 0.0f;
            slot.voiceLevel[v] = 0.0f;
            slot.voiceNote[v] = 60;
            slot.voiceStatus[v] = 0;
            continue;
        }
        const auto& record = graph->entries[(size_t) (first.firstRecordIndex + v)];
        const auto* voiceState = record.processingState.get();
        slot.voiceOutput[v] = record.outputValue[0];
        slot.voicePhase[v] = voiceState == nullptr ? 0.0f
                             : k == kind::lfo       ? (float) voiceState->render.displayPhase
                                                    : voiceState->render.displayPosition;
        slot.voiceLevel[v] = voiceState != nullptr ? voiceState->render.levelWord : 0.0f;
        slot.voiceNote[v] = voiceState != nullptr ? voiceState->render.note : 60;
        // A single-voice MIDI module shows the gate of the note it plays.
        if (voices == 1 && isMidiSourceKind (k))
        {
            const bool gate = voiceState != nullptr && voiceState->midi.midiGate;
            slot.voiceStatus[v] = gate ? 3 : 0;
            continue;
        }
        const auto& voice = engine.voices()[(size_t) v];
        slot.voiceStatus[v] = voice.order != 0 ? (voice.active ? 3 : 1) : 0;
    }

    if (k == kind::ahd)
        slot.statusValue = first.bypassed ? 0 : render.stageWord;
    else if (k != kind::samplePlayer && k != kind::granularOscillator)
        slot.statusValue = render.stageWord;
    const auto note = isMidiSourceKind (k) ? state0->midi.midiNote : render.note;
    slot.noteValue = k == kind::arpeggiator || k == kind::mpeControls
                         ? note
                         : note + (int32_t) std::nearbyint (first.values[0]);
    slot.phaseValue = publishesPhase (k) ? (float) render.displayPhase : render.displayPosition;
    const auto& midi = state0->midi;
    slot.levelValue = k == kind::midi ? (midi.midiGate && ! first.bypassed ? midi.midiLevel : 0.0f)
                                      : representative.outputValue[0];
    slot.envelopeValue = k == kind::ahd    ? state0->dahd.output
                         : k == kind::adsr ? state0->adsr.level
                                           : render.levelWord;
    slot.peakLeft = first.peakLeft;
    slot.peakRight = first.peakRight;
    slot.auxValue = render.auxWord;
    slot.peakThird = first.peakExtra;
    slot.reductionValue = k == kind::diode ? 1.0f : render.reductionWord;
    slot.rmsLeft = (float) std::sqrt (first.sumSquares[0] / (double) blockLength);
    slot.rmsRight = (float) std::sqrt (first.sumSquares[1] / (double) blockLength);
    if (isMixerKind (k) || k == kind::passiveMixer)
        publishMixerMeters (*graph, first, slot, (float) listDecay);
    else if (k == kind::cvMixer)
        publishCvMixerLevels (first, *state0, slot);

    if (usesLevelHistories (k))
        for (int i = 0; i < 48; ++i)
        {
            const auto from = (size_t) ((i + render.historyPosition) % 48);
            slot.historyA[i] = render.historyA[from];
            slot.historyB[i] = render.historyB[from];
        }
}

void BlockRenderPass::publishGrains (const RuntimeModule& first, DisplaySlot& slot, bool sameModule) noexcept
{
    slot.grainCountdown -= blockLength;
    const bool restart = firstCopyBlock || ! sameModule || slot.grainModuleId != first.moduleId;
    if (! restart && slot.grainCountdown > 0)
        return;
    const auto period =
        std::max (1, (int) std::lround (sampleRate / (2.0 * renderQualityFrameRate (state.renderQuality))));
    slot.grainCountdown = restart ? period : std::max (1, period + slot.grainCountdown);

    const auto points = displayPointCount (state.renderQuality);
    const auto* fxState = graph->entries[(size_t) first.firstRecordIndex].processingState.get();
    int source = 0;
    bool peaksChanged = false;
    std::array<float, 128> peaks {};
    int count = 0;
    std::array<GrainInfo, GrainPart::maximumGrains> infos {};

    if (first.kind == kind::granularFx && fxState != nullptr && fxState->granularFx != nullptr)
    {
        auto& fx = *fxState->granularFx;
        using namespace granularFxModule;
        const auto& shown = fxState->render.displayValues;
        const auto window =
            granularFxDisplayWindow (shown[lookbackShown], shown[sizeShown], shown[tuneShown],
                                     first.values[scatter] * 250.0f, shown[freezeShown] > 0.5f);
        if (restart || fx.peaksFrames != fx.samplesWritten || fx.peaksWindow != window.window)
        {
            fx.peaksFrames = fx.samplesWritten;
            fx.peaksWindow = window.window;
            peaks = fx.levelBins (window.window);
            peaksChanged = true;
        }
        source = fx.grainCount;
        count = std::min (source, points);
        for (int n = 0; n < count; ++n)
            infos[(size_t) n] = fx.grainInfo (n);
        slot.grainWindow[0] = window.lookback;
        slot.grainWindow[1] = window.span;
        slot.grainWindow[2] = window.window;
    }
    else if (first.kind == kind::granularOscillator)
    {
        for (int v = 0; v < first.voiceCount; ++v)
            if (const auto* voice = graph->entries[(size_t) (first.firstRecordIndex + v)].processingState.get())
                if (voice->granularOscillator != nullptr)
                    source += voice->granularOscillator->grainCount;
        const auto wanted = std::min (source, points);
        // The first grain of each voice, then the second of each, and so on.
        for (int g = 0; count < wanted && g < maxLiveGrains; ++g)
            for (int v = 0; v < first.voiceCount && count < wanted; ++v)
            {
                const auto* voice = graph->entries[(size_t) (first.firstRecordIndex + v)].processingState.get();
                const auto* oscillator = voice != nullptr ? voice->granularOscillator.get() : nullptr;
                if (oscillator != nullptr && g < oscillator->grainCount)
                    infos[(size_t) count++] = oscillator->grainInfo (g);
            }
    }

    if (! restart && ! peaksChanged && source == 0 && slot.grainSource == 0)
        return;

    slot.beginGrainWrite();
    slot.grainModuleId = first.moduleId;
    slot.grainInstanceToken = first.instanceToken;
    slot.grainSource = source;
    slot.grainCount = count;
    for (int n = 0; n < count; ++n)
        storeGrain (slot, n, infos[(size_t) n]);
    if (first.kind == kind::granularOscillator)
        slot.grainLevel = 0.0f;
    if (peaksChanged)
    {
        for (size_t j = 0; j < peaks.size(); ++j)
            slot.peaks[j] = (int32_t) std::lround (std::clamp (peaks[j], 0.0f, 1.0f) * 32767.0f);
        slot.grainLevel = 1.0f;
        slot.peaksVersion = slot.grainSequence.load (std::memory_order_relaxed) + 1;
    }
    slot.endGrainWrite();
}
} // namespace nodewharf
