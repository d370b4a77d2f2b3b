#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace nodewharf
{
class NodewharfAudioProcessor;

/** What the autosave compares: every value of the processor whose change should reach the settings file, read
    cheaply. Two fingerprints are equal when every field is; a NaN bypass never equals anything. */
struct AutosaveFingerprint
{
    bool mtsEspLocked = false;
    /** Packed again after unpacking, so that words differing only beyond the clamped ranges compare equal. */
    uint64_t mpeZoneWord = 0;
    bool sidechainFromMain = false;
    int32_t uiFlags = 0;
    bool signalFlowEnabled = false;
    bool cablesLocked = false;
    float bypass = 0.0f;
    juce::String presetName;
    /** The " *" mark, which the state stores: a save over the same preset changes nothing else. */
    bool presetModified = false;
    uint64_t documentChangeCount = 0;
    uint64_t viewAndPluginChangeCount = 0;

    /** Message thread. Takes the document's lock and the processor's lock one after the other, never both. */
    static AutosaveFingerprint of (NodewharfAudioProcessor& processor);

    bool operator== (const AutosaveFingerprint& other) const;
    bool operator!= (const AutosaveFingerprint& other) const { return ! (*this == other); }
};

/** Writes the processor state under "filterState" of the standalone settings file when the fingerprint moved
    since the last successful write, when forced, or when the key is missing; and the file whenever anything
    in it changed (`saveStandaloneSettingsFile`). Message thread. */
class StandaloneAutosaver
{
public:
    static constexpr const char* stateKey = "filterState";

    /** True when the state is on disk (written now, or unchanged); false when writing the file failed, after
        which the next call writes again whatever the fingerprint says. */
    bool saveIfChanged (NodewharfAudioProcessor& processor, juce::PropertiesFile& settings, bool force);

private:
    std::optional<AutosaveFingerprint> lastSaved;
};

/** What ticks the autosave: a message-thread timer in the program; tests drive one by hand. */
class AutosaveClock
{
public:
    virtual ~AutosaveClock() = default;
    /** Calls `tick` every `intervalMilliseconds` until `stop`; starting again restarts the interval. */
    virtual void start (int intervalMilliseconds, std::function<void()> tick) = 0;
    virtual void stop() = 0;
};

/** The program's clock: a `juce::Timer`. */
std::unique_ptr<AutosaveClock> makeTimerClock();
} // namespace nodewharf
