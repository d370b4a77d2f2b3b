/*
 * Checks when the radar panel shows, where it sits, how pressing and dragging on it moves the
 * canvas's view, and what it paints. Tests load a patch and call layoutSidePanels, which decides
 * visibility and place; mouse events then go straight to the radar's handlers. Expected positions
 * come from worldToRadar, which maps world units into the radar's own pixels and, inverted, maps a
 * pointer back to the world. Navigation writes the pan, so its results are read from the canvas's
 * visible world area.
 */
#include "canvas/PatchRadar.h"

#include "canvas/CableGeometry.h"
#include "canvas/CanvasColours.h"
#include "support/MouseEvents.h"
#include "support/PixelProbes.h"
#include "support/RecordingGraphicsContext.h"

#include "editing/CanvasEditingRig.h"

namespace nodewharf
{
namespace
{
using test::mouseEventFor;
using test::RecordingGraphicsContext;

// Mouse helpers work in the radar's own coordinates and share `grabbed`. A gesture must begin with
// pressAt, since dragTo and releaseAt hand its point on as the place where the button went down.
class Radar : public test::CanvasEditingRig
{
protected:
    PatchCanvas::Radar& radar() { return canvas->getRadar(); }

    /** A VCA in view and a filter far to the right of it, joined by an audio cable. */
    Patch twoModules (float farX = 3000.0f)
    {
        // The VCA stands at (100, 100), while farX decides whether the filter falls inside the
        // view. The default of 3000 leaves it outside the 1600-pixel canvas used here.
        Patch patch;
        addModule (patch, kind::vca, 1).x = 100.0f;
        findModuleById (patch, 1)->y = 100.0f;
        addModule (patch, kind::filter, 2).x = farX;
        connect (patch, 1, 0, 2, 0);
        return patch;
    }
    void pressAt (juce::Point<float> p, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        grabbed = p;
        radar().mouseDown (mouseEventFor (radar(), p, mods, p, false));
    }
    void dragTo (juce::Point<float> p) { radar().mouseDrag (mouseEventFor (radar(), p, {}, grabbed, true)); }
    void releaseAt (juce::Point<float> p)
    {
        radar().mouseUp (mouseEventFor (radar(), p, juce::ModifierKeys::leftButtonModifier, grabbed, true));
    }
    /** The world point at a radar point through the given transform. */
    static juce::Point<float> worldAt (const juce::AffineTransform& t, juce::Point<float> p)
    {
        // Inverts a transform that maps world to radar, so pass one taken from worldToRadar and
        // not its inverse.
        return p.transformedBy (t.inverted());
    }

    juce::Point<float> grabbed;
};

TEST_F (Radar, ShowsWhileSomethingLiesOutsideTheViewOrBrieflyAfterBeingEnabled)
{
    const struct
    {
        const char* what;
        float farX;
        int canvasWidth;
        bool enabled;
        bool shown;
    } cases[] = {
        { "everything in view", 600.0f, 1600, true, false },
        { "a module outside the view", 3000.0f, 1600, true, true },
        { "a canvas too narrow for a 41-pixel radar", 3000.0f, 64, true, false },
        { "the radar switched off", 3000.0f, 1600, false, false },
    };
    for (const auto& c : cases)
    {
        // Switching the radar on shows it for two seconds whatever the patch holds. Moving the
        // clock on by five seconds ends that showing, so each row is judged by its content, width
        // and switch alone.
        canvas->setRadarEnabled (c.enabled);
        clockMs += 5000.0;
        load (twoModules (c.farX));
        canvas->setBounds (0, 0, c.canvasWidth, 1000);
        canvas->layoutSidePanels();
        EXPECT_EQ (radar().isVisible(), c.shown) << c.what;
    }

    canvas->setBounds (0, 0, 1600, 1000);
    load (twoModules (600.0f));
    // Everything is in view with this patch, so the short showing after the switch is the one
    // reason left for the radar to be visible.
    canvas->setRadarEnabled (false);
    canvas->setRadarEnabled (true);
    EXPECT_TRUE (radar().isVisible()) << "switched on: shown for two seconds";
    // 1999 ms is still inside the two seconds, and two more make 2001, just past them. Visibility
    // is worked out again in layoutSidePanels, hence the call after each move of the clock.
    clockMs += 1999.0;
    canvas->layoutSidePanels();
    EXPECT_TRUE (radar().isVisible());
    clockMs += 2.0;
    canvas->layoutSidePanels();
    EXPECT_FALSE (radar().isVisible());
}

TEST_F (Radar, SitsTopRightBelowTheReservedAreaAndKeepsAPlaceTheUserGaveIt)
{
    load (twoModules());
    canvas->layoutSidePanels();
    // The panel is 190 by 140 and keeps 12 pixels from the right and top edges, so x is 1600 - 190
    // - 12 = 1398.
    EXPECT_EQ (radar().getVisibleBounds(), juce::Rectangle<int> (1600 - 190 - 12, 12, 190, 140));

    // A reserved height of 300 pushes the same gap down: 300 + 12 = 312.
    canvas->setReservedArea (300, 1500);
    canvas->layoutSidePanels();
    EXPECT_EQ (radar().getVisibleBounds(), juce::Rectangle<int> (1600 - 190 - 12, 312, 190, 140));

    // Dragged by its frame to the left: resizing the canvas keeps it there, clamped into the area.
    const auto frame = juce::Point<float> (14.0f, 60.0f);
    // The content box begins at x = 22, so a press at x = 14 lands on the frame beside it and
    // moves the panel instead of the view.
    pressAt (frame);
    dragTo (frame - juce::Point (600.0f, 0.0f));
    releaseAt (frame - juce::Point (600.0f, 0.0f));
    EXPECT_TRUE (radar().wasMovedByUser());
    const auto moved = radar().getVisibleBounds();
    EXPECT_EQ (moved.getX(), 1600 - 190 - 12 - 600);
    // The panel was left at x = 798, which does not fit a canvas 700 wide. It is pulled back until
    // its right edge is at 688, and its y stays as the user left it.
    canvas->setBounds (0, 0, 700, 1000);
    canvas->layoutSidePanels();
    EXPECT_EQ (radar().getVisibleBounds().getRight(), 700 - 12);
    EXPECT_EQ (radar().getVisibleBounds().getY(), moved.getY());
}

TEST_F (Radar, AnEmptyPatchMapsTheVisibleAreaOntoTheContentBox)
{
    load ({});
    canvas->layoutSidePanels();
    const auto content = radar().getContentBox();
    EXPECT_EQ (content, juce::Rectangle<float> (22.0f, 22.0f, 170.0f, 120.0f));
    const auto marker = canvas->visibleWorldRect().transformedBy (radar().worldToRadar());
    // The scale is the same in both directions, so the view fills one side of the box and is
    // centred along the other. A view of 1600 by 1000 becomes 170 by 106.25, which is why the
    // height is not compared.
    EXPECT_NEAR (marker.getWidth(), content.getWidth(), 0.01f);
    EXPECT_NEAR (marker.getCentreX(), content.getCentreX(), 0.01f);
    EXPECT_NEAR (marker.getCentreY(), content.getCentreY(), 0.01f);
}

TEST_F (Radar, NavigatingKeepsTheGrabbedPointUnderThePointerAndStopsAtTheEdge)
{
    load (twoModules());
    canvas->layoutSidePanels();
    // Taken once before the press and used for the whole gesture. The checks below hold if the
    // radar goes on mapping by this transform while the view moves.
    const auto t = radar().worldToRadar();
    const auto marker = canvas->visibleWorldRect().transformedBy (t);
    // A quarter of the width right of the marker's centre and a fifth of its height above it:
    // still on the marker, but off centre. A press that simply centred the view on the pointer
    // would be noticed.
    const auto grab = marker.getCentre() + juce::Point (marker.getWidth() / 4.0f, -marker.getHeight() / 5.0f);
    const auto grabOffset = worldAt (t, grab) - canvas->visibleWorldRect().getCentre();
    const auto panBefore = juce::Point (canvas->getState().panX, canvas->getState().panY);

    pressAt (grab);
    EXPECT_TRUE (radar().isNavigating());
    EXPECT_NEAR (canvas->getState().panX, panBefore.x, 0.01f) << "a press on the marker leaves the view";
    EXPECT_NEAR (canvas->getState().panY, panBefore.y, 0.01f);

    // Both steps are measured from the press, not from each other, so the second drag goes 25
    // pixels further right and 10 further down.
    for (const auto step : { juce::Point (30.0f, 10.0f), juce::Point (55.0f, 20.0f) })
    {
        dragTo (grab + step);
        // The grabbed world point sits as far from the view's centre as it did at the press.
        const auto offset = worldAt (t, grab + step) - canvas->visibleWorldRect().getCentre();
        EXPECT_NEAR (offset.x, grabOffset.x, 0.5f);
        EXPECT_NEAR (offset.y, grabOffset.y, 0.5f);
    }

    // Beyond the content box the view stops where the box ends.
    const auto content = radar().getContentBox();
    // Both targets lie beyond the right and bottom edges, by 300 and 300 and then by 600 and 50.
    // Each axis is clamped on its own, so they must give the same view.
    dragTo ({ content.getRight() + 300.0f, content.getBottom() + 300.0f });
    const auto atEdge = canvas->visibleWorldRect().getCentre();
    dragTo ({ content.getRight() + 600.0f, content.getBottom() + 50.0f });
    EXPECT_NEAR (canvas->visibleWorldRect().getCentreX(), atEdge.x, 0.01f);
    EXPECT_NEAR (canvas->visibleWorldRect().getCentreY(), atEdge.y, 0.01f);
    releaseAt ({ content.getRight() + 600.0f, content.getBottom() + 50.0f });
    EXPECT_FALSE (radar().isNavigating());
}

TEST_F (Radar, APressOutsideTheMarkerCentresTheViewThereAndOnlyTheLeftButtonNavigates)
{
    load (twoModules());
    canvas->layoutSidePanels();
    const auto t = radar().worldToRadar();
    const auto filter = getModuleRectangle (*findModuleById (canvas->getState().patch, 2));
    const auto onFilter = filter.getCentre().transformedBy (t);

    const auto panBefore = canvas->getState().panX;
    // The right button over the same spot must change nothing. The exact comparison of the pan
    // would catch even a tiny shift.
    pressAt (onFilter, juce::ModifierKeys::rightButtonModifier);
    EXPECT_FALSE (radar().isNavigating());
    EXPECT_EQ (canvas->getState().panX, panBefore);

    pressAt (onFilter);
    EXPECT_NEAR (canvas->visibleWorldRect().getCentreX(), filter.getCentreX(), 0.5f);
    EXPECT_NEAR (canvas->visibleWorldRect().getCentreY(), filter.getCentreY(), 0.5f);
    // Read without pumping messages: the press itself puts the new pan into the document.
    EXPECT_EQ (document.copyState().panX, canvas->getState().panX) << "the view is stored in the document";
    releaseAt (onFilter);
}

TEST_F (Radar, ReleasingWithEverythingInViewHidesIt)
{
    // At zoom 0.8 the canvas shows 2000 units across; the filter ends 40 beyond that.
    const auto width = getModuleRectangle (makeModuleRecord (kind::filter, 9, {})).getWidth();
    load (twoModules (2040.0f - width), 0.8f);
    canvas->layoutSidePanels();
    ASSERT_TRUE (radar().isVisible());

    const auto t = radar().worldToRadar();
    const auto marker = canvas->visibleWorldRect().getCentre().transformedBy (t);
    // mat00 is the number of radar pixels per world unit across, so this drags the view 60 units
    // to the right. It then covers 60 to 2060 and holds both the VCA at 100 and the filter's edge
    // at 2040.
    const auto moved = marker + juce::Point (60.0f * t.mat00, 0.0f);
    pressAt (marker);
    dragTo (moved);
    canvas->layoutSidePanels();
    EXPECT_TRUE (radar().isVisible()) << "held visible while navigating";
    // No layout call follows the release, so the release itself has to work out the visibility
    // again.
    releaseAt (moved);
    EXPECT_FALSE (radar().isVisible());
}

TEST_F (Radar, PaintsGroupsCablesModulesAndTheViewMarker)
{
    auto patch = twoModules();
    addGroup (patch, 7, { 1 }, { 60.0f, 60.0f, 700.0f, 500.0f }).colour = 3;
    auto& bypassed = addModule (patch, kind::lfo, 3);
    // At y = 2000 the LFO lies below the view, so its expected colour further down carries no
    // marker tint.
    bypassed.x = 1200.0f;
    bypassed.y = 2000.0f;
    bypassed.bypassed = true;
    // Copies the patch and drops its cable. Everything else stays equal, so the two pictures can
    // later be compared for the cable alone.
    const auto withoutCable = [patch]() mutable
    {
        patch.cables.clear();
        return patch;
    }();
    load (patch);
    canvas->setSelection ({ 2 }, 2);
    canvas->layoutSidePanels();

    // The panel and its scene come from the radar's picture: read from pixels, over black.
    const auto paint = [this]
    {
        return test::paintImage (
            radar().getWidth(), radar().getHeight(), [this] (juce::Graphics& g) { radar().paint (g); },
            juce::Colours::black);
    };
    const auto image = paint();
    const auto t = radar().worldToRadar();
    // Expected colours are built in paint order: the nearly opaque panel over black, then the
    // group or module, then the marker's fill where the view covers it.
    const auto panel = juce::Colours::black.overlaidWith (juce::Colour (0xF5171A1F));
    const auto count = [&image] (juce::Rectangle<float> where, juce::Colour colour, int tolerance)
    {
        return test::countPixels (image, where.getSmallestIntegerContainer(),
                                  [&] (juce::Colour p) { return test::isNear (p, colour, tolerance); });
    };

    // The group and the VCA lie in view, under the marker's faint fill.
    const auto underMarker = [] (juce::Colour c)
    { return c.overlaidWith (juce::Colour (0xFFECE8DF).withAlpha ((juce::uint8) 0x0F)); };
    const auto groupColour = juce::Colour (canvascolours::groupColours[3]);
    EXPECT_GT (count (juce::Rectangle<float> (60.0f, 60.0f, 700.0f, 500.0f).transformedBy (t),
                      underMarker (panel.overlaidWith (groupColour.withAlpha ((juce::uint8) 0x1F))), 3),
               20);
    const auto& shown = canvas->getState().patch;
    const auto vca = getModuleRectangle (*findModuleById (shown, 1)).transformedBy (t);
    const auto vcaColour = juce::Colour (getModuleDescriptor (*findModuleById (shown, 1))->colour);
    // A module's body is a dark base moved a quarter of the way towards the colour of its kind.
    EXPECT_GT (count (vca, underMarker (juce::Colour (0xFF1D232B).interpolatedWith (vcaColour, 0.25f)), 3),
               4);
    // Looks for the stronger colour along the module's top, 0xD9 of 0xFF opaque. The marker's tint
    // is left out of this colour, and the tolerance is 12 instead of 3.
    EXPECT_GT (
        count (vca.withHeight (3.0f), panel.overlaidWith (vcaColour.withAlpha ((juce::uint8) 0xD9)), 12), 0);
    const auto lfo = getModuleRectangle (*findModuleById (shown, 3)).transformedBy (t);
    // The bypassed LFO mixes the same quarter from a fixed grey instead of its own colour.
    EXPECT_GT (count (lfo, juce::Colour (0xFF1D232B).interpolatedWith (juce::Colour (0xFF6E7884), 0.25f), 3),
               4)
        << "a bypassed module in grey";
    // The search area grows by a pixel because the outline can fall just outside the module's
    // rectangle.
    const auto filter = getModuleRectangle (*findModuleById (shown, 2)).transformedBy (t);
    EXPECT_GT (count (filter.expanded (1.0f), juce::Colour (canvascolours::accent), 60), 0)
        << "the selected filter's outline";
    load (withoutCable);
    // Selected again so that the filter's outline appears in both pictures and does not count as a
    // difference.
    canvas->setSelection ({ 2 }, 2);
    EXPECT_GT (test::differingPixels (image, paint()), 5) << "the audio cable";

    // The view marker is drawn over the picture on every paint.
    const auto context = std::make_unique<RecordingGraphicsContext> (radar().getWidth(), radar().getHeight());
    {
        juce::Graphics g (*context);
        radar().paint (g);
    }
    const auto fills = context->fillsOfColour (juce::Colour (0xFFECE8DF).withAlpha ((juce::uint8) 0x0F));
    const auto marker = canvas->visibleWorldRect().transformedBy (radar().worldToRadar());
    EXPECT_TRUE (std::any_of (fills.begin(), fills.end(),
                              [&] (auto* f)
                              {
                                  return f->bounds.getPosition().getDistanceFrom (marker.getPosition()) < 1.0f
                                         && std::abs (f->bounds.getWidth() - marker.getWidth()) < 1.0f;
                              }))
        << context->describe();
}

TEST_F (Radar, AChangedSceneIsNeverShownFromTheOldPicture)
{
    load (twoModules());
    canvas->layoutSidePanels();
    const auto paint = [this]
    {
        return test::paintImage (
            radar().getWidth(), radar().getHeight(), [this] (juce::Graphics& g) { radar().paint (g); },
            juce::Colours::black);
    };
    const auto before = paint();
    // Neither a layout nor a message pump comes between the selection and the paint, so the paint
    // itself must notice the change.
    canvas->setSelection ({ 1 }, 1);
    const auto selected = paint();
    EXPECT_GT (test::differingPixels (before, selected), 0) << "a selected module's outline";
    canvas->setSelection ({}, 0);
    // Clearing the selection must bring back the first picture to the pixel. A leftover outline
    // would show up as a difference.
    EXPECT_EQ (test::differingPixels (before, paint()), 0);
}

} // namespace
} // namespace nodewharf
