#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

namespace nodewharf
{
/** Any thread. "plugins.xml" in the plug-in host data folder: the user's known plug-in list as JUCE's
    `KnownPluginList` writes it. An empty File when the data folder is unknown. */
juce::File pluginLibraryFile();

/** Most entries (plug-ins and failed files) that a list file may hold. JUCE's list checks every entry it
    takes against those before it and moves them all, so reading costs the square of their count (this many
    take a few seconds); a user's list holds a few thousand at most. */
constexpr int maxPluginLibraryEntries = 8192;

/** Any thread; reads the file. Replaces `list` with the plug-ins and failed files of a list file such as
    "plugins.xml". False, leaving `list` as it was, when the file is missing, no regular file (a FIFO, a
    device), larger than 32 MiB, not XML or not within the bounds of a list file (its names, its nesting,
    more than `maxPluginLibraryEntries` entries). */
bool readPluginLibraryFile (const juce::File& file, juce::KnownPluginList& list);

/** Message thread; reads the file. The entry of the user's known plug-in list that a patch's description
    stands for: the one of the same format and unique id, preferring one of the same file. Only such an entry
    is ever loaded, from the file the list holds, so that a patch from elsewhere cannot choose the binary
    that runs in this process. None when the list is missing, unreadable or has no such entry. */
std::optional<juce::PluginDescription> findInPluginLibrary (const juce::PluginDescription& description);
} // namespace nodewharf
