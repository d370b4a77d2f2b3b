/*
 * Checks that rearranging packs the selected modules 16 units apart, moves a wholly selected group
 * as one block and keeps clear of modules that stay. Tests build a patch of equal Text modules,
 * run one edit on the document and compare positions by hand-computed numbers. editWithOneUndoStep
 * returns the patch after the edit, so later checks read that copy. The last test covers how such
 * edits end a transaction that is still open.
 */
#include "document/edits/EditTestHelpers.h"

using namespace nodewharf;

namespace
{
using Point = juce::Point<float>;
using Rect = juce::Rectangle<float>;

// Text modules of 192 by 112 (the smallest Text size) at the given places, ids from 1.
Patch smallModules (const std::vector<Point>& at)
{
    Patch patch;
    for (size_t i = 0; i < at.size(); ++i)
        addTextModule (patch, (int32_t) i + 1, at[i].x, at[i].y, 192, 112);
    return patch;
}
} // namespace

TEST_F (LayoutEditTest, RearrangingPacksASelectionWithSixteenUnitGaps)
{
    struct RearrangeCase
    {
        const char* what;
        std::vector<Point> at;
        std::vector<int32_t> selected;
        // Positions by id for the whole patch, including modules that were not selected and must
        // not move.
        std::vector<Point> expected;
    };
    // Modules are 192 wide, so packed ones start 192 + 16 = 208 apart. In the second row the
    // packed pair would span 0 to 400 and hit module 3 at 250. Moving down takes 112 + 16 = 128
    // units, less than the 166 needed to clear it on the left, so both go to y 128.
    const RearrangeCase cases[] = {
        { "a row with gaps of 40 closes up in place",
          { { 0, 0 }, { 232, 0 }, { 464, 0 } },
          { 1, 2, 3 },
          { { 0, 0 }, { 208, 0 }, { 416, 0 } } },
        { "a packed selection that would meet an unselected module moves along one axis, 16 units clear",
          { { 0, 0 }, { 400, 0 }, { 250, 0 } },
          { 1, 2 },
          { { 0, 128 }, { 208, 128 }, { 250, 0 } } },
        { "ids of no module are ignored", { { 0, 0 }, { 300, 0 } }, { 1, 2, 77 }, { { 0, 0 }, { 208, 0 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto after =
            editWithOneUndoStep (smallModules (c.at), [&] { document.rearrangeModules (c.selected); });
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ (positionOf (after, (int32_t) i + 1), c.expected[i]) << "module " << i + 1;

        // Packing must be stable: running it again on its own result may not shift modules further
        // or add an undo step.
        expectNoEdit ([&] { document.rearrangeModules (c.selected); });
    }
}

TEST_F (LayoutEditTest, RearrangingFewerThanTwoModulesDoesNothing)
{
    load (smallModules ({ { 0, 0 }, { 500, 70 } }));
    // Only distinct modules that exist count. {2, 9} names one module of the patch and {1, 1}
    // names the same one twice, so there is nothing to pack.
    for (const auto& ids : { std::vector<int32_t> {}, { 1 }, { 2, 9 }, { 1, 1 } })
        expectNoEdit ([&] { document.rearrangeModules (ids); });
}

TEST_F (LayoutEditTest, AWhollySelectedGroupMovesAsOneBlock)
{
    // A titled group of 1 and 2, and a loose module 3 below it.
    auto patch = smallModules ({ { 0, 0 }, { 500, 0 }, { 0, 400 } });
    // The frame holds both members: 24 + 500 + 192 + 24 = 740 units would end past the right
    // margin, but measured from -24 it is 692 - (-24) = 716.
    addGroup (patch, 1, { 1, 2 }, { -24, -48, 716, 184 }, "Pad");

    const auto after = editWithOneUndoStep (patch, [&] { document.rearrangeModules ({ 1, 2, 3 }); });

    // Inside the block the members keep 24 units of margin and 48 at the top.
    EXPECT_EQ (frameOf (after.groups[0]), Rect (-24, -48, 448, 184));
    EXPECT_EQ (positionOf (after, 1), Point (0, 0));
    EXPECT_EQ (positionOf (after, 2), Point (208, 0));
    // The loose module lines up with the left edge of the group's frame at -24, not with member 1
    // at 0, because the frame is the block being packed. The frame ends at y 136.
    EXPECT_EQ (positionOf (after, 3), Point (-24, 160));

    load (patch);
    // Listening starts after the load, so just the calls caused by the rearrangement are counted.
    // The load is needed to undo the packing, since a repeated one would change nothing and prove
    // nothing.
    listen();
    document.rearrangeModules ({ 1, 2, 3 });
    EXPECT_EQ (listenerCalls, 0) << "a layout-only edit";
}

TEST_F (LayoutEditTest, SelectedMembersOfAPartlySelectedGroupArePackedAroundTheOthers)
{
    // Members 1 and 2 selected; member 3 stays where it is, in the way of the packed pair.
    auto patch = smallModules ({ { 0, 0 }, { 600, 0 }, { 250, 0 } });
    addGroup (patch, 1, { 1, 2, 3 }, { -24, -24, 1000, 600 });

    const auto after = editWithOneUndoStep (patch, [&] { document.rearrangeModules ({ 1, 2 }); });
    EXPECT_EQ (positionOf (after, 1), Point (0, 128));
    EXPECT_EQ (positionOf (after, 2), Point (208, 128));
    EXPECT_EQ (positionOf (after, 3), Point (250, 0));
    // The moved members still fit into the frame, so it is neither grown nor tightened.
    EXPECT_EQ (frameOf (after.groups[0]), Rect (-24, -24, 1000, 600));
}

TEST_F (LayoutEditTest, RearrangingThePatchTakesEveryModule)
{
    load ({});
    EXPECT_FALSE (document.canRearrangeAll());
    load (smallModules ({ { 0, 0 } }));
    EXPECT_FALSE (document.canRearrangeAll());

    const auto patch = smallModules ({ { 0, 0 }, { 232, 0 }, { 464, 0 } });
    const auto after = editWithOneUndoStep (patch,
                                            [&]
                                            {
                                                // The helper loads the patch before it runs the
                                                // edit, so the question has to be asked in here;
                                                // outside, the document still holds the single
                                                // module.
                                                EXPECT_TRUE (document.canRearrangeAll());
                                                document.rearrangeAllModules();
                                            });
    EXPECT_EQ (positionOf (after, 3), Point (416, 0));
}

TEST_F (LayoutEditTest, LayoutEditsAndRemovalsCloseAnOpenTransactionFirst)
{
    auto patch = smallModules ({ { 0, 0 }, { 232, 0 }, { 0, 300 } });
    addGroup (patch, 1, { 1, 2 }, { -24, -24, 472, 160 });

    struct ClosingCase
    {
        const char* what;
        std::function<void()> edit;
    };
    const ClosingCase cases[] = {
        { "rearrange",
          [&] {
              document.rearrangeModules ({ 1, 2 });
          } },
        { "arrange a group",
          [&] {
              document.arrangeGroup (1, { 1, 2 }, true);
          } },
        { "remove modules", [&] { document.removeModules ({ 3 }, false); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        load (patch);
        // No endTransaction follows. The edit under test has to close the transaction itself, or
        // its change would merge with the value set here and one undo would revert both.
        document.beginTransaction();
        // Module 3 is the one the last case removes, so its value after the undo also shows that
        // the removed module comes back with the change made in the transaction.
        setValue (3, 0, 0.5f);
        c.edit();

        document.undo();
        EXPECT_EQ (module (3).values[0], 0.5f) << "only the edit is undone; the transaction's change stays";
        EXPECT_EQ (positionOf (document.copyState().patch, 2), Point (232, 0));
        EXPECT_TRUE (document.canUndo()) << "the transaction is an entry of its own";
    }
}
