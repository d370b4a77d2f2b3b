/*
 * Checks the document edits that act on a host module: attaching a plug-in, assigning CV inputs to
 * its parameters, choosing a buffer size and resizing the editor area. The fixture loads a patch
 * with one host and one oscillator; the tests call the document and then read the host back. A
 * call is expected either to make one undo step or to leave the document alone. A CV assignment
 * needs a plug-in that is both attached and loaded, so those tests start from loadedPlugin(),
 * while attaching also works with an instance that was never loaded.
 */
#include "document/EditChecks.h"

#include "support/TestPluginFormat.h"

using namespace nodewharf;

namespace
{
constexpr int32_t hostId = 1, oscillatorId = 2;

// The name stays "A" whatever is passed, so two descriptions can differ only in file, id and
// format, which are what the replacement cases vary.
juce::PluginDescription describe (const juce::String& identifier, int uniqueId = 1,
                                  const char* format = "VST3")
{
    juce::PluginDescription d;
    d.name = "A";
    d.pluginFormatName = format;
    d.fileOrIdentifier = identifier;
    // Both id fields take the same number, so descriptions made with equal arguments agree in
    // both.
    d.uniqueId = d.deprecatedUid = uniqueId;
    return d;
}

/** Parameters "cutoff" and "mix", which CV inputs may drive, and "hidden", which they may not. */
test::TestPluginSpec assignableSpec()
{
    test::TestPluginSpec spec;
    // Equal to the default id in describe(), so describe ("/plugins/A.vst3") counts as the listed
    // plug-in when assignments are kept.
    spec.uniqueId = 1;
    spec.parameters = { { "cutoff", "Cutoff" }, { "mix", "Mix" }, { "hidden", "Hidden", 0, false, false } };
    return spec;
}
} // namespace

class HostModuleEdits : public EditTest
{
protected:
    // Table tests call this again at the start of a case, so that a plug-in or size set by one
    // case does not carry over to the next.
    void SetUp() override
    {
        Patch patch;
        addModule (patch, kind::host, hostId);
        addModule (patch, kind::oscillator, oscillatorId);
        load (patch);
    }

    // Returns a copy, so a record taken before an edit does not follow it; call this again to see
    // the new state.
    ModuleRecord host() { return module (hostId); }

    /** A plug-in of the test library's "/plugins/A.vst3", loaded. */
    std::shared_ptr<HostedPlugin> loadedPlugin()
    {
        auto plugin = std::make_shared<HostedPlugin> (library);
        // EXPECT rather than ASSERT, because a fatal GoogleTest assertion needs a function that
        // returns void.
        EXPECT_TRUE (test::loadForRuntime (*plugin));
        return plugin;
    }

    /** Attaches `plugin` with CV input 2 on its parameter "cutoff". */
    void attachWithAssignment (const std::shared_ptr<HostedPlugin>& plugin)
    {
        // The plug-in goes on first: an assignment is refused unless it names the module's own
        // instance.
        document.setHostedPlugin (hostId, plugin);
        document.setHostCvAssignment (hostId, plugin.get(), "cutoff", HostCvAssignment { 2, true });
        // A failure here leaves only this helper; the calling test carries on.
        ASSERT_EQ (host().hostCvAssignments.size(), 1u);
    }

    // Must stay above library, whose initialiser uses it: members are initialised in declaration
    // order.
    test::TestPluginScope plugins;
    const juce::PluginDescription library = plugins.list ("/plugins/A.vst3", assignableSpec());
};

TEST_F (HostModuleEdits, AttachingAPluginIsOneUndoStep)
{
    const auto plugin = std::make_shared<HostedPlugin> (describe ("/plugins/A.vst3"));
    const auto token = host().instanceToken;

    // The token ties the request to the current instance of the module.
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
    const auto plugin = std::make_shared<HostedPlugin> (describe ("/plugins/A.vst3"));
    expectNoEdit ([&] { document.setHostedPlugin (oscillatorId, plugin); });
    expectNoEdit ([&] { document.setHostedPlugin (99, plugin); });
    // The id is right but the token is not the module's current one, so the request counts as
    // meant for another instance and is dropped.
    expectNoEdit ([&] { document.setHostedPlugin (hostId, plugin, host().instanceToken + 1); });
    // The host is still empty, so null changes nothing. On a host that holds a plug-in, null is an
    // edit that removes it.
    expectNoEdit ([&] { document.setHostedPlugin (hostId, nullptr); });

    document.setHostedPlugin (hostId, plugin);
    expectNoEdit ([&] { document.setHostedPlugin (hostId, plugin); });
}

TEST_F (HostModuleEdits, OnlyAnotherInstanceOfTheSamePluginKeepsTheAssignments)
{
    struct ReplaceCase
    {
        const char* what;
        // A factory rather than a pointer, so a case builds its instance only when it runs; the
        // last one yields null.
        std::function<std::shared_ptr<HostedPlugin>()> replacement;
        bool keeps;
    };
    // These instances are never loaded, so what decides whether assignments survive is the
    // description and not the state of the new instance.
    const auto other = [] (juce::PluginDescription d) { return std::make_shared<HostedPlugin> (d); };
    const ReplaceCase cases[] = {
        { "another instance", [&] { return other (describe ("/plugins/A.vst3")); }, true },
        { "another plug-in", [&] { return other (describe ("/plugins/B.vst3")); }, false },
        { "another plug-in in the same file", [&] { return other (describe ("/plugins/A.vst3", 2)); },
          false },
        { "the same plug-in in another format",
          [&] { return other (describe ("/plugins/A.vst3", 1, "VST")); }, false },
        { "no plug-in", [] { return nullptr; }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SetUp();
        attachWithAssignment (loadedPlugin());

        // The swap and the loss of the assignments belong to the same undo step.
        expectOneUndoStep ([&] { document.setHostedPlugin (hostId, c.replacement()); });
        EXPECT_EQ (host().hostCvAssignments.size(), c.keeps ? 1u : 0u);
    }
}

TEST_F (HostModuleEdits, AssignmentsNeedAListedParameterOfTheLoadedInstance)
{
    const auto plugin = loadedPlugin();
    document.setHostedPlugin (hostId, plugin);
    // Loaded from the same description as plugin, so the two differ only as instances. Being the
    // same plug-in is enough to keep assignments, but not to make one.
    const auto other = loadedPlugin();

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
        { "a parameter id of 1025 characters",
          plugin.get(),
          juce::String::repeatedString ("p", 1025),
          { 3, false } },
        { "another instance than the module's", other.get(), "cutoff", { 3, false } },
        { "no instance", nullptr, "cutoff", { 3, false } },
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE (c.what);
        expectNoEdit ([&] { document.setHostCvAssignment (hostId, c.plugin, c.parameter, c.assignment); });
    }

    // HostCvAssignment { 3 } leaves the second member at its default, which the last check expects
    // to be false.
    const auto assignCutoff = [&] (int32_t moduleId)
    { document.setHostCvAssignment (moduleId, plugin.get(), "cutoff", HostCvAssignment { 3 }); };
    // The released instance stays attached, so the pointer still matches and only the unloaded
    // state causes the refusal. Once it is loaded again, the same call succeeds.
    plugin->releaseFromRuntime();
    expectNoEdit ([&] { assignCutoff (hostId); }); // not loaded
    ASSERT_TRUE (test::loadForRuntime (*plugin));
    expectNoEdit ([&] { assignCutoff (oscillatorId); });

    expectOneUndoStep ([&] { assignCutoff (hostId); });
    EXPECT_EQ (host().hostCvAssignments.at ("cutoff"), (HostCvAssignment { 3, false }));
}

TEST_F (HostModuleEdits, TheSameAssignmentTwiceIsOneStepAndAChangeIsAnother)
{
    const auto plugin = loadedPlugin();
    document.setHostedPlugin (hostId, plugin);

    const auto assign = [&] (const juce::String& parameter, HostCvAssignment assignment)
    { document.setHostCvAssignment (hostId, plugin.get(), parameter, assignment); };

    expectOneUndoStep ([&] { assign ("cutoff", { 3, false }); });
    expectNoEdit ([&] { assign ("cutoff", { 3, false }); });
    // Input 3 stays and only the flag flips. That counts as a change, and it replaces the entry
    // for "cutoff".
    expectOneUndoStep ([&] { assign ("cutoff", { 3, true }); });
    // Parameters may share an input.
    expectOneUndoStep ([&] { assign ("mix", { 3, false }); });

    const auto assignments = host().hostCvAssignments;
    EXPECT_EQ (assignments.at ("cutoff"), (HostCvAssignment { 3, true }));
    EXPECT_EQ (assignments.at ("mix"), (HostCvAssignment { 3, false }));
}

TEST_F (HostModuleEdits, ClearingRemovesOnlyAnExistingAssignment)
{
    const auto plugin = loadedPlugin();
    attachWithAssignment (plugin);

    // "mix" is assignable but has no assignment, so there is nothing to clear and no empty undo
    // step appears.
    expectNoEdit ([&] { document.setHostCvAssignment (hostId, plugin.get(), "mix", std::nullopt); });
    expectOneUndoStep ([&] { document.setHostCvAssignment (hostId, plugin.get(), "cutoff", std::nullopt); });
    EXPECT_TRUE (host().hostCvAssignments.empty());
}

TEST_F (HostModuleEdits, BufferSizesAreSixteenThirtyTwoOrSixtyFour)
{
    // 48 lies between two accepted sizes and is refused, not rounded to either.
    for (int size : { 0, 8, 48, 128, -64 })
    {
        SCOPED_TRACE (size);
        expectNoEdit ([&] { document.setHostBufferSize (hostId, size); });
    }
    // 64 is a valid size, but a new host already has it, so setting it changes nothing.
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
    // Width and height are limited separately: 10000 by 10 becomes 1600 by 250, and 1 by 5000
    // becomes 704 by 1200. Keep the 900 by 700 case last, because a check after the loop relies on
    // the size it leaves.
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

    // NaN and infinity are refused outright, whereas a finite size beyond the limits is brought
    // back to them.
    expectNoEdit ([&] { document.resizeHostModule (hostId, std::nanf (""), 700.0f); });
    const auto infinity = std::numeric_limits<float>::infinity();
    expectNoEdit ([&] { document.resizeHostModule (hostId, 900.0f, infinity); });
    // The last case left the host at this size, so the call has nothing to change.
    expectNoEdit ([&] { document.resizeHostModule (hostId, 900.0f, 700.0f); });
    expectNoEdit ([&] { document.resizeHostModule (oscillatorId, 900.0f, 700.0f); });
}

TEST_F (HostModuleEdits, AMinimizedHostCanBeResizedAndItsGroupGrows)
{
    Patch patch;
    auto& hostModule = addModule (patch, kind::host, hostId);
    hostModule.x = 100.0f;
    hostModule.y = 100.0f;
    // The group leaves 24 on each side of the module: it starts at 100 - 24 = 76 and is 832 + 2 *
    // 24 = 880 wide. Widening the host to 1000 must therefore give a group of 1048.
    addGroup (patch, 1, { hostId }, { 76.0f, 76.0f, 832.0f + 48.0f, 1000.0f });
    load (patch);

    document.resizeHostModule (hostId, 1000.0f, 700.0f);
    EXPECT_EQ (document.copyState().patch.groups[0].width, 1000.0f + 48.0f);

    document.setModuleMinimized (hostId, true);
    // Minimizing does not block a resize: the new width is stored while the module is minimized.
    expectOneUndoStep ([&] { document.resizeHostModule (hostId, 1200.0f, 700.0f); });
    EXPECT_EQ (host().hostWidth, 1200.0f);
}
