/*
 * Exercises dropping module tiles on a canvas without a window, by calling its drag-and-drop
 * target methods directly. The first test checks the arithmetic from pointer to module position by
 * itself. The others load a patch, enter with a tile, and then move, drop, leave or press Escape,
 * and look at the auto-patch plan, the badge, the status texts and the document. Entering over a
 * cable makes a plan, and a drop carries out whatever plan is left at that moment. Cable geometry
 * has to be current before a test can aim at a cable, which load takes care of.
 */
#include "canvas/editing/ModuleDrop.h"

#include "canvas/PatchCanvas.h"
#include "catalogue/KindTraits.h"
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/ModuleSizes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "document/ModuleGeometry.h"
#include "document/PatchLimits.h"

#include "../../document/PatchTestHelpers.h"
#include "support/RecordingGraphicsContext.h"
#include "support/TestPluginFormat.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
TEST (DropPosition, CentredUnderThePointerOnTheTitleBarOnTheGrid)
{
    const auto filterWidth = (float) getModulePanelSize (kind::filter).width;
    const auto scaled = kind::trioAg203; // drawn at 1.08
    // The table below has 1.08 written into its numbers, so a changed scale stops the test here
    // and not in a puzzling case.
    ASSERT_FLOAT_EQ (moduleScaleForKind (scaled), 1.08f);
    const auto scaledWidth = (float) getModulePanelSize (scaled).width;

    struct Case
    {
        const char* what;
        Kind kind;
        juce::Point<float> point;
        ViewTransform view;
        juce::Point<float> expected;
    };
    // The pointer is undone by pan and zoom, moved left by half the scaled width and up by 16
    // scaled units, then snapped to 16. Plain view: x is 100 after the half width is taken off and
    // y is 116 - 16 = 100, and 100 / 16 = 6.25 rounds to 6, giving 96. A remainder of 8 is half a
    // step and goes to 16, and -8 goes to -16. In the last case 1.0e7 / 0.1 = 1.0e8 is far beyond
    // the limit of 100000, which itself lies on the grid.
    const Case cases[] = {
        { "plain view",
          kind::filter,
          { filterWidth / 2.0f + 100.0f, 116.0f },
          { 0.0f, 0.0f, 1.0f },
          { 96.0f, 96.0f } },
        { "a half step rounds away from zero",
          kind::filter,
          { filterWidth / 2.0f + 8.0f, 24.0f },
          { 0.0f, 0.0f, 1.0f },
          { 16.0f, 16.0f } },
        { "negative halves too",
          kind::filter,
          { filterWidth / 2.0f - 8.0f, 8.0f },
          { 0.0f, 0.0f, 1.0f },
          { -16.0f, -16.0f } },
        { "pan and zoom",
          kind::filter,
          { 50.0f + (filterWidth / 2.0f + 320.0f) * 0.5f, 30.0f + 336.0f * 0.5f },
          { 50.0f, 30.0f, 0.5f },
          { 320.0f, 320.0f } },
        { "the kind's drawing scale",
          scaled,
          { scaledWidth * 1.08f / 2.0f, 16.0f * 1.08f },
          { 0.0f, 0.0f, 1.0f },
          { 0.0f, 0.0f } },
        { "far outside is clamped",
          kind::filter,
          { 1.0e7f, -1.0e7f },
          { 0.0f, 0.0f, 0.1f },
          { 100000.0f, -100000.0f } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (dropPositionForKind (c.kind, c.point, c.view), c.expected);
    }
}

class ModuleDropCanvas : public ::testing::Test
{
protected:
    void load (Patch patch)
    {
        DocumentState state;
        state.patch = std::move (patch);
        state.panX = state.panY = 0.0f;
        document.replaceState (state, true);
        test::pumpMessages();
        // middleOfCable reads the stored paths, and nothing paints this canvas to refresh them, so
        // they are brought up to date here.
        canvas.updateCableGeometry (false);
    }

    // The module id travels as the drag's description. There is no source component, and the
    // position is in whole canvas pixels.
    juce::DragAndDropTarget::SourceDetails tile (const juce::String& id, juce::Point<float> at)
    {
        return { id, nullptr, at.roundToInt() };
    }

    /** The pointer point that centres a dropped module of `kind` on a canvas point. */
    juce::Point<float> pointCentring (Kind kind, juce::Point<float> canvasPoint)
    {
        // Reverses the drop rule: the pointer ends up 16 scaled units below the module's top,
        // while the centre is half the height below it. For a module 400 high at scale 1 the
        // pointer is 16 - 200 = -184, so 184 units above the wanted centre.
        const auto size = scaledModuleSize (kind);
        return canvas.canvasToScreen (
            canvasPoint + juce::Point (0.0f, 16.0f * moduleScaleForKind (kind) - size.height / 2.0f));
    }

    juce::Point<float> middleOfCable (size_t index)
    {
        // Half the length along the curve gives a point on the cable itself, which the middle of
        // its bounding box need not be.
        const auto& path = canvas.getCableGeometry().geometries()[index].path;
        return path.getPointAlongPath (path.getLength() / 2.0f);
    }

    // The filter stands far to the right so that the cable is long enough to aim at. Tests also
    // call this again to get the cables they expect after an undo.
    Patch chain()
    {
        Patch patch;
        addModule (patch, kind::oscillator, 1);
        addModule (patch, kind::filter, 2).x = 1600.0f;
        connect (patch, 1, 0, 2, multimodeFilterModule::left);
        return patch;
    }

    PatchDocument document;
    EngineDisplayExchange exchange;
    // Built from the document and the exchange, so it is declared after them: members are
    // constructed in this order and destroyed in reverse, and the canvas goes first.
    PatchCanvas canvas { document, exchange, juce::File() };
    juce::StringArray said;

    void SetUp() override
    {
        canvas.setBounds (0, 0, 1400, 900);
        canvas.onStatusText = [this] (const juce::String& text) { said.add (text); };
    }
};

TEST_F (ModuleDropCanvas, OnlyModuleTypesAreTaken)
{
    EXPECT_TRUE (canvas.isInterestedInDragSource (tile ("noise", {})));
    EXPECT_FALSE (canvas.isInterestedInDragSource (tile ("no such module", {})));
    // With false JUCE hides its own drag image while the tile is over the canvas.
    EXPECT_FALSE (canvas.shouldDrawDragImageWhenOver());
}

TEST_F (ModuleDropCanvas, ADropOnEmptySpaceAddsTheModuleThereAsOneUndoStep)
{
    load (chain());
    const juce::Point<float> pointer (700.0f, 600.0f);
    // Asked with the same pointer before the drop, so the expected place does not depend on
    // anything the drop changes.
    const auto target = canvas.dropPositionForKind (kind::noise, pointer);
    canvas.itemDragEnter (tile ("noise", pointer));
    EXPECT_TRUE (canvas.isModuleDragActive());
    canvas.itemDropped (tile ("noise", pointer));
    EXPECT_FALSE (canvas.isModuleDragActive());
    EXPECT_FALSE (canvas.cableInsertionBadge.isVisible());

    const auto state = document.copyState();
    ASSERT_EQ (state.patch.modules.size(), 3u);
    const auto& added = state.patch.modules.back();
    EXPECT_EQ (added.kind, kind::noise);
    EXPECT_EQ (juce::Point (added.x, added.y), target);
    // Away from cables the drop must leave the existing connection alone.
    EXPECT_EQ (state.patch.cables.size(), 1u);
    EXPECT_EQ (canvas.getSelection(), std::set<int32_t> { added.id });
    EXPECT_EQ (said.strings.getLast(), "Noise added.");

    document.undo();
    EXPECT_EQ (document.copyState().patch.modules.size(), 2u);
}

TEST_F (ModuleDropCanvas, ADropOnACableSplitsItAndSaysSo)
{
    load (chain());
    const auto pointer = pointCentring (kind::chorus, middleOfCable (0));
    canvas.itemDragEnter (tile ("chorus", pointer));
    // One planned entry stands for the whole split: replaceOriginal marks the cable that gives
    // way, and the drop turns the entry into two cables, oscillator to chorus and chorus to
    // filter.
    ASSERT_EQ (canvas.getAutoPatchPlan().size(), 1u);
    EXPECT_TRUE (canvas.getAutoPatchPlan()[0].replaceOriginal);
    EXPECT_TRUE (canvas.cableInsertionBadge.isVisible());
    canvas.itemDropped (tile ("chorus", pointer));

    const auto state = document.copyState();
    ASSERT_EQ (state.patch.modules.size(), 3u);
    // The document picks the new id, so it is read back before the expected cables can be written
    // down.
    const auto id = state.patch.modules.back().id;
    EXPECT_EQ (state.patch.cables, (std::vector<CableRecord> {
                                       cable (1, 0, id, 0), cable (id, 0, 2, multimodeFilterModule::left) }));
    EXPECT_EQ (said.strings.getLast(), "Chorus added and patched.");
    EXPECT_TRUE (canvas.getAutoPatchPlan().empty());
    EXPECT_FALSE (canvas.cableInsertionBadge.isVisible());

    document.undo();
    EXPECT_EQ (document.copyState().patch.cables, chain().cables) << "one undo step";
}

TEST_F (ModuleDropCanvas, ADropInsideAGroupFrameJoinsTheGroup)
{
    auto patch = chain();
    addGroup (patch, 7, { 1 }, { -100.0f, 500.0f, 900.0f, 700.0f });
    load (patch);
    // Dropped without entering first, so joining the group cannot rely on anything prepared during
    // a drag.
    canvas.itemDropped (tile ("noise", canvas.canvasToScreen ({ 300.0f, 700.0f })));
    const auto state = document.copyState();
    EXPECT_EQ (state.patch.groups[0].members, (std::vector<int32_t> { 1, state.patch.modules.back().id }));
}

TEST_F (ModuleDropCanvas, AFullPatchRefusesTheDropAndClearsTheSelection)
{
    Patch patch;
    for (int id = 1; id <= maxModules; ++id)
        addModule (patch, kind::lfo, id).x = 400.0f * (float) id;
    load (patch);
    // Something has to be selected beforehand, or the empty selection after the refusal would
    // prove nothing.
    canvas.setSelection ({ 3 }, 3);
    canvas.itemDropped (tile ("noise", { 100.0f, 600.0f }));
    EXPECT_EQ (document.copyState().patch.modules.size(), (size_t) maxModules);
    EXPECT_TRUE (canvas.getSelection().empty());
    // The expected text is a literal, so it holds only while maxModules is 128.
    EXPECT_EQ (said.strings.getLast(), "This patch has reached the 128-module limit.");
}

TEST_F (ModuleDropCanvas, LeavingWithAPlanSaysItWasCancelled)
{
    load (chain());
    const auto overCable = pointCentring (kind::chorus, middleOfCable (0));
    const juce::Point<float> empty (700.0f, 700.0f);
    for (const auto withPlan : { true, false })
    {
        SCOPED_TRACE (withPlan);
        // The check below searches the whole list, so the message from the first pass would
        // otherwise be found in the second.
        said.clear();
        canvas.itemDragEnter (tile ("chorus", withPlan ? overCable : empty));
        ASSERT_EQ (canvas.getAutoPatchPlan().empty(), ! withPlan);
        canvas.itemDragExit (tile ("chorus", {}));
        EXPECT_EQ (said.contains ("Auto-patching cancelled."), withPlan);
        EXPECT_FALSE (canvas.isModuleDragActive());
        EXPECT_FALSE (canvas.cableInsertionBadge.isVisible());
    }
}

TEST_F (ModuleDropCanvas, EscapeKeepsThePlanEmptyUntilTheNextDragEnters)
{
    load (chain());
    const auto overCable = pointCentring (kind::chorus, middleOfCable (0));
    // Without a drag the key must stay available to whoever else handles Escape.
    EXPECT_FALSE (canvas.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))) << "no drag: not taken";

    canvas.itemDragEnter (tile ("chorus", overCable));
    ASSERT_FALSE (canvas.getAutoPatchPlan().empty());
    EXPECT_TRUE (canvas.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (canvas.getAutoPatchPlan().empty());
    EXPECT_EQ (said.strings.getLast(), "Auto-patching cancelled. Drop to place the module.");
    // Still near the cable, 16 pixels further on: a move that planned afresh would bring back what
    // Escape removed.
    canvas.itemDragMove (tile ("chorus", overCable + juce::Point (16.0f, 0.0f)));
    EXPECT_TRUE (canvas.getAutoPatchPlan().empty());
    canvas.itemDropped (tile ("chorus", overCable));
    EXPECT_EQ (document.copyState().patch.cables, chain().cables) << "placed without patching";

    // Escape counts for one drag only, so entering again must plan again, even with the chorus
    // just placed there.
    canvas.itemDragEnter (tile ("chorus", overCable));
    EXPECT_FALSE (canvas.getAutoPatchPlan().empty());
}
TEST_F (ModuleDropCanvas, AModuleSizedByACountShowsHowToGrowItWhileDragged)
{
    load (chain());
    const struct
    {
        const char* id;
        const char* hint; // null: none
    } cases[] = {
        { "mixer", "Drag corner to add inputs" },
        { "pads-4", "Drag corner to add pads" },
        { "filter", nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        // Turns the tile's id into the kind that the position calculation needs.
        const auto* descriptor = findModuleDescriptorById (c.id);
        ASSERT_NE (descriptor, nullptr);
        const juce::Point<float> pointer (600.0f, 300.0f);
        canvas.itemDragEnter (tile (c.id, pointer));
        // Records what is drawn, so the hint can be found by its words and its place instead of by
        // pixels.
        test::RecordingGraphicsContext context (canvas.getWidth(), canvas.getHeight());
        {
            juce::Graphics g (context);
            canvas.paint (g);
        }
        const auto* text = c.hint != nullptr ? context.findText (c.hint) : nullptr;
        EXPECT_EQ (text != nullptr, c.hint != nullptr);
        if (text != nullptr)
        {
            const auto top = canvas.canvasToScreen (canvas.dropPositionForKind (descriptor->kind, pointer)).y;
            EXPECT_GT (text->bounds.getY(), top) << "below the module's panel";
        }
        // Ends the drag, so the next tile starts without the state of this one.
        canvas.itemDragExit (tile (c.id, pointer));
    }
}
} // namespace
} // namespace nodewharf
