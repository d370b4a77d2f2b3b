/*
 * Sets up the plug-in library's formats and scanner, and answers the scanner when it asks whether
 * to abandon a probe.
 */
#include "hosting/BrowserState.h"

#include "hosting/OutOfProcessPluginScanner.h"
#include "hosting/PluginHostLog.h"
#include "hosting/PluginScanConnection.h"

namespace nodewharf
{
BrowserState::BrowserState()
    : probeTimeoutMs (PluginScan::probeTimeoutMs)
{
    formatManager.addFormat (new juce::VSTPluginFormat());
    formatManager.addFormat (new juce::VST3PluginFormat());

    // The list owns the scanner, so the state outlives every call into these callbacks.
    knownList.setCustomScanner (std::make_unique<OutOfProcessPluginScanner> (
        [this] { return shouldAbortProbe(); }, [] (const juce::String& line) { appendPluginHostLog (line); },
        [this] { return probeTimeoutMs.load(); }));
}

bool BrowserState::shouldAbortProbe()
{
    if (stopRequested.load())
        return true;
    // The exchange reads and clears the request in one step, so one skip ends one probe: the next
    // poll finds false and lets the following probe run.
    if (! skipRequested.exchange (false))
        return false;
    currentSkipped.store (true);
    return true;
}
} // namespace nodewharf
