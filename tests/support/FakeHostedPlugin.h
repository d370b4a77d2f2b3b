/*
 * Stands in for a hosted plug-in through plain public fields: the overrides hand these back, so a
 * test changes what a reader sees by assigning to them. The published instance is null whatever
 * the fields hold, so readers must cope with a plug-in that has no live instance.
 */
#pragma once

#include "hosting/HostedPlugin.h"

namespace nodewharf
{
/** A hosted plug-in that loads nothing: tests set what the document reads. */
class FakeHostedPlugin : public HostedPlugin
{
public:
    FakeHostedPlugin() = default;
    FakeHostedPlugin (const juce::PluginDescription& d, const juce::String& stateText,
                      const std::map<juce::String, float>& parameterValues)
        : description (d)
        , savedState { stateText, parameterValues }
    {
    }

    // The mutex is only handed out: the getters below read their fields without locking it.
    std::mutex& getLoadMutex() override { return mutex; }
    juce::AudioPluginInstance* getPublishedInstance() const override { return nullptr; }
    const std::map<juce::String, HostedParameterSlot>& getParameterIndex() const override
    {
        return parameterIndex;
    }
    const juce::PluginDescription& getDescription() const override { return description; }
    HostedEditorSize getEditorSize() const override { return editorSize; }
    SavedPluginState getSavedState() override { return savedState; }

    std::mutex mutex;
    juce::PluginDescription description;
    std::map<juce::String, HostedParameterSlot> parameterIndex;
    HostedEditorSize editorSize;
    SavedPluginState savedState;
};
} // namespace nodewharf
