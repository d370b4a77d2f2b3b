#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace nodewharf
{
/** The plug-in library's state, shared by a library panel, its plug-in list and that list's scans: the
    format manager with the VST and then the VST3 format, the known plug-in list (whose blacklist holds the
    failed files and whose custom scanner is an `OutOfProcessPluginScanner` reading the scan-control fields
    below), the additional scan folders and the four scan-control fields.

    Built and destroyed on the message thread; the scan thread reads the formats and folders while the list
    keeps them unchanged, and changes the known list through its own locks. */
struct BrowserState
{
    BrowserState();

    BrowserState (const BrowserState&) = delete;
    BrowserState& operator= (const BrowserState&) = delete;

    /** "plugins.xml" and "paths.txt" are read and written. */
    bool persist = true;
    juce::AudioPluginFormatManager formatManager;
    juce::KnownPluginList knownList;
    juce::FileSearchPath extraFolders;
    /** A running scan or probe is to stop. */
    std::atomic<bool> stopRequested { false };
    /** The probe in progress is to be skipped. */
    std::atomic<bool> skipRequested { false };
    /** A skip request was consumed by a probe or a discovery. */
    std::atomic<bool> currentSkipped { false };
    /** The probe time-out in ms: 75,000 for new and full scans, 150,000 for the rescan of one file. */
    std::atomic<int> probeTimeoutMs;

    /** The scanner's abort test: true when a stop was requested; otherwise consumes a skip request, marking
        it consumed. */
    bool shouldAbortProbe();
};
} // namespace nodewharf
