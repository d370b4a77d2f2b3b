/*
 * Drives the patch canvas inside an open editor window and checks the pixels it paints, the table
 * of visible modules it publishes and the status line over it. Every test opens the window, puts
 * it on the desktop and then acts on the canvas; the patch tests load their patch through the
 * processor's document, not into the canvas directly. Picture tests set a zoom, pump messages,
 * wait for sharp module images and then probe pixels at positions taken from the canvas's own
 * module bounds. Table tests compare what a reader copies from the display exchange with what the
 * canvas says it published.
 */
#include "../canvas/CanvasTestPatches.h"
#include "canvas/CanvasColours.h"
#include "document/ModuleGeometry.h"
#include "editor/WindowFixture.h"
#include "faces/ModulePaintState.h"
#include "support/PixelProbes.h"

#include <algorithm>
#include <atomic>
#include <thread>

using namespace nodewharf;
using nodewharf::test::pumpMessages;

namespace
{
// Adds no data members, and GoogleTest builds a new fixture for each test, so a patch or zoom set
// in one test does not reach the next through it.
class CanvasWindowTest : public nodewharf::test::WindowFixture
{
protected:
    PatchCanvas& canvas() { return window().getCanvas(); }

    void loadPatch (Patch patch)
    {
        // The patch is taken by value and moved on, so a caller's table of patches stays usable.
        // Messages are pumped before returning so that callers can go on to zoom and paint.
        DocumentState state;
        state.patch = std::move (patch);
        processor->getDocument().replaceState (state, true);
        pumpMessages();
    }

    /** The canvas painted once its module images are sharp: a zoom shows them scaled until they are. */
    juce::Image sharpPicture()
    {
        nodewharf::test::paintImage (canvas());
        // The wait follows a paint at the current zoom, and the picture returned is a second
        // paint, as the first may hold scaled images. A timeout fails the test but still returns a
        // picture, so the screenshot is saved for inspection.
        EXPECT_TRUE (nodewharf::test::pumpUntil (
            [this] { return ! canvas().getModuleDrawingPass().hasStaleImages(); }));
        return nodewharf::test::paintImage (canvas());
    }

    /** The header band of the modules that no later module covers and that lie on the canvas shows the
        module's own colour, except where a cable crosses it (cables lie over the modules). */
    void expectModulesDrawn (const juce::Image& image)
    {
        const auto& modules = canvas().getState().patch.modules;
        int checked = 0, drawn = 0;
        for (size_t i = 0; i < modules.size(); ++i)
        {
            const auto bounds = canvas().moduleScreenBounds (modules[i].id);
            // The probe sits halfway across and 6 canvas units below the top edge, scaled by the
            // zoom: 1.5 pixels down at zoom 0.25, 7.2 at 1.2.
            const auto probe = juce::Point<float> (bounds.getX() + 0.5f * bounds.getWidth(),
                                                   bounds.getY() + 6.0f * canvas().getZoom());
            // Only modules later in the list count as covering. For the last module the range is
            // empty, so it is never covered.
            const auto covered = std::any_of (
                modules.begin() + (long) i + 1, modules.end(),
                [&] (const ModuleRecord& m) { return canvas().moduleScreenBounds (m.id).contains (probe); });
            if (covered || ! image.getBounds().reduced (2).contains (probe.toInt()))
                continue;
            ++checked;
            const auto colour = makeModulePaintState (modules[i]).moduleColour;
            if (nodewharf::test::isNear (image.getPixelAt (probe.toInt().x, probe.toInt().y), colour, 24))
                ++drawn;
        }
        // Without this, a picture with no usable probe would pass the ratio below as 0 >= 0.
        EXPECT_GT (checked, 0);
        // At least nine tenths must match, in whole numbers: of 32 checked, 29 pass (290 >= 288)
        // and 28 fail. The remainder leaves room for headers crossed by cables.
        EXPECT_GE (drawn * 10, checked * 9) << drawn << " of " << checked;
    }

    /** The middle of every module on the canvas shows something else than the canvas's background. */
    void expectNoModuleBlank (const juce::Image& image)
    {
        int checked = 0;
        for (const auto& module : canvas().getState().patch.modules)
        {
            // Covered modules are probed too, since a module lying on top also differs from the
            // background.
            const auto middle = canvas().moduleScreenBounds (module.id).getCentre().toInt();
            if (! image.getBounds().contains (middle))
                continue;
            ++checked;
            EXPECT_FALSE (nodewharf::test::isNear (image.getPixelAt (middle.x, middle.y),
                                                   juce::Colour (canvascolours::background), 4))
                << module.id;
        }
        EXPECT_GT (checked, 0);
    }
};

TEST_F (CanvasWindowTest, PatchesShowOnTheCanvasAtThreeZooms)
{
    open();
    nodewharf::test::OnDesktop shown (*editor);
    const struct
    {
        const char* name;
        Patch patch;
    } patches[] = { { "default-instrument", makeDefaultInstrumentPatch() },
                    { "grid-128", nodewharf::test::makeFilterGridPatch (128) } };
    for (const auto& p : patches)
    {
        loadPatch (p.patch);
        for (const auto zoom : { 0.25f, 0.6f, 1.2f })
        {
            SCOPED_TRACE (juce::String (p.name) + " at " + juce::String (zoom));
            canvas().setZoomAround (zoom, {});
            pumpMessages();
            const auto image = sharpPicture();
            // Rounding turns the zoom into a whole percentage for the name, so 0.6 on the grid
            // gives canvas-grid-128-60.
            EXPECT_TRUE (
                nodewharf::test::saveScreenshot (image, juce::String ("canvas-") + p.name + "-"
                                                            + juce::String (juce::roundToInt (zoom * 100))));
            expectModulesDrawn (image);
        }
    }
}

/** The patch of many kinds fitted into the window and zoomed about the canvas's centre, for a person to
    compare zoom by zoom. */
TEST_F (CanvasWindowTest, ManyKindsShowAtFourZooms)
{
    open();
    nodewharf::test::OnDesktop shown (*editor);
    loadPatch (nodewharf::test::makeManyKindsPatch());
    for (const auto zoom : { 0.25f, 0.6f, 1.0f, 2.0f })
    {
        SCOPED_TRACE (zoom);
        // Fitting again on each pass gives every zoom the same starting view, instead of one left
        // over from the previous zoom.
        canvas().zoomToFit (false);
        canvas().setZoomAround (zoom, canvas().getLocalBounds().getCentre().toFloat());
        pumpMessages();
        const auto image = sharpPicture();
        EXPECT_TRUE (nodewharf::test::saveScreenshot (
            image, "canvas-many-kinds-" + juce::String (juce::roundToInt (zoom * 100))));
        expectNoModuleBlank (image);
    }
}

/** A sheet of one module of every kind as the canvas draws it, for a person to look at; each module shows its
    header in its colour. */
TEST_F (CanvasWindowTest, EveryKindOnTheCanvasMakesAScreenshotSheet)
{
    open();
    nodewharf::test::OnDesktop shown (*editor);
    constexpr float rowWidth = 6400.0f, zoom = 0.4f;
    float height = 0.0f;
    // This call also fills in height, which sizes the canvas below, so it has to come first.
    auto patch = nodewharf::test::makeEveryKindPatch (rowWidth, 40.0f, height);
    loadPatch (patch);
    const auto shownBounds = canvas().getBounds();
    // The canvas is sized to the whole sheet at this zoom, 6400 * 0.4 = 2560 pixels wide, so one
    // picture holds every row. The earlier bounds are put back at the end.
    canvas().setBounds (0, 0, (int) (rowWidth * zoom), (int) (height * zoom));
    canvas().setZoomAround (zoom, {});
    pumpMessages();
    const auto image = sharpPicture();
    EXPECT_TRUE (nodewharf::test::saveScreenshot (image, "canvas-every-kind"));
    expectModulesDrawn (image);
    canvas().setBounds (shownBounds);
}

TEST_F (CanvasWindowTest, TheVisibleModuleTableIsPublishedOnlyWhenItChanges)
{
    open();
    nodewharf::test::OnDesktop shown (*editor);
    loadPatch (nodewharf::test::makeFilterGridPatch (32));
    canvas().setZoomAround (0.5f, {});
    pumpMessages();

    auto& exchange = processor->getDisplayExchange();
    VisibleModuleTable copy;
    int32_t seen = 0;
    // The first copy sets the baseline: seen carries the reader's position from call to call, and
    // later results tell whether something newer was published.
    exchange.copyVisibleModules (copy, seen);
    EXPECT_EQ (copy, canvas().getPublishedVisibleModules());
    // Rules out the case where both sides match only because they are still empty.
    EXPECT_NE (copy, VisibleModuleTable {});

    canvas().publishVisibleModules();
    pumpMessages();
    EXPECT_FALSE (exchange.copyVisibleModules (copy, seen)) << "an unchanged view published again";

    // No explicit publish here: the zoom change and the pumped messages must bring out the new
    // table by themselves.
    canvas().setZoomAround (0.2f, {});
    pumpMessages();
    EXPECT_TRUE (exchange.copyVisibleModules (copy, seen));
    EXPECT_EQ (copy, canvas().getPublishedVisibleModules());
}

TEST_F (CanvasWindowTest, AReaderNeverSeesATornTable)
{
    open();
    nodewharf::test::OnDesktop shown (*editor);
    loadPatch (nodewharf::test::makeFilterGridPatch (128));

    const float zooms[] = { 0.1f, 0.3f, 0.7f };
    std::vector<VisibleModuleTable> tables;
    // Collects the complete table for each zoom before the reader starts. The vector is not
    // changed afterwards, so the reader can search it without a lock.
    for (const auto zoom : zooms)
    {
        canvas().setZoomAround (zoom, {});
        canvas().publishVisibleModules();
        tables.push_back (canvas().getPublishedVisibleModules());
    }

    std::atomic<bool> done { false };
    std::atomic<int> copies { 0 }, torn { 0 };
    std::thread reader (
        [&]
        {
            auto& exchange = processor->getDisplayExchange();
            VisibleModuleTable copy;
            int32_t seen = 0;
            while (! done.load())
                if (exchange.copyVisibleModules (copy, seen))
                {
                    ++copies;
                    // A copy mixing parts of two tables would equal none of the recorded ones.
                    if (std::find (tables.begin(), tables.end(), copy) == tables.end())
                        ++torn;
                }
        });
    // The zoom differs from the previous one in every round, including the first, which goes from
    // 0.7 to 0.1. Publishing is called directly because this loop pumps no messages.
    for (int round = 0; round < 300; ++round)
    {
        canvas().setZoomAround (zooms[round % 3], {});
        canvas().publishVisibleModules();
    }
    // Must be set before the join, or the reader would loop forever.
    done = true;
    reader.join();
    // Zero torn tables proves something only if the reader copied at least one.
    EXPECT_GT (copies.load(), 0);
    EXPECT_EQ (torn.load(), 0);
}

TEST_F (CanvasWindowTest, StatusTextsShowOnALineOverTheCanvas)
{
    open();
    nodewharf::test::OnDesktop shown (*editor);
    const auto& line = window().getCanvasStatusLine();
    EXPECT_FALSE (line.isVisible());

    canvas().announce ("Unlock cables to remove connected inputs.");
    // In JUCE isShowing also needs visible parents and a window on the desktop, so it asks more
    // than isVisible above.
    EXPECT_TRUE (line.isShowing());
    EXPECT_EQ (line.getText(), "Unlock cables to remove connected inputs.");
    EXPECT_TRUE (canvas().getBounds().contains (line.getBounds()));
    EXPECT_EQ (line.getBottom(), canvas().getBottom() - ui::CanvasStatusLine::margin);
}
} // namespace
