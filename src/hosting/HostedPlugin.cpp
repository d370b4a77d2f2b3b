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
    return factory ? factory (description, stateText, parameterValues) : nullptr;
}
} // namespace nodewharf
