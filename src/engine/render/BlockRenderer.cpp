/*
 * Renders one audio block of the module graph. A pass object built for each call installs a
 * pending program if there is one, readies triggers, modules and timing, and then cuts the block
 * into sub-blocks that begin where MIDI events fall. Within a sub-block the steps run either
 * sample by sample across the program or record by record over the whole span, adding into per-bus
 * accumulators that are then mixed and written to the host buffers. Morphs, fades, the beat clock
 * and the predicted host position live in a state that outlasts the pass, so they continue across
 * blocks. The stages depend on their order: the program swap comes before anything that reads the
 * graph, and the latency fade comes before the last samples are kept.
 */
#include "engine/render/BlockRenderPass.h"

#include "dsp/KindConversions.h"
#include "engine/kinds/DelayArms.h"
#include "engine/kinds/KindDispatch.h"
#include "engine/midi/MidiInputCursor.h"
#include "engine/render/RenderSteps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace nodewharf
{
namespace
{
/** Records ahead of the one being evaluated whose hot fields are fetched early. */
constexpr size_t prefetchDistance = 8;

/** Fetches the head of a record, which holds what every evaluation reads. */
void prefetchRecord (const RuntimeModule& module) noexcept
{
    // A prefetch is a hint that changes no result, so these two addresses matter for speed alone.
    __builtin_prefetch (&module.displayRequested);
    __builtin_prefetch (module.outputValue.data() + 8);
}

// A channel the host did not supply reads as 0, so callers can pass null pointers straight
// through.
float hostSample (const float* channel, int i) noexcept
{
    return channel != nullptr ? finiteOrZero (channel[i]) : 0.0f;
}

/** The first record of module `id` in the program, by bisection of its id index; null when absent. */
RuntimeModule* findFirstRecord (CompiledGraph& graph, int32_t id) noexcept
{
    // The index lists positions in entries, ordered by module id, and the bisection relies on that
    // order. With ids 3, 7 and 9, a search for 8 stops at 9, and the id comparison below turns
    // that into null.
    const auto& index = graph.moduleIndex;
    const auto it = std::lower_bound (index.begin(), index.end(), id,
                                      [&graph] (int64_t entry, int32_t wanted)
                                      { return graph.entries[(size_t) entry].moduleId < wanted; });
    if (it == index.end() || graph.entries[(size_t) *it].moduleId != id)
        return nullptr;
    return &graph.entries[(size_t) *it];
}

} // namespace

void GraphEngine::renderBlock (juce::AudioBuffer<float>& mainBuffer, const juce::MidiBuffer& midiIn,
                               int midiChannel, EngineDisplayExchange* exchange,
                               const RenderTransport& transport, const RenderIo& io,
                               const AuxiliaryOutputs& auxiliary, juce::MidiBuffer* midiOut,
                               bool midiOutputAllowed, SnapshotSwitchIo& snapshotIo) noexcept
{
    // The pass lives for this one call. Both settings below must be in place before run(), which
    // derives the channel filter and the MIDI output state from them early on.
    BlockRenderPass pass (*this, mainBuffer, midiIn, exchange, transport, io, auxiliary, midiOut, snapshotIo);
    pass.channelFilter = midiChannel;
    pass.midiOutputAllowed = midiOutputAllowed;
    pass.run();
}

void GraphEngine::renderBlock (juce::AudioBuffer<float>& mainBuffer, juce::MidiBuffer& midiOut) noexcept
{
    // Shared between calls because it is empty and const. The defaults around it mean no host
    // input, no auxiliary buses and no display exchange.
    static const juce::MidiBuffer noMidi;
    const RenderTransport transport;
    const RenderIo io;
    const AuxiliaryOutputs auxiliary {};
    SnapshotSwitchIo snapshots;
    renderBlock (mainBuffer, noMidi, -1, nullptr, transport, io, auxiliary, &midiOut, true, snapshots);
}

// Progress from morphStart up to 1, derived from the samples still to go. With a start of 0.25, a
// length of 1000 and 400 remaining it is 1 - 0.75 * 0.4 = 0.7. With no morph running it returns
// exactly 1.0, which renderSamplewise compares against to finish a module's morph.
double BlockRenderPass::morphProgress() const noexcept
{
    if (state.morphRemaining <= 0 || state.morphLength <= 0)
        return 1.0;
    return 1.0 - (1.0 - state.morphStart) * (double) state.morphRemaining / (double) state.morphLength;
}

void BlockRenderPass::run() noexcept
{
    blockLength = mainBuffer.getNumSamples();
    sampleRate = engine.sampleRate;
    // Cleared up front, so a block in which no module asks for a snapshot reports -1 and type 0.
    // The fields are filled in after rendering if a request came up.
    snapshotIo.requestedSnapshot = -1;
    snapshotIo.requestType = 0;
    snapshotRequests.mask = snapshotIo.availableMask;
    snapshotRequests.armed = snapshotIo.allowed;

    if (transport.offline)
        engine.refreshHostedPlugins (true);

    // Bit 0 of the word switches MPE on. The channel filter then gives way to -1, the same value
    // the short renderBlock overload passes.
    mpeOn = (engine.mpeWord.load() & 1u) != 0;
    filterInEffect = mpeOn ? -1 : channelFilter;
    displaysOn = exchange != nullptr && exchange->displayEnabled.load (std::memory_order_relaxed);

    // A block without samples leaves the mailboxes unread, as it has nothing to play their events
    // on.
    if (blockLength > 0)
    {
        auto& mailboxes = engine.mailboxes;
        playEvent = readMailbox (mailboxes.playMailbox);
        resetEvent = readMailbox (mailboxes.resetMailbox);
        seekEvent = readMailbox (mailboxes.seekMailbox);
        exciteEvent = readMailbox (mailboxes.exciteMailbox);
    }

    // The swap runs even for an empty block and must precede prepareMidiOutput, which asks the
    // current program whether it has MIDI output. The graph pointer is taken after both, so the
    // rest of the pass works on the new program.
    takeOverPendingProgram();
    prepareMidiOutput();

    graph = engine.currentGraph;
    if (graph == nullptr || blockLength <= 0)
    {
        renderEmptyBlock();
        return;
    }

    // Offline the sensor values are zeroed, so a render does not depend on how the device is held
    // at the time.
    if (graph->motionSensorsWanted && ! transport.offline)
        engine.sensorFrame.tryCopy (state.sensorValues);
    else if (transport.offline)
        state.sensorValues = {};
    state.sensorsLive = graph->motionSensorsWanted && ! transport.offline && engine.sensorFrame.hasReadings();

    const auto channels = mainBuffer.getNumChannels();
    // Bus 0 is the main output and auxiliary pair b becomes bus b + 1. Channels the buffer lacks
    // stay null.
    buses[0] = { channels > 0 ? mainBuffer.getWritePointer (0) : nullptr,
                 channels > 1 ? mainBuffer.getWritePointer (1) : nullptr };
    for (size_t b = 0; b < auxiliary.size(); ++b)
        buses[b + 1] = auxiliary[b];
    // A bus is active when its left channel exists. Later stages use the left pointer of an active
    // bus without testing it, while the right one may be null, which means mono.
    for (int b = 0; b < renderBusCount; ++b)
        if (buses[(size_t) b][0] != nullptr)
            activeBuses[(size_t) activeBusCount++] = b;

    // A different exchange has received nothing yet, so everything remembered about the former one
    // is dropped. Clearing displaysWereOn also makes this block count as the first copy if
    // displays are on.
    if (exchange != state.lastExchange)
    {
        state.lastExchange = exchange;
        state.stepPatternsDirty = true;
        state.displaysWereOn = false;
        state.visibleModules = {};
        state.visibleSequence = 0;
    }
    if (displaysOn)
    {
        editorOpen = exchange->editorOpen.load (std::memory_order_relaxed);
        exchange->copyVisibleModules (state.visibleModules, state.visibleSequence);
    }
    firstCopyBlock = displaysOn && ! state.displaysWereOn;
    state.displaysWereOn = displaysOn;

    engine.beginMidiBlock (filterInEffect);
    // A host tempo of 0, a negative one or NaN falls back to the tempo of the program. This must
    // be settled before prepareModules and workOutBlockValues, which both use it.
    tempo = std::isfinite (transport.bpm) && transport.bpm > 0.0 ? transport.bpm : graph->tempo;
    applyTriggers();
    prepareModules();
    aimFeedbackDelays (*engine.renderSteps);
    workOutBlockValues();

    MidiInputCursor midi (midiIn, engine, filterInEffect);
    // Each call returns at least 1, so the loop moves forward even when several events share a
    // sample.
    for (int start = 0; start < blockLength;)
        start += renderSubBlock (start, midi);
    if (snapshotRequests.type != 0)
    {
        snapshotIo.requestedSnapshot = snapshotRequests.snapshot;
        snapshotIo.requestingModuleId = snapshotRequests.moduleId;
        snapshotIo.requestingToken = snapshotRequests.token;
        snapshotIo.requestType = snapshotRequests.type;
    }

    // Drops a fade that was begun in a live block and not finished before offline rendering
    // started.
    if (transport.offline)
        state.fadeLength = 0;
    // Fading comes before keeping the last samples, so the values held for a later fade are those
    // the host really received.
    fadeLatencyChange();
    keepLastSamples();
    if (exchange != nullptr)
        publishDisplays();
}

void BlockRenderPass::takeOverPendingProgram() noexcept
{
    auto* next = engine.takePendingRuntime();
    if (next == nullptr)
        return;

    auto* previous = engine.currentGraph;
    // The serial tells a new transition from a program that was merely rebuilt while the same
    // transition goes on.
    const bool newTransition = next->morphSerial != state.lastTransition;
    if (previous != nullptr)
    {
        bool setUp = false;
        double start = 0.0;
        // A new transition starts at 0. A rebuild in mid-morph with another morph time continues
        // from the progress reached, which has to be computed before the counters below are
        // overwritten. In the remaining case the running counters are left alone.
        if (newTransition)
            setUp = true;
        else if (state.morphRemaining > 0 && next->morphTime != previous->morphTime)
        {
            setUp = true;
            start = morphProgress();
        }
        if (setUp)
        {
            const auto ms = std::clamp ((double) next->morphTime, 0.0, 60000.0);
            state.morphStart = start;
            // Only the part still to go is timed, so the new morph time applies at full scale.
            // From progress 0.25 with 2000 ms at 48 kHz this gives 0.75 * 48000 * 2 = 72000
            // samples.
            state.morphLength = std::llrint ((1.0 - start) * sampleRate * ms * 0.001);
            state.morphRemaining = state.morphLength;
            // Without a length the marked parameters jump to their new values.
            if (state.morphLength == 0)
                for (auto& entry : next->entries)
                    entry.morphingMask = entry.morphMask;
        }
    }
    state.lastTransition = next->morphSerial;

    // Runs while the previous program is still current and intact, because targets are carried
    // over from its records.
    if (previous != nullptr && state.morphRemaining > 0)
        carryMorphTargets (*next, *previous, newTransition);

    // A change of the compensation plan, or of a Host module's block length, fades the outputs out and
    // back in, silent until the new alignment holds.
    const auto hostWait = applyHostBlockLengths (*next);
    // Either a wait for a Host module or any differing byte in the compensation status sets off
    // the fade. It needs a previous program and valid held samples to fade from, and offline
    // renders go without it.
    if (! transport.offline && state.heldSamplesValid && previous != nullptr
        && (hostWait > 0
            || std::memcmp (&next->compensation, &previous->compensation, sizeof (CompensationStatus)) != 0))
    {
        const auto latencyChanged = next->compensation.latency != previous->compensation.latency;
        state.fadeFrom = state.heldSamples;
        state.fadePosition = 0;
        // 3 ms, or 144 samples at 48 kHz. The minimum of 1 matters because a length of 0 means
        // that no fade is running.
        state.fadeLength = std::max (1, (int) std::lround (sampleRate * 0.003));
        // The new sound stays silent for the longer of the two waits. The latency counts only if
        // it changed, so a wait of a Host module alone gives just hostWait.
        state.fadeDelay =
            std::max (latencyChanged ? std::max (0, (int) next->compensation.latency) : 0, hostWait);
    }

    engine.retireRuntime (previous);
    engine.currentGraph = next;
    // Steps hold pointers to records of the program, so the table must be rebuilt before any step
    // of the new program runs.
    engine.renderSteps->rebuild (*next);
    state.stepPatternsDirty = true;

    for (auto& entry : next->entries)
        entry.pushEnvelopeSettings();
    engine.midiRuntimeInstalled();
}

// Walks both id-ordered indexes in step, so the pairing takes linear time. With new ids 2, 5, 9
// and old ids 5, 7, it skips 2, pairs 5 and 5, then skips 7 and ends, leaving 2 and 9 without a
// morph.
void BlockRenderPass::carryMorphTargets (CompiledGraph& next, const CompiledGraph& previous,
                                         bool restart) noexcept
{
    bool anyMarked = false;
    size_t a = 0, b = 0;
    while (a < next.moduleIndex.size() && b < previous.moduleIndex.size())
    {
        auto& n = next.entries[(size_t) next.moduleIndex[a]];
        const auto& o = previous.entries[(size_t) previous.moduleIndex[b]];
        if (n.moduleId < o.moduleId)
        {
            ++a;
            continue;
        }
        if (o.moduleId < n.moduleId)
        {
            ++b;
            continue;
        }
        // An equal id is not enough: kind and instance token must match too, so another module
        // that took over the id does not morph from its predecessor's values.
        if (n.kind == o.kind && n.instanceToken == o.instanceToken)
        {
            // Voices beyond the smaller count have no counterpart on the other side and are left
            // out.
            const auto voices = std::min (n.voiceCount, o.voiceCount);
            for (int v = 0; v < voices; ++v)
            {
                auto& record = next.entries[(size_t) (n.firstRecordIndex + v)];
                RuntimeModule::markSnapshotTargets (
                    record, previous.entries[(size_t) (o.firstRecordIndex + v)], restart);
                if (record.morphCount != 0)
                {
                    record.updateForSampleRate (sampleRate, next.tempo);
                    anyMarked = true;
                }
            }
        }
        ++a;
        ++b;
    }
    // With nothing to morph the transition ends here. Otherwise renderSubBlock would keep the
    // whole program on the per-sample path until the counter ran out.
    if (! anyMarked)
        state.morphRemaining = 0;
}

void BlockRenderPass::prepareMidiOutput() noexcept
{
    auto* current = engine.currentGraph;
    midiOutputEnabled =
        midiOut != nullptr && midiOutputAllowed && current != nullptr && current->hasMidiOutput;
    // Returns before the release flag is cleared, so a requested release waits for a block that
    // has a buffer and samples to carry the note-offs.
    if (midiOut == nullptr || blockLength <= 0)
        return;
    // Also covers a switch to a program without MIDI output, where notes still sounding from the
    // former one would otherwise hang.
    if (! midiOutputEnabled || engine.releaseMidiOutNotes)
        engine.midiOutTracker.releaseAll (*midiOut);
    engine.releaseMidiOutNotes = false;
    engine.midiOutTracker.resetBudget();
}

void BlockRenderPass::applyTriggers() noexcept
{
    std::array<TriggerEntry, EngineMailboxes::triggerCapacity> triggers;
    const auto count = engine.mailboxes.readTriggers (triggers);
    for (int t = 0; t < count; ++t)
    {
        const auto& trigger = triggers[(size_t) t];
        auto* first = findFirstRecord (*graph, trigger.moduleId);
        // The token drops a trigger meant for an earlier module with the same id. Bypassed modules
        // and kinds that are not percussion ignore triggers as well.
        if (first == nullptr || first->instanceToken != trigger.instanceToken
            || ! isPercussionKind (first->kind) || first->bypassed)
            continue;
        // A polyphonic module is struck on the newest voice, limited to the voices it has: with 4
        // voices and newest voice 6, index 3 is hit.
        const auto voice = first->voiceCount > 1 ? std::min (engine.newestVoice(), first->voiceCount - 1) : 0;
        auto& record = graph->entries[(size_t) (first->firstRecordIndex + voice)];
        // The pending value is 1 for a trigger value of 0 and 2 for any other, which leaves 0 free
        // to mean none. A second trigger for the same voice in one block replaces the first.
        if (record.processingState != nullptr)
            record.processingState->render.pendingTrigger = trigger.value != 0 ? 2 : 1;
    }
}

void BlockRenderPass::prepareModules() noexcept
{
    for (size_t e = 0; e < graph->entries.size(); ++e)
    {
        auto& module = graph->entries[e];
        // The record of voice 0 works out the display settings and the other voices copy them.
        // This relies on a module's first record coming before its other voices in entries.
        if (module.voiceIndex == 0)
            prepareModuleDisplay (module);
        else
        {
            const auto& first = graph->entries[(size_t) module.firstRecordIndex];
            module.displayRequested = first.displayRequested;
            module.filterScope = first.filterScope;
            module.grainDisplay = first.grainDisplay;
            module.scopeChannelMask = first.scopeChannelMask;
            module.metered = first.metered;
        }

        if (module.tempo != tempo)
            module.setTempo (tempo);

        prepareMetering (module);
        prepareKindBlock (module.kind, module, *this);
    }
}

void BlockRenderPass::workOutBlockValues() noexcept
{
    // Samples per history entry for about 6000 entries a second: 8 at 48 kHz, 7 at 44.1 kHz, and 1
    // at very low rates.
    historyPeriod = std::max (1, (int) std::lround (sampleRate / 6000.0));
    // At 120 bpm and 48 kHz this is 120 / 2880000, about 0.0000417 beats.
    beatsPerSample = tempo / (sampleRate * 60.0);
    hostPositionValid = transport.followHost && transport.ppqValid && std::isfinite (transport.ppqPosition);
    // A jump is a position that has just become valid, playback that has just started, or a
    // position off the prediction by more than two samples' worth of beats. The floor of 0.00001
    // keeps rounding in the host's figures from counting as a jump at slow tempos.
    jumped = hostPositionValid
             && (! state.hostPositionWasValid || (! state.wasPlaying && transport.isPlaying)
                 || std::abs (transport.ppqPosition - state.predictedPosition)
                        > std::max (0.00001, 2.0 * beatsPerSample));
    // Where the next block should begin if the host plays on steadily; stopped, the position stays
    // put. A value computed from an invalid position does no harm, since hostPositionWasValid is
    // tested before it is used.
    state.predictedPosition =
        transport.ppqPosition + (transport.isPlaying ? (double) blockLength * beatsPerSample : 0.0);
    state.hostPositionWasValid = hostPositionValid;
    state.wasPlaying = transport.isPlaying;
}

int BlockRenderPass::renderSubBlock (int start, MidiInputCursor& midi) noexcept
{
    // An event a host stamps at or past the block's end still plays on its last sample: a dropped
    // note-off would hang its note.
    const auto lastSample = blockLength - 1;
    // Events due at this start are handed over before any sample is rendered. On the last sample
    // the limit is the largest int, which takes in everything left.
    const bool handed = midi.dispatchUpTo (start == lastSample ? std::numeric_limits<int>::max() : start);
    auto end = std::min (blockLength, start + subBlockCapacity);
    // The sub-block ends where the next event falls. In a block of 512 an event stamped 600 is
    // moved to 511, so sample 511 gets a sub-block of its own. The bound of start + 1 keeps the
    // length from reaching 0.
    if (const auto next = midi.nextPosition(); next != std::numeric_limits<int>::max())
        end = std::min (end, std::max (start + 1, std::min (next, lastSample)));
    const auto length = end - start;

    workOutSampleValues (start, length, handed);
    // Must follow the MIDI dispatch, which can start or end voices, and come before the steps,
    // which update the serials it compares.
    markVoiceChanges();

    const auto& table = *engine.renderSteps;
    // Any of these conditions puts the whole program on the per-sample path. Otherwise each
    // segment finishes the sub-block before the next one starts, and only segments marked
    // samplewise go sample by sample.
    if (table.samplewise || state.morphRemaining > 0 || midiOutputEnabled)
    {
        // Morph steps and MIDI output happen for the whole program at once on each sample.
        RenderStepTable::Segment whole;
        whole.stepEnd = (uint32_t) table.count;
        whole.samplewise = true;
        whole.delayEnd = (uint32_t) table.feedbackDelayCount;
        whole.historyEnd = (uint32_t) graph->historyList.size();
        renderSamplewise (start, length, whole);
    }
    else
        for (size_t s = 0; s < table.segmentCount; ++s)
        {
            const auto& segment = table.segments[s];
            if (segment.samplewise)
                renderSamplewise (start, length, segment);
            else
                renderRecordwise (start, length, segment);
        }

    writeHostBuses (start, length);
    return length;
}

void BlockRenderPass::workOutSampleValues (int start, int length, bool midiHanded) noexcept
{
    const bool anyHostInput = io.mainInput[0] != nullptr || io.mainInput[1] != nullptr
                              || io.sidechainInput[0] != nullptr || io.sidechainInput[1] != nullptr;
    const bool aligns = graph->alignmentDelays[0] != nullptr || graph->alignmentDelays[1] != nullptr;
    // Without host input or alignment delays (which hold for the whole block) the frames keep the zeros the
    // pass starts with.
    if (anyHostInput || aligns)
        for (int i = 0; i < length; ++i)
        {
            const auto sample = start + i;
            auto& host = hostFrames[(size_t) i];
            host.mainLeft = hostSample (io.mainInput[0], sample);
            host.mainRight = hostSample (io.mainInput[1], sample);
            host.sidechainLeft = hostSample (io.sidechainInput[0], sample);
            host.sidechainRight = hostSample (io.sidechainInput[1], sample);
            host.dryLeft = host.mainLeft;
            host.dryRight = host.mainRight;
            for (size_t c = 0; c < 2; ++c)
                if (auto* delay = graph->alignmentDelays[c].get())
                {
                    auto& dry = c == 0 ? host.dryLeft : host.dryRight;
                    const auto now = dry;
                    // Reading before pushing means the value read was pushed on an earlier sample.
                    // The dry signal thus arrives late by the delay's length and lines up with the
                    // processed one.
                    dry = delay->read (delay->length());
                    delay->push (now);
                }
        }

    sharedTiming.hostPositionValid = hostPositionValid;
    sharedTiming.jumped = jumped;
    sharedTiming.hostPlaying = transport.isPlaying;
    subBlockStart = start;
    subBlockMidiHanded = midiHanded;
    // Timing rows are filled on demand, and zero marks those of the former sub-block as stale.
    timedRows = 0;
    // In locals, which the stores of the clocks cannot change.
    const auto step = beatsPerSample;
    auto clock = state.beatClock, compensation = state.beatClockCompensation;
    for (int i = 0; i < length; ++i)
    {
        beatClocks[(size_t) i] = clock;
        // Compensated summation keeps the free-running clock exact over hours of samples.
        const auto y = step - compensation;
        // y is the step corrected by the earlier rounding error, and the next line recovers what
        // this addition lost. Compiler options that let floating-point sums be rearranged would
        // reduce that to zero and let the clock drift.
        const auto t = clock + y;
        compensation = (t - clock) - y;
        clock = t;
    }
    state.beatClock = clock;
    state.beatClockCompensation = compensation;

    // A ramp at rest gives its target on every call, so its span is one value.
    const auto rampRows = [length] (juce::SmoothedValue<float>* ramp, float* rows)
    {
        // A missing ramp counts as a constant 1. A moving ramp advances with each value taken, so
        // it is read once per sample here and the rows are shared by all buses.
        if (ramp == nullptr || ! ramp->isSmoothing())
            spanRows::fillPadded (rows, length, ramp != nullptr ? ramp->getTargetValue() : 1.0f);
        else
            for (int i = 0; i < length; ++i)
                rows[i] = ramp->getNextValue();
    };
    rampRows (io.mixRamp, mixes.data());
    if (multiOutMeters)
    {
        rampRows (io.gainRamp, meterGains.data());
        // The meters see the gain on top of the mix: a gain of 0.5 and a mix of 0.8 give 0.4.
        for (int i = 0; i < length; ++i)
            meterGains[(size_t) i] *= mixes[(size_t) i];
    }
    else
        spanRows::fillPadded (meterGains.data(), length, 0.0f);
    // Only the active buses' sums are read (outputs add only to those); most programs play the main bus
    // alone.
    if (activeBusCount <= 1 && (activeBusCount == 0 || activeBuses[0] == 0))
        for (int i = 0; i < length; ++i)
            accumulators[(size_t) i][0] = {};
    else
        std::memset (accumulators.data(), 0, sizeof (accumulators[0]) * (size_t) length);
}

// Extends the filled timing rows up to the given count, so spans rendered entirely by block arms
// need not pay for them, and a later module reuses what an earlier one filled.
void BlockRenderPass::fillTimingRows (int rows) noexcept
{
    const auto origin = transport.ppqPosition;
    // Stopped, a step of 0 gives every sample origin + 0, as adding nothing would.
    const auto step = transport.isPlaying ? beatsPerSample : 0.0;
    for (int i = timedRows; i < rows; ++i)
    {
        const auto sample = subBlockStart + i;
        auto& timing = timings[(size_t) i];
        timing = sharedTiming;
        // Multiplied out from the block's origin rather than summed, so rounding does not build
        // up. From position 4.0, sample 480 at 120 bpm and 48 kHz lies at 4.02.
        timing.samplePosition = origin + (double) sample * step;
        timing.beatClock = beatClocks[(size_t) i];
        timing.sampleIndex = sample;
    }
    // Only the first row can carry the MIDI flag, and it is set after the loop because the loop
    // overwrites the row with the shared timing.
    if (timedRows == 0)
        timings[0].midiChanged = subBlockMidiHanded || subBlockStart == 0;
    timedRows = rows;
}

void BlockRenderPass::markVoiceChanges() noexcept
{
    for (const auto index : graph->voiceList)
    {
        auto& record = graph->entries[(size_t) index];
        const auto& voice = engine.voices()[(size_t) record.voiceIndex];
        // True for an idle voice and for one whose serial the module has not taken over yet.
        // followVoice stores the new serial, so on the per-sample path the flag drops on the
        // sample after a note starts.
        record.voiceChanged = voice.order == 0
                              || (record.processingState != nullptr
                                  && voice.order != record.processingState->render.voiceSerial);
    }
}

void BlockRenderPass::renderSamplewise (int start, int length,
                                        const RenderStepTable::Segment& segment) noexcept
{
    const auto& table = *engine.renderSteps;
    auto& tracker = engine.midiOutTracker;
    fillSampleTimings (length);
    for (int i = 0; i < length; ++i)
    {
        const auto sample = start + i;
        graph->outputRow = i;
        if (midiOutputEnabled)
            tracker.clearWanted();
        // The first sample was already marked by renderSubBlock.
        if (i > 0)
            markVoiceChanges();

        const bool morphRunning = state.morphRemaining > 0;
        bool morphUpdate = false;
        if (morphRunning)
        {
            // Derived values are renewed every 32 samples and on the last one. A morph of 100
            // samples does so at elapsed counts 0, 32, 64, 96 and 99.
            morphUpdate = state.morphRemaining == 1 || (state.morphLength - state.morphRemaining) % 32 == 0;
            // Counted down before the progress is taken, so the last sample of the morph gets
            // exactly 1.0 and lands on the target.
            --state.morphRemaining;
        }
        const auto progress = morphProgress();

        for (size_t r = segment.stepBegin; r < segment.stepEnd; ++r)
        {
            // Records lie kilobytes apart, too far for the hardware to guess the next one.
            if (r + prefetchDistance < segment.stepEnd)
                prefetchRecord (*table.steps[r + prefetchDistance].record);
            const auto& step = table.steps[r];
            auto& module = *step.record;
            if (morphRunning && module.morphCount != 0)
            {
                module.applySnapshotMorph (progress);
                // NaN equals nothing, itself included, so no key can match and results computed
                // from the former parameter values are not reused.
                for (size_t m = 0; m < 3; ++m)
                    module.memo[m].key = std::numeric_limits<float>::quiet_NaN();
                if (morphUpdate)
                {
                    module.updateForSampleRate (sampleRate, tempo);
                    module.pushEnvelopeSettings();
                    module.setTempo (tempo);
                }
                if (progress == 1.0)
                    module.morphCount = 0;
            }
            evaluate (step, i, sample);
        }

        // After all steps of the segment, so the feedback delays take the finished outputs of this
        // sample and pass them on to later ones.
        writeFeedbackDelays (*graph, table, segment.delayBegin, segment.delayEnd);
        if (midiOutputEnabled)
            tracker.emitChanges (*midiOut, sample);
        pushOutputHistories (*graph, segment.historyBegin, segment.historyEnd);
    }
}

void BlockRenderPass::renderRecordwise (int start, int length,
                                        const RenderStepTable::Segment& segment) noexcept
{
    const auto& table = *engine.renderSteps;
    for (size_t r = segment.stepBegin; r < segment.stepEnd;)
    {
        // A result of 0 means the voices could not be taken together, and the step is then
        // rendered alone below.
        if (const auto voices = renderVoiceLanes (r, segment.stepEnd, length); voices > 0)
        {
            r += voices;
            continue;
        }
        const auto& step = table.steps[r++];
        // The kind is resolved once per span and hands over its arms as types, which spares a
        // dispatch on each sample.
        renderModuleKindSpan (step.kind, [&] (auto arm, auto blockArm)
                              { evaluateSpan (step, start, length, arm, blockArm); });
    }
}

size_t BlockRenderPass::renderVoiceLanes (size_t r, size_t end, int length) noexcept
{
    const auto& table = *engine.renderSteps;
    const auto& first = table.steps[r];
    const auto& record = *first.record;
    const auto voices = (size_t) record.voiceCount;
    if (! hasVoiceLanes (first.kind) || record.voiceIndex != 0 || voices < 2 || r + voices > end)
        return 0;
    // The lanes need the module's voices on consecutive steps in voice order, so each step is
    // checked against the record expected there.
    for (size_t v = 0; v < voices; ++v)
        if (table.steps[r + v].record != &graph->entries[(size_t) record.firstRecordIndex + v])
            return 0;

    // A voice that a later check sends back to the per-sample arms has only been looked at: looking again
    // changes nothing.
    std::array<size_t, maxVoices> sounding {};
    size_t soundingCount = 0;
    for (size_t v = 0; v < voices; ++v)
    {
        const auto& step = table.steps[r + v];
        if (! step.followsVoice || followVoice (*step.record, *step.state))
            sounding[soundingCount++] = r + v;
    }
    if (! renderKindVoices (first.kind, *this, table.steps.data(), sounding.data(), soundingCount, length))
        return 0;
    // Silent voices were left out of the lanes, but their output columns must still be written, or
    // readers would find samples of an earlier sub-block.
    for (size_t v = 0; v < voices; ++v)
    {
        const auto& step = table.steps[r + v];
        if (step.followsVoice && step.state->render.silenced)
            storeSilentSpan (step, length);
    }
    return voices;
}

void BlockRenderPass::storeSilentSpan (const RenderStep& step, int length) noexcept
{
    if (step.hasPairs)
        beginEvaluation (*step.record);
    // followVoice zeroed the outputs when the voice fell silent, so this stores zeros in every
    // row.
    for (int i = 0; i < length; ++i)
        storeOutputColumns (*step.record, i);
}

template <typename Arm, typename BlockArm>
forcedinline void BlockRenderPass::evaluateSpan (const RenderStep& step, int start, int length, Arm arm,
                                                 BlockArm blockArm) noexcept
{
    auto& module = *step.record;
    auto& moduleState = *step.state;
    // Voices change only at MIDI events, which start a sub-block, so the whole span sounds or none of it.
    if (step.followsVoice && ! followVoice (module, moduleState))
    {
        storeSilentSpan (step, length);
        return;
    }

    const bool meters = module.meteredOutputCount > 0 && ! moduleState.render.silenced;
    ModuleSpan span { *graph, module, moduleState, *this, length, meters };
    if (step.hasPairs)
        beginEvaluation (module);
    // A block arm renders the whole span and returns true, or declines with false. When it
    // declines, the loop below renders the span from its first sample, so the arm must not have
    // advanced the module.
    if (blockArm (span))
        return;

    const bool displayed = module.displayRequested || module.grainDisplay;
    fillSampleTimings (length);
    for (int i = 0; i < length; ++i)
    {
        graph->outputRow = i;
        if (step.hasPairs)
            beginEvaluation (module);
        // The context's display flag is set on the block's final sample alone, so a displayed
        // module publishes at most once per block.
        ModuleContext context { *graph,
                                module,
                                moduleState,
                                hostFrames[(size_t) i],
                                sampleTiming (i),
                                accumulators[(size_t) i],
                                meterGains[(size_t) i],
                                displayed && start + i == blockLength - 1,
                                *this };
        arm (context);
        storeOutputColumns (module, i);
        if (meters)
            meterOutputs (module);
    }
}

// Ties a record to its voice and tells whether it sounds. Repeated calls without a voice change
// alter nothing, which renderVoiceLanes relies on when it falls back to single steps.
bool BlockRenderPass::followVoice (RuntimeModule& module, GraphEngine::Runtime& moduleState) noexcept
{
    const auto& voice = engine.voices()[(size_t) module.voiceIndex];
    if (voice.order == 0 || voice.killed)
    {
        // The clearing is done once, on the way into silence. Ramps are marked uninitialised so
        // that the next note does not glide from a value of the last one.
        if (! moduleState.render.silenced)
        {
            moduleState.render.silenced = true;
            for (auto& ramp : moduleState.render.parameterRamps)
                ramp.initialised = false;
            moduleState.silenceVoice();
            module.outputValue = {};
            module.outputSecond = {};
        }
        return false;
    }
    moduleState.render.silenced = false;
    // A different order means another note took the voice, perhaps without a silent gap, so the
    // DSP state starts afresh.
    if (voice.order != moduleState.render.voiceSerial)
    {
        moduleState.render.voiceSerial = voice.order;
        moduleState.resetDspState();
    }
    return true;
}

// The per-sample counterpart of evaluateSpan. A silent module skips its kind's code but still
// stores its zeroed outputs for the modules that read them.
forcedinline void BlockRenderPass::evaluate (const RenderStep& step, int i, int sample) noexcept
{
    auto& module = *step.record;
    auto& moduleState = *step.state;
    if (step.hasPairs)
        beginEvaluation (module);

    const bool sounds = ! step.followsVoice || followVoice (module, moduleState);
    if (sounds)
    {
        const bool publishes = sample == blockLength - 1 && (module.displayRequested || module.grainDisplay);
        ModuleContext context { *graph,
                                module,
                                moduleState,
                                hostFrames[(size_t) i],
                                sampleTiming (i),
                                accumulators[(size_t) i],
                                meterGains[(size_t) i],
                                publishes,
                                *this };
        renderModuleKind (step.kind, context);
    }

    storeOutputColumns (module, i);
    if (module.meteredOutputCount > 0 && ! moduleState.render.silenced)
        meterOutputs (module);
}

void BlockRenderPass::writeHostBuses (int start, int length) noexcept
{
    if (io.mixRamp != nullptr)
        for (int i = 0; i < length; ++i)
        {
            const auto mix = mixes[(size_t) i];
            const auto& host = hostFrames[(size_t) i];
            auto& main = accumulators[(size_t) i][0];
            // At a mix of 0 the processed signal is left out altogether, since 0 times infinity or
            // NaN would be NaN. Otherwise it is a linear blend: mix 0.25, processed 0.8 and dry
            // 0.4 give 0.2 + 0.3 = 0.5.
            main[0] = mix == 0.0f ? host.dryLeft : mix * main[0] + (1.0f - mix) * host.dryLeft;
            main[1] = mix == 0.0f ? host.dryRight : mix * main[1] + (1.0f - mix) * host.dryRight;
        }

    // The finite test comes first because std::clamp passes NaN through, and it applies even when
    // clipping is off. The lane version below must follow the same rules, or samples would differ
    // with their place in the span.
    const auto write = [this] (float x)
    { return ! std::isfinite (x) ? 0.0f : (io.noClip ? x : std::clamp (x, -1.0f, 1.0f)); };
    const auto writeLanes = [this] (spanRows::F32x4 x)
    {
        const auto finite = spanRows::finiteOrZeroLanes (x);
        return io.noClip ? finite : spanRows::clampLanes (finite, -1.0f, 1.0f);
    };

    using spanRows::F32x4;
    // Rounded down to a multiple of 4: of 30 samples, 28 go through the lanes and the last 2
    // through the scalar loop.
    const auto whole = length & ~3;
    for (int n = 0; n < activeBusCount; ++n)
    {
        const auto b = (size_t) activeBuses[(size_t) n];
        // The main bus was already blended with the dry signal above, so applying the mix again
        // would square it. Auxiliary buses have no dry part and are simply scaled.
        const bool mixed = b != 0 || io.mixRamp == nullptr;
        auto* left = buses[b][0] + start;
        auto* right = buses[b][1];
        const auto gainLanes = [&] (int i) { return mixed ? F32x4::load (mixes.data() + i) : F32x4 (1.0f); };
        if (right != nullptr)
        {
            right += start;
            for (int i = 0; i < whole; i += 4)
            {
                F32x4 accLeft (0.0f), accRight (0.0f);
                spanRows::loadBusRows (accumulators.data() + i, b, accLeft, accRight);
                const auto gain = gainLanes (i);
                fastmath::store (left + i, writeLanes (gain * accLeft));
                fastmath::store (right + i, writeLanes (gain * accRight));
            }
            for (int i = whole; i < length; ++i)
            {
                const auto gain = mixed ? mixes[(size_t) i] : 1.0f;
                const auto& acc = accumulators[(size_t) i][b];
                left[i] = write (gain * acc[0]);
                right[i] = write (gain * acc[1]);
            }
        }
        else
        {
            for (int i = 0; i < whole; i += 4)
            {
                F32x4 accLeft (0.0f), accRight (0.0f);
                spanRows::loadBusRows (accumulators.data() + i, b, accLeft, accRight);
                // A mono bus gets the mean of both sides: 0.6 and 0.2 give 0.4.
                fastmath::store (left + i, writeLanes ((accLeft * F32x4 (0.5f) + accRight * F32x4 (0.5f))
                                                       * gainLanes (i)));
            }
            for (int i = whole; i < length; ++i)
            {
                const auto gain = mixed ? mixes[(size_t) i] : 1.0f;
                const auto& acc = accumulators[(size_t) i][b];
                left[i] = write ((acc[0] * 0.5f + acc[1] * 0.5f) * gain);
            }
        }
    }
}

void BlockRenderPass::fadeLatencyChange() noexcept
{
    const auto length = state.fadeLength;
    if (length <= 0)
        return;
    const auto delay = state.fadeDelay;
    const auto position = state.fadePosition;
    // The fade may span several blocks, and fadePosition remembers how far it has come.
    const auto n = std::min (blockLength, delay + length - position);
    for (int a = 0; a < activeBusCount; ++a)
    {
        const auto b = (size_t) activeBuses[(size_t) a];
        for (size_t c = 0; c < 2; ++c)
        {
            auto* channel = buses[b][c];
            if (channel == nullptr)
                continue;
            for (int s = 0; s < n; ++s)
            {
                const auto p = position + s;
                // The held sample fades out from the start while the new sound waits for the
                // delay. With delay 100 and length 144, position 72 has out 0.5 and in 0, and
                // position 172 has out 0 and in 0.5. With delay 0 the two weights add up to 1.
                const auto in = (float) std::max (p - delay, 0) / (float) length;
                const auto out = (float) std::max (length - p, 0) / (float) length;
                channel[s] = in * channel[s] + out * state.fadeFrom[b][c];
            }
        }
    }
    state.fadePosition += std::max (n, 0);
    if (state.fadePosition >= delay + length)
        state.fadeLength = 0;
}

void BlockRenderPass::keepLastSamples() noexcept
{
    // Marks the held samples invalid, so the first program change after an offline render does not
    // fade from an outdated level.
    if (transport.offline)
    {
        state.heldSamplesValid = false;
        return;
    }
    for (int a = 0; a < activeBusCount; ++a)
    {
        const auto b = (size_t) activeBuses[(size_t) a];
        for (size_t c = 0; c < 2; ++c)
            state.heldSamples[b][c] = buses[b][c] != nullptr ? buses[b][c][blockLength - 1] : 0.0f;
    }
    state.heldSamplesValid = activeBusCount > 0;
}

// Reached without a program or without samples. The exchange is told that no transition runs
// unless a morph is still pending, and any samples are zeroed so that input left in the host's
// buffers is not passed on as output.
void BlockRenderPass::renderEmptyBlock() noexcept
{
    if (exchange != nullptr && state.morphRemaining <= 0)
        exchange->clearTransition();
    if (blockLength <= 0)
        return;
    mainBuffer.clear();
    for (const auto& pair : auxiliary)
        for (auto* channel : pair)
            if (channel != nullptr)
                std::fill (channel, channel + blockLength, 0.0f);
}
} // namespace nodewharf
