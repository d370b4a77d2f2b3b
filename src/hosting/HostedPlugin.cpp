#include "hosting/HostedPlugin.h"

namespace nodewharf
{
namespace
{
struct FactorySlot
{
    std::mutex mutex;
    HostedPluginFactory factory;
};

FactorySlot& factorySlot()
{
    static FactorySlot slot;
    return slot;
}

// Stands for a plug-in that this build cannot load: it answers what the patch stored and nothing more.
class UnloadedHostedPlugin : public HostedPlugin
{
public:
    UnloadedHostedPlugin (const juce::PluginDescription& d, const juce::String& stateText,
                          const std::map<juce::String, float>& parameterValues)
        : description (d)
        , savedState { stateText, parameterValues }
    {
    }

    std::mutex& getLoadMutex() override { return mutex; }
    juce::AudioPluginInstance* getPublishedInstance() const override { return nullptr; }
    const std::map<juce::String, HostedParameterSlot>& getParameterIndex() const override { return noParameters; }
    const juce::PluginDescription& getDescription() const override { return description; }
    HostedEditorSize getEditorSize() const override { return {}; }
    SavedPluginState getSavedState() override { return savedState; }

private:
    std::mutex mutex;
    const juce::PluginDescription description;
    const SavedPluginState savedState;
    const std::map<juce::String, HostedParameterSlot> noParameters;
};
} // namespace

void setHostedPluginFactory (HostedPluginFactory factory)
{
    auto& slot = factorySlot();
    const std::lock_guard<std::mutex> lock (slot.mutex);
    slot.factory = std::move (factory);
}

std::shared_ptr<HostedPlugin> makeHostedPlugin (const juce::PluginDescription& description,
                                                const juce::String& stateText,
                                                const std::map<juce::String, float>& parameterValues)
{
    HostedPluginFactory factory;
    {
        auto& slot = factorySlot();
        const std::lock_guard<std::mutex> lock (slot.mutex);
        factory = slot.factory;
    }
    // Called outside the lock: a factory may itself take time or make other plug-ins.
    if (factory)
        return factory (description, stateText, parameterValues);
    return std::make_shared<UnloadedHostedPlugin> (description, stateText, parameterValues);
}
} // namespace nodewharf
