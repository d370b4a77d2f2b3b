/*
 * Tests the edits made to groups directly: grouping and ungrouping, titles, colours, resizing the
 * frame and moving the whole group. Most tests run a table of cases, each on a freshly loaded
 * patch when an edit is expected, or on one shared document when requests are to be dropped.
 * setGroupBounds writes the frame it accepted back into its argument, so those tests check the
 * argument as well as the stored group. moveGroup works from the frame and positions noted when
 * the drag began, which the tests pass in by hand.
 */
#include "document/edits/EditTestHelpers.h"

using namespace nodewharf;

namespace
{
using Rect = juce::Rectangle<float>;
using Point = juce::Point<float>;

// Three Text modules of 272 by 304 in a row; 1 and 2 in group 1, 3 alone.
Patch threeModulesOneGroup()
{
    Patch patch;
    addTextModule (patch, 1, 0, 0);
    addTextModule (patch, 2, 320, 0);
    addTextModule (patch, 3, 640, 0);
    // The top, left and bottom edges keep 24 from the members, while the right edge, at 592, lies
    // on module 2's own right edge. Tests that expect a width of 616 thus show that the edit left
    // the width alone.
    addGroup (patch, 1, { 1, 2 }, { -24, -24, 616, 352 });
    return patch;
}
} // namespace

TEST_F (LayoutEditTest, GroupingMakesOneGroupOfTheModulesAndTheGroupsTheyTouch)
{
    struct GroupCase
    {
        const char* what;
        std::vector<int32_t> ids;
        int32_t answer;
        std::vector<int32_t> members;
        Rect frame;
        size_t groupsAfter;
    };
    // A new frame is the bounding box of the members grown by 24 on each side. Module 3 alone
    // gives 640 - 24 = 616 and 272 + 48 = 320; all three span 0 to 912, so the width is 960. The
    // merged group gets id 2 although group 1 disappears, and its members come out in ascending
    // order whatever order was asked.
    const GroupCase cases[] = {
        { "a loose module: its rectangle grown by 24", { 3 }, 2, { 3 }, { 616, -24, 320, 352 }, 2 },
        { "one member pulls in its whole group", { 3, 1 }, 2, { 1, 2, 3 }, { -24, -24, 960, 352 }, 1 },
        { "unknown ids are ignored", { 99, 3 }, 2, { 3 }, { 616, -24, 320, 352 }, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // 0 is also what groupModules answers when there is nothing to group, so a call that fails
        // cannot pass for one of the expected ids.
        int32_t answer = 0;
        const auto after =
            editWithOneUndoStep (threeModulesOneGroup(), [&] { answer = document.groupModules (c.ids); });
        EXPECT_EQ (answer, c.answer);
        ASSERT_EQ (after.groups.size(), c.groupsAfter);
        const auto group = groupWithId (after, c.answer);
        EXPECT_EQ (group.members, c.members);
        EXPECT_EQ (frameOf (group), c.frame);
        EXPECT_TRUE (group.title.isEmpty());
        EXPECT_EQ (group.colour, 0);
    }
}

TEST_F (LayoutEditTest, GroupingTheExactMembersOfAGroupAnswersItWithoutAnEdit)
{
    load (threeModulesOneGroup());
    // The order of the ids does not matter, and a single member stands for its whole group. Both
    // requests therefore come down to the members 1 and 2, which group 1 already holds. With no
    // known module the answer is 0.
    expectNoEdit ([&] { EXPECT_EQ (document.groupModules ({ 2, 1 }), 1); });
    expectNoEdit ([&] { EXPECT_EQ (document.groupModules ({ 2 }), 1); });
    expectNoEdit ([&] { EXPECT_EQ (document.groupModules ({ 42 }), 0); });
    expectNoEdit ([&] { EXPECT_EQ (document.groupModules ({}), 0); });
}

TEST_F (LayoutEditTest, GroupingModulesOfTwoGroupsMergesThemUnderTheLowestFreeId)
{
    auto patch = threeModulesOneGroup();
    addTextModule (patch, 4, 0, 400);
    addGroup (patch, 3, { 3 }, { 616, -24, 320, 352 });
    addGroup (patch, 4, { 4 }, { -24, 376, 320, 352 });

    int32_t answer = 0;
    const auto after = editWithOneUndoStep (patch, [&] { answer = document.groupModules ({ 1, 3 }); });

    // Ids 1 and 3 are still taken when the new id is chosen.
    EXPECT_EQ (answer, 2);
    ASSERT_EQ (after.groups.size(), 2u);
    // Groups 1 and 3 are removed and the merged one goes to the end of the list, so the untouched
    // group 4 moves to the front.
    EXPECT_EQ (after.groups[0].id, 4);
    EXPECT_EQ (after.groups[1].members, (std::vector<int32_t> { 1, 2, 3 }));
}

TEST_F (LayoutEditTest, GroupingAScaledModuleUsesItsDrawnSize)
{
    Patch patch;
    auto& euclidean = addModule (patch, kind::euclidean, 1);
    euclidean.x = 100;
    const auto size = getModuleStoredSize (euclidean);

    const auto after = editWithOneUndoStep (patch, [&] { document.groupModules ({ 1 }); });
    // This kind is drawn at 0.92 of its stored size, and the frame has to fit what is drawn. A
    // stored width of 500, for example, would give 460 + 48 = 508. The left edge is 100 - 24 = 76.
    EXPECT_EQ (frameOf (after.groups[0]), Rect (76, -24, size.width * 0.92f + 48, size.height * 0.92f + 48));
}

TEST_F (LayoutEditTest, UngroupingOneMemberDeletesTheWholeGroup)
{
    auto patch = threeModulesOneGroup();
    // All three modules are now members, so naming module 2 alone shows that the others are
    // released with it. The modules themselves stay in the patch.
    patch.groups[0].members.push_back (3);
    const auto after = editWithOneUndoStep (patch, [&] { document.ungroupModules ({ 2 }); });
    EXPECT_TRUE (after.groups.empty());
    EXPECT_EQ (after.modules.size(), 3u);

    // The group is already gone from the document, so there is nothing left to ungroup.
    expectNoEdit ([&] { document.ungroupModules ({ 1, 2, 3 }); });
}

TEST_F (LayoutEditTest, TitlesAreOneCleanLine)
{
    struct TitleCase
    {
        const char* what;
        juce::String asked, stored;
    };
    // Each control character is replaced by one space and runs are not merged, which is why a
    // carriage return and line feed leave two spaces. Trimming has to come after the replacing, or
    // the space made from a trailing line feed would remain.
    const TitleCase cases[] = {
        { "tab and line feed become spaces, then the ends are trimmed", "A\tB\n", "A B" },
        { "carriage returns too", "Lead\r\nBus", "Lead  Bus" },
        { "200 characters keep their first 128", juce::String::repeatedString ("x", 200),
          juce::String::repeatedString ("x", 128) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto after =
            editWithOneUndoStep (threeModulesOneGroup(), [&] { document.setGroupTitle (1, c.asked); });
        EXPECT_EQ (after.groups[0].title, c.stored);
    }
}

TEST_F (LayoutEditTest, AFirstTitleGrowsTheFrameUpwardOverItsMembers)
{
    struct GrowCase
    {
        const char* what;
        float memberY;
        Rect frame;
    };
    // A titled frame needs 48 above its highest member: the margin of 24 and the title band of 24.
    // With members at 0 the top moves from -24 to -48 and the height from 352 to 376, so the
    // bottom stays at 328. With members at 24 the distance is 48 already.
    const GrowCase cases[] = {
        { "members 24 below the top: 24 up and 24 taller", 0, { -24, -48, 616, 376 } },
        { "members already 48 below the top: unchanged", 24, { -24, -24, 616, 352 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto patch = threeModulesOneGroup();
        // Both members have to move, since the highest one decides whether the frame grows.
        patch.modules[1].y = c.memberY;
        patch.modules[0].y = c.memberY;
        const auto after = editWithOneUndoStep (patch, [&] { document.setGroupTitle (1, "Drums"); });
        EXPECT_EQ (frameOf (after.groups[0]), c.frame);
    }

    auto titled = threeModulesOneGroup();
    titled.groups[0].title = "Drums";
    titled.groups[0].y = -48;
    const auto cleared = editWithOneUndoStep (titled, [&] { document.setGroupTitle (1, ""); });
    EXPECT_EQ (frameOf (cleared.groups[0]), Rect (-24, -48, 616, 352)) << "clearing keeps the frame";

    // This title is empty once cleaned, and the title was cleared just above, so nothing changes.
    expectNoEdit ([&] { document.setGroupTitle (1, " \t"); });
    expectNoEdit ([&] { document.setGroupTitle (9, "Nobody"); });
}

TEST_F (LayoutEditTest, GroupColoursAreZeroToSeven)
{
    const auto after = editWithOneUndoStep (threeModulesOneGroup(), [&] { document.setGroupColour (1, 7); });
    EXPECT_EQ (after.groups[0].colour, 7);

    // 8 and -1 are out of range, while 7 is refused because the edit above already set it. The
    // loop depends on the document that edit left behind.
    for (const int refused : { 8, -1, 7 })
    {
        SCOPED_TRACE (refused);
        expectNoEdit ([&] { document.setGroupColour (1, refused); });
    }
    expectNoEdit ([&] { document.setGroupColour (2, 3); });
}

TEST_F (LayoutEditTest, FrameEdgesStopAtTheMembersAndTheLimits)
{
    // One 272 by 304 member at (0, 0) in a frame with 76 units to spare on its left and 100 below.
    Patch patch;
    addTextModule (patch, 1, 0, 0);
    // The right edge, at 296, and the top edge already sit at the margin of 24 from the member.
    addGroup (patch, 1, { 1 }, { -100, -24, 396, 452 });

    struct BoundsCase
    {
        const char* what;
        Rect asked, accepted;
    };
    // A stopped edge must not push the opposite one. When the left edge stops at -24 the right
    // stays at 296, so the width becomes 320; stopped at -200000 it gives 200296. The lowest
    // bottom edge is 304 + 24 = 328, hence the height of 352.
    const BoundsCase cases[] = {
        { "the left edge dragged past the member stops at its margin",
          { 50, -24, 246, 452 },
          { -24, -24, 320, 452 } },
        { "the right edge dragged by 500000 stops at a width of 400000",
          { -100, -24, 500396, 452 },
          { -100, -24, 400000, 452 } },
        { "the left edge dragged far left stops at -200000",
          { -300000, -24, 300296, 452 },
          { -200000, -24, 200296, 452 } },
        { "the top edge dragged up is taken", { -100, -200, 396, 628 }, { -100, -200, 396, 628 } },
        { "the bottom edge dragged up stops below the member",
          { -100, -24, 396, 100 },
          { -100, -24, 396, 352 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A copy, because the call overwrites its argument with the accepted frame.
        auto frame = c.asked;
        const auto after = editWithOneUndoStep (patch, [&] { document.setGroupBounds (1, frame); });
        EXPECT_EQ (frame, c.accepted);
        EXPECT_EQ (frameOf (after.groups[0]), c.accepted);
    }
}

TEST_F (LayoutEditTest, FrameRequestsThatChangeNothingAreDropped)
{
    Patch patch;
    addTextModule (patch, 1, 0, 0);
    addGroup (patch, 1, { 1 }, { -100, -24, 396, 452 });
    // Loaded once for all cases: a dropped request leaves the document as it was for the next one.
    load (patch);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct DropCase
    {
        const char* what;
        int32_t group;
        Rect asked;
    };
    const DropCase cases[] = {
        { "the current frame", 1, { -100, -24, 396, 452 } },
        { "a NaN edge", 1, { nan, -24, 396, 452 } },
        { "an infinite size", 1, { -100, -24, inf, 452 } },
        { "a negative width", 1, { -100, -24, -5, 452 } },
        { "no such group", 2, { -100, -24, 500, 452 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto frame = c.asked;
        expectNoEdit ([&] { document.setGroupBounds (c.group, frame); });
    }

    // Dragging the top edge into the member gives back the current frame, and says so.
    auto frame = Rect (-100, 100, 396, 328);
    // The top may come no lower than -24, and the bottom asked for is the present 428, so the
    // corrected frame equals the current one. The argument is still rewritten, which lets the
    // caller see where the edge really is.
    expectNoEdit ([&] { document.setGroupBounds (1, frame); });
    EXPECT_EQ (frame, Rect (-100, -24, 396, 452));

    auto ghost = patch;
    // A member id without a module makes the whole request fail. The width of 500 would otherwise
    // be a valid change.
    ghost.groups[0].members.push_back (7);
    load (ghost);
    frame = { -100, -24, 500, 452 };
    expectNoEdit ([&] { document.setGroupBounds (1, frame); });
    EXPECT_EQ (frame, Rect (-100, -24, 500, 452)) << "a refusal leaves the argument alone";
}

TEST_F (LayoutEditTest, ATitledFrameKeepsTheTitleBandAboveItsMembers)
{
    Patch patch;
    addTextModule (patch, 1, 0, 0);
    addGroup (patch, 1, { 1 }, { -24, -48, 320, 476 }, "Keys");

    // The bottom edge asked for is 100 and stops at 304 + 24 = 328, which makes the height 48 +
    // 328 = 376.
    auto frame = Rect (-24, -48, 320, 148);
    editWithOneUndoStep (patch, [&] { document.setGroupBounds (1, frame); });
    EXPECT_EQ (frame, Rect (-24, -48, 320, 376));

    // Continues from the frame accepted above. The top asked for is 0, but the title band holds it
    // at -48, so the result is the current frame and no edit is made.
    frame = { -24, 0, 320, 328 };
    expectNoEdit ([&] { document.setGroupBounds (1, frame); });
    EXPECT_EQ (frame, Rect (-24, -48, 320, 376));
}

TEST_F (LayoutEditTest, MovingAGroupMovesItsFrameAndMembersFromWhereTheDragBegan)
{
    // The members sit far right in a wide frame, so that the frame's own limit binds first on the left.
    Patch patch;
    addTextModule (patch, 1, 60000, 0);
    addTextModule (patch, 2, 90000, 0);
    addGroup (patch, 1, { 1, 2 }, { -50000, -24, 140400, 352 });
    const Rect start { -50000, -24, 140400, 352 };
    const std::map<int32_t, Point> starts { { 1, { 60000, 0 } }, { 2, { 90000, 0 } } };

    struct MoveCase
    {
        const char* what;
        Point delta;
        Point frameAt, firstAt, secondAt;
    };
    // The shift is limited once for the whole group, so frame and members keep their distances. To
    // the right, module 2 can go from 90000 to 100000, so everything moves by 10000. To the left,
    // the frame can go from -50000 to -200000, so everything moves by -150000.
    const MoveCase cases[] = {
        { "a plain move", { 100, 50 }, { -49900, 26 }, { 60100, 50 }, { 90100, 50 } },
        { "far right: the right-most member stops at 100000",
          { 1e9f, 0 },
          { -40000, -24 },
          { 70000, 0 },
          { 100000, 0 } },
        { "far left: the frame stops at -200000",
          { -1e9f, 0 },
          { -200000, -24 },
          { -90000, 0 },
          { -60000, 0 } },
        { "far down: the members stop at 100000",
          { 0, 1e9f },
          { -50000, 99976 },
          { 60000, 100000 },
          { 90000, 100000 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto after =
            editWithOneUndoStep (patch, [&] { document.moveGroup (1, start, starts, c.delta); });
        EXPECT_EQ (frameOf (after.groups[0]), start.withPosition (c.frameAt));
        EXPECT_EQ (positionOf (after, 1), c.firstAt);
        EXPECT_EQ (positionOf (after, 2), c.secondAt);
    }

    // A drag measures from its start, whatever the members did meanwhile.
    auto drifted = patch;
    // Module 1 has drifted by 300 since the drag began. The result must be 60000 + 10, not 60300 +
    // 10.
    drifted.modules[0].x = 60300;
    const auto after = editWithOneUndoStep (drifted,
                                            [&] {
                                                document.moveGroup (1, start, starts, { 10, 0 });
                                            });
    EXPECT_EQ (positionOf (after, 1), Point (60010, 0));
}

TEST_F (LayoutEditTest, GroupMovesThatNoLongerFitTheGroupAreDropped)
{
    Patch patch;
    addTextModule (patch, 1, 0, 0);
    addGroup (patch, 1, { 1 }, { -24, -24, 320, 352 });
    load (patch);
    const Rect start { -24, -24, 320, 352 };
    const std::map<int32_t, Point> starts { { 1, { 0, 0 } } };
    const float nan = std::numeric_limits<float>::quiet_NaN();

    struct DropCase
    {
        const char* what;
        int32_t group;
        Rect startFrame;
        std::map<int32_t, Point> startPositions;
        Point delta;
    };
    // The start data must describe a group that could have been drawn. A start frame 330 wide does
    // not match the present 320. A member starting at x = 5 ends at 277, just 19 from the frame's
    // right edge at 296, which is less than the margin of 24.
    const DropCase cases[] = {
        { "no such group", 2, start, starts, { 10, 0 } },
        { "a NaN delta", 1, start, starts, { nan, 0 } },
        { "the frame was resized since", 1, start.withWidth (330), starts, { 10, 0 } },
        { "a member without a start position", 1, start, {}, { 10, 0 } },
        { "a member outside the start frame", 1, start, { { 1, { 5, 0 } } }, { 10, 0 } },
        { "a member with a NaN start", 1, start, { { 1, { nan, 0 } } }, { 10, 0 } },
        { "no movement", 1, start, starts, { 0, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        expectNoEdit ([&] { document.moveGroup (c.group, c.startFrame, c.startPositions, c.delta); });
    }
}

TEST_F (LayoutEditTest, GroupEditsTellTheEngineOnlyOfGroupingTitlesAndColours)
{
    load (threeModulesOneGroup());
    // Comes after the load because the checks below read listenerCalls as a total, so the count
    // has to begin with the first edit.
    listen();

    document.setGroupColour (1, 2);
    document.setGroupTitle (1, "Bus");
    document.groupModules ({ 3 });
    document.ungroupModules ({ 3 });
    EXPECT_EQ (listenerCalls, 4);

    // The frame leaves room for the title band and the margins, so it is accepted as asked.
    // moveGroup can then take the same variable as its start frame.
    auto frame = Rect (-24, -48, 700, 400);
    document.setGroupBounds (1, frame);
    document.moveGroup (1, frame, { { 1, { 0, 0 } }, { 2, { 320, 0 } } }, { 16, 16 });
    EXPECT_EQ (listenerCalls, 4) << "frames are layout";
    // Four edits that call the listener and two that do not: layout edits are silent but still
    // undoable.
    EXPECT_EQ (undoAll(), 6);
}
