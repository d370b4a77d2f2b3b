/*
 * Tests how arranging a group packs its members, fits the frame around them and keeps clear of a
 * neighbouring group. Each test builds a patch, then either makes one edit and reads the resulting
 * patch, or expects the request to be dropped. The last argument of arrangeGroup asks for the
 * small forms (true) or the full forms (false), and is std::nullopt where form plays no part.
 */
#include "document/edits/EditTestHelpers.h"

using namespace nodewharf;

namespace
{
using Point = juce::Point<float>;
using Rect = juce::Rectangle<float>;

// Two 192 by 112 Text modules spread out in group 1.
Patch looseGroup (const juce::String& title = {})
{
    Patch patch;
    addTextModule (patch, 1, 0, 0, 192, 112);
    addTextModule (patch, 2, 400, 0, 192, 112);
    // A title needs a band of 24 above the members. The top goes from -24 to -48 and the height
    // from 160 to 184, so the bottom edge stays at 136.
    const auto band = title.isEmpty() ? 0.0f : 24.0f;
    addGroup (patch, 1, { 1, 2 }, { -24, -24 - band, 640, 160 + band }, title);
    return patch;
}
} // namespace

TEST_F (LayoutEditTest, ArrangingAGroupPacksItsMembersAndFitsTheFrame)
{
    struct ArrangeCase
    {
        const char* what;
        juce::String title;
        Rect frame;
        Point first, second;
    };
    // Packing leaves 16 between members, so the second lands at 192 + 16 = 208. The width is 24 +
    // 192 + 16 + 192 + 24 = 448 and the height 24 + 112 + 24 = 160.
    const ArrangeCase cases[] = {
        { "untitled", "", { -24, -24, 448, 160 }, { 0, 0 }, { 208, 0 } },
        { "titled: 24 taller", "Keys", { -24, -48, 448, 184 }, { 0, 0 }, { 208, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto after = editWithOneUndoStep (looseGroup (c.title),
                                                [&] {
                                                    document.arrangeGroup (1, { 1, 2 }, std::nullopt);
                                                });
        EXPECT_EQ (frameOf (after.groups[0]), c.frame);
        EXPECT_EQ (positionOf (after, 1), c.first);
        EXPECT_EQ (positionOf (after, 2), c.second);

        // Runs on the group just packed: arranging it again must find nothing to do.
        expectNoEdit ([&] { document.arrangeGroup (1, { 1, 2 }, std::nullopt); });
    }
}

TEST_F (LayoutEditTest, ArrangingAGroupRefusesOutOfDateRequests)
{
    auto patch = looseGroup();
    load (patch);
    // The ids must match the group's member list in order as well as in content. The group is
    // still loose, so an accepted request would show up as an edit.
    expectNoEdit ([&] { document.arrangeGroup (1, { 2, 1 }, std::nullopt); });
    expectNoEdit ([&] { document.arrangeGroup (1, { 1 }, std::nullopt); });
    expectNoEdit ([&] { document.arrangeGroup (2, { 1, 2 }, true); });

    // Here the request does match the member list, but no module has id 9.
    patch.groups[0].members.push_back (9);
    load (patch);
    expectNoEdit ([&] { document.arrangeGroup (1, { 1, 2, 9 }, true); });
}

TEST_F (LayoutEditTest, CompactAndExpandSetEveryMembersForm)
{
    // Already packed and minimized: a minimized Text module is 31 tall.
    Patch packed;
    addTextModule (packed, 1, 0, 0, 192, 112).minimized = true;
    addTextModule (packed, 2, 208, 0, 192, 112).minimized = true;
    // The height is 24 + 31 + 24 = 79.
    addGroup (packed, 1, { 1, 2 }, { -24, -24, 448, 79 });

    load (packed);
    expectNoEdit ([&] { document.arrangeGroup (1, { 1, 2 }, true); });

    const auto expanded = editWithOneUndoStep (packed, [&] { document.arrangeGroup (1, { 1, 2 }, false); });
    EXPECT_EQ (frameOf (expanded.groups[0]), Rect (-24, -24, 448, 160));
    EXPECT_FALSE (expanded.modules[0].minimized);
    EXPECT_FALSE (expanded.modules[1].minimized);

    // The visualizer's small form is its graph alone.
    Patch withVisualizer;
    addModule (withVisualizer, kind::visualizer, 1);
    addTextModule (withVisualizer, 2, 700, 0, 192, 112);
    addGroup (withVisualizer, 1, { 1, 2 }, { -24, -24, 940, 800 });
    // One request sets a different flag for each kind: the visualizer gets visualizerGraphOnly and
    // stays unminimized, the Text module gets minimized.
    const auto compact = editWithOneUndoStep (withVisualizer,
                                              [&] {
                                                  document.arrangeGroup (1, { 1, 2 }, true);
                                              });
    EXPECT_TRUE (compact.modules[0].visualizerGraphOnly);
    EXPECT_FALSE (compact.modules[0].minimized);
    EXPECT_TRUE (compact.modules[1].minimized);
}

TEST_F (LayoutEditTest, AnArrangedGroupIsPlacedBesideItsNeighbourNotOverIt)
{
    auto patch = looseGroup();
    addTextModule (patch, 3, 0, 174, 192, 112);
    addGroup (patch, 2, { 3 }, { -24, 150, 300, 200 });

    const auto after = editWithOneUndoStep (patch,
                                            [&] {
                                                document.arrangeGroup (1, { 1, 2 }, std::nullopt);
                                            });
    const auto frame = frameOf (after.groups[0]);
    // Packed in place, the frame would end at 136, only 14 above the neighbour at 150. Moving up
    // by 2 makes the gap 16.
    EXPECT_EQ (frame, Rect (-24, -26, 448, 160));
    EXPECT_FALSE (frame.expanded (15.99f).intersects (frameOf (after.groups[1])));

    // The members keep their packed places inside the moved frame.
    EXPECT_EQ (positionOf (after, 1), Point (0, -2));
    EXPECT_EQ (positionOf (after, 2), Point (208, -2));
}
