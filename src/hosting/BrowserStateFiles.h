#pragma once

#include "hosting/BrowserState.h"

namespace nodewharf
{
/** What a library panel's opener asks of its state. */
struct BrowserOptions
{
    /** Start a first scan when the list is empty. */
    bool autoScan = true;
    /** Read and write "plugins.xml" and "paths.txt". */
    bool persist = true;
    /** Added to the list after loading. */
    juce::Array<juce::PluginDescription> initialTypes;
};

/** "plugins.xml", "paths.txt" and "scan-pedal.txt" in a plug-in host data folder. */
juce::File knownListFile (const juce::File& dataFolder);
juce::File scanFoldersFile (const juce::File& dataFolder);
juce::File scanPedalFile (const juce::File& dataFolder);

/** Message thread. Fills a new state from the files of `dataFolder` when `options.persist` is set (a
    "plugins.xml" that `readPluginLibraryFile` refuses leaves the list empty and, unless it is empty or a
    folder, is renamed aside as the settings files are, so that the next save does not write over it; a
    missing "paths.txt", or one that is no regular file of at most 1 MiB, adds no folders), then adds the
    initial types. */
void loadBrowserState (BrowserState& state, const BrowserOptions& options, const juce::File& dataFolder);

/** Message thread. Writes "plugins.xml" from the known list when the state persists; a failed write leaves
    the file as it was. */
void saveKnownList (const BrowserState& state, const juce::File& dataFolder);

/** Message thread. Writes the additional scan folders to "paths.txt" when the state persists. */
void saveScanFolders (const BrowserState& state, const juce::File& dataFolder);
} // namespace nodewharf
