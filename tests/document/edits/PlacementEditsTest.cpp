/*
 * Checks where modules end up when they are added, moved, reordered or given a free spot, and what
 * happens to groups and cables on the way. The PlacementEdits tests drive the shared document and
 * check its state and undo steps, mostly with VCAs whose size is known. The last two tests call
 * the free position functions directly on patches they build, without a document. Added modules
 * snap to a 16-unit grid and stay within 100000 units, while moves are limited by the same range
 * but do not snap.
 */
#include "catalogue/ModuleSizes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "document/EditChecks.h"
#include "document/ModuleGeometry.h"
#include "document/ModulePlacement.h"
#include "plugin/Edition.h"

namespace nodewharf
{
namespace
{
class PlacementEdits : public EditTest
{
protected:
    void SetUp() override { load ({}); }

    // Adds without a cable to wire into and without connecting to neighbours, so the tests that
    // use it see placement and grouping alone. Returns the new id, or 0 when the document refuses.
    int32_t add (Kind kind, juce::Point<float> at, int32_t groupId = 0)
    {
        return document.addModule (kind, at, std::nullopt, groupId, false);
    }

    juce::Rectangle<float> frameOf (int32_t groupId) const
    {
        for (auto& group : document.copyState().patch.groups)
            if (group.id == groupId)
                return { group.x, group.y, group.width, group.height };
        // An unknown group gives an empty rectangle, which fails a comparison with a real frame.
        return {};
    }

    /** A patch of VCAs with the given ids, in rows at the given positions. */
    static Patch vcas (std::initializer_list<std::pair<int32_t, juce::Point<float>>> modules)
    {
        // The records go straight into the patch instead of through addModule, so positions off
        // the grid, such as 500, stay as they are given.
        Patch patch;
        for (auto& [id, at] : modules)
            patch.modules.push_back (makeModuleRecord (kind::vca, id, at));
        return patch;
    }
};

TEST_F (PlacementEdits, AddModuleSnapsToTheGridAndClamps)
{
    struct Case
    {
        const char* what;
        juce::Point<float> at, placed;
    };
    // Snapping divides by 16 and rounds: 23.9 / 16 is 1.49 and gives 16, 24.1 / 16 is 1.51 and
    // gives 32. The halves 8 and -8 go to 16 and -16. The limit 100000 is 6250 * 16, so a clamped
    // position still lies on the grid.
    const Case cases[] = {
        { "rounds down", { 23.9f, -8.0f }, { 16.0f, -16.0f } },
        { "halves away from zero", { 24.1f, 8.0f }, { 32.0f, 16.0f } },
        { "clamped to the canvas", { 250000.0f, 0.0f }, { 100000.0f, 0.0f } },
        { "clamped on the negative side", { -1.0e9f, -100008.0f }, { -100000.0f, -100000.0f } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        load ({});
        const auto id = expectOneUndoStep ([&] { return add (kind::vca, c.at); });
        // The patch is empty, so the smallest free id is 1. The assertion is fatal because the
        // checks after it look the module up by this id.
        ASSERT_EQ (id, 1);
        EXPECT_EQ (module (id).x, c.placed.x);
        EXPECT_EQ (module (id).y, c.placed.y);
        EXPECT_NE (module (id).instanceToken, 0u);
    }
}

TEST_F (PlacementEdits, AddModuleRefusals)
{
    struct Case
    {
        const char* what;
        Kind kind;
        juce::Point<float> at;
    };
    // A huge finite coordinate such as -1.0e9 is clamped in the test above, but an infinite one is
    // refused outright. The position is checked for being finite, not just limited to the range.
    const Case cases[] = {
        { "external module", kind::externalModule, { 0, 0 } },
        { "a code past the catalogue", kind::last + 1, { 0, 0 } },
        { "a negative code", -1, { 0, 0 } },
        { "a position that is not finite", kind::vca, { std::numeric_limits<float>::quiet_NaN(), 0 } },
        { "an infinite position", kind::vca, { 0, std::numeric_limits<float>::infinity() } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (expectNoEdit ([&] { return add (c.kind, c.at); }), 0);
    }

    Patch full;
    // The modules lie on top of each other, which is allowed: the count limits a patch, not the
    // room on the canvas.
    for (int32_t id = 1; id <= maxModules; ++id)
        full.modules.push_back (makeModuleRecord (kind::vca, id, { 0, 0 }));
    load (full);
    EXPECT_EQ (expectNoEdit ([&] { return add (kind::vca, { 0, 0 }); }), 0) << "the 129th module";
    EXPECT_EQ (expectNoEdit ([&] { return add (kind::externalModule, { 0, 0 }); }), 0);
}

TEST_F (PlacementEdits, AddModuleTakesTheSmallestFreeIdAndConvertsAudioInputs)
{
    load (vcas ({ { 1, { 0, 0 } }, { 2, { 400, 0 } }, { 4, { 800, 0 } } }));
    // The gap at 3 is filled first. After that 1 to 4 are taken and the next addition gets 5.
    EXPECT_EQ (add (kind::vca, { 0, 600 }), 3);
    EXPECT_EQ (add (kind::vca, { 0, 600 }), 5);

    const auto input = add (kind::audioInput, { 0, 1200 });
    // The stored kind can differ from the requested one: outside the effect edition an audio input
    // becomes a sidechain input. Code that adds a module has to read the kind back rather than
    // assume it.
    EXPECT_EQ (module (input).kind, isEffectEdition ? kind::audioInput : kind::sidechainInput);
}

TEST_F (PlacementEdits, AddModuleIntoAGroupGrowsItsFrame)
{
    struct Case
    {
        const char* what;
        const char* title;
        float band;
    };
    // A title needs a band of 24 units above the usual margin, so the frame of a titled group
    // starts that much higher and is that much taller.
    const Case cases[] = {
        { "untitled", "", 0.0f },
        { "titled: room for the title band too", "Voice", 24.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto patch = vcas ({ { 1, { 0, 0 } } });
        // The frame fits the 272 x 394 VCA exactly: 24 units of margin on each side give 320 x
        // 442, plus the band on top.
        addGroup (patch, 7, { 1 }, { -24.0f, -24.0f - c.band, 320.0f, 442.0f + c.band }, c.title);
        load (patch);

        // Adding the module, joining the group and growing the frame have to be undone together,
        // hence one step.
        const auto id = expectOneUndoStep ([&] { return add (kind::vca, { 800, 0 }, 7); });
        const auto vca = getModuleScaledSize (module (id));
        EXPECT_EQ (document.copyState().patch.groups[0].members, (std::vector<int32_t> { 1, id }));
        // The left and top edges stay. The right edge moves to 24 units past the new module, at
        // 800 + 272 + 24 = 1096, which makes the frame 1120 wide from -24.
        EXPECT_EQ (frameOf (7), juce::Rectangle<float> (-24.0f, -24.0f - c.band, 800.0f + vca.width + 48.0f,
                                                        vca.height + 48.0f + c.band));
    }

    load (vcas ({ { 1, { 0, 0 } } }));
    add (kind::vca, { 800, 0 }, 3);
    EXPECT_TRUE (document.copyState().patch.groups.empty()) << "no such group: added ungrouped";
}

TEST_F (PlacementEdits, AddModuleWiresIntoTheCableUnderIt)
{
    Patch patch;
    patch.modules = { makeModuleRecord (kind::oscillator, 1, { 0, 0 }),
                      makeModuleRecord (kind::output, 2, { 1200, 0 }) };
    connect (patch, 1, oscillatorModule::out, 2, outputModule::left);
    load (patch);
    // The cable is taken from the document's own state, since addModule has to find it there
    // again.
    const auto cable = document.copyState().patch.cables[0];

    const auto insert = [&] { return document.addModule (kind::filter, { 600, 0 }, cable, 0, false); };
    const auto id = expectOneUndoStep (insert);
    // The old cable is replaced by two, from the oscillator to the filter and from the filter to
    // the output. The comparison covers the order in the list as well.
    EXPECT_EQ (document.copyState().patch.cables,
               (std::vector<CableRecord> { { { 1, 0, true }, { id, 0, false }, false },
                                           { { id, 0, true }, { 2, 0, false }, false } }));

    // A cable that is not in the patch: the module is placed unwired.
    load (patch);
    // Same source as the existing cable but another destination port, so matching by the source
    // end alone would wrongly split the existing cable.
    const CableRecord elsewhere { { 1, oscillatorModule::out, true },
                                  { 2, outputModule::right, false },
                                  false };
    document.addModule (kind::filter, { 600, 0 }, elsewhere, 0, false);
    EXPECT_EQ (document.copyState().patch.cables, patch.cables);
}

TEST_F (PlacementEdits, AddModuleConnectsToNeighboursWhenAsked)
{
    Patch patch;
    patch.modules = { makeModuleRecord (kind::oscillator, 1, { 0, 0 }) };
    load (patch);
    document.addModule (kind::filter, { 400, 0 }, std::nullopt, 0, false);
    EXPECT_TRUE (document.copyState().patch.cables.empty()) << "not asked";

    load (patch);
    // The call differs from the one above in its last argument alone, which asks for the
    // connection. The oscillator to the left feeds the filter; nothing lies to the right, so there
    // is no outgoing cable.
    const auto id = document.addModule (kind::filter, { 400, 0 }, std::nullopt, 0, true);
    EXPECT_EQ (document.copyState().patch.cables,
               (std::vector<CableRecord> { { { 1, 0, true }, { id, 0, false }, false } }));
}

TEST_F (PlacementEdits, MoveModulesByOneCommonAmount)
{
    load (vcas ({ { 1, { 0, 0 } }, { 2, { 500, 0 } } }));
    // Positions at the start of the drag. moveModules places a module at its start plus the delta,
    // not at its current position plus the delta, so a caller passes the same starts throughout a
    // drag.
    const std::map<int32_t, juce::Point<float>> starts { { 1, { 0, 0 } }, { 2, { 500, 0 } } };

    // Module 2 can move 100000 - 500 = 99500 units before it meets the limit, so both modules move
    // by that amount and keep their distance. Limiting each module alone would put them on top of
    // each other.
    expectOneUndoStep ([&] { document.moveModules (starts, { 1.0e9f, -20.0f }); });
    EXPECT_EQ (module (1).x, 99500.0f) << "stops when the outermost module reaches 100000";
    EXPECT_EQ (module (2).x, 100000.0f);
    EXPECT_EQ (module (1).y, -20.0f);

    // The modules must be back at their starts. Otherwise the row with a zero delta would move
    // them there and count as an edit.
    load (vcas ({ { 1, { 0, 0 } }, { 2, { 500, 0 } } }));
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        std::map<int32_t, juce::Point<float>> starts;
        juce::Point<float> delta;
    };
    const Case unchanged[] = {
        { "a delta that is not finite", starts, { nan, 0 } },
        { "already there", starts, { 0, 0 } },
        { "no such module", { { 9, { 0, 0 } } }, { 16, 0 } },
        { "a start that is not finite", { { 1, { nan, 0 } } }, { 16, 0 } },
    };
    for (const auto& c : unchanged)
    {
        SCOPED_TRACE (c.what);
        expectNoEdit ([&] { document.moveModules (c.starts, c.delta); });
    }
}

TEST_F (PlacementEdits, DraggingAGroupedModuleGrowsTheGroupUntilItComesBack)
{
    auto patch = vcas ({ { 1, { 0, 0 } }, { 2, { 400, 0 } } });
    const auto vca = getModuleScaledSize (patch.modules[0]);
    // The right edge lies 24 units past module 2: with a width of 272 the frame runs from -24 to
    // 696.
    addGroup (patch, 1, { 1, 2 }, { -24.0f, -24.0f, 400.0f + vca.width + 48.0f, vca.height + 48.0f });
    load (patch);
    const auto frame = frameOf (1);

    const std::map<int32_t, juce::Point<float>> start { { 2, { 400, 0 } } };
    // The open transaction is what makes the following moves one drag: they share one undo step
    // and the frame the group had when it began.
    document.beginTransaction();
    document.moveModules (start, { 600, 0 });
    EXPECT_EQ (frameOf (1), frame.withWidth (frame.getWidth() + 600.0f)) << "widened to hold the member";
    // The frame is worked out anew from the start of the drag on each move. If it grew from the
    // live frame, passing over a far point would leave the group enlarged.
    document.moveModules (start, { 0, 0 });
    EXPECT_EQ (frameOf (1), frame) << "back to the frame of the drag's start";
    // Module 2 goes to 300, well within the frame. Groups grow to hold their members but do not
    // shrink to fit them.
    document.moveModules (start, { -100, 0 });
    EXPECT_EQ (frameOf (1), frame) << "a move inside keeps the frame";
    document.endTransaction();

    EXPECT_EQ (undoAll(), 1) << "one drag, one step";
    EXPECT_EQ (module (2).x, 400.0f);

    // Outside a drag the live frame is the base: it stays grown.
    document.moveModules (start, { 600, 0 });
    document.moveModules (start, { 0, 0 });
    // The first move widened the frame from 720 to 1320 and ended its own step, so the second move
    // starts from 1320.
    EXPECT_EQ (frameOf (1), frame.withWidth (frame.getWidth() + 600.0f));
}

TEST_F (PlacementEdits, ReorderModules)
{
    load (vcas ({ { 1, { 0, 0 } }, { 2, { 0, 0 } }, { 3, { 0, 0 } }, { 4, { 0, 0 } } }));
    const auto order = [this]
    {
        std::vector<int32_t> ids;
        for (auto& m : document.copyState().patch.modules)
            ids.push_back (m.id);
        return ids;
    };

    // True brings modules to the front, which is the end of the list. The selection {3, 1} lands
    // as 1, 3, so the order of the ids passed in has no influence.
    expectOneUndoStep ([&] { document.reorderModules ({ 3, 1 }, true); });
    EXPECT_EQ (order(), (std::vector<int32_t> { 2, 4, 1, 3 })) << "each part keeps its order";
    {
        SCOPED_TRACE ("already in front");
        expectNoEdit ([&] { document.reorderModules ({ 1, 3 }, true); });
    }
    // False sends modules to the back, the start of the list. The unknown id 9 is ignored and does
    // not stop 3 from moving.
    document.reorderModules ({ 3, 9 }, false);
    EXPECT_EQ (order(), (std::vector<int32_t> { 3, 2, 4, 1 }));
}

TEST (FindFreeModulePosition, NearestFreeGridSpot)
{
    Patch empty;
    EXPECT_EQ (findFreeModulePosition (empty, kind::vca, { 23.9f, -8.0f }),
               juce::Point<float> (16.0f, -16.0f));

    // A 272 x 394 VCA covers the point; the spot right of it is the nearest of the four beside it.
    Patch one;
    one.modules = { makeModuleRecord (kind::vca, 1, { 0, 0 }) };
    // The point snaps to (16, 16), inside the VCA. The spot to the right is at 272 + 16 = 288 in
    // the same row, so a displaced module gets 16 units of clearance although touching would be
    // allowed.
    EXPECT_EQ (findFreeModulePosition (one, kind::vca, { 10, 10 }), juce::Point<float> (288.0f, 16.0f));
    EXPECT_EQ (findFreeModulePosition (one, kind::vca, { 272, 0 }), juce::Point<float> (272.0f, 0.0f))
        << "touching edges do not overlap";

    // Group frames are obstacles too: every spot beside the VCA lies in the frame, and left of the frame the
    // 272-unit panel starts at -312, snapped to -320.
    addGroup (one, 1, { 1 }, { -24.0f, -24.0f, 1000.0f, 600.0f });
    // The frame covers -24 to 976 across and -24 to 576 down. Going left moves the module 336
    // units from its snapped point, less than passing the frame on any other side.
    EXPECT_EQ (findFreeModulePosition (one, kind::vca, { 10, 10 }), juce::Point<float> (-320.0f, 16.0f));
    // A point that is not finite has no nearest spot, so the result is empty rather than a
    // position.
    EXPECT_FALSE (findFreeModulePosition (one, kind::vca, { std::numeric_limits<float>::infinity(), 0 }));
}

TEST (NewModuleSpotInView, ThePointWhenFreeElseTheNearestFreeSpotInsideTheViewElseThePoint)
{
    // The 272 x 394 VCA again; views in canvas units.
    const juce::Rectangle<float> view (0.0f, 0.0f, 900.0f, 800.0f), narrow (0.0f, 0.0f, 400.0f, 1000.0f),
        low (0.0f, 0.0f, 600.0f, 420.0f);
    Patch empty, one, cornered, pair, framed;
    one.modules = { makeModuleRecord (kind::vca, 1, { 400, 0 }) };
    cornered.modules = { makeModuleRecord (kind::vca, 1, { 0, 0 }) };
    pair.modules = { makeModuleRecord (kind::vca, 1, { 0, 0 }), makeModuleRecord (kind::vca, 2, { 288, 0 }) };
    // Framed differs from cornered by the group alone, so a different result for the same module
    // can come only from the frame. This function ignores frames, while findFreeModulePosition
    // treats them as obstacles.
    framed = cornered;
    addGroup (framed, 1, { 1 }, { -24.0f, -24.0f, 1000.0f, 600.0f });
    const struct
    {
        const char* what;
        // A reference, so the patches have to be declared before the table and outlive it.
        const Patch& patch;
        juce::Point<float> point;
        juce::Rectangle<float> view;
        juce::Point<float> expected;
    } cases[] = {
        { "free: the point, on the grid", empty, { 23.9f, 100.0f }, view, { 16.0f, 96.0f } },
        { "free near the right edge: the point, though the module hangs out",
          empty,
          { 850, 100 },
          view,
          { 848.0f, 96.0f } },
        { "free inside a group's frame: only modules cover a spot", framed, { 400, 100 }, view, { 400, 96 } },
        // Right of the VCA would leave the view (688 + 272 > 900); left of it, 288 away, is nearer than
        // below it (400 down, where the bottom edge stops it).
        { "covered: the nearest free spot in the view", one, { 400, 0 }, view, { 112.0f, 0.0f } },
        // Beside it no spot fits into 400 units: under it, 16 units clear of it.
        { "covered in a narrow view: below", cornered, { 16, 16 }, narrow, { 16.0f, 416.0f } },
        // Only the row at 0 or 16 fits below the top, and the two VCAs leave no 272 units in it.
        { "covered, the view full: the point", pair, { 16, 16 }, low, { 16.0f, 16.0f } },
        { "covered, the view smaller than the module: the point",
          cornered,
          { 16, 16 },
          { 0.0f, 0.0f, 200.0f, 200.0f },
          { 16.0f, 16.0f } },
    };
    const auto size = scaledModuleSize (kind::vca);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto spot = newModuleSpotInView (c.patch, kind::vca, c.point, c.view);
        EXPECT_EQ (spot, c.expected);
        // When the module stays at its snapped point it may hang out of the view or cover another
        // module, as several rows intend. The checks below apply just to a module that was moved
        // away.
        if (spot == snapToGrid16 (c.point))
            continue;
        const juce::Rectangle<float> area (spot.x, spot.y, size.width, size.height);
        EXPECT_TRUE (c.view.contains (area)) << "moved out of the view";
        for (const auto& m : c.patch.modules)
            EXPECT_FALSE (area.intersects (getModuleRectangle (m))) << "moved onto module " << m.id;
    }
    // With the view full the module stays at its point, inside the view rather than off it.
    EXPECT_TRUE (low.contains (juce::Rectangle<float> (16.0f, 16.0f, size.width, size.height)));
}
} // namespace
} // namespace nodewharf
