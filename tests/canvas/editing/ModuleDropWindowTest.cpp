/*
 * Places modules with real mouse and keyboard input in an open window, by dragging browser tiles,
 * double clicking them, or choosing from the picker. SetUp shows an oscillator cabled to a filter,
 * and the helpers turn canvas points into screen points and wait for each stage of a drag. The
 * document changes first and the canvas follows, so tests wait for whichever of the two they read
 * next. A second fixture adds a window manager and covers where double-clicked and picked modules
 * go when space is short.
 */
#include "browser/ModuleBrowser.h"
#include "catalogue/KindTraits.h"
#include "catalogue/ModuleSizes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"
#include "editor/WindowFixture.h"
#include "support/PixelProbes.h"

#include "../../document/PatchTestHelpers.h"
#include "../CanvasTestPatches.h"

using namespace nodewharf;
using nodewharf::test::moveTo;
using nodewharf::test::pumpMessages;
using nodewharf::test::xdotool;

namespace
{
/** Drags the browser's tiles onto a canvas that shows an oscillator feeding a filter. */
class ModuleDropWindowTest : public nodewharf::test::WindowFixture
{
protected:
    // At zoom 0.5 with a pan of 16 the filter's left edge is drawn at 1280 * 0.5 + 16 = 656
    // pixels, so both modules and the cable between them can be aimed at. Returning before the
    // canvas shows this view would send the pointer to places worked out for another one.
    void SetUp() override
    {
        open();
        shown = std::make_unique<nodewharf::test::OnDesktop> (*editor);
        Patch patch;
        addModule (patch, kind::oscillator, 1).y = 96.0f;
        auto& filter = addModule (patch, kind::filter, 2);
        filter.x = 1280.0f;
        filter.y = 96.0f;
        connect (patch, 1, 0, 2, multimodeFilterModule::left);
        DocumentState state;
        state.patch = patch;
        state.panX = 16.0f;
        state.panY = 16.0f;
        state.zoom = 0.5f;
        processor->getDocument().replaceState (state, true);
        ASSERT_TRUE (nodewharf::test::pumpUntil (
            [&]
            {
                return canvas().getView() == ViewTransform::of (state)
                       && canvas().getState().patch.modules.size() == 2
                       && canvas().getState().patch.cables.size() == 1;
            }))
            << "the canvas never showed the patch";
        // Keys sent by xdotool go to the focused component, and Escape is meant for the canvas.
        canvas().grabKeyboardFocus();
        // Fills in the cable paths that middleOfCable reads, without waiting for a paint.
        canvas().updateCableGeometry (false);
    }

    void TearDown() override
    {
        // A failed assertion can leave a test while Alt is still down. The key is held on the
        // display, not in the window, so it would carry over into later tests.
        xdotool ({ "keyup", "alt" });
        shown.reset();
        WindowFixture::TearDown();
    }

    PatchCanvas& canvas() { return window().getCanvas(); }

    /** The browser's tile of `id`, found by a search, once it shows and stays where its layout put it. */
    ModuleBrowser::Tile& tile (const juce::String& id)
    {
        // Throws when nothing is found: it returns a reference, and the ASSERT macros work only in
        // functions that return void.
        for (auto* child : window().getChildren())
            if (auto* browser = dynamic_cast<ModuleBrowser*> (child))
            {
                // Searched by name: "sample-player" as "sample player".
                browser->getSearchEditor().setText (id.replaceCharacter ('-', ' '), true);
                ModuleBrowser::Tile* found = nullptr;
                // Bounds seen at the previous poll. The tile counts as settled when two polls in a
                // row give the same bounds, and the first poll cannot match because this starts
                // out empty.
                juce::Rectangle<int> last;
                nodewharf::test::pumpUntil (
                    [&]
                    {
                        // Looked up afresh at each poll, since the search may change the results
                        // in between and a tile kept from before might no longer exist.
                        found = nullptr;
                        for (auto* result : browser->getResults())
                            if (result->getDescriptor().id == id)
                                found = result;
                        if (found == nullptr || ! found->isShowing())
                            return false;
                        const auto settled = found->getScreenBounds() == last && ! last.isEmpty();
                        last = found->getScreenBounds();
                        return settled;
                    });
                if (found != nullptr)
                    return *found;
            }
        throw std::runtime_error (("no tile " + id).toStdString());
    }

    /** The screen point that centres a dropped module of `kind` on a canvas-unit point. */
    juce::Point<int> screenPointCentring (Kind kind, juce::Point<float> canvasPoint)
    {
        // The pointer holds a dropped module by its title bar, 16 scaled units below the top, so
        // it has to be above the wanted centre by half the height less that amount. The result is
        // in whole screen pixels because the real pointer is moved there.
        const auto size = scaledModuleSize (kind);
        const auto local = canvas().canvasToScreen (
            canvasPoint + juce::Point (0.0f, 16.0f * moduleScaleForKind (kind) - size.height / 2.0f));
        return canvas().localPointToGlobal (local).roundToInt();
    }

    juce::Point<float> middleOfCable()
    {
        const auto& path = canvas().getCableGeometry().geometries()[0].path;
        return path.getPointAlongPath (path.getLength() / 2.0f);
    }

    /** Presses on the tile and drags it to `target` in steps; the button stays down. */
    void dragTileTo (const juce::String& id, juce::Point<int> target)
    {
        // The plan reacts to keys during the drag, so the canvas takes the focus before the button
        // goes down.
        canvas().grabKeyboardFocus();
        const auto start = tile (id).getScreenBounds().getCentre();
        ASSERT_TRUE (moveTo (start));
        ASSERT_TRUE (xdotool ({ "mousedown", "1" }));
        // isDragging is true as soon as a button is held, so this waits for the press and not for
        // a movement. Moving earlier could leave JUCE with a motion but no press to start a drag
        // from.
        ASSERT_TRUE (nodewharf::test::pumpUntil (
            [] { return juce::Desktop::getInstance().getMainMouseSource().isDragging(); }))
            << "JUCE saw no press";
        // A few short moves first, since a press becomes a drag only after some distance and a
        // single jump gives JUCE just one motion to judge by.
        for (const auto step : { 3, 8, 40 })
        {
            ASSERT_TRUE (moveTo (start + juce::Point<int> (step, 0)));
        }
        ASSERT_TRUE (nodewharf::test::pumpUntil ([this] { return window().isDragAndDropActive(); }))
            << "the drag never started";
        // For a target 100 pixels away the pointer stops at 50, 90 and 100. The last share is
        // exactly 1, so the button is released at the target and not near it.
        for (const auto share : { 0.5f, 0.9f, 1.0f })
        {
            ASSERT_TRUE (moveTo (start + ((target - start).toFloat() * share).roundToInt()));
        }
    }

    void release()
    {
        // Waits for the drag to end, because the drop is handled while messages are pumped and not
        // inside the xdotool call.
        ASSERT_TRUE (xdotool ({ "mouseup", "1" }));
        ASSERT_TRUE (nodewharf::test::pumpUntil ([this] { return ! window().isDragAndDropActive(); }))
            << "the drag goes on after the release";
    }

    // Taken from the document, so an undo or a drop shows here even before the canvas has
    // followed.
    std::vector<CableRecord> cables() { return processor->getDocument().copyState().patch.cables; }
    // Taken from the canvas, so a test must first wait until the canvas holds the new module.
    // Before that it gives the last of the old ones.
    const ModuleRecord& lastModule() { return canvas().getState().patch.modules.back(); }

    std::unique_ptr<nodewharf::test::OnDesktop> shown;
    const std::vector<CableRecord> originalCables { cable (1, 0, 2, multimodeFilterModule::left) };
};

/** The same canvas with a window manager running, as a person meets it. */
class ModulePlacementWindowTest : public ModuleDropWindowTest
{
protected:
    // The manager is a member and so is started before SetUp runs, which means the window opens
    // with it already there.
    void SetUp() override
    {
        ASSERT_TRUE (manager.started) << "openbox is missing: scripts/install-deps.sh installs it";
        ModuleDropWindowTest::SetUp();
    }

    /** A real double click at a screen point. */
    static ::testing::AssertionResult doubleClickAt (juce::Point<int> screen)
    {
        // Passes on the failure of the move, so the test reports the step that went wrong and does
        // not click somewhere else.
        if (auto moved = moveTo (screen); ! moved)
            return moved;
        return nodewharf::test::click (2);
    }

    /** Double clicks at `local` (canvas pixels) and chooses the chorus in the picker that opens; true once
        the chorus was added and the picker closed. */
    bool pickChorusAt (juce::Point<int> local)
    {
        // Counted before the click, so the end can be told from the start whatever the patch held.
        const auto before = canvas().getState().patch.modules.size();
        if (! doubleClickAt (canvas().localPointToGlobal (local))
            || ! nodewharf::test::pumpUntil ([this]
                                             { return findById (window(), "modulePickerPopup") != nullptr; }))
            return false;
        auto* browser = dynamic_cast<ModuleBrowser*> (
            findById (*findById (window(), "modulePickerPopup"), "moduleBrowser"));
        if (browser == nullptr)
            return false;
        browser->getSearchEditor().setText ("chorus", true);
        // Return acts on the list as it stands, so the key waits until the search has put the
        // chorus first.
        const auto listed = [browser] {
            return ! browser->getResults().isEmpty()
                   && browser->getResults()[0]->getDescriptor().id == "chorus";
        };
        if (! nodewharf::test::pumpUntil (listed)
            || ! browser->keyPressed (juce::KeyPress (juce::KeyPress::returnKey),
                                      &browser->getSearchEditor()))
            return false;
        // Both conditions are needed: the module can be on the canvas while the popup is still
        // closing, and a popup left open would cover the next press.
        return nodewharf::test::pumpUntil (
            [&]
            {
                return canvas().getState().patch.modules.size() == before + 1
                       && findById (window(), "modulePickerPopup") == nullptr;
            });
    }

    /** Module `id` lies wholly inside the canvas below its reserved band and over no other module. */
    ::testing::AssertionResult shownWholeAndAlone (int32_t id)
    {
        // The two checks use different units. Lying inside the view is judged in canvas pixels,
        // where the reserved band is known, and overlap in the document's units, where zoom and
        // rounding play no part.
        const auto state = processor->getDocument().copyState();
        const auto* module = findModuleById (state.patch, id);
        if (module == nullptr)
            return ::testing::AssertionFailure() << "no module " << id;
        const auto view = canvas().getLocalBounds().withTrimmedTop (canvas().getReservedHeight()).toFloat();
        const auto shownAt = canvas().moduleScreenBounds (id);
        if (! view.contains (shownAt))
            return ::testing::AssertionFailure()
                   << "shown at " << shownAt.toString() << ", outside the view " << view.toString();
        // Modules that merely touch along an edge pass, since JUCE's intersects wants a shared
        // area.
        for (const auto& other : state.patch.modules)
            if (other.id != id && getModuleRectangle (other).intersects (getModuleRectangle (*module)))
                return ::testing::AssertionFailure() << "lies over module " << other.id;
        return ::testing::AssertionSuccess();
    }

    const nodewharf::test::WindowManager manager;
};

TEST_F (ModuleDropWindowTest, ATileDroppedOnEmptySpaceLandsAtTheDropPoint)
{
    // Halfway across and 160 pixels above the bottom, which is clear of the cable near the top.
    // The empty plan below confirms that.
    const auto target =
        canvas().localPointToGlobal (juce::Point<int> (canvas().getWidth() / 2, canvas().getHeight() - 160));
    dragTileTo ("noise", target);
    EXPECT_TRUE (canvas().getAutoPatchPlan().empty());
    release();

    ASSERT_TRUE (
        nodewharf::test::pumpUntil ([this] { return canvas().getState().patch.modules.size() == 3; }))
        << "the canvas holds " << canvas().getState().patch.modules.size() << " modules";
    // Goes back from the rounded screen point, so the expectation starts from the very pixel the
    // pointer was released at.
    const auto expected =
        canvas().dropPositionForKind (kind::noise, canvas().getLocalPoint (nullptr, target).toFloat());
    EXPECT_EQ (lastModule().kind, kind::noise);
    EXPECT_EQ (juce::Point (lastModule().x, lastModule().y), expected);
    EXPECT_EQ (cables(), originalCables);
    EXPECT_EQ (window().getCanvasStatusLine().getText(), "Noise added.");
}

TEST_F (ModuleDropWindowTest, ATileDroppedOnACableIsInsertedAndPatched)
{
    dragTileTo ("chorus", screenPointCentring (kind::chorus, middleOfCable()));
    // The plan and its badge are awaited together, since the last pointer move is still being
    // handled when dragTileTo returns.
    ASSERT_TRUE (nodewharf::test::pumpUntil (
        [this]
        { return canvas().getAutoPatchPlan().size() == 1 && canvas().cableInsertionBadge.isShowing(); }))
        << "planned " << canvas().getAutoPatchPlan().size() << " cables"
        << (canvas().cableInsertionBadge.isShowing() ? "" : ", no badge");
    EXPECT_TRUE (canvas().getAutoPatchPlan()[0].replaceOriginal);
    EXPECT_TRUE (canvas().cableInsertionBadge.isShowing());
    // Only the start is compared, because what follows the bracket depends on the connection
    // planned.
    EXPECT_TRUE (window().getCanvasStatusLine().getText().startsWith ("Drop to insert Chorus ("));
    // The replaced cable dashed, the planned cables through the module and the badge over the canvas.
    EXPECT_TRUE (
        nodewharf::test::captureScreen (canvas().getScreenBounds(), "module-drop-auto-patch").existsAsFile());
    release();

    ASSERT_TRUE (
        nodewharf::test::pumpUntil ([this] { return canvas().getState().patch.modules.size() == 3; }))
        << "the canvas holds " << canvas().getState().patch.modules.size() << " modules";
    const auto id = lastModule().id;
    EXPECT_EQ (cables(), (std::vector<CableRecord> { cable (1, 0, id, 0),
                                                     cable (id, 0, 2, multimodeFilterModule::left) }));
    EXPECT_EQ (window().getCanvasStatusLine().getText(), "Chorus added and patched.");
    EXPECT_FALSE (canvas().cableInsertionBadge.isVisible());

    // Insertion and patching have to be a single step: one undo removes the chorus and brings the
    // replaced cable back.
    processor->getDocument().undo();
    EXPECT_TRUE (
        nodewharf::test::pumpUntil ([this] { return canvas().getState().patch.modules.size() == 2; }))
        << "the undo left the chorus on the canvas";
    EXPECT_EQ (cables(), originalCables);
    EXPECT_EQ (processor->getDocument().copyState().patch.modules.size(), 2u);
}

TEST_F (ModuleDropWindowTest, AltOrEscapeDuringTheDragShowsNoPlanAndPlacesTheModuleUnpatched)
{
    for (const auto* key : { "alt", "Escape" })
    {
        SCOPED_TRACE (key);
        // Neither pass is undone, so the chorus from the first is still there in the second and
        // the count has to be relative.
        const auto before = canvas().getState().patch.modules.size();
        const juce::String how (key);
        if (how == "alt")
        {
            // Alt goes down before the drag starts and stays down through the release, so no plan
            // may appear at any point. Escape, in contrast, is pressed once a plan is there.
            ASSERT_TRUE (xdotool ({ "keydown", "alt" }));
        }
        dragTileTo ("chorus", screenPointCentring (kind::chorus, middleOfCable()));
        if (how == "Escape")
        {
            ASSERT_FALSE (canvas().getAutoPatchPlan().empty());
            ASSERT_TRUE (xdotool ({ "key", "Escape" }));
            ASSERT_TRUE (nodewharf::test::pumpUntil ([this] { return canvas().getAutoPatchPlan().empty(); }))
                << "Escape kept the plan";
            // The move is 16 canvas units, 8 pixels at this zoom, and keeps the pointer by the
            // cable. It shows that Escape lasts for the rest of the drag and did not just clear
            // the plan once.
            ASSERT_TRUE (
                moveTo (screenPointCentring (kind::chorus, middleOfCable() + juce::Point (16.0f, 0.0f))));
            pumpMessages();
        }
        EXPECT_TRUE (canvas().getAutoPatchPlan().empty());
        EXPECT_FALSE (canvas().cableInsertionBadge.isVisible());
        EXPECT_TRUE (nodewharf::test::captureScreen (canvas().getScreenBounds(), "module-drop-no-plan-" + how)
                         .existsAsFile());
        release();
        // Only after the release, since letting go of Alt while the tile is still held could allow
        // a plan at the drop. It does nothing in the Escape pass.
        xdotool ({ "keyup", "alt" });
        EXPECT_TRUE (nodewharf::test::pumpUntil (
            [&] { return canvas().getState().patch.modules.size() == before + 1; }))
            << "the canvas holds " << canvas().getState().patch.modules.size() << " modules";
        EXPECT_EQ (cables(), originalCables);
    }
}

TEST_F (ModuleDropWindowTest,
        TheModulePickerAddsItsChoiceAtThePointJoinedToItsNeighboursUnlessCablesAreLocked)
{
    const auto& oscillator = canvas().getState().patch.modules[0];
    // Near the oscillator's right side, close enough to be joined to it, and off the 16-unit grid:
    // with the oscillator at (0, 96) and 304 wide the point is about (374, 99). That is why the
    // expected place goes through snapToGrid16.
    const juce::Point<float> point (oscillator.x + getModuleScaledSize (oscillator).width + 70.0f,
                                    oscillator.y + 3.0f);
    for (const auto locked : { false, true })
    {
        SCOPED_TRACE (locked);
        canvas().setCablesLocked (locked, false);
        const auto modulesBefore = processor->getDocument().copyState().patch.modules.size();
        canvas().openModulePickerAt (point);
        ASSERT_TRUE (nodewharf::test::pumpUntil (
            [this] { return findById (window(), "modulePickerPopup") != nullptr; }))
            << "no picker opened";
        auto* picker = findById (window(), "modulePickerPopup");
        auto* browser = dynamic_cast<ModuleBrowser*> (findById (*picker, "moduleBrowser"));
        ASSERT_NE (browser, nullptr);
        browser->getSearchEditor().setText ("chorus", true);
        // Return takes the highlighted entry, so the search must have reached the chorus before
        // the key is sent.
        ASSERT_TRUE (
            nodewharf::test::pumpUntil ([browser] { return browser->getHighlightedModuleId() == "chorus"; }))
            << "the search highlights " << browser->getHighlightedModuleId();
        EXPECT_TRUE (
            browser->keyPressed (juce::KeyPress (juce::KeyPress::returnKey), &browser->getSearchEditor()));
        ASSERT_TRUE (nodewharf::test::pumpUntil (
            [&] { return processor->getDocument().copyState().patch.modules.size() == modulesBefore + 1; }))
            << "the choice added no module";

        const auto state = processor->getDocument().copyState();
        const auto& added = state.patch.modules.back();
        EXPECT_EQ (added.kind, kind::chorus);
        EXPECT_EQ (juce::Point (added.x, added.y), snapToGrid16 (point));
        EXPECT_EQ (canvas().getSelection(), std::set<int32_t> { added.id });
        // Looks for a cable that ends at the new module. With unlocked cables the neighbour must
        // feed it, and with locked ones nothing may.
        const auto joined = std::any_of (state.patch.cables.begin(), state.patch.cables.end(),
                                         [&] (const CableRecord& c) { return c.to.moduleId == added.id; });
        EXPECT_EQ (joined, ! locked);
        // Gives the locked pass the same two modules to start from. The canvas must follow as
        // well, or the next choice would be placed against the old patch.
        processor->getDocument().undo();
        ASSERT_TRUE (nodewharf::test::pumpUntil (
            [&] { return canvas().getState().patch.modules.size() == modulesBefore; }))
            << "the undo left the chorus on the canvas";
    }
}

// A double click on one tile, then on another: the first module takes the view's centre, the second the free
// place nearest to it, whole inside the view, never on another.
TEST_F (ModulePlacementWindowTest, TwoTilesDoubleClickedInTurnLieApartInsideTheView)
{
    std::vector<int32_t> added;
    const auto first = processor->getDocument().copyState().patch.modules.size();
    // The second tile lies where the first lay: pressed 40 pixels beside the first press, so that its clicks
    // never count on from the first double click's as a triple click.
    int side = -20;
    for (const auto* id : { "sample-player", "wavetable-oscillator" })
    {
        SCOPED_TRACE (id);
        // Counted anew for each tile, so a double click that added two modules would never meet
        // the expected total.
        const auto before = processor->getDocument().copyState().patch.modules.size();
        ASSERT_TRUE (doubleClickAt (tile (id).getScreenBounds().getCentre() + juce::Point (side, 0)));
        side = -side;
        ASSERT_TRUE (nodewharf::test::pumpUntil (
            [&] { return processor->getDocument().copyState().patch.modules.size() == before + 1; }))
            << "the double click added no module";
        added.push_back (processor->getDocument().copyState().patch.modules.back().id);
    }
    // moduleScreenBounds answers from the canvas, so the canvas must have both modules before
    // their places are checked.
    ASSERT_TRUE (
        nodewharf::test::pumpUntil ([&] { return canvas().getState().patch.modules.size() == first + 2; }));
    EXPECT_EQ (processor->getDocument().copyState().patch.modules.size(), first + 2) << "one module per tile";
    nodewharf::test::saveScreenshot (nodewharf::test::paintImage (canvas()), "module-placement-two-tiles");
    for (const auto id : added)
        EXPECT_TRUE (shownWholeAndAlone (id));
}

// A double click on the background opens the picker there; its choice goes to that point unless a module lies
// there, even where it hangs out of the view, and else to the nearest free place inside the view.
TEST_F (ModulePlacementWindowTest, ThePickersChoiceGoesToTheDoubleClickedPointUnlessAModuleLiesThere)
{
    // Worked out from the oscillator (0, 96, 304 x 520), the filter (1280, 96, 384 x 394) and the 384 x 458
    // chorus. The right edge's point is the press point itself on the grid.
    const juce::Point<int> nearTheRightEdge (canvas().getWidth() - 40, canvas().getHeight() / 2 + 60);
    // At zoom 0.5 and pan 16 the first point, (640, 640), is pixel (336, 336) and converts back
    // without a remainder, so rounding to whole pixels does not shift the expected places given as
    // plain numbers.
    const struct
    {
        const char* what;
        const char* shot;
        juce::Point<int> local;
        juce::Point<float> expected;
    } cases[] = {
        { "room at the point",
          "room",
          canvas().canvasToScreen ({ 640.0f, 640.0f }).roundToInt(),
          { 640.0f, 640.0f } },
        { "near the right edge: at the point, hanging out", "right-edge", nearTheRightEdge,
          snapToGrid16 (canvas().screenToCanvas (nearTheRightEdge.toFloat())) },
        // The filter would cover its top right: below the filter, 16 clear (96 + 394 + 16 on the grid), 112
        // away, is nearer than left of it at 880, 208 away.
        { "the filter there: below the filter",
          "covered",
          canvas().canvasToScreen ({ 1088.0f, 400.0f }).roundToInt(),
          { 1088.0f, 512.0f } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The picker is opened from the background, so a point covered by a module would fail here
        // with a clear cause and not as a picker that never came.
        ASSERT_TRUE (canvas().isEmptyBackgroundAt (c.local.toFloat()));
        ASSERT_TRUE (pickChorusAt (c.local));
        const auto added = processor->getDocument().copyState().patch.modules.back();
        EXPECT_EQ (added.kind, kind::chorus);
        EXPECT_EQ (juce::Point (added.x, added.y), c.expected);
        // Drawn from the canvas itself: the display may still show the closing picker.
        nodewharf::test::saveScreenshot (nodewharf::test::paintImage (canvas()),
                                         juce::String ("module-placement-picker-") + c.shot);
        // Each case is worked out against the oscillator and the filter alone, so the chorus has
        // to be gone from the canvas too before the next press.
        processor->getDocument().undo();
        ASSERT_TRUE (
            nodewharf::test::pumpUntil ([&] { return canvas().getState().patch.modules.size() == 2; }));
    }
}

// With no room left in the view the picker's module stays at the press point, where it is seen, rather than
// off the view.
TEST_F (ModulePlacementWindowTest, InAFullViewThePickersChoiceStaysAtTheDoubleClickedPoint)
{
    // VCAs 64 units apart over the whole view below the navigation band: no 384 x 458 chorus fits anywhere.
    const auto view = canvas().getLocalBounds().withTrimmedTop (canvas().getReservedHeight()).toFloat();
    // The view's corners in canvas units, because the covering patch is laid out in those. They
    // stay valid below, since only the patch in the copied state is replaced and pan and zoom are
    // kept.
    const juce::Rectangle<float> visible (canvas().screenToCanvas (view.getTopLeft()),
                                          canvas().screenToCanvas (view.getBottomRight()));
    auto state = processor->getDocument().copyState();
    state.patch = nodewharf::test::makeVcaCoverPatch (visible, 64.0f);
    const auto count = state.patch.modules.size();
    processor->getDocument().replaceState (state, true);
    ASSERT_TRUE (
        nodewharf::test::pumpUntil ([&] { return canvas().getState().patch.modules.size() == count; }));

    // In the gap right of the second VCA of the second row, halfway down it.
    const auto size = scaledModuleSize (kind::vca);
    // Two widths and one gap of 64 reach the second gap, and 32 more is its middle: with a width
    // of 100 the gap runs from 264 to 328 and the point is at 296. Downwards it is one row, one
    // gap and half a module.
    const auto point =
        visible.getTopLeft()
        + juce::Point (2.0f * size.width + 64.0f + 32.0f, size.height + 64.0f + size.height / 2.0f);
    const auto local = canvas().canvasToScreen (point).roundToInt();
    ASSERT_TRUE (view.contains (local.toFloat()));
    // Confirms that the press meets the gap and not a VCA, which would not open the picker.
    ASSERT_TRUE (canvas().isEmptyBackgroundAt (local.toFloat()));
    ASSERT_TRUE (pickChorusAt (local));
    const auto added = processor->getDocument().copyState().patch.modules.back();
    EXPECT_EQ (added.kind, kind::chorus);
    // Starts from the rounded pixel and not from the exact point: half a pixel is a whole canvas
    // unit at zoom 0.5, enough to reach another grid step.
    EXPECT_EQ (juce::Point (added.x, added.y), snapToGrid16 (canvas().screenToCanvas (local.toFloat())));
    const auto shownAt = canvas().moduleScreenBounds (added.id);
    // Only the top left corner has to be in view, as the chorus may hang over the edge when
    // nothing is free.
    EXPECT_TRUE (view.contains (shownAt.getTopLeft()))
        << "shown at " << shownAt.toString() << " in the view " << view.toString();
    nodewharf::test::saveScreenshot (nodewharf::test::paintImage (canvas()),
                                     "module-placement-picker-full-view");
}
} // namespace
