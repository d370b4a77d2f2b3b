/*
 * Runs snapshot morphs through a real engine with a filter in its patch and checks the values the
 * filter's runtime record holds after an exact number of samples. The fixture's patch is the
 * editable side: a test changes it, hands it over with applyPatch, giving a SnapshotMorph for a
 * glide or std::nullopt for a plain edit, and renders before it looks at the record or the
 * renderer. The closing tests leave the engine out and call the marking and interpolation steps on
 * hand-made records.
 */
#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "engine/graph/CompiledGraph.h"
#include "engine/graph/GraphEngine.h"
#include "engine/support/EngineProbe.h"
#include "engine/support/RenderHarness.h"
#include "engine/support/TestPatches.h"

#include <gtest/gtest.h>

#include <cstring>

namespace nodewharf
{
namespace
{
constexpr double rate = 48000.0;
// The filter's parameters the morphs move.
constexpr int cutoffParam = multimodeFilterModule::cutoff, resonanceParam = multimodeFilterModule::resonance;

// Compares representations, because == would accept -0 for +0 and reject a NaN against an
// identical NaN.
bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

class SnapshotMorphTest : public ::testing::Test
{
protected:
    GraphEngine engine;
    test::RenderHarness harness;
    test::TestPatch patch;
    int32_t filter = 0;

    void SetUp() override
    {
        filter = patch.add (kind::filter);
        patch.module (filter).values[cutoffParam] = 400.0f;
        patch.module (filter).values[resonanceParam] = 0.2f;
        engine.prepareLocked (rate, patch.patch);
        // Sixteen samples run on the starting values 400 and 0.2, so a later recall glides away
        // from a program that is already rendering.
        harness.render (engine, 16);
    }

    /** Recalls a snapshot that moves cutoff and resonance, both allowed to glide over `ms`. */
    void recall (float cutoff, float resonance, float ms)
    {
        patch.module (filter).values[cutoffParam] = cutoff;
        patch.module (filter).values[resonanceParam] = resonance;
        SnapshotMorph morph;
        morph.morphTimeMs = ms;
        // The masks are keyed by module id, and a parameter whose bit is not set is not allowed to
        // glide.
        morph.morphMasks[filter].set (cutoffParam).set (resonanceParam);
        engine.applyPatch (patch.patch, morph);
    }

    // Looks the record up on each call, so a test sees the one in the graph that is current at
    // that moment. Copy a value out, as cutoffMidway does, if it is needed after another render.
    // The filter must be in the current graph, as the result of the search is dereferenced
    // unchecked.
    const RuntimeModule& record() const { return *test::findEntry (engine.getCurrentGraph(), filter); }
};

TEST_F (SnapshotMorphTest, AMorphOfLengthNReachesItsTargetsBitForBit)
{
    recall (3000.0f, 0.9f, 2.0f); // 96 samples at 48 kHz
    harness.render (engine, 48);
    EXPECT_EQ (engine.renderer.morphLength, 96);
    EXPECT_GT (record().values[cutoffParam], 400.0f);
    EXPECT_LT (record().values[cutoffParam], 3000.0f);
    // 48 of 96 samples is a progress of 0.5, so cutoff stands at 400 + 2600 x 0.5 = 1700, give or
    // take rounding.
    EXPECT_NEAR (record().values[cutoffParam], 400.0f + (3000.0f - 400.0f) * 0.5f, 0.01f);

    harness.render (engine, 48);
    EXPECT_TRUE (sameBits (record().values[cutoffParam], 3000.0f));
    EXPECT_TRUE (sameBits (record().values[resonanceParam], 0.9f));
    EXPECT_EQ (record().morphCount, 0u) << "the morph ends with its last sample";
}

TEST_F (SnapshotMorphTest, AnEditDuringTheMorphDropsThatParameterFromIt)
{
    recall (3000.0f, 0.9f, 2.0f);
    harness.render (engine, 48);
    const auto cutoffMidway = record().values[cutoffParam];

    patch.module (filter).values[resonanceParam] = 0.5f; // the user turns resonance while the morph runs
    engine.applyPatch (patch.patch, std::nullopt);
    harness.render (engine, 1);
    EXPECT_EQ (record().values[resonanceParam], 0.5f)
        << "the edited parameter takes the edited value at once";
    EXPECT_FALSE (record().morphingMask.test (resonanceParam));
    EXPECT_GT (record().values[cutoffParam], cutoffMidway) << "the other one glides on from where it was";

    // 48 + 1 + 47 = 96 samples: the edit neither restarted nor stretched the glide of cutoff.
    harness.render (engine, 47);
    EXPECT_TRUE (sameBits (record().values[cutoffParam], 3000.0f));
    EXPECT_EQ (record().values[resonanceParam], 0.5f);
}

TEST_F (SnapshotMorphTest, ASwitchBackDuringAMorphStartsFromTheValuesBeingProduced)
{
    recall (3000.0f, 0.9f, 2.0f);
    harness.render (engine, 48);
    const auto produced = record().values[cutoffParam];

    recall (400.0f, 0.2f, 2.0f); // back to where it came from, as a new snapshot switch
    harness.render (engine, 1);
    // morphStartValues is indexed by parameter number, not by position in morphList, so the
    // literal 0 relies on cutoff being parameter 0.
    EXPECT_EQ (record().morphStartValues[0], produced);
    EXPECT_LT (record().values[cutoffParam], produced);
    harness.render (engine, 95);
    EXPECT_TRUE (sameBits (record().values[cutoffParam], 400.0f));
}

TEST_F (SnapshotMorphTest, MorphLengths)
{
    struct LengthCase
    {
        const char* what;
        float ms;
        int64_t length;
    };
    const LengthCase cases[] = {
        { "a morph time of 0 jumps", 0.0f, 0 },
        { "10 ms", 10.0f, 480 },
        { "limited to 60 s", 100000.0f, 60 * 48000 },
    };
    float cutoff = 500.0f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case needs a target that differs from the last one (600, 700, 800), because a
        // parameter already at its target is not marked for morphing.
        cutoff += 100.0f;
        recall (cutoff, 0.3f, c.ms);
        harness.render (engine, 1);
        EXPECT_EQ (engine.renderer.morphLength, c.length);
        if (c.length == 0)
        {
            EXPECT_EQ (record().values[cutoffParam], cutoff);
            EXPECT_TRUE (record().morphingMask.test (cutoffParam)) << "the marked set is the transition set";
        }
        // With the sample above, 513 samples outlast the 480 of the 10 ms case, so the 60 s case
        // starts from a finished morph.
        harness.render (engine, 512); // let a long morph be replaced by the next case
    }
}

TEST_F (SnapshotMorphTest, ASwapWithoutANewTransitionAndNoMorphRunningAppliesAtOnce)
{
    recall (3000.0f, 0.9f, 1.0f);
    harness.render (engine, 64);
    // 1 ms is 48 samples, so 64 finish the morph. If one were still running, the test would
    // examine a different situation, hence the ASSERT.
    ASSERT_EQ (engine.renderer.morphRemaining, 0);

    patch.module (filter).values[cutoffParam] = 1234.0f;
    engine.applyPatch (patch.patch, std::nullopt);
    harness.render (engine, 1);
    EXPECT_EQ (record().values[cutoffParam], 1234.0f);
}

TEST_F (SnapshotMorphTest, ANewModuleInstanceDoesNotMorph)
{
    // The module id stays the same and only the token changes, so matching by id alone would
    // wrongly let the new instance glide from the old one's values.
    patch.module (filter).instanceToken = 777; // deleted and added again
    recall (3000.0f, 0.9f, 2.0f);
    harness.render (engine, 1);
    EXPECT_EQ (engine.renderer.morphRemaining, 0) << "no module matched, so the morph ends at once";
    EXPECT_EQ (record().values[cutoffParam], 3000.0f);
}

TEST_F (SnapshotMorphTest, AChangedMorphTimeHalfwayLastsHalfTheNewTime)
{
    const auto switchId = patch.add (kind::snapshotSwitch);
    patch.module (switchId).values[snapshotSwitchModule::morphTime] = 2.0f;
    // Prepares again so that the switch is part of the running program before the morph refers to
    // it.
    engine.prepareLocked (rate, patch.patch);
    harness.render (engine, 16);

    patch.module (filter).values[cutoffParam] = 3000.0f;
    SnapshotMorph morph;
    morph.morphTimeMs = 2.0f;
    // Id and token together tie the morph to this switch, whose morphTime parameter is then edited
    // while the glide runs.
    morph.switchModuleId = switchId;
    morph.switchToken = patch.module (switchId).instanceToken;
    morph.morphMasks[filter].set (cutoffParam);
    engine.applyPatch (patch.patch, morph);
    harness.render (engine, 48); // halfway through 96 samples

    patch.module (switchId).values[snapshotSwitchModule::morphTime] = 10.0f;
    engine.applyPatch (patch.patch, std::nullopt);
    harness.render (engine, 1);
    // The new time applies only to the share still to go: 10 ms is 480 samples, and half of that
    // is 240. Progress carries on from morphStart, 0.5, instead of from 0.
    EXPECT_EQ (engine.renderer.morphLength, 240) << "(1 - 0.5) x 48000 x 10 ms";
    EXPECT_DOUBLE_EQ (engine.renderer.morphStart, 0.5);
}

TEST (SnapshotMorphRecords, MarkingTargets)
{
    RuntimeModule previous, next;
    previous.values[0] = 1.0f;
    previous.values[1] = 2.0f;
    previous.values[2] = std::numeric_limits<float>::quiet_NaN();
    previous.targetValues = previous.values;
    next.targetValues[0] = 1.0f; // already there
    next.targetValues[1] = 5.0f;
    next.targetValues[2] = 5.0f;
    next.targetValues[3] = 5.0f; // not allowed to morph
    next.values = next.targetValues;
    next.morphMask.set (0).set (1).set (2);

    // Parameter 0 already stands at 1.0 and parameter 3 is missing from the mask, which leaves 1
    // and 2 on the list.
    RuntimeModule::markSnapshotTargets (next, previous, true);
    EXPECT_EQ (next.morphCount, 2u);
    EXPECT_EQ (next.morphList[0], 1);
    EXPECT_EQ (next.morphList[1], 2) << "a NaN counts as a difference";
    EXPECT_EQ (next.values[1], 2.0f) << "the glide starts where the old program was";
    EXPECT_EQ (next.morphStartValues[1], 2.0f);
    EXPECT_EQ (next.values[3], 5.0f);

    // Across a recompile only a morph already running towards the same target goes on, from its first start.
    RuntimeModule again;
    again.targetValues = next.targetValues;
    again.targetValues[2] = 7.0f;
    again.values = again.targetValues;
    again.morphMask = next.morphMask;
    // Sets the first start apart from the current value, 2.0, so the last check can tell which of
    // the two is carried over.
    next.morphStartValues[1] = 1.5f;
    // Parameter 2 was morphing towards 5 and now aims at 7, so it drops out; parameter 1 still
    // aims at 5 and goes on.
    RuntimeModule::markSnapshotTargets (again, next, false);
    EXPECT_EQ (again.morphCount, 1u);
    EXPECT_EQ (again.morphList[0], 1);
    EXPECT_EQ (again.morphStartValues[1], 1.5f);
}

TEST (SnapshotMorphRecords, ProgressOneGivesTheTargetExactly)
{
    RuntimeModule module;
    module.morphStartValues[4] = 0.1f;
    module.targetValues[4] = 0.7f;
    module.morphList[0] = 4;
    module.morphCount = 1;

    module.applySnapshotMorph (0.5);
    EXPECT_EQ (module.values[4], (float) (0.1 + (double) (0.7f - 0.1f) * 0.5));
    // Stops just short of the end first, so the final call has to land on the exact bits from a
    // value that is nearly there.
    module.applySnapshotMorph (0.999999999);
    module.applySnapshotMorph (1.0);
    EXPECT_TRUE (sameBits (module.values[4], 0.7f));
}
} // namespace
} // namespace nodewharf
