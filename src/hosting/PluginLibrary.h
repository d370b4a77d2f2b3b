#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

namespace nodewharf
{
/** Any thread. "plugins.xml" in the plug-in host data folder: the user's known plug-in list as JUCE's
    `KnownPluginList` writes it. An empty File when the data folder is unknown. */
juce::File pluginLibraryFile();

/** Message thread; reads the file. The entry of the user's known plug-in list that a patch's description
    stands for: the one of the same format and unique id, preferring one of the same file. Only such an entry
    is ever loaded, from the file the list holds, so that a patch from elsewhere cannot choose the binary
    that runs in this process. None when the list is missing, unreadable or has no such entry. */
std::optional<juce::PluginDescription> findInPluginLibrary (const juce::PluginDescription& description);
} // namespace nodewharf
