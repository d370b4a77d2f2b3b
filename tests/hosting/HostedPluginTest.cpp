#include "support/FakeHostedPlugin.h"

#include <gtest/gtest.h>

using namespace nodewharf;

TEST (HostedPlugin, WithoutAFactoryTheRecordKeepsWhatThePatchStored)
{
    juce::PluginDescription description;
    description.name = "Fake";
    description.pluginFormatName = "VST3";
    const std::map<juce::String, float> edits { { "gain", 0.25f } };

    const auto unloaded = makeHostedPlugin (description, "12.state", edits);
    ASSERT_NE (unloaded, nullptr);
    EXPECT_EQ (dynamic_cast<FakeHostedPlugin*> (unloaded.get()), nullptr);
    EXPECT_TRUE (unloaded->getDescription().isDuplicateOf (description));
    EXPECT_EQ (unloaded->getSavedState().stateText, "12.state");
    EXPECT_EQ (unloaded->getSavedState().parameterValues, edits);
    EXPECT_EQ (unloaded->getPublishedInstance(), nullptr);
    EXPECT_TRUE (unloaded->getParameterIndex().empty());
    EXPECT_LE (unloaded->getEditorSize().width, 0);
}

TEST (HostedPlugin, TheInstalledFactoryMakesThePlugins)
{
    juce::PluginDescription description;
    description.name = "Fake";
    description.pluginFormatName = "VST3";
    const std::map<juce::String, float> edits { { "gain", 0.25f } };

    setHostedPluginFactory ([] (auto& d, auto& state, auto& values)
                            { return std::make_shared<FakeHostedPlugin> (d, state, values); });
    const auto plugin = makeHostedPlugin (description, "12.state", edits);
    ASSERT_NE (dynamic_cast<FakeHostedPlugin*> (plugin.get()), nullptr);
    EXPECT_EQ (plugin->getSavedState().stateText, "12.state");
    EXPECT_EQ (plugin->getPublishedInstance(), nullptr) << "made, not loaded";

    setHostedPluginFactory ({});
    EXPECT_EQ (dynamic_cast<FakeHostedPlugin*> (makeHostedPlugin (description, {}, {}).get()), nullptr);
}
