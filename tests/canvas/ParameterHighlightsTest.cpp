/*
 * Checks the marks that point out parameters on the canvas. The first tests call the placement
 * functions directly with a document state, a view and a canvas area: a visible control gets a
 * box, a hidden one an arrow near the edge, and an unknown one nothing. The fixture tests then run
 * a whole canvas, following a mark from the request through drawing to its end by time or by an
 * edit, and checking that a reveal selects modules and brings them into view.
 */
#include "canvas/ControlGeometry.h"
#include "canvas/ParameterHighlights.h"

#include "editing/CanvasEditingRig.h"

#include <cmath>

using namespace nodewharf;
using namespace nodewharf::test;

namespace
{
const juce::Rectangle<float> canvasArea { 0.0f, 0.0f, 800.0f, 600.0f };
// No pan and zoom 1, so world and screen coordinates coincide and expected positions can be
// written directly in pixels.
const ViewTransform plainView { 0.0f, 0.0f, 1.0f };

/** A filter (id 1) at (x, y) in world units. */
DocumentState filterAt (float x, float y, bool minimized = false)
{
    DocumentState state;
    auto& module = addModule (state.patch, kind::filter, 1);
    module.x = x;
    module.y = y;
    module.minimized = minimized;
    return state;
}

// Catches the NaN or infinity that normalising a direction of zero length would give.
bool isFinite (juce::Point<float> p)
{
    return std::isfinite (p.x) && std::isfinite (p.y);
}
} // namespace

TEST (ParameterHighlights, ShownControlGetsABoxAndAHiddenOneAnEdgeArrow)
{
    const auto onScreen = filterAt (100.0f, 100.0f);
    const auto& module = onScreen.patch.modules[0];
    // Builds the expected box independently of placeHighlight: from the module's own coordinates
    // to the canvas, then to the screen. The mark adds 4 pixels on each side.
    const auto control = plainView.canvasToScreen (moduleRectToCanvas (controlHitBounds (module, 0), module));
    const auto boxed = placeHighlight (onScreen, plainView, { 1, 0 }, canvasArea, {});
    ASSERT_TRUE (boxed.valid);
    EXPECT_EQ (boxed.box, control.expanded (4.0f));
    EXPECT_EQ (boxed.colour, getModuleDescriptor (module)->colour);

    const auto minimized = filterAt (100.0f, 100.0f, true);
    EXPECT_EQ (placeHighlight (minimized, plainView, { 1, 0 }, canvasArea, {}).box,
               getModuleRectangle (minimized.patch.modules[0]).expanded (4.0f))
        << "a minimized module is marked as a whole";

    // Far to the right at the height of the view's centre: the arrow sits 20 pixels inside the right edge.
    auto right = filterAt (5000.0f, 0.0f);
    auto& far = right.patch.modules[0];
    // Puts the module's middle at y = 300, half the canvas height. The control itself may sit a
    // little above or below that, so the arrow's tip is only required to lie between the two
    // heights.
    far.y = 300.0f - getModuleRectangle (far).getHeight() / 2.0f;
    const auto cy =
        plainView.canvasToScreen (moduleRectToCanvas (controlHitBounds (far, 0), far)).getCentreY();
    const auto arrow = placeHighlight (right, plainView, { 1, 0 }, canvasArea, {});
    ASSERT_TRUE (arrow.valid);
    EXPECT_TRUE (arrow.box.isEmpty());
    EXPECT_GT (arrow.direction.x, 0.99f);
    EXPECT_NEAR (arrow.tip.x, 780.0f, 0.01f);
    EXPECT_GT (arrow.tip.y, juce::jmin (cy, 300.0f) - 0.01f);
    EXPECT_LT (arrow.tip.y, juce::jmax (cy, 300.0f) + 0.01f);

    // A small view insets by a quarter of its smaller side instead.
    const auto small = placeHighlight (right, plainView, { 1, 0 }, { 0.0f, 0.0f, 60.0f, 40.0f }, {});
    // The smaller side is 40, so the inset is 40 / 4 = 10 and the tip lies at x = 50. On the 800
    // by 600 canvas a quarter would be 150, and the 20 pixel inset holds.
    EXPECT_NEAR (small.tip.x, 60.0f - 10.0f, 0.01f);
}

TEST (ParameterHighlights, ControlUnderTheReservedAreaCountsAsHidden)
{
    const auto state = filterAt (10.0f, 10.0f);
    const auto rect = getModuleRectangle (state.patch.modules[0]);
    // The reserved area reaches 50 pixels past the module's right and bottom edges, so the control
    // is covered entirely although it lies within the canvas.
    const auto hidden = placeHighlight (state, plainView, { 1, 0 }, canvasArea,
                                        { 0.0f, 0.0f, rect.getRight() + 50.0f, rect.getBottom() + 50.0f });
    ASSERT_TRUE (hidden.valid);
    EXPECT_TRUE (hidden.box.isEmpty());
    EXPECT_LT (hidden.direction.y, 0.0f) << "points up-left from the centre of the view below the band";
}

TEST (ParameterHighlights, MissingModulesAndParametersGiveNoMark)
{
    const auto state = filterAt (100.0f, 100.0f);
    // Valid indexes run from 0 to count - 1, so `count` and -1 are the nearest wrong ones on
    // either side. Module 2 is not in the patch.
    const auto count = (int) getModuleDescriptor (state.patch.modules[0])->parameters.size();
    for (const auto ref : { HighlightRef { 2, 0 }, HighlightRef { 1, count }, HighlightRef { 1, -1 } })
        EXPECT_FALSE (placeHighlight (state, plainView, ref, canvasArea, {}).valid);
}

TEST (ParameterHighlights, DegenerateViewsFallBackToTheCentreAndAnUpwardArrow)
{
    const auto state = filterAt (100.0f, 100.0f);
    struct Case
    {
        const char* what;
        juce::Rectangle<float> area, reserved;
    };
    const Case cases[] = {
        { "an empty canvas", {}, {} },
        { "an empty canvas under a reserved area",
          { 0.0f, 0.0f, 0.0f, 0.0f },
          { 0.0f, 0.0f, 800.0f, 600.0f } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto mark = placeHighlight (state, plainView, { 1, 0 }, c.area, c.reserved);
        // The mark stays valid even with no room to draw in; only its position and direction fall
        // back to fixed values.
        ASSERT_TRUE (mark.valid);
        EXPECT_TRUE (isFinite (mark.tip));
        EXPECT_EQ (mark.direction, juce::Point<float> (0.0f, -1.0f));
        EXPECT_EQ (mark.tip, c.area.getCentre());
    }

    // The target exactly at the centre of the band below a reserved area that hides it.
    auto centred = filterAt (0.0f, 0.0f);
    auto& module = centred.patch.modules[0];
    const auto control = moduleRectToCanvas (controlHitBounds (module, 0), module);
    // With zoom 1 the pan is simply the wanted screen position less the control's centre, which
    // puts the control at (400, 300), the middle of the canvas.
    const ViewTransform view { 400.0f - control.getCentreX(), 300.0f - control.getCentreY(), 1.0f };
    // A reserved area of no height hides nothing, which shows that the arrow below comes from the
    // covering and not from the control's position.
    const auto mark = placeHighlight (centred, view, { 1, 0 }, canvasArea, { 0.0f, 0.0f, 800.0f, 0.0f });
    EXPECT_FALSE (mark.box.isEmpty()) << "visible: boxed";
    const auto covered = placeHighlight (centred, view, { 1, 0 }, canvasArea, canvasArea);
    EXPECT_EQ (covered.direction, juce::Point<float> (0.0f, -1.0f));
    EXPECT_TRUE (isFinite (covered.tip));
}

TEST (ParameterHighlights, RepaintBounds)
{
    HighlightPlacement arrow;
    arrow.tip = { 780.0f, 300.0f };
    // The tip is widened by 32 pixels each way and cut off at the canvas: x runs from 748 to 812
    // but stops at 800, leaving a width of 52.
    EXPECT_EQ (highlightRepaintBounds (arrow, canvasArea), juce::Rectangle<int> (748, 268, 52, 64));
    HighlightPlacement box;
    box.box = { 10.5f, 20.0f, 30.0f, 40.0f };
    // A box gets 36 pixels each way, rounded outwards to whole pixels: the right edge is 40.5 + 36
    // = 76.5, so 77, and the bottom 60 + 36 = 96. The left and top would be negative and stop at
    // 0.
    EXPECT_EQ (highlightRepaintBounds (box, canvasArea), juce::Rectangle<int> (0, 0, 77, 96));
}

class PatchCanvasHighlights : public CanvasEditingRig
{
protected:
    void SetUp() override
    {
        auto state = filterAt (100.0f, 100.0f);
        load (state.patch);
    }
    juce::Image picture() { return canvas->createComponentSnapshot ({ 0, 0, 600, 500 }, true, 1.0f); }
    // Walks the size of `a`, so `b` must be at least as large; both come from picture(), which has
    // a fixed size.
    static bool same (const juce::Image& a, const juce::Image& b)
    {
        const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly),
            db (b, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (da.getPixelColour (x, y) != db.getPixelColour (x, y))
                    return false;
        return true;
    }
};

TEST_F (PatchCanvasHighlights, MarksKeepUntilReplacedAndVanishOnTimeOrEdit)
{
    const auto without = picture();
    // Module 7 does not exist, so its entry is dropped while the valid one is kept.
    canvas->highlightParameters ({ { 1, 0 }, { 7, 0 } }, false);
    EXPECT_EQ (canvas->getHighlightRefs(), (std::vector<HighlightRef> { { 1, 0 } }));
    canvas->highlightParameters ({ { 9, 0 } }, false);
    EXPECT_EQ (canvas->getHighlightRefs().size(), 1u) << "nothing left to mark keeps the marks";

    clockMs += 2000.0;
    EXPECT_FALSE (same (picture(), without)) << "still drawn at 2000 ms";
    clockMs += 100.0;
    EXPECT_TRUE (same (picture(), without)) << "nothing drawn at 2100 ms, the list not yet cleared";
    EXPECT_FALSE (canvas->getHighlightRefs().empty());

    // Marking again at the current time ensures that the edit, not the age of the marks, is what
    // empties the list.
    canvas->highlightParameters ({ { 1, 0 } }, false);
    document.setParameterValue (1, 0, 0.25f);
    // The canvas learns of the edit through the message queue, so the marks are checked only after
    // it has run.
    pumpMessages();
    EXPECT_TRUE (canvas->getHighlightRefs().empty()) << "an edit removes the marks";
}

TEST_F (PatchCanvasHighlights, RevealSelectsAndBringsFarModulesIntoView)
{
    auto state = filterAt (100.0f, 100.0f);
    addModule (state.patch, kind::filter, 2).x = 9000.0f;
    state.patch.modules[0].minimized = true;
    load (state.patch);
    // Taken before the reveal, to show that restoring the minimized module adds an undo step where
    // there was none.
    const auto undoable = document.canUndo();
    canvas->highlightParameters ({ { 1, 0 }, { 2, 0 } }, true);
    EXPECT_EQ (canvas->getSelection(), (std::set<int32_t> { 1, 2 }));
    EXPECT_FALSE (module (1).minimized);
    EXPECT_TRUE (document.canUndo() && ! undoable);
    const auto area = canvas->getLocalBounds().toFloat();
    for (const auto id : { 1, 2 })
        EXPECT_TRUE (area.contains (canvas->moduleScreenBounds (id))) << id;
    // The modules stand 8900 units apart, so showing both whole takes zooming out.
    EXPECT_LT (canvas->getZoom(), 1.0f);
    // Delivers the notices of the reveal's own edits, which must not clear the marks as the
    // parameter edit in the test above does.
    pumpMessages();
    EXPECT_EQ (canvas->getHighlightRefs().size(), 2u) << "the reveal's own edits keep the marks";
}
