#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace nodewharf
{
// What NodewharfHost does for one request: probe a file or discover the plug-in files of a format. Message
// thread of the worker: probing loads plug-in code into this process. Every step is logged.

/** The most files a discovery lists; more give an error and no list. */
constexpr int maxDiscoveryCandidates = 50000;

/** The folders a discovery of `format` searches before the request's own: the format's default folders and,
    for VST on Linux, the "lxvst" folders where some packages install, unless VST_PATH names the folders. */
juce::FileSearchPath defaultDiscoveryFolders (juce::AudioPluginFormat& format);

/** Probes one file with the registered format of that name (at most one), after the candidate check. A
    thrown exception ends the probe and is logged; the descriptions found before it stay. Returns the `LIST`
    reply, one `PLUGIN` child per description, and logs each description and the completion. A format name
    that no registered format has gives an empty list. */
std::unique_ptr<juce::XmlElement> probePluginFile (juce::AudioPluginFormatManager& formats,
                                                   const juce::String& formatName,
                                                   const juce::String& fileOrIdentifier);

/** Searches the default and the listed folders (`juce::FileSearchPath` text) for files of one format and
    returns the `DISCOVERY` reply's payload: one `CANDIDATE` or `SKIPPED` child per file, or an error
    attribute when the format is unknown, more than 50,000 files were found, the search threw, or the text
    would exceed the largest reply. */
juce::MemoryBlock discoverPluginFiles (juce::AudioPluginFormatManager& formats,
                                       const juce::String& formatName, const juce::String& folderList);

/** The payload of a `DISCOVERY` element: when its text exceeds the largest reply, the children are removed
    and the error "The candidate list is too large. Narrow the additional scan folders." is set first. */
juce::MemoryBlock discoveryReplyPayload (juce::XmlElement& discovery);
} // namespace nodewharf
