#include "document/EditChecks.h"

#include "support/FakeHostedPlugin.h"

using namespace nodewharf;

namespace
{
constexpr int32_t hostId = 1, oscillatorId = 2;

/** An instance that does nothing: the document only asks whether one is loaded. */
class SilentInstance : public juce::AudioPluginInstance
{
public:
    void fillInPluginDescription (juce::PluginDescription&) const override {}
    const juce::String getName() const override { return "Silent"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

/** A fake plug-in that can be made to look loaded. */
class LoadablePlugin : public FakeHostedPlugin
{
public:
    explicit LoadablePlugin (const juce::String& identifier, int uniqueId = 1)
    {
        description.pluginFormatName = "VST3";
        description.fileOrIdentifier = identifier;
        description.uniqueId = uniqueId;
        description.deprecatedUid = uniqueId;
    }

    juce::AudioPluginInstance* getPublishedInstance() const override { return loaded ? &instance : nullptr; }

    bool loaded = true;
    mutable SilentInstance instance;
};

std::shared_ptr<LoadablePlugin> pluginWith (const juce::String& identifier,
                                            std::map<juce::String, HostedParameterSlot> parameters = {})
{
    auto plugin = std::make_shared<LoadablePlugin> (identifier);
    plugin->parameterIndex = std::move (parameters);
    return plugin;
}

class HostModuleEdits : public EditTest
{
protected:
    void SetUp() override
    {
        Patch patch;
        addModule (patch, kind::host, hostId);
        addModule (patch, kind::oscillator, oscillatorId);
        load (patch);
    }

    ModuleRecord host() { return module (hostId); }

    /** Attaches `plugin` with CV input 2 on its parameter "cutoff". */
    void attachWithAssignment (const std::shared_ptr<HostedPlugin>& plugin)
    {
        document.setHostedPlugin (hostId, plugin);
        document.setHostCvAssignment (hostId, plugin.get(), "cutoff", HostCvAssignment { 2, true });
        ASSERT_EQ (host().hostCvAssignments.size(), 1u);
    }
};
} // namespace

TEST_F (HostModuleEdits, AttachingAPluginIsOneUndoStep)
{
    const auto plugin = pluginWith ("/plugins/A.vst3");
    const auto token = host().instanceToken;

    expectOneUndoStep ([&] { document.setHostedPlugin (hostId, plugin, token); });
    EXPECT_EQ (host().hostedPlugin, plugin);

    // The history holds its own reference, so undo brings back the empty module and redo the plug-in.
    document.undo();
    EXPECT_EQ (host().hostedPlugin, nullptr);
    document.redo();
    EXPECT_EQ (host().hostedPlugin, plugin);
}

TEST_F (HostModuleEdits, AttachingIsRefusedForAnotherModuleOrTheSamePointer)
{
    const auto plugin = pluginWith ("/plugins/A.vst3");
    expectNoEdit ([&] { document.setHostedPlugin (oscillatorId, plugin); });
    expectNoEdit ([&] { document.setHostedPlugin (99, plugin); });
    expectNoEdit ([&] { document.setHostedPlugin (hostId, plugin, host().instanceToken + 1); });
    expectNoEdit ([&] { document.setHostedPlugin (hostId, nullptr); });

    document.setHostedPlugin (hostId, plugin);
    expectNoEdit ([&] { document.setHostedPlugin (hostId, plugin); });
}

TEST_F (HostModuleEdits, OnlyAnotherInstanceOfTheSamePluginKeepsTheAssignments)
{
    struct ReplaceCase
    {
        const char* what;
        std::function<std::shared_ptr<HostedPlugin>()> replacement;
        bool keeps;
    };
    const ReplaceCase cases[] = {
        { "a reloaded instance", [] { return pluginWith ("/plugins/A.vst3"); }, true },
        { "another plug-in", [] { return pluginWith ("/plugins/B.vst3"); }, false },
        { "another plug-in in the same file",
          [] { return std::make_shared<LoadablePlugin> ("/plugins/A.vst3", 2); },
          false },
        { "the same plug-in in another format",
          []
          {
              auto plugin = pluginWith ("/plugins/A.vst3");
              plugin->description.pluginFormatName = "VST";
              return plugin;
          },
          false },
        { "no plug-in", [] { return nullptr; }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SetUp();
        attachWithAssignment (pluginWith ("/plugins/A.vst3", { { "cutoff", { 3, 0 } } }));

        expectOneUndoStep ([&] { document.setHostedPlugin (hostId, c.replacement()); });
        EXPECT_EQ (host().hostCvAssignments.size(), c.keeps ? 1u : 0u);
    }
}

TEST_F (HostModuleEdits, AssignmentsNeedAListedParameterOfTheLoadedInstance)
{
    const auto plugin = pluginWith ("/plugins/A.vst3", { { "cutoff", { 3, 0 } }, { "hidden", { -1, 0 } } });
    document.setHostedPlugin (hostId, plugin);
    const auto other = pluginWith ("/plugins/A.vst3", { { "cutoff", { 3, 0 } } });

    struct AssignCase
    {
        const char* what;
        HostedPlugin* plugin;
        juce::String parameter;
        HostCvAssignment assignment;
    };
    const AssignCase refused[] = {
        { "input 8", plugin.get(), "cutoff", { 8, false } },
        { "a negative input", plugin.get(), "cutoff", { -1, false } },
        { "a parameter the plug-in does not list", plugin.get(), "resonance", { 3, false } },
        { "a parameter that cannot be assigned", plugin.get(), "hidden", { 3, false } },
        { "an empty parameter id", plugin.get(), "", { 3, false } },
        { "a parameter id of 1025 characters", plugin.get(), juce::String::repeatedString ("p", 1025),
          { 3, false } },
        { "another instance than the module's", other.get(), "cutoff", { 3, false } },
        { "no instance", nullptr, "cutoff", { 3, false } },
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE (c.what);
        expectNoEdit ([&] { document.setHostCvAssignment (hostId, c.plugin, c.parameter, c.assignment); });
    }

    const auto assignCutoff = [&] (int32_t moduleId)
    { document.setHostCvAssignment (moduleId, plugin.get(), "cutoff", HostCvAssignment { 3 }); };
    plugin->loaded = false;
    expectNoEdit ([&] { assignCutoff (hostId); });
    plugin->loaded = true;
    expectNoEdit ([&] { assignCutoff (oscillatorId); });

    expectOneUndoStep ([&] { assignCutoff (hostId); });
    EXPECT_EQ (host().hostCvAssignments.at ("cutoff"), (HostCvAssignment { 3, false }));
}

TEST_F (HostModuleEdits, TheSameAssignmentTwiceIsOneStepAndAChangeIsAnother)
{
    const auto plugin = pluginWith ("/plugins/A.vst3", { { "cutoff", { 3, 0 } }, { "mix", { 4, 0 } } });
    document.setHostedPlugin (hostId, plugin);

    const auto assign = [&] (const juce::String& parameter, HostCvAssignment assignment)
    { document.setHostCvAssignment (hostId, plugin.get(), parameter, assignment); };

    expectOneUndoStep ([&] { assign ("cutoff", { 3, false }); });
    expectNoEdit ([&] { assign ("cutoff", { 3, false }); });
    expectOneUndoStep ([&] { assign ("cutoff", { 3, true }); });
    // Parameters may share an input.
    expectOneUndoStep ([&] { assign ("mix", { 3, false }); });

    const auto assignments = host().hostCvAssignments;
    EXPECT_EQ (assignments.at ("cutoff"), (HostCvAssignment { 3, true }));
    EXPECT_EQ (assignments.at ("mix"), (HostCvAssignment { 3, false }));
}

TEST_F (HostModuleEdits, ClearingRemovesOnlyAnExistingAssignment)
{
    const auto plugin = pluginWith ("/plugins/A.vst3", { { "cutoff", { 3, 0 } } });
    attachWithAssignment (plugin);

    expectNoEdit ([&] { document.setHostCvAssignment (hostId, plugin.get(), "mix", std::nullopt); });
    expectOneUndoStep ([&] { document.setHostCvAssignment (hostId, plugin.get(), "cutoff", std::nullopt); });
    EXPECT_TRUE (host().hostCvAssignments.empty());
}

TEST_F (HostModuleEdits, TheLoadMutexIsFreeAfterEveryLookUp)
{
    const auto plugin = pluginWith ("/plugins/A.vst3", { { "cutoff", { 3, 0 } } });
    document.setHostedPlugin (hostId, plugin);

    document.setHostCvAssignment (hostId, plugin.get(), "missing", HostCvAssignment { 1 });
    EXPECT_TRUE (plugin->mutex.try_lock());
    plugin->mutex.unlock();
    document.setHostCvAssignment (hostId, plugin.get(), "cutoff", HostCvAssignment { 1 });
    EXPECT_TRUE (plugin->mutex.try_lock());
    plugin->mutex.unlock();
}

TEST_F (HostModuleEdits, BufferSizesAreSixteenThirtyTwoOrSixtyFour)
{
    for (int size : { 0, 8, 48, 128, -64 })
    {
        SCOPED_TRACE (size);
        expectNoEdit ([&] { document.setHostBufferSize (hostId, size); });
    }
    expectNoEdit ([&] { document.setHostBufferSize (hostId, 64); });
    expectNoEdit ([&] { document.setHostBufferSize (oscillatorId, 32); });

    expectOneUndoStep ([&] { document.setHostBufferSize (hostId, 32); });
    EXPECT_EQ (host().hostBufferSize, 32);
}

TEST_F (HostModuleEdits, ResizingKeepsTheEditorAreaWithinItsLimits)
{
    struct SizeCase
    {
        const char* what;
        float width, height, expectedWidth, expectedHeight;
    };
    const SizeCase cases[] = {
        { "too large and too flat", 10000.0f, 10.0f, 1600.0f, 250.0f },
        { "too small and too tall", 1.0f, 5000.0f, 704.0f, 1200.0f },
        { "within the limits", 900.0f, 700.0f, 900.0f, 700.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SetUp();
        listen();
        expectOneUndoStep ([&] { document.resizeHostModule (hostId, c.width, c.height); });
        EXPECT_EQ (host().hostWidth, c.expectedWidth);
        EXPECT_EQ (host().hostHeight, c.expectedHeight);
        // A layout change: the engine is not told.
        EXPECT_EQ (listenerCalls, 0);
    }

    expectNoEdit ([&] { document.resizeHostModule (hostId, std::nanf (""), 700.0f); });
    const auto infinity = std::numeric_limits<float>::infinity();
    expectNoEdit ([&] { document.resizeHostModule (hostId, 900.0f, infinity); });
    expectNoEdit ([&] { document.resizeHostModule (hostId, 900.0f, 700.0f); });
    expectNoEdit ([&] { document.resizeHostModule (oscillatorId, 900.0f, 700.0f); });
}

TEST_F (HostModuleEdits, AMinimizedHostCanBeResizedAndItsGroupGrows)
{
    Patch patch;
    auto& hostModule = addModule (patch, kind::host, hostId);
    hostModule.x = 100.0f;
    hostModule.y = 100.0f;
    addGroup (patch, 1, { hostId }, { 76.0f, 76.0f, 832.0f + 48.0f, 1000.0f });
    load (patch);

    document.resizeHostModule (hostId, 1000.0f, 700.0f);
    EXPECT_EQ (document.copyState().patch.groups[0].width, 1000.0f + 48.0f);

    document.setModuleMinimized (hostId, true);
    expectOneUndoStep ([&] { document.resizeHostModule (hostId, 1200.0f, 700.0f); });
    EXPECT_EQ (host().hostWidth, 1200.0f);
}
