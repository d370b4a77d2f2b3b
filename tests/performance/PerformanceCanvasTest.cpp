/*
 * Drives the performance canvas as a user would, with pointer, key, menu and drop input, and
 * checks the result in the patch held by the document. Input on the canvas edits the document, and
 * the canvas then refreshes its components in changeListenerCallback, which the tests call by hand
 * before they look at components again. Processor, canvas and an in-memory clipboard belong to the
 * fixture and are set up anew for every test. Items are named by one integer throughout: a
 * performance element is its negated id, a placed macro its slot number from 0, so a selection can
 * mix both kinds.
 */
#include "performance/PerformanceCanvas.h"

#include "catalogue/entries/SourceIndexes.h"
#include "document/DefaultPatches.h"
#include "document/PatchXml.h"
#include "document/PatchXmlFiles.h"
#include "document/PerformanceElements.h"
#include "document/RecordHelpers.h"
#include "engine/processor/ProcessorFixture.h"
#include "framework/platform/TextClipboard.h"
#include "performance/ElementComponent.h"
#include "performance/PerformancePalette.h"
#include "performance/PerformancePaletteParts.h"
#include "performance/PlacedControl.h"
#include "support/MouseEvents.h"

namespace nodewharf::test
{
namespace
{
using Mods = juce::ModifierKeys;

// Stands in for the system clipboard while it exists, so the tests neither read nor overwrite what
// the user has copied. The constructor registers the object by address and the destructor
// unregisters it, so no pointer to a dead object stays behind. Tests may also set text directly to
// simulate foreign clipboard content.
struct MemoryClipboard : torvel::TextClipboard
{
    MemoryClipboard() { torvel::setTextClipboard (this); }
    ~MemoryClipboard() override { torvel::setTextClipboard (nullptr); }
    void copyText (const juce::String& t) override { text = t; }
    juce::String getText() override { return text; }
    juce::String text;
};

// Leaves the meter source and the appearance at their defaults. A VU meter built this way reads
// the master output, which the first test relies on when it checks masterMeterWanted.
PerformanceElement element (int id, PerformanceElementKind kind, juce::Rectangle<float> bounds)
{
    PerformanceElement e;
    e.id = id;
    e.kind = kind;
    e.x = bounds.getX();
    e.y = bounds.getY();
    e.width = bounds.getWidth();
    e.height = bounds.getHeight();
    e.text = "Label";
    return e;
}

// Gives an empty rectangle for an unknown id, so a comparison with real bounds fails as an
// ordinary test failure instead of dereferencing null.
juce::Rectangle<float> boundsOf (const Patch& patch, int id)
{
    const auto* e = findPerformanceElement (patch, id);
    return e != nullptr ? juce::Rectangle<float> (e->x, e->y, e->width, e->height) : juce::Rectangle<float>();
}

/** The layout part of a patch, for comparisons. */
struct Layout
{
    // Kept in patch order, and compared in that order, so two patches with the same elements in a
    // different sequence count as different.
    std::vector<PerformanceElement> elements;
    std::array<MacroPerformancePosition, macroSlotCount> positions;
    std::array<PerformanceAppearance, macroSlotCount> appearances;

    explicit Layout (const Patch& p)
        : elements (p.performanceElements)
        , positions (p.macroPerformancePositions)
        , appearances (p.macroAppearances)
    {
    }

    // Compares element fields one by one and exactly, without a float tolerance. Macro targets and
    // names are not part of a layout and do not affect the result.
    bool operator== (const Layout& o) const
    {
        // The size check must come first, because the loop below indexes both vectors with the
        // same i.
        if (elements.size() != o.elements.size() || appearances != o.appearances)
            return false;
        for (size_t i = 0; i < elements.size(); ++i)
        {
            const auto &a = elements[i], &b = o.elements[i];
            if (a.id != b.id || a.kind != b.kind || a.x != b.x || a.y != b.y || a.width != b.width
                || a.height != b.height || a.appearance != b.appearance || a.text != b.text
                || a.sourceModule != b.sourceModule || a.sourcePort != b.sourcePort
                || a.sourceRightPort != b.sourceRightPort)
                return false;
        }
        // Coordinates count only for placed macros: an unplaced macro at (0, 400) equals an
        // unplaced one at (0, 0), since a position nobody sees is not part of the layout.
        for (size_t i = 0; i < positions.size(); ++i)
            if (positions[i].placed != o.positions[i].placed
                || (positions[i].placed
                    && (positions[i].x != o.positions[i].x || positions[i].y != o.positions[i].y)))
                return false;
        return true;
    }
};
} // namespace

/** A processor whose patch holds an oscillator (1) into an output (2), a panel (element 1), a VU meter on the
    master output (2), a label (3) and macro 0 on the oscillator's tune placed at (0, 400); and a performance
    canvas on it, 1000 x 700 at zoom 1, whose world origin sits at its top-left, so canvas points are world
    points. */
class PerformanceCanvasTest : public ProcessorFixture
{
protected:
    // Module ids and element ids are separate number ranges that overlap here: 1 is both the
    // oscillator and the panel, 2 both the output and the VU meter. Use the named constants so
    // that it stays clear which one is meant.
    enum ModuleId
    {
        oscillatorId = 1,
        outputId
    };
    static constexpr int panelId = 1, meterId = 2, labelId = 3;

    // The base fixture is set up before the processor is created, and TearDown undoes this in
    // reverse.
    void SetUp() override
    {
        ProcessorFixture::SetUp();
        processor = std::make_unique<NodewharfAudioProcessor>();
        reset();
    }

    /** Loads the fixture's patch with empty histories and makes a new canvas on it. */
    void reset()
    {
        // The old canvas goes first, because it was built on the processor whose state is replaced
        // below. A new one also starts without the tool, selection and zoom that an earlier case
        // left behind.
        canvas.reset();
        DocumentState state;
        state.patch.modules.push_back (makeModuleRecord (kind::oscillator, oscillatorId, { 100.0f, 100.0f }));
        state.patch.modules.push_back (makeModuleRecord (kind::output, outputId, { 400.0f, 100.0f }));
        state.patch.performanceElements = { element (panelId, elementKind::panel, { 0, 0, 320, 224 }),
                                            element (meterId, elementKind::vuMeter, { 400, 0, 416, 160 }),
                                            element (labelId, elementKind::label, { 0, 300, 168, 32 }) };
        MacroTarget tune;
        tune.moduleId = oscillatorId;
        tune.parameterIndex = oscillatorModule::tune;
        state.patch.macros[0].targets = { tune };
        state.patch.macros[0].name = "Tune";
        state.patch.macroPerformancePositions[0] = { 0.0f, 400.0f, true };
        // The state is loaded before the canvas is constructed, so the canvas finds the elements
        // and the placed macro at once and needs no change callback.
        document().replaceState (state, true);

        canvas = std::make_unique<PerformanceCanvas> (*processor);
        // Collects menus instead of opening them, so no popup window appears and nothing waits for
        // a choice.
        canvas->menuPresenter = [this] (juce::PopupMenu menu, const juce::PopupMenu::Options&)
        { shownMenus.push_back (std::move (menu)); };
        canvas->setSize (1000, 700);
    }

    // The canvas holds on to the processor it was given, so it has to be destroyed before it. The
    // members are declared in the order that gives the same result if they are destroyed
    // implicitly.
    void TearDown() override
    {
        canvas.reset();
        processor.reset();
        ProcessorFixture::TearDown();
    }

    PatchDocument& document() { return processor->getDocument(); }
    // Returns a copy. A pointer or reference into it dies with the full expression unless the
    // patch is first stored in a local variable, as the tests do when they need an element for
    // longer.
    Patch patch() { return document().copyState().patch; }

    /** Delivers one press, drag and release of the pointer to the canvas, in canvas coordinates. */
    void drag (juce::Point<float> from, juce::Point<float> to, Mods mods = Mods::leftButtonModifier)
    {
        // One drag event is sent even when both points are equal, so a click is written as a drag
        // of zero length. The release drops the mouse button but keeps keys such as Shift.
        canvas->mouseDown (mouseEventFor (*canvas, from, mods, from, false));
        canvas->mouseDrag (mouseEventFor (*canvas, to, mods, from, true));
        canvas->mouseUp (mouseEventFor (*canvas, to, mods.withoutMouseButtons(), from, true));
    }

    // Returns whether the canvas handled the key. Tests assert this, because an ignored shortcut
    // would otherwise only show up as a confusing failure further on.
    bool key (int code, Mods mods = {}) { return canvas->keyPressed (juce::KeyPress (code, mods, 0)); }

    std::unique_ptr<NodewharfAudioProcessor> processor;
    std::unique_ptr<PerformanceCanvas> canvas;
    std::vector<juce::PopupMenu> shownMenus;
    MemoryClipboard clipboard;
};

// Checks the built components against the fixture's patch, then removes one item of each sort and
// refreshes. Component ids count macros from 1, so slot 0 is "performanceMacro1", while elements
// use their own id.
TEST_F (PerformanceCanvasTest, BuildsItsItemsFromThePatchStackedPanelsUnderMetersUnderControls)
{
    ASSERT_EQ (canvas->elementComponents.size(), 3u);
    ASSERT_NE (canvas->placedControls[0], nullptr);
    EXPECT_FALSE (canvas->isEmpty);
    EXPECT_EQ (canvas->worldOriginOnCanvas(), juce::Point<float> (0.0f, 0.0f));

    const auto& placed = *canvas->placedControls[0];
    EXPECT_EQ (placed.getComponentID(), "performanceMacro1");
    EXPECT_EQ (placed.getTitle(), "Performance control 1");
    EXPECT_EQ (placed.removeButton.getComponentID(), "removePerformanceMacro1");
    // Components are children of a content component whose world origin lies at contentOrigin, so
    // world (0, 400) becomes contentOrigin + (0, 400). At default appearance a control is 96 x
    // 116.
    EXPECT_EQ (placed.getBounds(),
               juce::Rectangle<int> (canvas->contentOrigin.x, canvas->contentOrigin.y + 400, 96, 116));

    auto& label = *canvas->elementComponents.at (labelId);
    EXPECT_EQ (label.getComponentID(), "performanceElement3");
    EXPECT_EQ (label.label.getComponentID(), "performanceLabelText3");
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (0, 300, 168, 32) + canvas->contentOrigin);
    EXPECT_TRUE (label.label.isVisible());
    EXPECT_EQ (label.label.getText(), "Label");
    EXPECT_FALSE (canvas->elementComponents.at (panelId)->label.isVisible());
    EXPECT_TRUE (canvas->masterMeterWanted) << "the VU meter reads the master output";

    // Child order is stacking order in JUCE, with the last child in front. The panel must be
    // first, or it would cover the items placed on it, and the macro control last.
    const auto& children = canvas->content.getChildren();
    ASSERT_EQ (children.size(), 4);
    EXPECT_EQ (children[0], canvas->elementComponents.at (panelId).get());
    EXPECT_EQ (children[3], canvas->placedControls[0].get());

    const auto contentPoint = [this] (float x, float y)
    { return juce::Point<float> (x, y) + canvas->contentOrigin.toFloat(); };
    // itemAt takes content coordinates. (10, 10) hits the panel, giving -1; (10, 410) hits macro
    // slot 0, giving 0. Nothing found is an empty optional, because 0 is a valid item and cannot
    // mean "none".
    EXPECT_EQ (canvas->itemAt (contentPoint (10, 10)), -panelId);
    EXPECT_EQ (canvas->itemAt (contentPoint (10, 410)), 0);
    EXPECT_FALSE (canvas->itemAt (contentPoint (900, 600)).has_value());

    canvas->placedControls[0]->removeButton.onClick();
    document().removePerformanceElement (panelId);
    // Called directly so that the check does not depend on when a change message would be
    // delivered.
    canvas->changeListenerCallback (nullptr);
    EXPECT_EQ (canvas->placedControls[0], nullptr);
    EXPECT_EQ (canvas->elementComponents.count (panelId), 0u);
    EXPECT_EQ (patch().macros[0].targets.size(), 1u) << "taking a macro off the view keeps it assigned";
}

// Runs a table of gestures, each on a fresh fixture, and checks the resulting bounds, the
// refreshed component and the undo history. Undoing once must bring back the whole earlier layout.
TEST_F (PerformanceCanvasTest, EveryPointerGestureIsOneUndoStep)
{
    struct Gesture
    {
        const char* what;
        int tool;
        // Put into the canvas before the press, so a case can start with a group already selected.
        // Empty means that the press itself has to pick the item.
        std::set<int> selectedBefore;
        juce::Point<float> from, to;
        Mods mods;
        /** Item and its world bounds (macros: top-left only) after the gesture. */
        int item;
        // In world units. For a macro only x and y are compared, so its width and height are left
        // at 0.
        juce::Rectangle<float> expected;
        // Whether the gesture edits the document. It doubles as the expected canUndo(), since
        // reset() leaves the history empty.
        bool changes;
    };
    const auto left = Mods (Mods::leftButtonModifier);
    // The grid is 16. In the first case the label moves by (37, 5): its left edge at 37 is 5 away
    // from 32, but its right edge at 205 is only 3 away from 208, so the right edge wins and x
    // becomes 208 - 168 = 40. In the resize case the width 320 + 45 = 365 rounds to 368, and the
    // height 224 - 300 is negative and stops at 64. In the group case the panel reaches -20000 and
    // stops the meter with it, 400 further right at -19600.
    const Gesture gestures[] = {
        { "a lone element snaps whichever edge lies nearer the grid",
          PerformanceCanvas::handTool,
          {},
          { 50, 310 },
          { 87, 315 },
          left,
          -labelId,
          { 40, 304, 168, 32 },
          true },
        { "a press in the resize corner resizes on the grid and stops at the minimum",
          PerformanceCanvas::handTool,
          {},
          { 310, 214 },
          { 355, -86 },
          left,
          -panelId,
          { 0, 0, 368, 64 },
          true },
        { "one pixel outside the corner moves instead",
          PerformanceCanvas::handTool,
          {},
          { 301, 205 },
          { 333, 205 },
          left,
          -panelId,
          { 32, 0, 320, 224 },
          true },
        { "a placed macro moves in grid steps",
          PerformanceCanvas::handTool,
          {},
          { 20, 420 },
          { 40, 429 },
          left,
          0,
          { 16, 416, 0, 0 },
          true },
        { "a drag within three pixels moves nothing",
          PerformanceCanvas::handTool,
          {},
          { 50, 310 },
          { 52, 311 },
          left,
          -labelId,
          { 0, 300, 168, 32 },
          false },
        { "a group pushed against the world's edge stops as a whole",
          PerformanceCanvas::handTool,
          { -panelId, -meterId },
          { 100, 100 },
          { -29900, 100 },
          left,
          -meterId,
          { -19600, 0, 416, 160 },
          true },
        { "a lasso selects and changes nothing",
          PerformanceCanvas::selectTool,
          {},
          { 990, 690 },
          { 380, 150 },
          left,
          -meterId,
          { 400, 0, 416, 160 },
          false },
    };
    for (const auto& g : gestures)
    {
        SCOPED_TRACE (g.what);
        reset();
        canvas->tool = g.tool;
        canvas->setEditMode();
        canvas->selection = g.selectedBefore;
        // Taken after reset() and before the gesture, as the reference that undo has to restore.
        const Layout before (patch());
        drag (g.from, g.to, g.mods);
        canvas->changeListenerCallback (nullptr);

        const auto after = patch();
        if (g.item < 0)
        {
            // Checks both ends: the world bounds stored in the patch, and the component's bounds,
            // which are the same values shifted by contentOrigin. A canvas that edits the patch
            // but does not move its component fails the second line.
            EXPECT_EQ (boundsOf (after, -g.item), g.expected);
            EXPECT_EQ (canvas->itemBounds (g.item).toFloat(), g.expected + canvas->contentOrigin.toFloat());
        }
        else
        {
            EXPECT_EQ (after.macroPerformancePositions[(size_t) g.item].x, g.expected.getX());
            EXPECT_EQ (after.macroPerformancePositions[(size_t) g.item].y, g.expected.getY());
        }
        // The release must end the gesture, or the next pointer event would continue it.
        EXPECT_EQ (canvas->interaction, PerformanceCanvas::none);
        EXPECT_EQ (document().canUndo(), g.changes);
        if (g.changes)
        {
            document().undo();
            EXPECT_TRUE (Layout (patch()) == before);
            EXPECT_FALSE (document().canUndo()) << "the whole gesture is one step";
        }
    }
}

// Covers selection changes that must not edit the patch. The Shift-press removes the label from
// the set and keeps the panel.
TEST_F (PerformanceCanvasTest, SelectionGesturesFollowShiftAndTheSelectionTool)
{
    const auto shiftLeft = Mods (Mods::leftButtonModifier | Mods::shiftModifier);
    canvas->selection = { -panelId, -labelId };
    drag ({ 50, 310 }, { 50, 310 }, shiftLeft);
    EXPECT_EQ (canvas->selection, (std::set<int> { -panelId }))
        << "a Shift-press on a selected item deselects it";
    EXPECT_FALSE (document().canUndo());

    canvas->tool = PerformanceCanvas::selectTool;
    // The lasso spans x 380 to 990 and y 150 to 690. It overlaps only the lowest 10 units of the
    // meter, which ends at y 160, so touching an item is enough to select it. Label and macro end
    // left of x 380 and stay out.
    drag ({ 990, 690 }, { 380, 150 }, shiftLeft);
    EXPECT_EQ (canvas->selection, (std::set<int> { -meterId, -panelId }))
        << "a Shift-lasso adds to the selection";

    // A plain lasso over empty space replaces the selection, so it clears the two items selected
    // above.
    drag ({ 990, 690 }, { 980, 680 });
    EXPECT_TRUE (canvas->selection.empty());
}

// Goes through copy and paste, duplicate, delete, and cut and paste in turn. The document is
// undone after the first three, so each starts from the fixture's three elements and one placed
// macro again.
TEST_F (PerformanceCanvasTest, KeyboardCopyPasteDuplicateAndDeleteAreEachOneUndoStep)
{
    canvas->selection = { -labelId, 0 };
    ASSERT_TRUE (key ('c', Mods::commandModifier));
    EXPECT_TRUE (clipboard.text.contains ("performanceClipboard=\"1\""));
    EXPECT_TRUE (clipboard.text.startsWith ("<?xml"));
    EXPECT_TRUE (clipboard.text.contains ("\r\n"));

    // Macro 0 is still placed, so its copy becomes a new macro in the first slot with no targets or name.
    ASSERT_TRUE (key ('v', Mods::commandModifier));
    auto after = patch();
    ASSERT_EQ (after.performanceElements.size(), 4u);
    // Refers into after, so it must not be used once after is assigned again below.
    const auto& pasted = after.performanceElements.back();
    EXPECT_EQ (pasted.kind, elementKind::label);
    EXPECT_EQ (pasted.id, 4);
    ASSERT_TRUE (after.macroPerformancePositions[1].placed);
    EXPECT_EQ (after.macros[1].targets, after.macros[0].targets);
    // The clip's top-left (0, 300) lands on the viewport's centre (500, 350) on the grid.
    EXPECT_EQ (juce::Point<float> (pasted.x, pasted.y), juce::Point<float> (496.0f, 352.0f));
    // The offset is worked out once for the whole clip: (500, 350) snaps to (496, 352). The macro
    // was 100 below the label and stays so, at y 452, although that is not a multiple of 16.
    // Snapping items separately would distort the group.
    EXPECT_EQ (
        juce::Point<float> (after.macroPerformancePositions[1].x, after.macroPerformancePositions[1].y),
        juce::Point<float> (496.0f, 452.0f));
    // The pasted items become the selection: the new element 4 as -4 and the new macro in slot 1
    // as 1.
    EXPECT_EQ (canvas->selection, (std::set<int> { -4, 1 }));
    document().undo();
    // One undo has to remove the element, the placement and the copied targets together.
    EXPECT_EQ (patch().performanceElements.size(), 3u);
    EXPECT_FALSE (patch().macroPerformancePositions[1].placed);
    EXPECT_TRUE (patch().macros[1].targets.empty());

    canvas->selection = { -panelId };
    ASSERT_TRUE (key ('d', Mods::commandModifier));
    after = patch();
    ASSERT_EQ (after.performanceElements.size(), 4u);
    // The copy sits two grid steps right of and below the panel, so it does not hide it.
    EXPECT_EQ (boundsOf (after, 4), (juce::Rectangle<float> (32, 32, 320, 224)));
    document().undo();

    canvas->selection = { -panelId, -meterId, 0 };
    // Two elements and a macro go in one step. Elements are erased from the patch, whereas a macro
    // only loses its placement and keeps its name.
    ASSERT_TRUE (key (juce::KeyPress::deleteKey));
    after = patch();
    EXPECT_EQ (after.performanceElements.size(), 1u);
    EXPECT_FALSE (after.macroPerformancePositions[0].placed);
    EXPECT_EQ (after.macros[0].name, "Tune") << "deleting a placed macro keeps the macro";
    document().undo();
    EXPECT_EQ (patch().performanceElements.size(), 3u);
    EXPECT_TRUE (patch().macroPerformancePositions[0].placed);

    canvas->selection = { -labelId };
    ASSERT_TRUE (key ('x', Mods::commandModifier));
    EXPECT_EQ (patch().performanceElements.size(), 2u);
    ASSERT_TRUE (key ('v', Mods::commandModifier));
    EXPECT_EQ (patch().performanceElements.size(), 3u);
    // Undo covers only the paste. The cut before it stays in effect, so two elements remain and
    // not three.
    ASSERT_TRUE (key ('z', Mods::commandModifier));
    EXPECT_EQ (patch().performanceElements.size(), 2u) << "undo takes the paste back";
}

// Starts from a clip that reads back correctly, then breaks it in one way per case, so a refusal
// can be traced to that change.
TEST_F (PerformanceCanvasTest, TheClipboardIsReadOnlyWhenItHoldsAPerformanceClip)
{
    canvas->selection = { -labelId };
    ASSERT_TRUE (canvas->copySelection (canvas->selection));
    const auto clip = readPerformanceClipboard();
    ASSERT_TRUE (clip.has_value());
    EXPECT_EQ (clip->performanceElements.size(), 1u);

    const auto valid = clipboard.text;
    struct Case
    {
        const char* what;
        juce::String text;
    };
    // The last case pads the valid clip with spaces to 1048577 characters in total. The added text
    // is only white space, so the length is what gets it refused.
    const Case refused[] = {
        { "not XML", "performanceClipboard" },
        { "the module canvas's clip", valid.replace ("performanceClipboard", "moduleClipboard") },
        { "a clip marked false", valid.replace ("performanceClipboard=\"1\"", "performanceClipboard=\"0\"") },
        { "longer than the limit", valid + juce::String::repeatedString (" ", 1048577 - valid.length()) },
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE (c.what);
        clipboard.text = c.text;
        EXPECT_FALSE (readPerformanceClipboard().has_value());
    }

    clipboard.text = "unchanged";
    // A copy with nothing to put in the clip returns false and leaves the clipboard as it was, so
    // a useless copy does not destroy earlier content.
    EXPECT_FALSE (canvas->copySelection ({})) << "nothing selected";
    EXPECT_FALSE (canvas->copySelection ({ -99 })) << "an element that is gone";
    EXPECT_EQ (clipboard.text, "unchanged");
}

// planPaste is asked for a plan only and the patch is not changed by it. An empty optional refuses
// the whole clip, otherwise the pairs give each macro's slot in the clip and its slot in the
// patch.
TEST_F (PerformanceCanvasTest, APasteIsPlannedAgainstTheLivePatch)
{
    // Builds a clip of the given number of labels by repeating the first one, then lets the caller
    // alter it. The repeated elements share one id, which does not matter here because only their
    // count is tested.
    const auto clipWith = [this] (int elements, std::function<void (Patch&)> change = {})
    {
        Patch clip = canvas->selectionToPatch ({ -labelId });
        for (int i = 1; i < elements; ++i)
            clip.performanceElements.push_back (clip.performanceElements.front());
        if (change)
            change (clip);
        return clip;
    };
    const auto fill = [this] (int count)
    {
        for (int i = 0; i < count; ++i)
            document().addPerformanceElement (elementKind::panel, { 16.0f * (float) i, 1000.0f });
    };
    // Brings the patch right up to the boundary: 120 + 8 = 128 still fits and 120 + 9 = 129 does
    // not.
    fill (117); // 120 with the three of the fixture
    EXPECT_FALSE (canvas->planPaste (clipWith (9)).has_value()) << "129 elements";
    EXPECT_TRUE (canvas->planPaste (clipWith (8)).has_value()) << "128 elements";

    // A meter names its source by module id, and the clip carries a record of that module. The id
    // alone is not enough: module 1 is a filter in the clip but an oscillator in the patch, so the
    // clip is refused until the kinds agree.
    auto meterOnOscillator =
        clipWith (1,
                  [] (Patch& clip)
                  {
                      clip.modules.push_back (makeModuleRecord (kind::filter, oscillatorId, {}));
                      clip.performanceElements.front().kind = elementKind::monoVuMeter;
                      clip.performanceElements.front().sourceModule = oscillatorId;
                      clip.performanceElements.front().sourcePort = 0;
                  });
    EXPECT_FALSE (canvas->planPaste (meterOnOscillator).has_value()) << "module 1 is another kind here";
    meterOnOscillator.modules.front().kind = kind::oscillator;
    EXPECT_TRUE (canvas->planPaste (meterOnOscillator).has_value());

    const auto macroClip = canvas->selectionToPatch ({ 0 });
    auto plan = canvas->planPaste (macroClip);
    ASSERT_TRUE (plan.has_value());
    EXPECT_EQ (*plan, (std::vector<std::pair<int, int>> { { 0, 1 } })) << "the first empty slot";
    // Taking the macro off the view frees slot 0 for this clip, even though the macro there still
    // has its target and name. This lets cut and paste return a macro to where it was instead of
    // making a second one.
    document().removeMacroFromPerformance (0);
    plan = canvas->planPaste (macroClip);
    ASSERT_TRUE (plan.has_value());
    EXPECT_EQ (*plan, (std::vector<std::pair<int, int>> { { 0, 0 } })) << "cut and pasted back: its own slot";

    // Placing macro 0 again blocks its own slot, and a name alone, without targets, is enough to
    // make the other slots count as taken.
    document().setMacroPerformancePosition (0, 0.0f, 400.0f);
    for (int slot = 1; slot < macroSlotCount; ++slot)
        document().renameMacro (slot, "Taken", document().getGeneration());
    EXPECT_FALSE (canvas->planPaste (macroClip).has_value()) << "no slot without targets and name";
}

// Item positions may not exceed 20000 in either direction. Limiting each item by itself would push
// both to the same x and lose their distance of 400.
TEST_F (PerformanceCanvasTest, APasteNearTheWorldsEdgeLimitsTheOffsetNotTheItems)
{
    canvas->selection = { -panelId, -meterId };
    const auto clip = canvas->selectionToPatch (canvas->selection);
    canvas->insertElements (clip, { 19900.0f, -30000.0f });
    const auto after = patch();
    ASSERT_EQ (after.performanceElements.size(), 5u);
    // Element 4 is the meter and 5 the panel, as the selection set orders -2 before -1. The meter
    // started at x 400, so the shared offset can be at most 19600: the meter lands on 20000 and
    // the panel on 19600.
    EXPECT_EQ (boundsOf (after, 4).getPosition(), juce::Point<float> (20000.0f, -20000.0f));
    EXPECT_EQ (boundsOf (after, 5).getPosition(), juce::Point<float> (19600.0f, -20000.0f));
}

// Changes text, appearance, meter source and position before saving, because a field still at its
// default would compare equal even if it were lost on the way through the XML.
TEST_F (PerformanceCanvasTest, TheLayoutIsStoredInThePatchAndReadBackEqual)
{
    auto& labelElement = *canvas->elementComponents.at (labelId);
    ASSERT_TRUE (isLabelElementKind (labelElement.element.kind));
    document().setPerformanceElementText (labelId, "Drums");
    PerformanceAppearance look;
    look.uiColour = 0xff9ed39a;
    look.controlLayout = 1;
    look.controlSize = 2;
    document().setMacroAppearance (0, look);
    document().setPerformanceElementSource (meterId, oscillatorId, oscillatorModule::out, -1);
    drag ({ 50, 310 }, { 150, 410 });

    const auto saved = document().copyState();
    const auto text = writePatchXmlText (*writePatchXml (saved, {}));
    juce::String error;
    const auto tree = parsePatchXmlText (text, error);
    ASSERT_NE (tree, nullptr) << error;
    DocumentState read;
    ASSERT_EQ (readPatchXml (*tree, read, false, {}), "");
    EXPECT_TRUE (Layout (read.patch) == Layout (saved.patch));
    EXPECT_EQ (findPerformanceElement (read.patch, labelId)->text, "Drums");

    // Loading the parsed state back also shows that the canvas builds its components from the
    // stored values: the control is now 144 wide instead of the default 96.
    document().replaceState (read, true);
    canvas->changeListenerCallback (nullptr);
    EXPECT_EQ (canvas->elementComponents.at (labelId)->label.getText(), "Drums");
    EXPECT_EQ (canvas->placedControls[0]->getWidth(), 144) << "a vertical fader at size Big";
}

// The state put back is equal to the current one, so the edit is not dropped for a difference in
// content but because the document was replaced while the editor was open.
TEST_F (PerformanceCanvasTest, ALabelEditIsDroppedWhenTheDocumentMovedOn)
{
    auto& label = *canvas->elementComponents.at (labelId);
    label.editTextOnDoubleClick();
    ASSERT_TRUE (label.isEditingText());
    document().replaceState (document().copyState(), false);
    // The synchronous notification runs the label's text callback before setText returns, so the
    // next line already sees whether the edit was accepted.
    label.label.setText ("Typed", juce::sendNotificationSync);
    EXPECT_EQ (findPerformanceElement (patch(), labelId)->text, "Label");

    canvas->changeListenerCallback (nullptr);
    EXPECT_FALSE (canvas->elementComponents.at (labelId)->isEditingText()) << "a load closes the editor";

    // Looked up again because the refresh may have replaced the component, which would leave the
    // earlier reference dangling.
    auto& again = *canvas->elementComponents.at (labelId);
    again.editTextOnDoubleClick();
    again.label.setText ("Kept", juce::sendNotificationSync);
    EXPECT_EQ (findPerformanceElement (patch(), labelId)->text, "Kept");
}

TEST_F (PerformanceCanvasTest, AVerticalLabelReadsUpwardsWithAFontFromItsWidth)
{
    document().edit (
        [] (DocumentState& s) {
            s.patch.performanceElements.push_back (
                element (9, elementKind::verticalLabel, { 0, 600, 40, 200 }));
        },
        0, 0);
    canvas->changeListenerCallback (nullptr);
    auto& vertical = *canvas->elementComponents.at (9);
    // The label is laid out lying down and then rotated: its width is the element's height less 4
    // at either end, 200 - 8 = 192, and its height is the element's width, 40.
    EXPECT_EQ (vertical.label.getBounds(), juce::Rectangle<int> (4, 0, 192, 40));
    EXPECT_FLOAT_EQ (vertical.label.getFont().getHeight(), 26.0f);
    // The label box's start lands at the element's bottom and its end at the top.
    const auto t = vertical.label.getTransform();
    // A quarter turn sends label x to element y = 200 - x, so 4 goes to 196 near the bottom and
    // 196 to 4 near the top. The distance check allows for rounding in the rotation.
    EXPECT_LT (juce::Point<float> (4.0f, 0.0f).transformedBy (t).getDistanceFrom ({ 0.0f, 196.0f }), 0.001f);
    EXPECT_LT (juce::Point<float> (196.0f, 0.0f).transformedBy (t).getDistanceFrom ({ 0.0f, 4.0f }), 0.001f);
}

// Checks wheel zoom around a fixed point, the limits of 0.5 and 2, and fitting both a filled and
// an empty view.
TEST_F (PerformanceCanvasTest, ZoomKeepsThePointUnderThePointerAndStaysInRange)
{
    const juce::Point<float> pointer { 600.0f, 200.0f };
    // Inverts the view: subtract where the world origin sits on the canvas, then divide by the
    // zoom. Comparing this before and after shows whether the point under the pointer stayed in
    // place.
    const auto worldUnder = [this] (juce::Point<float> p)
    { return (p - canvas->worldOriginOnCanvas()) / canvas->zoom; };
    const auto before = worldUnder (pointer);
    canvas->mouseWheelMove (mouseEventFor (*canvas, pointer, {}),
                            juce::MouseWheelDetails { 0.0f, 0.2f, false, false, false });
    // Zoom grows exponentially with the wheel movement: 0.2 * 1.8 = 0.36, and exp (0.36) is about
    // 1.43. Equal turns up and down therefore cancel out within the limits.
    EXPECT_NEAR (canvas->zoom, std::exp (0.36f), 1.0e-5f);
    EXPECT_NEAR (worldUnder (pointer).x, before.x, 1.0f);
    EXPECT_NEAR (worldUnder (pointer).y, before.y, 1.0f);

    // NaN needs its own case, because it fails every ordered comparison and would pass through a
    // plain clamp. It ends at the lower limit.
    const struct
    {
        float request, expected;
    } zooms[] = { { 5.0f, 2.0f }, { 0.1f, 0.5f }, { std::nanf (""), 0.5f }, { -1.0f, 0.5f } };
    for (const auto& z : zooms)
    {
        canvas->zoomAroundPoint (z.request, pointer);
        EXPECT_EQ (canvas->zoom, z.expected) << z.request;
    }

    canvas->zoomToFit();
    // The last request above left the zoom at 0.5, so a larger value proves that the fit changed
    // it.
    EXPECT_GT (canvas->zoom, 0.5f);
    for (const auto& [id, component] : canvas->elementComponents)
        EXPECT_TRUE (canvas->getLocalBounds().toFloat().contains (
            canvas->contentToCanvas (component->getBounds().toFloat().getTopLeft())));

    document().edit (
        [] (DocumentState& s)
        {
            s.patch.performanceElements.clear();
            s.patch.macroPerformancePositions[0].placed = false;
        },
        0, 0);
    canvas->changeListenerCallback (nullptr);
    EXPECT_TRUE (canvas->isEmpty);
    canvas->zoomToFit();
    EXPECT_EQ (canvas->zoom, 1.0f) << "an empty view fits at zoom 1";
}

// 8 / 16 is exactly half and goes to 16, and -8 goes to -16, so snapping is symmetrical about
// zero. The limit 20000 is 1250 grid steps, so a clamped point still lies on the grid.
TEST_F (PerformanceCanvasTest, GridSnapsRoundHalvesAwayFromZeroAndClampToTheWorld)
{
    const struct
    {
        float in, out;
    } cases[] = { { 8.0f, 16.0f },  { -8.0f, -16.0f },      { 7.0f, 0.0f },
                  { 25.0f, 32.0f }, { 30000.0f, 20000.0f }, { -20010.0f, -20000.0f } };
    for (const auto& c : cases)
        EXPECT_EQ (snapToGrid ({ c.in, c.in }), juce::Point<float> (c.out, c.out)) << c.in;
}

// The toolbar, 216 x 64, stays against the right edge: x is 474 at width 690 and 784 at width
// 1000. On the narrow canvas it moves down by reservedTop, on the wide one it sits at the top.
TEST_F (PerformanceCanvasTest, TheToolbarAndOverviewFollowTheCanvasWidth)
{
    canvas->reservedTop = 80;
    const struct
    {
        int width, toolbarY;
    } widths[] = { { 690, 80 }, { 1000, 0 } };
    for (const auto& w : widths)
    {
        canvas->setSize (w.width, 700);
        EXPECT_EQ (canvas->toolbarPanel.getBounds(),
                   juce::Rectangle<int> (w.width - 216, w.toolbarY, 216, 64));
    }
    canvas->overviewEnabled = true;
    canvas->setSize (60, 700);
    // At 60 pixels the overview is hidden although it is enabled, so the setting and the
    // visibility must be kept apart.
    EXPECT_FALSE (canvas->overviewPanel.isVisible());
}

// Fills menus without showing them and reads their items, then runs the actions directly as a
// click would.
TEST_F (PerformanceCanvasTest, TheContextMenuOffersWhatTheItemUnderThePointerHas)
{
    // Lists the top level only. The iterator does not enter submenus, so "Connection" appears by
    // its own text and its entries do not.
    const auto texts = [] (const juce::PopupMenu& menu)
    {
        juce::StringArray all;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (! it.getItem().isSeparator)
                all.add (it.getItem().text);
        return all;
    };
    juce::PopupMenu empty;
    canvas->buildContextMenu (empty, std::nullopt, { 900, 600 });
    EXPECT_EQ (texts (empty), juce::StringArray ({ "Paste" }));

    juce::PopupMenu meter;
    canvas->buildContextMenu (meter, -meterId, { 500, 50 });
    const auto meterItems = texts (meter);
    for (const auto* wanted : { "Cut", "Copy", "Paste", "Duplicate", "Delete", "Color", "Connection" })
        EXPECT_TRUE (meterItems.contains (wanted)) << wanted;
    EXPECT_FALSE (meterItems.contains ("Background color"));
    EXPECT_FALSE (meterItems.contains ("Edit text..."));

    juce::PopupMenu macro;
    canvas->buildContextMenu (macro, 0, { 20, 420 });
    const auto macroItems = texts (macro);
    for (const auto* wanted :
         { "MIDI Learn", "Control layout", "Knob style", "Control size", "Hide label", "Hide value box" })
        EXPECT_TRUE (macroItems.contains (wanted)) << wanted;
    EXPECT_FALSE (macroItems.contains ("Fader style"));

    // Choose the oscillator's output from the meter's "Connection" submenu.
    const juce::PopupMenu* connection = nullptr;
    for (juce::PopupMenu::MenuItemIterator it (meter); it.next();)
        if (it.getItem().text == "Connection")
            connection = it.getItem().subMenu.get();
    ASSERT_NE (connection, nullptr);
    const juce::PopupMenu::Item* oscillatorOut = nullptr;
    // Module submenus end in "#" and the module id, so " #1" finds the oscillator. The inner loop
    // keeps the last item it sees.
    for (juce::PopupMenu::MenuItemIterator it (*connection); it.next();)
        if (it.getItem().subMenu != nullptr && it.getItem().text.endsWith (" #1"))
            for (juce::PopupMenu::MenuItemIterator inner (*it.getItem().subMenu); inner.next();)
                oscillatorOut = &inner.getItem();
    ASSERT_NE (oscillatorOut, nullptr);
    EXPECT_TRUE (oscillatorOut->text.endsWith ("(Audio)")) << oscillatorOut->text;
    oscillatorOut->action();
    const auto afterChoice = patch();
    const auto* changed = findPerformanceElement (afterChoice, meterId);
    ASSERT_NE (changed, nullptr);
    EXPECT_EQ (changed->sourceModule, oscillatorId);
    EXPECT_EQ (changed->sourcePort, oscillatorModule::out);

    // A menu built before a load does nothing.
    juce::PopupMenu stale;
    canvas->buildContextMenu (stale, -meterId, { 500, 50 });
    // Loads an equal state, so element 2 still exists and could be deleted. The action has to
    // notice the load itself, as the same id may mean another element afterwards.
    document().replaceState (document().copyState(), true);
    for (juce::PopupMenu::MenuItemIterator it (stale); it.next();)
        if (it.getItem().text == "Delete")
            it.getItem().action();
    EXPECT_EQ (patch().performanceElements.size(), 3u);

    // Source module 0 means the master output and -1 no connection. Any other id is looked up in
    // the patch, and 42 is not there.
    EXPECT_EQ (describeMeterSource (patch(), 0, -1, -1), "Master output");
    EXPECT_EQ (describeMeterSource (patch(), -1, -1, -1), "Disconnected");
    EXPECT_EQ (describeMeterSource (patch(), 42, 0, -1), "Missing source");
}
// Drops a real palette tile three times around the rounding boundary, then checks which drags the
// canvas turns away.
TEST_F (PerformanceCanvasTest, APaletteTileOfThisDocumentDropsOntoTheGridUnderThePointer)
{
    canvas->setVisible (true);
    PerformancePalette palette (&document(), PerformancePalette::dragMode);
    PerformancePalette::Tile* tile = nullptr;
    for (auto& t : palette.tiles)
        if (t->kind == elementKind::label)
            tile = t.get();
    ASSERT_NE (tile, nullptr);
    const auto description = performanceTileDragDescription (elementKind::label);

    // A label is 160 x 32 when new and is held by its centre, so the pointer is 80 right of its left edge.
    const struct
    {
        int pointerX;
        float landsAt;
    } drops[] = { { 88, 16.0f }, { 87, 0.0f }, { 72, -16.0f } };
    for (const auto& d : drops)
    {
        SCOPED_TRACE (d.pointerX);
        const juce::DragAndDropTarget::SourceDetails details (description, tile, { d.pointerX, 216 });
        ASSERT_TRUE (canvas->isInterestedInDragSource (details));
        canvas->itemDragEnter (details);
        EXPECT_TRUE (canvas->dropPreviewVisible);
        canvas->itemDropped (details);
        EXPECT_FALSE (canvas->dropPreviewVisible);
        // Copies the element, because the patch it comes from is a temporary that is gone after
        // this statement.
        const auto added = patch().performanceElements.back();
        EXPECT_EQ (added.kind, elementKind::label);
        EXPECT_EQ (juce::Point<float> (added.x, added.y), juce::Point<float> (d.landsAt, 208.0f));
        EXPECT_EQ (canvas->selection, (std::set<int> { -added.id }));
    }

    const auto count = patch().performanceElements.size();
    // A second document with its own palette gives a tile of the same kind and description, so
    // only the owning document differs from the accepted drag.
    PatchDocument otherDocument;
    PerformancePalette otherPalette (&otherDocument, PerformancePalette::dragMode);
    PerformancePalette::Tile* otherLabel = nullptr;
    for (auto& t : otherPalette.tiles)
        if (t->kind == elementKind::label)
            otherLabel = t.get();
    const juce::DragAndDropTarget::SourceDetails foreign (description, otherLabel, { 300, 300 });
    EXPECT_FALSE (canvas->isInterestedInDragSource (foreign)) << "a tile of another window's document";
    const juce::DragAndDropTarget::SourceDetails misdescribed (
        performanceTileDragDescription (elementKind::panel), tile, { 300, 300 });
    EXPECT_FALSE (canvas->isInterestedInDragSource (misdescribed)) << "a description not of the tile's kind";
    canvas->editMode = false;
    EXPECT_FALSE (canvas->isInterestedInDragSource ({ description, tile, { 300, 300 } }))
        << "outside edit mode";
    // Asking about a drag must not add anything, so the count is still the one taken before the
    // refused drags.
    EXPECT_EQ (patch().performanceElements.size(), count);
}
} // namespace nodewharf::test
