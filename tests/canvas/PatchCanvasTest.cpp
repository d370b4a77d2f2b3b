/*
 * Drives a canvas through its document and a hand-filled engine exchange, then checks the canvas's
 * copied state, selection, view, repaint areas and drawing. Document edits reach the canvas's copy
 * by a change message, so tests that edit the document pump messages before they look at the
 * canvas. Engine frames go into the exchange's slots and take effect when updateLiveDisplays is
 * called. Time stands still until a test moves clockMs, which the document and the canvas both
 * read.
 */
#include "canvas/PatchCanvas.h"

#include "canvas/HiddenInputs.h"
#include "catalogue/ModuleSizes.h"
#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/SequencerIndexes.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/SequencerAreas.h"

#include "CanvasTestPatches.h"
#include "support/PixelProbes.h"
#include "support/TestPluginFormat.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
/** A canvas on a document holding `patch`, without a window. */
class CanvasFixture : public ::testing::Test
{
protected:
    // The patch reaches the canvas by the document's change message. Without the pump at the end,
    // the canvas would still hold the previous patch when this returns.
    void load (Patch patch)
    {
        DocumentState state;
        state.patch = std::move (patch);
        document.replaceState (state, true);
        test::pumpMessages();
    }

    /** The document's state as the canvas must see it. */
    DocumentState expectedCopy() const
    {
        // The canvas leaves out cables into hidden inputs while the document keeps them, so the
        // raw cable lists may differ. Running the same filter over a fresh copy makes them
        // comparable.
        auto state = document.copyState();
        removeCablesIntoHiddenInputs (state);
        return state;
    }

    /** An engine frame in which the first `count` modules of the canvas's copy play step `step`. */
    void publishStep (size_t count, int step)
    {
        // Call this after load: id, token and kind come from the canvas's own copy, and slot i
        // stands for module i. The patch must hold at least `count` modules, since the index is
        // not checked. All slots are filled between beginFrameWrite and endFrameWrite, so they
        // belong to one frame.
        exchange.blockRendered = true;
        exchange.beginFrameWrite();
        for (size_t i = 0; i < count; ++i)
        {
            const auto& module = canvas->getState().patch.modules[i];
            auto& slot = exchange.slots[i];
            slot.moduleId = module.id;
            slot.instanceToken = module.instanceToken;
            slot.kind = module.kind;
            slot.displayRequested = 1;
            slot.statusValue = step;
        }
        exchange.endFrameWrite();
    }

    PatchDocument document { [this] { return clockMs; } };
    EngineDisplayExchange exchange;
    // In milliseconds. The lambdas read it on each call, so adding to it is enough to let time
    // pass for both objects.
    double clockMs = 1000.0;
    // Declared last and so destroyed first, while the document and the exchange it was built on
    // still exist.
    std::unique_ptr<PatchCanvas> canvas =
        std::make_unique<PatchCanvas> (document, exchange, juce::File(), [this] { return clockMs; });
};

TEST_F (CanvasFixture, CopyFollowsEveryEditAfterTheChangeMessage)
{
    load (test::makeFilterGridPatch (6));
    canvas->setBounds (0, 0, 1000, 700);
    ASSERT_EQ (canvas->getState().patch.modules.size(), 6u);

    // Module 2 sits at index 1 of the patch. Its token is dereferenced unchecked, so the module
    // must exist at this point.
    document.setModuleLabel (2, "Renamed", document.getGeneration(), *document.getModuleToken (2));
    // Each entry gives a module's start position and the last argument a common offset: module 3
    // starts at (800, 0) and moves by (32, 16). Its new x is compared with the document's own
    // value, not with a literal.
    document.moveModules ({ { 3, { 800.0f, 0.0f } } }, { 32.0f, 16.0f });
    test::pumpMessages();

    const auto expected = expectedCopy();
    EXPECT_EQ (canvas->getState().patch.modules[1].customLabel, "Renamed");
    EXPECT_EQ (canvas->getState().patch.modules[2].x, expected.patch.modules[2].x);
    EXPECT_EQ (canvas->getState().patch.cables, expected.patch.cables);
}

TEST_F (CanvasFixture, CablesIntoAnEmptySnapshotSlotComeBackOnceTheSlotFills)
{
    Patch patch;
    addModule (patch, kind::lfo, 1);
    addModule (patch, kind::snapshotSwitch, 2);
    connect (patch, 1, 0, 2, 0);
    load (patch);

    // The document still owns the cable while snapshot slot 0 is empty; it is missing from the
    // canvas's copy alone. That is why storing a snapshot can bring it back without a new
    // connection.
    EXPECT_EQ (document.copyState().patch.cables.size(), 1u);
    EXPECT_TRUE (canvas->getState().patch.cables.empty());

    document.storeSnapshot (0, "First");
    test::pumpMessages();
    EXPECT_EQ (canvas->getState().patch.cables, document.copyState().patch.cables);
}

TEST_F (CanvasFixture, VanishedModulesLeaveTheSelection)
{
    load (test::makeFilterGridPatch (4));
    // Module 3 is both selected and primary, so removing it must also hand the primary role to the
    // module that remains, 2.
    canvas->setSelection ({ 2, 3 }, 3);
    document.removeModules ({ 3 }, false);
    test::pumpMessages();
    EXPECT_EQ (canvas->getSelection(), (std::set<int32_t> { 2 }));
    EXPECT_EQ (canvas->getPrimarySelection(), 2);
}

TEST_F (CanvasFixture, ZoomAroundStoresTheViewAndCopiesItAtOnce)
{
    canvas->setBounds (0, 0, 1000, 700);
    const juce::Point<float> anchor (250.0f, 300.0f);
    const auto world = canvas->screenToCanvas (anchor);
    // No messages are pumped here: the zoom must be in the document and in the canvas's copy as
    // soon as the call returns. The world point that was under the anchor must still be there
    // afterwards.
    canvas->setZoomAround (1.5f, anchor);
    EXPECT_FLOAT_EQ (canvas->getZoom(), 1.5f);
    EXPECT_FLOAT_EQ (document.copyState().zoom, 1.5f);
    EXPECT_NEAR (canvas->canvasToScreen (world).x, anchor.x, 1.0e-3f);

    // A zoom of 9 is beyond the range and is clamped to the maximum, not refused.
    canvas->setZoomAround (9.0f, anchor);
    EXPECT_FLOAT_EQ (canvas->getZoom(), PatchCanvas::maximumZoom);
}

TEST_F (CanvasFixture, AddingAtTheViewCentreSelectsTheNewModule)
{
    load ({});
    canvas->setBounds (0, 0, 1000, 700);
    canvas->addModuleAtViewCentre (kind::vca);
    ASSERT_EQ (canvas->getState().patch.modules.size(), 1u);
    const auto id = canvas->getState().patch.modules[0].id;
    EXPECT_EQ (canvas->getSelection(), (std::set<int32_t> { id }));
    EXPECT_EQ (canvas->getPrimarySelection(), id);
    // The centre of a 1000 by 700 canvas is (500, 350). The new module's centre may miss it by
    // less than 24 pixels.
    EXPECT_LT (canvas->moduleScreenBounds (id).getCentre().getDistanceFrom ({ 500.0f, 350.0f }), 24.0f);

    // A refused add leaves nothing selected.
    canvas->addModuleAtViewCentre (kind::externalModule);
    // The VCA added before is still in the patch, so the empty selection shows that the refused
    // add cleared it. A primary selection of 0 means none.
    EXPECT_TRUE (canvas->getSelection().empty());
    EXPECT_EQ (canvas->getPrimarySelection(), 0);
}

TEST_F (CanvasFixture, StatusTextsReachTheCallbackAndAreSkippedWithoutOne)
{
    // Has no expectation of its own: the test passes this step if the call returns with no
    // callback set.
    canvas->announce ("Nobody listens.");
    juce::StringArray heard;
    canvas->onStatusText = [&heard] (const juce::String& text) { heard.add (text); };
    canvas->announce ("Cables are locked.");
    EXPECT_EQ (heard, juce::StringArray ("Cables are locked."));
}

TEST_F (CanvasFixture, ALiveStepSequencerRepaintsItsStepCellsUntilTheEngineStops)
{
    Patch patch;
    addModule (patch, kind::stepSequencer, 1).values[stepSequencerModule::run] = 1.0f;
    load (patch);
    canvas->setBounds (0, 0, 1000, 700);
    const auto module = canvas->getState().patch.modules[0];
    const auto publish = [&] (int step) { publishStep (1, step); };
    // Moves the clock on by one frame interval before asking for the areas, so each call counts as
    // a new timer step.
    const auto tick = [&]
    {
        clockMs += PatchCanvas::frameIntervalMs;
        return canvas->updateLiveDisplays();
    };

    // The first frame gives the display a step to start from. Going from 0 to 5 must then repaint
    // the cell that goes dark and the one that lights up, but not cell 2, which neither frame
    // touches.
    publish (0);
    tick();
    publish (5);
    const auto areas = tick();
    // The cell is moved by the module's position but not scaled, so the comparison relies on the
    // view the patch loads with showing one unit per pixel, unpanned.
    const auto cell = [&] (int step)
    { return getStepCellBounds (step).translated (module.x, module.y).toNearestInt(); };
    EXPECT_TRUE (areas.intersects (cell (0)));
    EXPECT_TRUE (areas.intersects (cell (5)));
    EXPECT_FALSE (areas.intersects (cell (2)));

    // Repaints may go on for a while after the stop. Of the 200 frames that follow, the last one
    // must be empty.
    exchange.blockRendered = false;
    juce::RectangleList<int> last;
    for (int frame = 0; frame < 200; ++frame)
        last = tick();
    EXPECT_TRUE (last.isEmpty()) << "nothing repaints once the engine stopped";
}

TEST_F (CanvasFixture, TheSmallModulesOfAFittedViewShowWhatMovedOnEveryThirdStepInTurn)
{
    Patch patch;
    for (int id = 1; id <= 3; ++id)
    {
        auto& sequencer = addModule (patch, kind::stepSequencer, id);
        sequencer.values[stepSequencerModule::run] = 1.0f;
        // The sequencers stand at x = 0, 600 and 1200, so at zoom 0.5 they start 300 pixels apart
        // and at 0.1 still 60 apart. Their areas can then be told apart in both views.
        sequencer.x = 600.0f * (float) (id - 1);
    }
    load (patch);
    canvas->setBounds (0, 0, 1000, 700);
    for (const float zoom : { 0.1f, 0.5f })
    {
        SCOPED_TRACE (zoom);
        // Anchoring the zoom at the canvas's top left corner keeps that corner's world point in
        // place.
        canvas->setZoomAround (zoom, {});
        std::array<std::vector<int>, 3> asked;
        for (int frame = 0; frame < 7; ++frame)
        {
            // The step changes on every frame, so each sequencer has something new to show each
            // time. A module missing from the areas was therefore held back, not unchanged.
            publishStep (3, frame);
            clockMs += PatchCanvas::frameIntervalMs;
            const auto areas = canvas->updateLiveDisplays();
            // Frame 0 is left out because it sets the starting picture. Frames 1 to 6 are counted.
            for (int id = 1; id <= 3 && frame > 0; ++id)
                if (areas.intersects (canvas->moduleScreenBounds (id).getSmallestIntegerContainer()))
                    asked[(size_t) id - 1].push_back (frame);
        }
        // Below slowLiveScale the three modules share the six counted frames, which makes 6 / 3 =
        // 2 each. At or above it each module repaints on all 6.
        const bool slow = zoom < PatchCanvas::slowLiveScale;
        for (const auto& frames : asked)
            EXPECT_EQ (frames.size(), slow ? 2u : 6u);
        if (slow)
        {
            // The totals alone would also fit two modules repainting together and none on the next
            // frame. This checks that each frame serves exactly one.
            for (int frame = 1; frame <= 6; ++frame)
                EXPECT_EQ (std::count_if (asked.begin(), asked.end(),
                                          [frame] (const std::vector<int>& f)
                                          { return std::find (f.begin(), f.end(), frame) != f.end(); }),
                           1)
                    << "one module a step, frame " << frame;
        }
    }
}

TEST_F (CanvasFixture, APlayingVisualizerAnimatesWhileABypassedOneStaysStill)
{
    for (const bool bypassed : { false, true })
    {
        SCOPED_TRACE (bypassed);
        Patch patch;
        // Placed lower so that the LFO stays clear of the visualizer's display.
        addModule (patch, kind::lfo, 1).y = 400.0f;
        auto& visualizer = addModule (patch, kind::visualizer, 2);
        // Aurora moves with its phase even while the traces stay the same.
        visualizer.values[visualizerModule::mode] = 6.0f;
        visualizer.bypassed = bypassed;
        connect (patch, 1, 0, 2, 0);
        load (patch);
        canvas->setBounds (0, 0, 1000, 700);
        const auto module = canvas->getState().patch.modules[1];
        const auto display =
            getDisplayBounds (kind::visualizer).translated (module.x, module.y).toNearestInt();
        // A paint takes in the cables, as every timer step does before it steps the displays.
        test::paintImage (*canvas);
        juce::RectangleList<int> areas;
        for (int frame = 0; frame < 6; ++frame)
        {
            // Slot 1 matches the visualizer's index in the patch. The frame has the same content
            // each time, so a repaint must come from the mode's own movement.
            exchange.blockRendered = true;
            exchange.beginFrameWrite();
            auto& slot = exchange.slots[1];
            slot.moduleId = module.id;
            slot.instanceToken = module.instanceToken;
            slot.kind = module.kind;
            slot.displayRequested = 1;
            exchange.endFrameWrite();
            clockMs += PatchCanvas::frameIntervalMs;
            areas = canvas->updateLiveDisplays();
        }
        // Areas are overwritten on each frame, so the sixth one decides.
        EXPECT_EQ (areas.intersects (display), ! bypassed);
    }
}

TEST_F (CanvasFixture, AModuleBetweenTheRepaintedRectanglesOfAScaledViewIsCulled)
{
    // Under the view's scale the clip's bounding box covers the middle module; the rectangles do not.
    load (test::makeFilterGridPatch (3, 3));
    canvas->setBounds (0, 0, 1000, 700);
    canvas->setZoomAround (0.5f, {});
    const auto screen = [&] (int id) { return canvas->moduleScreenBounds (id).toNearestInt(); };
    juce::RectangleList<int> repainted;
    // Two 8 by 8 patches at the top left corners of modules 1 and 3. Their common bounding box
    // spans module 2, so testing against that box would draw three modules and cull none.
    repainted.add (screen (1).withSize (8, 8));
    repainted.add (screen (3).withSize (8, 8));
    // Clears what earlier paints counted, so the numbers below belong to the paint that follows.
    canvas->resetModuleDrawingCounters();
    test::paintImage (1000, 700,
                      [&] (juce::Graphics& g)
                      {
                          g.reduceClipRegion (repainted);
                          canvas->paintEntireComponent (g, false);
                      });
    const auto& counters = canvas->getModuleDrawingPass().getCounters();
    EXPECT_EQ (counters.culled, 1);
    // It does not matter in which of the three ways the two modules were drawn, so the counters
    // are added up.
    EXPECT_EQ (counters.renders + counters.hits + counters.direct, 2);
}

TEST_F (CanvasFixture, SettersKeepTheirStateAndTimes)
{
    // Switched off first so that the next call is a real change from off to on. That change starts
    // a two-second showing: 1000 + 2000 = 3000.
    canvas->setRadarEnabled (false);
    canvas->setRadarEnabled (true);
    EXPECT_DOUBLE_EQ (canvas->getRadarShowUntilMs(), clockMs + 2000.0);
    canvas->setRadarEnabled (false);
    EXPECT_DOUBLE_EQ (canvas->getRadarShowUntilMs(), 0.0);

    clockMs = 5000.0;
    canvas->setSignalFlowEnabled (true);
    EXPECT_DOUBLE_EQ (canvas->getSignalFlowStartMs(), 5000.0);
    canvas->setCablesLocked (true, true);
    // The mark lies 750 ms after the current time, 5000 + 750. The call with both arguments false
    // resets it to 0.
    EXPECT_DOUBLE_EQ (canvas->getLockChangeMarkMs(), 5750.0);
    canvas->setCablesLocked (false, false);
    EXPECT_DOUBLE_EQ (canvas->getLockChangeMarkMs(), 0.0);

    CableStyle style;
    style.slack = 0.0f;
    canvas->setCableStyle (style);
    EXPECT_EQ (canvas->getCableStyle(), style);
}
TEST_F (CanvasFixture, ADraggedModuleIsShownFaintlyAtTheCanvasZoom)
{
    DocumentState state;
    // The zoom comes from the document, so it must arrive in the canvas's copy before the picture
    // is made.
    state.zoom = 0.5f;
    document.replaceState (state, true);
    test::pumpMessages();
    for (const auto kind : { kind::vca, kind::trioAg203 })
    {
        const auto picture = canvas->createModuleDragImage (kind);
        const auto size = scaledModuleSize (kind);
        const auto image = picture.getImage();
        // The picture has 4 units of extra width and 6 of extra height, at two pixels a unit. A
        // module 100 units wide gives (100 + 4) * 2 = 208 pixels, which scale 4 shows as 52, half
        // of 104.
        EXPECT_EQ (image.getWidth(), juce::roundToInt ((size.width + 4.0f) * 2.0f)) << kind;
        EXPECT_EQ (image.getHeight(), juce::roundToInt ((size.height + 6.0f) * 2.0f)) << kind;
        EXPECT_DOUBLE_EQ (picture.getScale(), 4.0) << "two pixels a unit, shown at zoom 0.5";
        // The module's body fills the middle, at 0.65 of its opacity.
        const auto middle = image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2);
        // 0.65 * 255 is 165.75, rounded to 166, so an alpha from 164 to 168 passes.
        EXPECT_NEAR (middle.getAlpha(), juce::roundToInt (0.65f * 255.0f), 2) << kind;
    }
}
} // namespace
} // namespace nodewharf
