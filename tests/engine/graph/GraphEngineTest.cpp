/*
 * Checks how GraphEngine replaces its running program and what outlives the change. A patch is
 * compiled on prepareLocked or applyPatch and becomes the latest graph, waits as pending until a
 * rendered block or takePendingRuntime picks it up, and the program it replaces goes to a retired
 * list for collectRetiredRuntimes. A refused patch leaves the latest graph alone, and an accepted
 * one hands over the processing states of modules that did not change. The fixture starts each of
 * its tests with a prepared three-module patch.
 */
#include "engine/graph/GraphEngine.h"

#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "document/PatchValidation.h"
#include "engine/runtime/ModuleRuntime.h"
#include "engine/support/EngineProbe.h"
#include "engine/support/TestPatches.h"
#include "hosting/HostedPlugin.h"
#include "support/TestPluginFormat.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
using test::findEntry;
using test::TestPatch;

/** Oscillator -> filter -> output. */
struct SimpleVoice
{
    // Has to be the first member: members are initialised in declaration order, and the ids below
    // come from calls on it.
    TestPatch t;
    int32_t oscillator = t.add (kind::oscillator);
    int32_t filter = t.add (kind::filter);
    int32_t output = t.add (kind::output);

    SimpleVoice()
    {
        t.connect (oscillator, oscillatorModule::out, filter, multimodeFilterModule::left);
        t.connect (filter, multimodeFilterModule::leftOut, output, outputModule::left);
    }
};

// Edits are made on copies of voice.t, which have the same module ids, so voice.filter finds the
// filter in any edited patch too.
class GraphEngineTest : public ::testing::Test
{
protected:
    GraphEngine engine;
    SimpleVoice voice;

    void SetUp() override { engine.prepareLocked (48000.0, voice.t.patch); }

    const CompiledGraph* latest() { return engine.getLatestGraph(); }
    // Tells states apart by serial instead of address, because a new state could be given the
    // memory of one that has been freed.
    uint64_t filterSerial() { return findEntry (latest(), voice.filter)->processingState->creationSerial; }
};

// Both refusals must leave the very same graph in place, so that a bad edit does not interrupt the
// sound.
TEST_F (GraphEngineTest, InvalidOrCyclicPatchKeepsTheProgram)
{
    const auto* before = latest();
    ASSERT_NE (before, nullptr);

    auto cyclic = voice.t;
    const auto vca = cyclic.add (kind::vca);
    cyclic.connect (voice.filter, multimodeFilterModule::leftOut, vca, vcaModule::left);
    // Audio back into the filter without a sample delay.
    cyclic.connect (vca, vcaModule::leftOut, voice.filter, multimodeFilterModule::right);
    // Makes sure the patch is refused for its loop and not for some other mistake in the setup.
    ASSERT_EQ (validatePatch (cyclic.patch), "This feedback loop needs a sample delay.");
    engine.applyPatch (cyclic.patch, std::nullopt);
    EXPECT_EQ (latest(), before);

    auto invalid = voice.t;
    invalid.connect (voice.filter, multimodeFilterModule::leftOut, 999, 0); // no such module
    engine.applyPatch (invalid.patch, std::nullopt);
    EXPECT_EQ (latest(), before);
    // The engine's stored patch must not take over the refused one either: the invalid copy has
    // one cable more than the original.
    EXPECT_EQ (engine.getPatchCopy()->cables.size(), voice.t.patch.cables.size());
}

// Whether the filter's memory may carry on depends on the kind of edit: values and canvas position
// do not matter, while bypass and identity do.
TEST_F (GraphEngineTest, ProcessingStateSurvivesOnlyEditsThatLeaveTheModuleAsItWas)
{
    struct Edit
    {
        const char* what;
        std::function<void (TestPatch&, int32_t filter)> apply;
        bool keepsState;
    };
    // Identity is more than the id. The last case keeps the id but changes instanceToken, which
    // marks a different module that must not inherit the old one's memory.
    const Edit edits[] = {
        { "knob turn",
          [] (TestPatch& t, int32_t f) { t.module (f).values[multimodeFilterModule::cutoff] = 800.0f; },
          true },
        { "moved on the canvas", [] (TestPatch& t, int32_t f) { t.module (f).x += 64.0f; }, true },
        { "bypassed", [] (TestPatch& t, int32_t f) { t.module (f).bypassed = true; }, false },
        { "deleted and added again with the same id",
          [] (TestPatch& t, int32_t f) { t.module (f).instanceToken = 77; }, false },
    };

    for (const auto& edit : edits)
    {
        SCOPED_TRACE (edit.what);
        // Prepares afresh for each case, so an edit is compared with the plain patch and not with
        // the case before it.
        engine.prepareLocked (48000.0, voice.t.patch);
        const auto before = filterSerial();
        const auto* graphBefore = latest();

        auto edited = voice.t;
        edit.apply (edited, voice.filter);
        engine.applyPatch (edited.patch, std::nullopt);

        // An edit need not lead to a new program at all, as when nothing audible changed. Then the
        // state is trivially kept, which is right only for edits that are expected to keep it.
        if (latest() != graphBefore)
            EXPECT_EQ (filterSerial() == before, edit.keepsState);
        else
            EXPECT_TRUE (edit.keepsState) << "no new program for an edit that needs one";
    }
}

TEST_F (GraphEngineTest, FilterMemoryRunsOnThroughAKnobTurn)
{
    auto* stateBefore = findEntry (latest(), voice.filter)->processingState.get();
    auto edited = voice.t;
    edited.module (voice.filter).values[multimodeFilterModule::resonance] = 0.7f;
    engine.applyPatch (edited.patch, std::nullopt);
    // The state is the same object while the entry already carries the new value, so the filter
    // rings on without a click from cleared memory.
    EXPECT_EQ (findEntry (latest(), voice.filter)->processingState.get(), stateBefore);
    EXPECT_EQ (findEntry (latest(), voice.filter)->values[multimodeFilterModule::resonance], 0.7f);
}

// Three rules decide: an equal patch is skipped, a morph forces a compile even when it is empty,
// and a changed step revision counts as a change although no parameter value differs.
TEST_F (GraphEngineTest, WhenAPatchCompilesAgain)
{
    const auto* before = latest();
    engine.applyPatch (voice.t.patch, std::nullopt);
    EXPECT_EQ (latest(), before) << "an equal patch without a morph";

    engine.applyPatch (voice.t.patch, SnapshotMorph {});
    EXPECT_NE (latest(), before) << "the same patch with a morph";

    TestPatch sequenced = voice.t;
    const auto sequencer = sequenced.add (kind::stepSequencer);
    engine.applyPatch (sequenced.patch, std::nullopt);
    const auto* withSequencer = latest();
    sequenced.module (sequencer).stepRevision[1] += 1;
    engine.applyPatch (sequenced.patch, std::nullopt);
    EXPECT_NE (latest(), withSequencer) << "a new step revision";
}

// Two edits arrive with no block between them. The second replaces the first as the pending
// program, so the audio thread does not pass through the 500 Hz version.
TEST_F (GraphEngineTest, AudioThreadTakesOnlyTheNewestOfTwoCompiles)
{
    auto first = voice.t;
    first.module (voice.filter).values[multimodeFilterModule::cutoff] = 500.0f;
    engine.applyPatch (first.patch, std::nullopt);
    auto second = voice.t;
    second.module (voice.filter).values[multimodeFilterModule::cutoff] = 900.0f;
    engine.applyPatch (second.patch, std::nullopt);

    auto* taken = engine.takePendingRuntime();
    ASSERT_EQ (taken, latest());
    EXPECT_EQ (findEntry (taken, voice.filter)->values[multimodeFilterModule::cutoff], 900.0f);
    // Taking empties the pending slot; a second call has nothing to return.
    EXPECT_EQ (engine.takePendingRuntime(), nullptr);
    // The test plays the audio thread here, so it must hand back what it took before the retired
    // programs are collected.
    engine.retireRuntime (taken);
    engine.collectRetiredRuntimes();
}

TEST_F (GraphEngineTest, RenderingTakesThePendingProgramAndRetiresTheOldOne)
{
    // The first block moves the program from SetUp from pending to current.
    test::renderOneBlock (engine);
    const auto* playing = engine.getCurrentGraph();
    EXPECT_EQ (playing, latest());

    auto edited = voice.t;
    edited.module (voice.filter).values[multimodeFilterModule::cutoff] = 300.0f;
    engine.applyPatch (edited.patch, std::nullopt);
    EXPECT_EQ (engine.getCurrentGraph(), playing) << "nothing changes before the next block";

    test::renderOneBlock (engine);
    EXPECT_EQ (engine.getCurrentGraph(), latest());
    engine.collectRetiredRuntimes();
}

// Zero, negative, NaN and infinite rates are replaced, and the replacement has to reach the module
// states as well as the engine, or filters would be tuned for a rate that is not in use.
TEST_F (GraphEngineTest, UnusableSampleRatesRunAt44100)
{
    for (const double rate :
         { 0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        engine.prepareLocked (rate, voice.t.patch);
        EXPECT_EQ (engine.getSampleRate(), 44100.0);
        EXPECT_EQ (findEntry (latest(), voice.filter)->processingState->sampleRate, 44100.0);
    }
}

// The patch is unchanged, so applyPatch would have kept the filter state; a prepare does not.
TEST_F (GraphEngineTest, PrepareStartsEveryModuleAfresh)
{
    const auto before = filterSerial();
    engine.prepareLocked (96000.0, voice.t.patch);
    EXPECT_NE (filterSerial(), before);
}

// After releaseResources there is nothing to restart, so reprepare leaves the graph as it is. Once
// the engine is prepared again, the same call renews the states.
TEST_F (GraphEngineTest, ResetDoesNothingWhileReleased)
{
    const auto* before = latest();
    engine.releaseResources();
    engine.reprepare();
    EXPECT_EQ (latest(), before);

    engine.prepareLocked (48000.0, voice.t.patch);
    const auto serial = filterSerial();
    engine.reprepare();
    EXPECT_NE (filterSerial(), serial) << "a reset restarts every module";
}

// The engine has not been prepared, so there is no graph to refresh. The caller still gets a
// complete status with every field zero.
TEST (GraphEngineRefresh, NoProgramGivesAZeroStatus)
{
    GraphEngine engine;
    const auto status = engine.refreshHostedPlugins (false);
    EXPECT_EQ (status.latency, 0);
    EXPECT_EQ (status.state, 0);
    for (auto id : status.feedbackModuleIds)
        EXPECT_EQ (id, 0);
}

// The engine calls create once in its constructor and destroy once in its destructor, passing back
// the pointer that create returned.
TEST (GraphEngineTuningClient, IsCreatedWithTheEngineAndDestroyedWithIt)
{
    // Static, so that the lambdas can reach the counters without capturing anything. They are set
    // to zero separately because statics keep their values when the test is repeated in one
    // process.
    static int created, destroyed;
    created = destroyed = 0;
    GraphEngine::TuningClientOps ops;
    ops.create = []() -> void*
    {
        ++created;
        // The address serves as a recognisable handle, which destroy compares with what it
        // receives.
        return &created;
    };
    ops.destroy = [] (void* client)
    {
        EXPECT_EQ (client, &created);
        ++destroyed;
    };
    {
        GraphEngine engine (ops);
        EXPECT_EQ (created, 1);
        EXPECT_EQ (destroyed, 0);
    }
    EXPECT_EQ (destroyed, 1);
}

// Spreads references to one hosted plug-in over a current, a pending and several replaced
// programs, then checks through a weak pointer that destroying the engine lets go of them all.
TEST (GraphEngineLifetime, DestroyingTheEngineDropsEveryProgramAndHostedState)
{
    std::weak_ptr<HostedPlugin> watched;
    {
        TestPatch t;
        const auto host = t.add (kind::host);
        // Not in the plug-in library, so it never loads.
        auto plugin = std::make_shared<HostedPlugin> (juce::PluginDescription {});
        watched = plugin;
        // Moved, so that the test has no strong pointer of its own beside the one in the patch.
        t.module (host).hostedPlugin = std::move (plugin);

        GraphEngine engine;
        engine.prepareLocked (48000.0, t.patch);
        test::renderOneBlock (engine); // current
        for (int knob = 0; knob < 3; ++knob)
        {
            // Gives 16, 32 and 64, so each round differs from the one before and compiles a new
            // program.
            t.module (host).hostBufferSize = 16 << (knob % 3);
            engine.applyPatch (t.patch, std::nullopt);
            test::renderOneBlock (engine); // the older programs go to the retired list
        }
        t.module (host).bypassed = true;
        engine.applyPatch (t.patch, std::nullopt); // pending
        // Drops the reference held by the test's patch. The plug-in is still alive on the next
        // line because others hold it.
        t.patch.modules.clear();
        EXPECT_FALSE (watched.expired());
    }
    test::pumpMessages(); // the load it asked for holds it until it ran
    EXPECT_TRUE (watched.expired());
}
} // namespace
} // namespace nodewharf
