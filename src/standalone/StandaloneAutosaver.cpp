/*
 * Saves the processor's state into the settings file when it has changed. A save takes a
 * fingerprint of cheap values and compares it with the one kept from the last successful save, so
 * the costly serialising is skipped while they match. The settings object is then written to disk
 * if it is marked as needing it, whatever caused the mark. The clock is separate: it repeats the
 * tick its owner hands over.
 */
#include "standalone/StandaloneAutosaver.h"

#include "engine/processor/NodewharfAudioProcessor.h"
#include "standalone/StandaloneSettingsFile.h"

namespace nodewharf
{
AutosaveFingerprint AutosaveFingerprint::of (NodewharfAudioProcessor& processor)
{
    AutosaveFingerprint fingerprint;
    auto& document = processor.getDocument();
    {
        // Both counters are read under one lock and so belong to the same moment. The scope closes
        // before the processor's getters run, which keeps the two locks from being held together.
        const juce::ScopedLock sl (document.getLock());
        fingerprint.documentChangeCount = (uint64_t) document.getStateRevision();
        fingerprint.viewAndPluginChangeCount = document.getViewAndPluginChangeCount();
    }
    // The preset name is what the state stores as "Preset"; the getter copies it under the document's lock.
    fingerprint.presetName = processor.getCurrentPresetPath();
    fingerprint.presetModified = processor.isPresetModified();
    fingerprint.bypass = processor.getBypassParameter().getValue();
    fingerprint.cablesLocked = processor.areCablesLocked();
    fingerprint.signalFlowEnabled = processor.isSignalFlowEnabled();
    fingerprint.uiFlags = processor.getUiFlags();
    fingerprint.sidechainFromMain = processor.isSidechainFromMain();
    fingerprint.mpeZoneWord = MpeZoneSettings::pack (processor.getMpeZoneSettings());
    fingerprint.mtsEspLocked = document.isMtsEspLocked();
    return fingerprint;
}

bool AutosaveFingerprint::operator== (const AutosaveFingerprint& other) const
{
    return mtsEspLocked == other.mtsEspLocked && mpeZoneWord == other.mpeZoneWord
           && sidechainFromMain == other.sidechainFromMain && uiFlags == other.uiFlags
           && signalFlowEnabled == other.signalFlowEnabled && cablesLocked == other.cablesLocked
           && bypass == other.bypass && presetName == other.presetName
           && presetModified == other.presetModified && documentChangeCount == other.documentChangeCount
           && viewAndPluginChangeCount == other.viewAndPluginChangeCount;
}

bool StandaloneAutosaver::saveIfChanged (NodewharfAudioProcessor& processor, juce::PropertiesFile& settings,
                                         bool force)
{
    // Taken before the state is serialised: a change landing in between is missing from the
    // fingerprint, so the next call saves again instead of overlooking it.
    auto fingerprint = AutosaveFingerprint::of (processor);
    const auto stateChanged =
        force || ! lastSaved.has_value() || *lastSaved != fingerprint || ! settings.containsKey (stateKey);
    if (stateChanged)
    {
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        settings.setValue (stateKey, state.toBase64Encoding());
    }

    // Also what else changed since (the window's place, the devices): JUCE's settings class never saves.
    bool written = true;
    {
        // Held across the check and the write. The save function takes the same lock again, which
        // JUCE's re-entrant CriticalSection allows.
        const juce::ScopedLock sl (settings.getLock());
        if (settings.needsToBeSaved())
            written = saveStandaloneSettingsFile (settings).wasOk();
    }
    // With no change, the kept fingerprint already equals the new one and stays.
    if (! written)
        lastSaved.reset();
    else if (stateChanged)
        lastSaved = std::move (fingerprint);
    return written;
}

namespace
{
class TimerClock final : public AutosaveClock, private juce::Timer
{
public:
    // Stops the timer while onTick still exists; the base destructor runs after the members are
    // gone.
    ~TimerClock() override { stopTimer(); }

    void start (int intervalMilliseconds, std::function<void()> tick) override
    {
        onTick = std::move (tick);
        startTimer (intervalMilliseconds);
    }

    void stop() override { stopTimer(); }

private:
    void timerCallback() override
    {
        if (onTick)
            onTick();
    }

    std::function<void()> onTick;
};
} // namespace

std::unique_ptr<AutosaveClock> makeTimerClock()
{
    return std::make_unique<TimerClock>();
}
} // namespace nodewharf
