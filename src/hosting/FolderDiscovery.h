#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace nodewharf
{
namespace PluginScan
{
/** The answer of one folder discovery. */
struct DiscoveryResult
{
    enum Status
    {
        completed = 0,
        cancelled = 1,
        timedOut = 2,
        failed = 3
    };

    int status = completed;
    /** Files the worker accepts for probing, in the worker's order. */
    juce::StringArray candidates;
    /** Files the worker found but refuses to probe, in the worker's order. */
    juce::StringArray skipped;
    /** Empty for `completed` and `cancelled`; the user-facing failure text otherwise. */
    juce::String errorText;
};
} // namespace PluginScan

/** The signature in which the plug-in list holds its folder discovery. */
using FolderDiscoveryFunction = std::function<PluginScan::DiscoveryResult (
    const juce::String& formatName, const juce::FileSearchPath& folders, std::function<bool()> shouldCancel,
    int timeoutMs)>;

/** Scan thread; blocks. Has a worker of its own list the plug-in files of one format in the format's default
    folders and `folders`, sorted into candidates and skipped files. `shouldCancel` (may be empty) is polled
    every 50 ms at most; the time-out counts from the request, at least 1 ms. The worker ends before the call
    returns, whatever the outcome. */
PluginScan::DiscoveryResult requestFolderDiscovery (const juce::String& formatName,
                                                    const juce::FileSearchPath& folders,
                                                    std::function<bool()> shouldCancel, int timeoutMs);

/** Message thread. The chooser with which the user picks one plug-in file ("Load Plugin File"), starting at
    `startFile`, with the native dialog. */
std::unique_ptr<juce::FileChooser> createPluginFileChooser (const juce::File& startFile);
} // namespace nodewharf
