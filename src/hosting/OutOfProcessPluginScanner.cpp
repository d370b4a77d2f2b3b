/*
 * Has a separate worker process find out which plug-in types a file holds. findPluginTypesFor logs
 * around probeFile, which starts a worker if none is held, sends one request and polls until a
 * reply, a lost worker, a stop request or the time-out. The worker stays in `coordinator` for the
 * next file after a success, while findPluginTypesFor drops it after a failure.
 */
#include "hosting/OutOfProcessPluginScanner.h"

#include "hosting/PluginScanCoordinator.h"
#include "hosting/ScanWorkerProcess.h"

#include <chrono>
#include <optional>

namespace nodewharf
{
OutOfProcessPluginScanner::OutOfProcessPluginScanner (std::function<bool()> abort,
                                                      std::function<void (const juce::String&)> logger,
                                                      std::function<int()> timeout)
    : shouldAbort (std::move (abort))
    , getTimeoutMs (std::move (timeout))
    , logLine (std::move (logger))
{
}

OutOfProcessPluginScanner::~OutOfProcessPluginScanner() = default;

void OutOfProcessPluginScanner::log (const juce::String& line) const
{
    if (logLine)
        logLine (line);
}

bool OutOfProcessPluginScanner::findPluginTypesFor (juce::AudioPluginFormat& format,
                                                    juce::OwnedArray<juce::PluginDescription>& results,
                                                    const juce::String& fileOrIdentifier)
{
    const auto name = format.getName();
    const auto where = "format=" + name + ", file=" + fileOrIdentifier;
    log ("Probe started: " + where);

    const bool ok = probeFile (name, fileOrIdentifier, results);
    if (ok)
    {
        // Counts the whole array, including anything it held before this probe.
        log ("Probe completed: " + where + ", types=" + juce::String (results.size()));
    }
    else
    {
        log ("Probe failed: see preceding diagnostic; " + where);
        // Covers the failures probeFile returns from with the worker still held; after a time-out
        // it is already gone and this does nothing.
        coordinator.reset();
    }
    return ok;
}

void OutOfProcessPluginScanner::scanFinished()
{
    coordinator.reset();
}

bool OutOfProcessPluginScanner::probeFile (const juce::String& formatName,
                                           const juce::String& fileOrIdentifier,
                                           juce::OwnedArray<juce::PluginDescription>& results)
{
    const auto where = "format=" + formatName + ", file=" + fileOrIdentifier;

    if (coordinator == nullptr)
        coordinator = std::make_unique<PluginScanCoordinator> (scanWorkerExecutable());

    // A coordinator whose launch failed still exists, so the pointer alone does not tell whether a
    // worker runs.
    if (! coordinator->isLaunched())
    {
        log ("Probe failed: worker launch failed; file=" + fileOrIdentifier);
        return false;
    }

    if (! coordinator->sendRequest (PluginScan::makeProbeRequest (formatName, fileOrIdentifier)))
    {
        log ("Probe failed: could not send request to worker; " + where);
        return false;
    }

    // The clock starts after launch and sending, so the worker's start does not use up the
    // time-out. A steady clock ignores changes to the system time.
    const auto start = std::chrono::steady_clock::now();
    std::optional<int> timeoutMs;
    if (getTimeoutMs)
        timeoutMs = juce::jmax (1, getTimeoutMs());

    torvel::XmlTree reply;
    auto result = PluginScanCoordinator::WaitResult::waiting;
    // Stop requests and the time-out are tested between waits, so they take effect once
    // waitForReply returns.
    while (result == PluginScanCoordinator::WaitResult::waiting)
    {
        // The JUCE scan job's own stop request comes first; the callback may consume a skip request.
        if (shouldExit() || (shouldAbort && shouldAbort()))
        {
            log ("Probe aborted: scan abort requested; " + where);
            // The worker may still be busy with this file, and a late reply must not be taken for
            // the next file's.
            coordinator.reset();
            return true;
        }

        const auto elapsed = std::chrono::steady_clock::now() - start;
        if (timeoutMs && elapsed >= std::chrono::milliseconds (*timeoutMs))
        {
            // Whole seconds, rounded down: 1500 ms is logged as 1.
            log ("Probe timed out after " + juce::String (*timeoutMs / 1000) + " seconds; " + where);
            coordinator.reset();
            return false;
        }

        result = coordinator->waitForReply (reply);
    }

    if (result == PluginScanCoordinator::WaitResult::workerGone)
    {
        log ("Probe failed: worker connection lost while waiting for response; " + where);
        return false;
    }
    if (reply == nullptr)
    {
        log ("Probe failed: worker returned invalid XML; " + where);
        return false;
    }

    for (const auto* child : reply->getChildIterator())
    {
        auto description = std::make_unique<juce::PluginDescription>();
        // An element that does not parse as a description is skipped without failing the probe. On
        // success the array takes ownership.
        if (description->loadFromXml (*child))
            results.add (description.release());
    }
    // Still a success, so a file without plug-ins is not blacklisted.
    if (results.isEmpty())
        log ("Probe returned no plugin types: " + where);
    return true;
}
} // namespace nodewharf
