#pragma once

#include "hosting/PluginListScanData.h"

namespace nodewharf
{
/** The thread "PluginScan" that runs one scan of the plug-in list: a new scan, a full rescan, or the rescan
    of one selected file. It asks the worker, through the folder discovery and the known list's out-of-process
    scanner, which files to probe and what each holds; nothing is loaded here. During a new or full scan the
    dead-man's pedal names the file being probed, so that a scan that died with the program blacklists that
    file the next time. Every step goes to the shared log.

    One object runs one scan; the list creates it on the message thread, starts it, and deletes it there when
    the scan has finished (deleting waits for the thread). */
class PluginListScanThread : public juce::Thread
{
public:
    /** `fullRescan` is true for "Rescan All" and for a selected-file rescan; `selectedFile` is empty except
        for the latter. Does not start the thread. */
    PluginListScanThread (PluginListScanData& data, bool fullRescan, juce::String selectedFile);
    /** Stops the thread and waits for it without a time limit. */
    ~PluginListScanThread() override;

    void run() override;

private:
    void scanSelectedFile (const juce::String& file);
    void scanAllFormats();
    bool shouldStop() const;
    int countKnownPlugins() const;

    PluginListScanData& data;
    const bool fullRescan;
    const juce::String selectedFile;
};
} // namespace nodewharf
