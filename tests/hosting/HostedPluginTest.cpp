#include "support/FakeHostedPlugin.h"

#include <gtest/gtest.h>

using namespace nodewharf;

TEST (HostedPlugin, MadeByTheInstalledFactoryOnly)
{
    juce::PluginDescription description;
    description.name = "Fake";
    description.pluginFormatName = "VST3";
    const std::map<juce::String, float> edits { { "gain", 0.25f } };

    EXPECT_EQ (makeHostedPlugin (description, "12.state", edits), nullptr)
        << "no factory: nothing can be hosted";

    setHostedPluginFactory ([] (auto& d, auto& state, auto& values)
                            { return std::make_shared<FakeHostedPlugin> (d, state, values); });
    const auto plugin = makeHostedPlugin (description, "12.state", edits);
    ASSERT_NE (plugin, nullptr);
    EXPECT_TRUE (plugin->getDescription().isDuplicateOf (description));
    EXPECT_EQ (plugin->getSavedState().stateText, "12.state");
    EXPECT_EQ (plugin->getSavedState().parameterValues, edits);
    EXPECT_EQ (plugin->getPublishedInstance(), nullptr) << "made, not loaded";

    setHostedPluginFactory ({});
    EXPECT_EQ (makeHostedPlugin (description, {}, {}), nullptr);
}
