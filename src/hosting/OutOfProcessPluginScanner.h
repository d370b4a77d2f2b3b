#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace nodewharf
{
class PluginScanCoordinator;

/** The known plug-in list's custom scanner: every file the list scans is probed by a NodewharfHost worker,
    so no plug-in code runs in this process. One worker serves a run of successful probes (a reply without
    types counts as success); it is dropped after a probe that fails, times out or is aborted, and when a scan
    finishes, and the next probe starts a new one.

    Runs on the thread that calls the list's `scanAndAddFile` (the scan thread); blocks it while a worker
    starts (up to about 3 s) and until the reply, the time-out, an abort or the loss of the worker. */
class OutOfProcessPluginScanner : public juce::KnownPluginList::CustomScanner
{
public:
    /** `shouldAbort` is polled while a probe waits (true aborts it); `logLine` receives every log line
        (empty: no logging); `getTimeoutMs` gives the probe time-out in ms, read at the start of each probe
        (empty: no time-out; 0 or less counts as 1 ms). */
    OutOfProcessPluginScanner (std::function<bool()> shouldAbort,
                               std::function<void (const juce::String&)> logLine,
                               std::function<int()> getTimeoutMs);
    ~OutOfProcessPluginScanner() override;

    /** Probes one file; false makes the known list blacklist it. An aborted probe answers true. */
    bool findPluginTypesFor (juce::AudioPluginFormat& format,
                             juce::OwnedArray<juce::PluginDescription>& results,
                             const juce::String& fileOrIdentifier) override;

    /** Drops the worker. */
    void scanFinished() override;

    /** One probe through the worker, adding every description the reply holds to `results`. False on a
        launch, send, time-out, lost-worker or invalid-reply failure; true on a reply (with or without types)
        and on an abort. Drops the worker itself on a time-out and an abort. */
    bool probeFile (const juce::String& formatName, const juce::String& fileOrIdentifier,
                    juce::OwnedArray<juce::PluginDescription>& results);

private:
    void log (const juce::String& line) const;

    std::unique_ptr<PluginScanCoordinator> coordinator;
    std::function<bool()> shouldAbort;
    std::function<int()> getTimeoutMs;
    std::function<void (const juce::String&)> logLine;
};
} // namespace nodewharf
