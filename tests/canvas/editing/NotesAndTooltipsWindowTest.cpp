/*
 * Checks the notes editor of text modules and the tooltips of sockets in a window on the desktop,
 * using pointer moves, clicks and typed keys. Each test gives the document a patch and a view,
 * then pumps messages until the canvas or the notes editor shows them, because the canvas follows
 * the document with a delay. Editors are looked up again by module id after an undo or a zoom.
 * Notes are compared as painted images, and tooltips by their distance from the anchor the canvas
 * reports.
 */
#include "canvas/SocketTooltip.h"
#include "canvas/TextModuleEditor.h"
#include "document/ModuleGeometry.h"
#include "editor/WindowFixture.h"
#include "support/PixelProbes.h"

#include "../../document/PatchTestHelpers.h"

using namespace nodewharf;
using nodewharf::test::moveTo;
using nodewharf::test::pumpMessages;
using nodewharf::test::xdotool;

namespace
{
// Adds to the window fixture a way to load a patch at a known view, and the step from canvas
// pixels to desktop pixels. The fixture's window must be open before these helpers are used, as
// all of them go through its canvas.
class NotesAndTooltipsWindowTest : public nodewharf::test::WindowFixture
{
protected:
    PatchCanvas& canvas() { return window().getCanvas(); }

    void loadPatch (const Patch& patch, float panY = 40.0f)
    {
        DocumentState state;
        state.patch = patch;
        state.panX = 40.0f;
        state.panY = panY;
        state.zoom = 0.6f;
        processor->getDocument().replaceState (state, true);
        // Both conditions matter. When the tooltip test loads its second case the module count is
        // still 1, so it is the changed panY that shows the new state has arrived.
        ASSERT_TRUE (nodewharf::test::pumpUntil (
            [&]
            {
                return canvas().getView() == ViewTransform::of (state)
                       && canvas().getState().patch.modules.size() == patch.modules.size();
            }))
            << "the canvas never showed the patch";
    }
    // Takes a point that already has pan and zoom applied, so only the canvas's place on the
    // desktop is added. A position in the patch must go through canvasToScreen first.
    juce::Point<int> onScreen (juce::Point<float> canvasPixel)
    {
        return canvas().localPointToGlobal (canvasPixel).roundToInt();
    }
};

TEST_F (NotesAndTooltipsWindowTest, TextTypedIntoTheNotesEditorIsOneUndoStepAndEscapeLeavesIt)
{
    open();
    nodewharf::test::OnDesktop shown (*editor);
    Patch patch;
    addModule (patch, kind::text, 1).x = 200.0f;
    findModuleById (patch, 1)->y = 100.0f;
    loadPatch (patch);
    ASSERT_TRUE (nodewharf::test::pumpUntil (
        [this]
        {
            // The editor may not exist yet or may still be hidden, so it is looked up afresh on
            // each try and has to be showing before the pointer is sent to it.
            auto* shownNotes = canvas().getTextModuleEditor (1);
            return shownNotes != nullptr && shownNotes->isShowing();
        }))
        << "the notes editor never showed";
    auto* notes = canvas().getTextModuleEditor (1);

    // The keys typed below go to whatever has the keyboard focus, so the editor is clicked and its
    // focus awaited first. Without that wait the first letters could be lost.
    ASSERT_TRUE (moveTo (notes->localPointToGlobal (notes->getLocalBounds().getCentre())));
    ASSERT_TRUE (nodewharf::test::click());
    ASSERT_TRUE (nodewharf::test::pumpUntil ([notes] { return notes->hasKeyboardFocus (true); }))
        << "the click gave the notes no focus";
    ASSERT_TRUE (xdotool ({ "type", "--delay", "40", "Bass into the filter" }));
    auto& document = processor->getDocument();
    // The typing reaches the document while messages are pumped, so the text is awaited rather
    // than read once.
    EXPECT_TRUE (nodewharf::test::pumpUntil (
        [&] { return findModuleById (document.copyState().patch, 1)->notes == "Bass into the filter"; }))
        << "the notes hold \"" << findModuleById (document.copyState().patch, 1)->notes << "\"";
    EXPECT_TRUE (nodewharf::test::captureScreen (canvas().getScreenBounds(), "text-module-notes-typed")
                     .existsAsFile());
    ASSERT_TRUE (xdotool ({ "key", "Escape" }));
    EXPECT_TRUE (nodewharf::test::pumpUntil ([this] { return canvas().hasKeyboardFocus (false); }))
        << "Escape hands the keys back to the canvas";

    // Left by the keys and the pointer, the editor gives its text up and the page draws the notes instead,
    // where the editor had them.
    EXPECT_TRUE (notes->holdsNotes()) << "the pointer is still over the page";
    // This picture must be taken while the editor still holds the text, which is before the
    // pointer moves away. It is what the drawn notes are compared with.
    const auto held = nodewharf::test::paintImage (*notes);
    // The module starts at (200, 100), which a pan of 40 and a zoom of 0.6 put at canvas pixel
    // (160, 100). The point (10, 10) is therefore above and to the left of it.
    ASSERT_TRUE (moveTo (onScreen ({ 10.0f, 10.0f })));
    EXPECT_TRUE (nodewharf::test::pumpUntil ([notes] { return ! notes->holdsNotes(); }))
        << "the editor kept the notes after the pointer left";
    const auto drawn = nodewharf::test::paintImage (*notes);
    nodewharf::test::saveScreenshot (drawn, "text-module-notes-drawn");
    const auto ink = [] (juce::Colour c) { return c.getPerceivedBrightness() > 0.5f; };
    // Two blank pictures would also match each other, so the comparison below means something only
    // if the first one has bright text pixels in it.
    EXPECT_GT (nodewharf::test::countPixels (held, held.getBounds(), ink), 20)
        << "the editor showed the typing";
    // Counts the pixels whose colours differ by more than the tolerance of 8. Slight differences
    // in shading pass, but text that has shifted does not.
    int differing = 0;
    for (int y = 0; y < held.getHeight(); ++y)
        for (int x = 0; x < held.getWidth(); ++x)
            differing += nodewharf::test::isNear (held.getPixelAt (x, y), drawn.getPixelAt (x, y), 8) ? 0 : 1;
    EXPECT_EQ (differing, 0) << "the drawn notes moved";

    // The 20 typed characters must all go with one undo. If they had been stored as several steps,
    // part of the text would remain here.
    document.undo();
    EXPECT_EQ (findModuleById (document.copyState().patch, 1)->notes, "") << "the typing was one undo step";
    // Undo makes a new document generation, whose editor shows the notes as they were.
    EXPECT_TRUE (nodewharf::test::pumpUntil (
        [this]
        {
            // The editor is fetched again instead of using the notes pointer from above, which
            // belongs to the generation before the undo.
            auto* undone = canvas().getTextModuleEditor (1);
            return undone != nullptr && undone->getNotes().isEmpty();
        }))
        << "the notes editor still shows the typing";
}

// The editor of a note that the patch holds when the window opens is made before the canvas joins the window:
// its text is still drawn in the window's font, as after any zoom.
TEST_F (NotesAndTooltipsWindowTest, NotesOpenedWithTheWindowAreDrawnAsAfterAZoomAwayAndBack)
{
    auto& document = processor->getDocument();
    DocumentState state;
    addModule (state.patch, kind::text, 1).notes = "Bass into the filter, the filter into the echo";
    state.panX = state.panY = 40.0f;
    state.zoom = 0.6f;
    document.replaceState (state, true);
    open();
    nodewharf::test::OnDesktop shown (*editor);
    const auto editorShowing = [this]
    {
        auto* notes = canvas().getTextModuleEditor (1);
        return notes != nullptr && notes->isShowing() && notes->getNotes().isNotEmpty();
    };
    ASSERT_TRUE (nodewharf::test::pumpUntil (editorShowing));
    const auto fresh = nodewharf::test::paintImage (*canvas().getTextModuleEditor (1));
    const auto freshTypeface = canvas().getTextModuleEditor (1)->getFont().getTypefaceName();
    nodewharf::test::saveScreenshot (fresh, "text-module-notes-opened");

    // Each zoom is awaited before the next one is set. Otherwise the canvas might go from 0.6 to
    // 0.6 without ever showing 1.2, and the comparison would prove nothing. The exact comparison
    // of floats works because the value is passed on without arithmetic.
    for (const auto zoom : { 1.2f, 0.6f })
    {
        document.setView (40.0f, 40.0f, zoom, true);
        ASSERT_TRUE (nodewharf::test::pumpUntil ([&] { return canvas().getState().zoom == zoom; }));
    }
    // Looked up again, since the zoom may have replaced the editor that was painted first.
    auto* notes = canvas().getTextModuleEditor (1);
    ASSERT_NE (notes, nullptr);
    const auto zoomedBack = nodewharf::test::paintImage (*notes);
    nodewharf::test::saveScreenshot (zoomedBack, "text-module-notes-zoomed-back");
    // The sizes must agree before the pixels are compared one by one. The typeface names in the
    // message below help to tell a font change from a change of position.
    ASSERT_EQ (fresh.getBounds(), zoomedBack.getBounds());
    EXPECT_EQ (nodewharf::test::differingPixels (fresh, zoomedBack), 0)
        << "typeface when opened " << freshTypeface << ", after the zoom "
        << notes->getFont().getTypefaceName();
}

TEST_F (NotesAndTooltipsWindowTest, ASocketTooltipShowsAboveItsSocketOrBelowNearTheTop)
{
    open();
    nodewharf::test::OnDesktop shown (*editor);
    Patch patch;
    addModule (patch, kind::vca, 1).x = 700.0f;
    findModuleById (patch, 1)->y = 200.0f;
    auto& tooltip = canvas().getSocketTooltip();
    // Tips show only while the program is the active one: a click on the background makes it so.
    ASSERT_TRUE (moveTo (onScreen ({ 20.0f, 600.0f })));
    ASSERT_TRUE (nodewharf::test::click());
    ASSERT_TRUE (nodewharf::test::pumpUntil ([] { return juce::Process::isForegroundProcess(); }))
        << "the program never became the active one";

    // The second panY cancels the socket's own height and leaves it 20 pixels below the top of the
    // canvas. For a socket at y = 250, panY is 20 - 150 = -130, and -130 + 250 * 0.6 gives 20.
    // That is too little room for a card 44 pixels high, so the tip has to go below.
    const struct
    {
        const char* name;
        float panY;
        bool above;
    } cases[] = { { "socket-tooltip", 40.0f, true },
                  { "socket-tooltip-near-top", 20.0f - socketCanvasPosition (patch, { 1, 0, true }).y * 0.6f,
                    false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        loadPatch (patch, c.panY);
        const auto socket =
            canvas().canvasToScreen (socketCanvasPosition (canvas().getState().patch, { 1, 0, true }));
        ASSERT_TRUE (canvas().getLocalBounds().toFloat().contains (socket));
        ASSERT_TRUE (moveTo (onScreen (socket) + juce::Point (0, 30)));
        ASSERT_TRUE (moveTo (onScreen (socket)));
        // The result is not checked here. The assertion that follows checks the tooltip itself,
        // and can then name the component that was under the pointer instead.
        nodewharf::test::pumpUntil ([&tooltip] { return tooltip.isVisible(); });
        const auto* under = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
        ASSERT_TRUE (tooltip.isVisible()) << (under != nullptr ? under->getName() : juce::String ("nothing"));
        // The editor has a general tooltip window of its own, which must stay hidden while the
        // canvas shows the socket's card.
        EXPECT_FALSE (editor->getTooltips()->isVisible()) << "the socket's tip shows twice";
        const auto anchor = canvas().getTooltipAnchor();
        const auto card = tooltip.getBounds().toFloat();
        if (c.above)
        {
            // The anchor's edge is rounded away from the socket before the gap of 7 is applied. A
            // top edge at 160.4 becomes 160, so the card should end at 153, give or take one
            // pixel.
            EXPECT_NEAR (card.getBottom(), std::floor (anchor.getY()) - 7.0f, 1.0f);
        }
        else
        {
            // Below the socket the rounding goes the other way: a bottom edge at 26.2 becomes 27,
            // and the card should start at 34.
            EXPECT_NEAR (card.getY(), std::ceil (anchor.getBottom()) + 7.0f, 1.0f);
        }
        EXPECT_NEAR (card.getCentreX(), anchor.getCentreX(), 1.0f);
        EXPECT_EQ (card.getHeight(), 44.0f);
        // The tooltip's bounds are already in screen coordinates but the anchor is relative to the
        // canvas, so the canvas's screen position is added before the two are joined.
        EXPECT_TRUE (nodewharf::test::captureScreen (
                         tooltip.getScreenBounds()
                             .getUnion ((anchor.getSmallestIntegerContainer() + canvas().getScreenPosition()))
                             .expanded (60),
                         c.name)
                         .existsAsFile());
        // The tip must be gone before the next case, or that case's wait for a visible tip would
        // be met by the old one. The module starts at 40 + 700 * 0.6 = 460 pixels, so x = 20 is
        // well clear of it.
        ASSERT_TRUE (moveTo (onScreen ({ 20.0f, 600.0f })));
        ASSERT_TRUE (nodewharf::test::pumpUntil ([&tooltip] { return ! tooltip.isVisible(); }))
            << "the tip stayed after the pointer left";
    }
}
} // namespace
