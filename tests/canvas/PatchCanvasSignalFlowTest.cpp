#include "canvas/PatchCanvas.h"

#include "canvas/CableGeometry.h"

#include "CanvasTestPatches.h"
#include "editing/CanvasEditingRig.h"
#include "support/PixelProbes.h"
#include "support/RecordingGraphicsContext.h"
#include "support/TestPluginFormat.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
/** An LFO feeding a VCA 600 units to its right by one straight cable, on a canvas at zoom 1 without a
    window; the clock is the test's. */
class SignalFlowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Patch patch;
        addModule (patch, kind::lfo, 1);
        addModule (patch, kind::vca, 2).x = 600.0f;
        connect (patch, 1, 0, 2, 0);
        load (patch);
    }

    void load (Patch patch)
    {
        DocumentState state;
        state.patch = std::move (patch);
        state.zoom = 1.0f;
        state.panX = state.panY = 0.0f;
        document.replaceState (state, true);
        test::pumpMessages();
        canvas.setBounds (0, 0, 1200, 700);
        CableStyle straight;
        straight.slack = 0.0f;
        canvas.setCableStyle (straight);
    }

    /** The dots drawn by a paint of the whole canvas, as device rectangles. */
    std::vector<juce::Rectangle<float>> paintedDots()
    {
        test::RecordingGraphicsContext recorder (canvas.getWidth(), canvas.getHeight());
        {
            juce::Graphics g (recorder);
            canvas.paintEntireComponent (g, false);
        }
        std::vector<juce::Rectangle<float>> dots;
        // At zoom 1 a dot is a square picture under 12 pixels wide; nothing else on the canvas is.
        for (const auto* image : recorder.ofKind (test::RecordingGraphicsContext::Kind::image))
            if (image->bounds.getWidth() == image->bounds.getHeight() && image->bounds.getWidth() < 12.0f)
                dots.push_back (image->bounds);
        return dots;
    }

    /** Distance along the cable from its output end, and distance from its line, of a screen point. */
    std::pair<float, float> alongCable (juce::Point<float> p) const
    {
        const auto& patch = canvas.getState().patch;
        const auto from = socketCanvasPosition (patch, patch.cables[0].from);
        const auto to = socketCanvasPosition (patch, patch.cables[0].to);
        const auto direction = (to - from) / from.getDistanceFrom (to);
        const auto offset = p - from;
        return { offset.getDotProduct (direction),
                 std::abs (offset.x * direction.y - offset.y * direction.x) };
    }

    PatchDocument document { [this] { return clockMs; } };
    EngineDisplayExchange exchange;
    double clockMs = 1000.0;
    PatchCanvas canvas { document, exchange, juce::File(), [this] { return clockMs; } };
};

TEST_F (SignalFlowFixture, DotsAdvanceOneSpacingEvery466MillisecondsFromTheOutputEnd)
{
    canvas.setSignalFlowEnabled (true);
    struct Case
    {
        const char* what;
        double atMs;
        /** Where the first dot sits along the cable: 3 in from the plug, 21 apart at zoom 1. */
        float first;
    };
    const Case cases[] = {
        { "switched on", 0.0, 3.0f },
        { "half a period on", 466.6666666666667 / 2.0, 3.0f + 10.5f },
        { "a quarter period on", 466.6666666666667 / 4.0, 3.0f + 5.25f },
        { "one period on: one spacing further, where the next one stood", 466.6666666666667 + 0.01, 3.0f },
        { "a period and a half on", 700.0, 3.0f + 10.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        clockMs = 1000.0 + c.atMs;
        EXPECT_FALSE (canvas.updateSignalFlow().isEmpty());
        const auto dots = paintedDots();
        ASSERT_GT (dots.size(), 5u);
        for (size_t i = 0; i < dots.size(); ++i)
        {
            const auto [along, across] = alongCable (dots[i].getCentre());
            EXPECT_NEAR (along, c.first + 21.0f * (float) i, 0.05f) << i;
            EXPECT_LT (across, 0.05f) << i;
        }
    }

    // Moving a module rebuilds the cable: the dots follow it.
    document.moveModules ({ { 2, { 600.0f, 0.0f } } }, { 0.0f, 160.0f });
    test::pumpMessages();
    clockMs = 1000.0;
    canvas.updateSignalFlow();
    const auto moved = paintedDots();
    ASSERT_FALSE (moved.empty());
    for (const auto& dot : moved)
        EXPECT_LT (alongCable (dot.getCentre()).second, 0.05f);
}

TEST_F (SignalFlowFixture, OnlyTheBandsAlongTheCableAreRepainted)
{
    canvas.setSignalFlowEnabled (true);
    const auto dirty = canvas.updateSignalFlow();
    ASSERT_FALSE (dirty.isEmpty());
    // Every dot lies inside what the tick repaints, or it would be left behind on the screen.
    for (const auto& dot : paintedDots())
        EXPECT_TRUE (dirty.containsRectangle (dot.getSmallestIntegerContainer())) << dot.toString();
    // Around the cable only, not the canvas: within the dots' reach (6.1 pixels and the rounding) of it.
    const auto& patch = canvas.getState().patch;
    const juce::Rectangle<float> cable (socketCanvasPosition (patch, patch.cables[0].from),
                                        socketCanvasPosition (patch, patch.cables[0].to));
    EXPECT_TRUE (cable.expanded (9.0f).contains (dirty.getBounds().toFloat()))
        << dirty.getBounds().toString();
    int64_t area = 0;
    for (const auto& r : dirty)
        area += (int64_t) r.getWidth() * r.getHeight();
    EXPECT_LT (area, 1200 * 700 / 20);

    // The same view next tick: the same bands, the phase moved on.
    clockMs += 100.0;
    EXPECT_EQ (canvas.updateSignalFlow().getBounds(), dirty.getBounds());
    EXPECT_NEAR (canvas.getSignalFlowPhase(), 100.0f / 466.6666667f, 1.0e-4f);
}

TEST_F (SignalFlowFixture, NothingMovesWhileTheOverlayIsOffOrThereAreNoCables)
{
    EXPECT_TRUE (canvas.updateSignalFlow().isEmpty()) << "off";
    EXPECT_TRUE (paintedDots().empty());

    canvas.setSignalFlowEnabled (true);
    ASSERT_FALSE (canvas.updateSignalFlow().isEmpty());
    canvas.setSignalFlowEnabled (false);
    EXPECT_TRUE (canvas.updateSignalFlow().isEmpty()) << "switched off again";
    EXPECT_TRUE (paintedDots().empty());

    Patch unwired;
    addModule (unwired, kind::lfo, 1);
    load (unwired);
    canvas.setSignalFlowEnabled (true);
    EXPECT_TRUE (canvas.updateSignalFlow().isEmpty()) << "no cables";
    EXPECT_TRUE (paintedDots().empty());
}
TEST_F (SignalFlowFixture, TheDotsMoveOverAPictureOfTheLayersThatFollowsEveryOtherRepaint)
{
    canvas.setSignalFlowEnabled (true);
    canvas.updateSignalFlow();
    const auto whole = test::paintImage (canvas);
    ASSERT_TRUE (canvas.getFlowFrame().hasPicture());
    EXPECT_TRUE (canvas.getFlowFrame().changedAreas().isEmpty());
    EXPECT_FALSE (canvas.updateSignalFlow().isEmpty());
    EXPECT_TRUE (canvas.getFlowFrame().changedAreas().isEmpty()) << "the dots' bands leave the picture";

    // Selecting the VCA repaints it: painted alone, it shows as a canvas painted afresh does.
    canvas.setSelection ({ 2 }, 2);
    EXPECT_FALSE (canvas.getFlowFrame().changedAreas().isEmpty());
    const auto vca = canvas.moduleScreenBounds (2).expanded (8.0f).getSmallestIntegerContainer();
    auto patched = whole;
    {
        juce::Graphics g (patched);
        g.reduceClipRegion (vca);
        canvas.paintEntireComponent (g, false);
    }
    PatchCanvas fresh { document, exchange, juce::File(), [this] { return clockMs; } };
    fresh.setBounds (canvas.getBounds());
    fresh.setCableStyle (canvas.getCableStyle());
    fresh.setSignalFlowEnabled (true);
    fresh.setSelection ({ 2 }, 2);
    fresh.updateSignalFlow();
    const auto expected = test::paintImage (fresh);
    EXPECT_EQ (test::differingPixels (patched.getClippedImage (vca), expected.getClippedImage (vca)), 0);
}

class SignalFlowWhileRewiring : public test::CanvasEditingRig
{
};

TEST_F (SignalFlowWhileRewiring, ACableTheGestureMovesShowsNoDots)
{
    Patch patch;
    addModule (patch, kind::filter, 1);
    addModule (patch, kind::filter, 2).x = 600.0f;
    addModule (patch, kind::filter, 3).y = 600.0f;
    connect (patch, 1, 0, 2, 0);
    connect (patch, 1, 1, 3, 1);
    load (patch);
    canvas->setSignalFlowEnabled (true);
    ASSERT_FALSE (canvas->updateSignalFlow().isEmpty());
    const auto& geometries = canvas->getCableGeometry().geometries();
    ASSERT_FALSE (geometries[0].flowGeometry->pieces.empty());

    // Its plug taken at the input and carried away: the other cable keeps its dots.
    const SocketRef input { 2, 0, false };
    press (at (input));
    drag (at (input) + juce::Point<float> (0.0f, 300.0f));
    ASSERT_TRUE (canvas->getInteraction().cableDragStarted);
    canvas->updateSignalFlow();
    EXPECT_TRUE (geometries[0].flowGeometry->pieces.empty());
    EXPECT_FALSE (geometries[1].flowGeometry->pieces.empty());

    release (at (input));
    canvas->updateSignalFlow();
    EXPECT_FALSE (canvas->getCableGeometry().geometries()[0].flowGeometry->pieces.empty()) << "put back";
}
} // namespace
} // namespace nodewharf
