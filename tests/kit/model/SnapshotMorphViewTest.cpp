#include "kit/model/SnapshotMorphView.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
/** A view following recalls whose records the test writes, with the engine's word and the clock. */
struct MorphRig : ::testing::Test
{
    bool update (int64_t morphId, int target)
    {
        return updateSnapshotMorphView (
            view,
            [this]
            {
                ++recordReads;
                return record;
            },
            engineWord, morphId, target, now);
    }

    /** The word the engine publishes for a recall at `progress`. */
    static uint64_t wordFor (int64_t morphId, int target, float progress)
    {
        return (uint64_t (progress * 65534.0f) + 1) | (uint64_t (target) << 23) | (uint64_t (morphId) << 29);
    }

    void recall (int64_t serial, int from, int to, float durationMs)
    {
        record = { serial, from, to, now, durationMs };
    }

    SnapshotMorphView view;
    SnapshotRecallNotice record;
    uint64_t engineWord = 0;
    double now = 1000.0;
    int recordReads = 0;
};

TEST_F (MorphRig, ARecallWithoutDurationShowsItsTargetAtOnce)
{
    recall (5, -1, 3, 0.0f);
    EXPECT_TRUE (update (5, 3));
    for (int i = 0; i < SnapshotMorphView::slotCount; ++i)
        EXPECT_EQ (view.shownWeights[(size_t) i], i == 3 ? 1.0f : 0.0f) << i;
    EXPECT_FALSE (update (5, 3));
    EXPECT_EQ (recordReads, 1) << "a finished recall reads nothing more";
}

TEST_F (MorphRig, TheClockSlidesFromTheSourceSlot)
{
    recall (7, 1, 2, 200.0f);
    update (7, 2);
    EXPECT_FLOAT_EQ (view.shownWeights[1], 1.0f);
    now += 50.0;
    EXPECT_TRUE (update (7, 2));
    EXPECT_FLOAT_EQ (view.shownWeights[1], 0.75f);
    EXPECT_FLOAT_EQ (view.shownWeights[2], 0.25f);
    now += 500.0;
    update (7, 2);
    EXPECT_FLOAT_EQ (view.shownWeights[2], 1.0f);
    EXPECT_FLOAT_EQ (view.shownWeights[1], 0.0f);
}

TEST_F (MorphRig, TheEnginesProgressLeadsAndNeverGoesBack)
{
    recall (9, 0, 4, 1000.0f);
    update (9, 4);
    engineWord = wordFor (9, 4, 0.5f);
    update (9, 4);
    EXPECT_NEAR (view.progress, 0.5f, 1.0e-4f);
    engineWord = wordFor (9, 4, 0.25f);
    update (9, 4);
    EXPECT_NEAR (view.progress, 0.5f, 1.0e-4f);
    // The engine moved on to something else: the recall is done.
    engineWord = wordFor (10, 4, 0.1f);
    update (9, 4);
    EXPECT_EQ (view.progress, 1.0f);
}

TEST_F (MorphRig, ASecondRecallStartsFromWhatIsShownOrFromItsOwnSource)
{
    recall (1, 3, 1, 100.0f);
    update (1, 1);
    now += 50.0;
    update (1, 1); // halfway between slots 3 and 1

    // From the previous target: the slide starts from the weights shown now.
    recall (2, 1, 2, 100.0f);
    update (2, 2);
    EXPECT_FLOAT_EQ (view.startWeights[3], 0.5f);
    EXPECT_FLOAT_EQ (view.startWeights[1], 0.5f);

    // From another slot: that slot alone.
    recall (3, 5, 6, 100.0f);
    update (3, 6);
    EXPECT_FLOAT_EQ (view.startWeights[5], 1.0f);
    EXPECT_FLOAT_EQ (view.startWeights[2], 0.0f);
}

TEST_F (MorphRig, ANegativeTargetFollowsTheClockOnly)
{
    recall (4, 0, -1, 100.0f);
    engineWord = wordFor (4, 0, 0.9f);
    update (4, -1);
    now += 50.0;
    update (4, -1);
    EXPECT_FALSE (view.engineDriven);
    EXPECT_FLOAT_EQ (view.progress, 0.5f);
}
} // namespace
} // namespace nodewharf
