/*
 * Checks how a canvas brings its module images up to date after a zoom: the next paint draws the
 * old images scaled, and repeated refreshes then sharpen them a few at a time within a time
 * budget. The fixture fills a document with filters and gives the canvas a clock driven by the
 * drawing pass's own render counter, so the time spent is the same on every run. Both tests paint
 * once to fill the images, zoom, paint again and only then refresh.
 */
#include "canvas/PatchCanvas.h"

#include "CanvasTestPatches.h"
#include "canvas/CanvasColours.h"
#include "faces/ModulePaintState.h"
#include "support/PixelProbes.h"
#include "support/TestPluginFormat.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
constexpr int width = 1100, height = 700;
/** What each image made sharp costs on the canvas's clock. */
constexpr double renderMs = 3.0;

/** 48 filters, 8 to a row, apart, without cables: each header shows. */
Patch filterRows()
{
    Patch patch;
    for (int i = 0; i < 48; ++i)
    {
        auto& module = addModule (patch, kind::filter, i + 1);
        // The remainder picks the column and the integer division the row: i = 9 lands in column 1
        // of row 1, at (440, 520).
        module.x = (float) (i % 8) * 440.0f;
        module.y = (float) (i / 8) * 520.0f;
    }
    return patch;
}

/** A canvas of 48 filters whose clock moves on by `renderMs` for each image a refresh makes sharp, and stands
    still otherwise. */
class ImageRefreshFixture : public ::testing::Test
{
protected:
    ImageRefreshFixture()
    {
        DocumentState state;
        state.patch = filterRows();
        document.replaceState (state, true);
        test::pumpMessages();
        canvas->setBounds (0, 0, width, height);
        canvas->setZoomAround (0.3f, {});
        // Until this is set, clock() sees no renders, so making and laying out the canvas takes no
        // time.
        counted = &canvas->getModuleDrawingPass().getCounters();
    }

    // Charges for the renders counted since the last reading: two more of them move 1000 ms on to
    // 1006 ms. Keeping the count in `rendersSeen` stops a second reading from charging for them
    // again.
    double clock()
    {
        // The canvas reads its clock while it is made.
        const auto made = counted == nullptr ? 0 : counted->refreshRenders;
        clockMs += renderMs * (made - rendersSeen);
        rendersSeen = made;
        return clockMs;
    }

    juce::Image paint() { return test::paintImage (*canvas, juce::Colours::black); }

    std::vector<ModuleRecord> visibleModules() const
    {
        std::vector<ModuleRecord> visible;
        for (const auto& m : canvas->getState().patch.modules)
            if (canvas->moduleScreenBounds (m.id).intersects (canvas->getLocalBounds().toFloat()))
                visible.push_back (m);
        return visible;
    }

    /** Each module on the canvas shows its header in its colour, where no panel lies over it. */
    void expectEveryVisibleModuleShown (const juce::Image& image)
    {
        for (const auto& m : visibleModules())
        {
            const auto bounds = canvas->moduleScreenBounds (m.id);
            // The probe sits 30% in from the left and 6 world units below the top edge, scaled by
            // the zoom so that it stays in the header: at zoom 0.33 that is about 2 pixels down.
            const juce::Point<int> probe ((int) (bounds.getX() + 0.3f * bounds.getWidth()),
                                          (int) (bounds.getY() + 6.0f * canvas->getZoom()));
            const auto underChild = std::any_of (
                canvas->getChildren().begin(), canvas->getChildren().end(),
                [&] (juce::Component* c) { return c->isVisible() && c->getBounds().contains (probe); });
            if (image.getBounds().contains (probe) && ! underChild)
            {
                EXPECT_TRUE (test::isNear (image.getPixelAt (probe.x, probe.y),
                                           makeModulePaintState (m).moduleColour, 24))
                    << "module " << m.id;
            }
        }
    }

    PatchDocument document { [this] { return clockMs; } };
    EngineDisplayExchange exchange;
    // These three must stay declared above `canvas`. Members are initialised in order of
    // declaration, and the canvas's constructor already calls clock(), which reads them.
    double clockMs = 1000.0;
    int rendersSeen = 0;
    const ModuleDrawingCounters* counted = nullptr;
    std::unique_ptr<PatchCanvas> canvas =
        std::make_unique<PatchCanvas> (document, exchange, juce::File(), [this] { return clock(); });
};

TEST_F (ImageRefreshFixture, AZoomShowsEveryModuleInTheNextPaintAndSharpensItOverTheFramesAfter)
{
    paint();
    const auto& counters = canvas->getModuleDrawingPass().getCounters();
    const auto visible = visibleModules().size();
    ASSERT_GT (visible, 12u);
    EXPECT_EQ (counters.renders, (int) visible);

    // `counters` refers to the live counts, so after this reset it covers the zoomed paint and the
    // refreshes alone.
    canvas->resetModuleDrawingCounters();
    canvas->setZoomAround (0.33f, { width / 2.0f, height / 2.0f });
    const auto scaled = paint();
    EXPECT_EQ (counters.renders, 0) << "the next paint waits for no image";
    EXPECT_EQ (counters.staleDraws, (int) visibleModules().size());
    expectEveryVisibleModuleShown (scaled);

    int frames = 0;
    // The cap ends the loop should a refresh stop making progress; the test then fails instead of
    // hanging.
    while (canvas->getModuleDrawingPass().hasStaleImages() && frames < 100)
    {
        const auto before = clock();
        const auto refresh = canvas->refreshModuleImages();
        const auto spent = clock() - before;
        EXPECT_FALSE (refresh.rendered.empty());
        // A refresh may overrun its budget by one image at most, the one begun while time was
        // still left.
        EXPECT_LE (spent, PatchCanvas::imageRefreshBudgetMs + renderMs) << "frame " << frames;
        expectEveryVisibleModuleShown (paint());
        ++frames;
    }
    EXPECT_GT (frames, 1) << "sharpened over several frames";
    // One render for each visible module: no image is sharpened twice on the way.
    EXPECT_EQ (counters.refreshRenders, (int) visibleModules().size());

    canvas->resetModuleDrawingCounters();
    const auto sharp = paint();
    EXPECT_EQ (counters.staleDraws, 0);
    EXPECT_EQ (counters.renders, 0);

    // As sharp as images made at this zoom from the start.
    auto fresh = std::make_unique<PatchCanvas> (document, exchange, juce::File(), [this] { return clockMs; });
    fresh->setBounds (0, 0, width, height);
    test::pumpMessages();
    // The pixel comparison below means something only if both canvases show the document at the
    // same zoom.
    ASSERT_EQ (fresh->getZoom(), canvas->getZoom());
    EXPECT_EQ (test::differingPixels (sharp, test::paintImage (*fresh, juce::Colours::black)), 0);
}

TEST_F (ImageRefreshFixture, TheModulesNearestThePointerOrTheViewsCentreSharpenFirst)
{
    paint();
    canvas->setZoomAround (0.27f, {});
    paint();
    const auto refresh = canvas->refreshModuleImages();
    ASSERT_FALSE (refresh.rendered.empty());
    const auto centre = canvas->getLocalBounds().getCentre().toFloat();
    const auto distance = [&] (int32_t id)
    { return canvas->moduleScreenBounds (id).getCentre().getDistanceFrom (centre); };
    // Modules left out of the refresh must be no nearer the centre than the first one it
    // sharpened. No pointer position is given here, so the centre is what counts.
    for (const auto& m : visibleModules())
        if (std::find (refresh.rendered.begin(), refresh.rendered.end(), m.id) == refresh.rendered.end())
        {
            EXPECT_GE (distance (m.id), distance (refresh.rendered.front())) << "module " << m.id;
        }
}
} // namespace
} // namespace nodewharf
