#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace nodewharf
{
/** Message thread. Deletes a hosted instance that nothing uses any more. A VST3 instance waits until the
    message loop has begun a new round since it was handed over: JUCE on Linux calls the file-descriptor
    callbacks that were ready when a round began from copies, and the run loop that its VST3 instances and
    editors share goes with the last of them, so a callback copied before the plug-in's editor went would
    run on the freed loop. Waiting instances go when JUCE shuts down, before it unloads the VST3 modules.
    Other formats go at once, as does everything off the message thread or without a message manager. */
void retirePluginInstance (std::unique_ptr<juce::AudioPluginInstance> instance);

/** The deleter of a hosted instance's shared pointer: retires the instance on the message thread, posting it
    there from any other thread. */
struct PluginInstanceDeleter
{
    void operator() (juce::AudioPluginInstance* instance) const;
};
} // namespace nodewharf
