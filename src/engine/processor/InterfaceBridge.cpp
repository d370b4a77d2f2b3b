/*
 * Carries interface actions into the processor's shared state and the engine. Flag setters write
 * atomics and mark the state changed only when the stored value really differs; live gestures go
 * straight to the engine or its mailboxes. Snapshot requests are polled from a sequence-guarded
 * slot, checked, then recalled under `processorLock` once pending MIDI, host macro and step values
 * have reached the document. Macro values pass between the document and `macroParameters`, and the
 * host display is updated after that lock is released.
 */
#include "engine/processor/NodewharfAudioProcessor.h"

namespace nodewharf
{
namespace
{
/** Sets or clears `bits` of `flags`; true when that changed them. */
bool changeBits (std::atomic<int>& flags, int bits, bool on) noexcept
{
    auto current = flags.load();
    for (;;)
    {
        const auto wanted = on ? (current | bits) : (current & ~bits);
        if (wanted == current)
            return false;
        // On failure `current` is reloaded, so the next round computes `wanted` from the newest
        // flags and a bit set meanwhile by another thread is kept.
        if (flags.compare_exchange_weak (current, wanted))
            return true;
    }
}
} // namespace

void NodewharfAudioProcessor::setUiFlag (int bits, bool on)
{
    if (changeBits (uiFlags, bits, on))
        markStateChanged();
}

void NodewharfAudioProcessor::setCablesLocked (bool locked)
{
    // The exchange returns the previous value, so writing and testing for a change are one atomic
    // step.
    if (cablesLocked.exchange (locked) != locked)
        markStateChanged();
}

void NodewharfAudioProcessor::setSignalFlowEnabled (bool enabled)
{
    if (signalFlowEnabled.exchange (enabled) != enabled)
        markStateChanged();
}

void NodewharfAudioProcessor::setSidechainFromMain (bool fromMain)
{
    if (sidechainFromMain.exchange (fromMain) != fromMain)
        markStateChanged();
}

void NodewharfAudioProcessor::setMpeZoneSettings (const MpeZoneSettings& zones)
{
    const auto word = MpeZoneSettings::pack (zones);
    if (engine.mpeWord.exchange (word) != word)
        markStateChanged();
}

MpeZoneSettings NodewharfAudioProcessor::getMpeZoneSettings() const noexcept
{
    return MpeZoneSettings::unpack (engine.mpeWord.load());
}

void NodewharfAudioProcessor::setWheelValue (bool isModWheel, int value)
{
    if (isModWheel)
    {
        const auto clamped = juce::jlimit (0, 127, value);
        // The display gets a fraction, the engine the raw controller value: 127 is stored as 1.0
        // and 127.
        displayExchange.storeModWheel ((float) clamped / 127.0f);
        engine.pendingModWheel.store (clamped);
    }
    else
    {
        // Centre 8192 shows as 0, 0 as -1 and 16383 as just under 1.
        displayExchange.pitchWheel.store ((float) (value - 8192) * (1.0f / 8192.0f));
        engine.pendingPitchWheel.store (value);
    }
}

void NodewharfAudioProcessor::postByteValue (int32_t moduleId, bool play, std::optional<uint64_t> token)
{
    engine.mailboxes.postByteValue (moduleId, play, token);
}

void NodewharfAudioProcessor::postReset (int32_t moduleId, std::optional<uint64_t> token)
{
    engine.mailboxes.postReset (moduleId, token);
}

void NodewharfAudioProcessor::postUnitValue (int32_t moduleId, float x, std::optional<uint64_t> token)
{
    engine.mailboxes.postUnitValue (moduleId, x, token);
}

void NodewharfAudioProcessor::postCodedValue (int32_t moduleId, uint32_t code, float x,
                                              std::optional<uint64_t> token)
{
    engine.mailboxes.postCodedValue (moduleId, code, x, token);
}

void NodewharfAudioProcessor::postModuleTrigger (int32_t moduleId, uint8_t value,
                                                 std::optional<uint64_t> token)
{
    engine.mailboxes.postModuleTrigger (moduleId, value, token);
}

bool NodewharfAudioProcessor::setPadGate (int32_t moduleId, int pad, bool pressed,
                                          std::optional<uint64_t> token)
{
    return engine.setPadGate (moduleId, pad, pressed, token);
}

bool NodewharfAudioProcessor::postBouncePadGesture (int32_t moduleId, uint64_t token,
                                                    const BouncePadGesture::Record& gesture)
{
    return engine.postBouncePadGesture (moduleId, token, gesture);
}

void NodewharfAudioProcessor::pollSnapshotRequest()
{
    auto& slot = snapshotRequest;
    const auto before = slot.sequence.load();
    // An odd sequence means a write is in progress; an equal one means this request was already
    // taken.
    if ((before & 1) != 0 || before == slot.lastTaken)
        return;
    const auto word0 = slot.words[0].load();
    const auto word1 = slot.words[1].load();
    const auto word2 = slot.words[2].load();
    // The sequence moved while the words were read, so they may mix two requests. `lastTaken`
    // stays as it was and a later poll tries again.
    if (slot.sequence.load() != before)
        return;
    // Marked as taken before the checks below, so a request they reject is dropped and not retried
    // on the next poll.
    slot.lastTaken = before;

    // `word0` packs three fields: 0x0000000700020003 means snapshot 3 in the low 16 bits, 2 in the
    // next 16, and module id 7 in the upper 32.
    const auto index = (int) (word0 & 0xFFFF);
    if (index >= snapshotSlotCount)
        return;
    if ((int64_t) word1 != document.getPublishedGeneration()
        || index == document.getPublishedCurrentSnapshot() || isNonRealtime() || isSuspended())
        return;
    applySnapshotRequest (index, (int64_t) word1,
                          { (int32_t) (word0 >> 32), word2, (int32_t) ((word0 >> 16) & 0xFFFF) });
}

void NodewharfAudioProcessor::applySnapshotRequest (int index, int64_t generation,
                                                    const SnapshotSwitchSource& request)
{
    bool started = false;
    {
        const juce::ScopedLock sl (processorLock);
        // The generation may have moved on since the poll's check of the published one; this test
        // under the lock decides.
        if (generation != document.getGeneration())
            return;
        // Pending values must land before the recall, or they would be applied afterwards on top
        // of the recalled snapshot.
        midiControl.applyPendingControlChanges();
        const PatchDocument::NotificationHold hold (document);
        applyHostMacroValues();
        applyModuleValueReports();
        // Module id 0 is no module: a request of the snapshot panel, timed by the patch's first switch.
        const auto source = request.moduleId != 0 ? std::optional (request) : std::nullopt;
        started = document.recallSnapshot (index, generation, source);
    }
    // Called outside the scope above, because `refreshMacroParameters` notifies the host and
    // `processorLock` must be free by then.
    if (started)
        refreshMacroParameters();
}

void NodewharfAudioProcessor::applyModuleValueReports()
{
    std::array<ValueReport, EngineDisplayExchange::slotCount> reports;
    if (! displayExchange.readValueReports (reports))
        return;
    for (const auto& report : reports)
    {
        // Ids of 0 or below name no module, so such slots are skipped.
        if (report.moduleId <= 0)
            continue;
        StepBlock steps;
        steps.stepRevision = { report.patternId, report.patternVersion };
        std::copy (std::begin (report.values), std::end (report.values), steps.steps.begin());
        document.applyEngineStepValues (report.moduleId, steps);
    }
}

void NodewharfAudioProcessor::applyHostMacroValues()
{
    // The lock is re-entrant, so callers that already hold it, such as `applySnapshotRequest` and
    // `setMacroValue`, may call this.
    const juce::ScopedLock sl (processorLock);
    const PatchDocument::NotificationHold hold (document);
    for (auto* macro : macroParameters)
    {
        const auto position = macro->takePendingValue();
        if (! position || *position < 0.0f)
            continue;
        document.setMacroValueFromHost (macro->index, *position);
    }
}

void NodewharfAudioProcessor::refreshMacroParameters()
{
    bool changed = false;
    {
        const juce::ScopedLock sl (processorLock);
        const auto patch = document.copyState().patch;
        // The call stands left of `||` so that it runs for every macro, even after one has
        // reported a change.
        for (auto* macro : macroParameters)
            changed = macro->refreshFromPatch (patch) || changed;
    }
    // As with a macro's value: the host hears of it only once the lock is free.
    if (changed)
        updateHostDisplay (ChangeDetails().withParameterInfoChanged (true));
}

void NodewharfAudioProcessor::flushPendingValues()
{
    midiControl.applyPendingControlChanges();
    applyHostMacroValues();
    applyModuleValueReports();
}

void NodewharfAudioProcessor::setMacroValue (int index, double position)
{
    if (index < 0 || index >= macroSlotCount)
        return;
    auto& parameter = *macroParameters[(size_t) index];
    float stored = 0.0f;
    {
        const juce::ScopedLock sl (processorLock);
        document.setMacroValue (index, (float) position);
        // Reads back the value the document kept, so that the parameter and the host get that one
        // and not the requested position.
        stored = document.copyState().patch.macros[(size_t) index].value;
        // This also discards a host value still pending for this macro, so the next call applies
        // only those of the others, or one that arrives after this store.
        parameter.storeAppliedValue (stored);
        applyHostMacroValues();
    }
    // A host listener may wait for a thread that needs the processor lock: it hears of the change only
    // once the lock is released.
    parameter.sendValueChangedMessageToListeners (stored);
}
} // namespace nodewharf
