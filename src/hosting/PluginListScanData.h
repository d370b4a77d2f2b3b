#pragma once

#include "hosting/FolderDiscovery.h"

#include <atomic>

namespace nodewharf
{
/** What a scan of the plug-in list works on and reports to. The plug-in list owns one, built from the
    library state, and shows the progress record; its scan thread (`PluginListScanThread`) reads the formats
    and folders, changes the known list and writes the progress record and the last error.

    The list changes nothing here while a scan runs, except the scan-control fields, which are atomic. The
    progress record is guarded by its own lock, held only to copy or replace it. */
struct PluginListScanData
{
    PluginListScanData (juce::AudioPluginFormatManager& formats, juce::KnownPluginList& known,
                        juce::FileSearchPath& folders, juce::File pedalFile, std::atomic<bool>& stop,
                        std::atomic<bool>& skip, std::atomic<bool>& skipped)
        : formatManager (formats)
        , knownList (known)
        , extraFolders (folders)
        , deadMansPedalFile (std::move (pedalFile))
        , stopRequested (stop)
        , skipRequested (skip)
        , currentSkipped (skipped)
    {
    }

    /** The progress of a running scan, as the list shows it. */
    struct Progress
    {
        juce::String currentItem;
        /** 0 to 1. */
        float progress = 0.0f;
        /** Descriptions in the known list. */
        int foundCount = 0;
        /** The scan thread has ended its scan. */
        bool finished = false;
    };

    /** Any thread. A copy of the progress record. */
    Progress getProgress() const
    {
        const juce::ScopedLock lock (progressLock);
        return progressRecord;
    }

    /** Scan thread. Replaces the item, progress and count, then calls `onProgress`. */
    void publishProgress (const juce::String& item, float progress, int foundCount)
    {
        {
            const juce::ScopedLock lock (progressLock);
            progressRecord.currentItem = item;
            progressRecord.progress = progress;
            progressRecord.foundCount = foundCount;
        }
        if (onProgress)
            onProgress();
    }

    /** Scan thread. Marks the scan finished, then calls `onProgress`. */
    void scanThreadFinished()
    {
        {
            const juce::ScopedLock lock (progressLock);
            progressRecord.finished = true;
        }
        if (onProgress)
            onProgress();
    }

    /** Message thread, once the finished scan has been handled. */
    void clearFinished()
    {
        const juce::ScopedLock lock (progressLock);
        progressRecord.finished = false;
    }

    juce::AudioPluginFormatManager& formatManager;
    /** Its blacklist is the list of failed files; its custom scanner does the probing. */
    juce::KnownPluginList& knownList;
    /** The additional scan folders; every format's defaults are searched too. */
    juce::FileSearchPath& extraFolders;
    /** "scan-pedal.txt" in the plug-in host data folder: names the file being probed. */
    const juce::File deadMansPedalFile;
    std::atomic<bool>& stopRequested;
    std::atomic<bool>& skipRequested;
    std::atomic<bool>& currentSkipped;
    /** The folder discovery; `requestFolderDiscovery` unless a test injects another. */
    FolderDiscoveryFunction discoverFolders = requestFolderDiscovery;
    /** Called on the scan thread after each progress change; the list triggers its asynchronous update. */
    std::function<void()> onProgress;
    /** Format name, ": " and text of the last failed discovery of the scan; empty when none failed. Written
        by the scan thread, read by the list only after the thread object has gone. */
    juce::String lastErrorText;

private:
    juce::CriticalSection progressLock;
    Progress progressRecord;
};
} // namespace nodewharf
