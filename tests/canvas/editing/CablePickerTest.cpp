/*
 * Checks the picker that opens on a socket and fans out its cables, through a real canvas and
 * document. The fixture's clock is a plain number, so a test moves the animation by setting a time
 * with runTo and pumping messages. Most checks first let the opening finish, because item
 * positions pass through the picker's current scale and twist on their way to the screen. Changes
 * made to the document reach the picker only once messages are pumped.
 */
#include "canvas/editing/CablePicker.h"

#include "catalogue/entries/ToneIndexes.h"

#include "../../document/PatchTestHelpers.h"
#include "support/MouseEvents.h"
#include "support/TestPluginFormat.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
/** An oscillator whose output feeds three filters; the first filter's output feeds the second's R input. */
class CablePickerFixture : public ::testing::Test
{
protected:
    CablePickerFixture()
    {
        Patch patch;
        addModule (patch, kind::oscillator, 1).y = 200.0f;
        for (int32_t id = 2; id <= 4; ++id)
        {
            auto& filter = addModule (patch, kind::filter, id);
            filter.x = 700.0f;
            filter.y = 400.0f * (float) (id - 2);
            connect (patch, 1, 0, id, multimodeFilterModule::left);
        }
        // The fourth cable, index 3, touches neither the oscillator's output nor the first
        // filter's L input, so it must not turn up in the lists below.
        connect (patch, 2, multimodeFilterModule::leftOut, 3, multimodeFilterModule::right);
        DocumentState state;
        state.patch = patch;
        state.panX = state.panY = 0.0f;
        state.zoom = 0.8f;
        document.replaceState (state, true);
        test::pumpMessages();
        canvas.setBounds (0, 0, 1400, 1000);
        canvas.onStatusText = [this] (const juce::String& text) { said.add (text); };
    }

    PatchCanvas::CablePicker& picker() { return canvas.getCablePicker(); }

    /** Lets the animation run to `ms` on the canvas clock. Every call falls while the picker animates, so its
        timer has read the new time once the scale or the open state moved; other timers read the clock too, and
        a loaded machine can hold the picker's back for several frames. */
    void runTo (double ms)
    {
        clockMs = ms;
        const auto scaleBefore = picker().getScale();
        const auto openBefore = picker().isOpen();
        EXPECT_TRUE (test::pumpMessagesUntil (
            [&] { return picker().getScale() != scaleBefore || picker().isOpen() != openBefore; }))
            << "the picker's animation never read the clock at " << ms << " ms";
    }

    juce::MouseEvent at (juce::Point<float> point)
    {
        return test::mouseEventFor (picker(), point, juce::ModifierKeys());
    }

    const SocketRef oscillatorOut { 1, 0, true };
    const SocketRef filterIn { 2, multimodeFilterModule::left, false };
    double clockMs = 1000.0;
    PatchDocument document;
    EngineDisplayExchange exchange;
    // The clock callback reads clockMs, which is declared earlier and so already holds 1000 when
    // the canvas is built. The document and the exchange come earlier too, since the canvas is
    // built with both.
    PatchCanvas canvas { document, exchange, juce::File(), [this] { return clockMs; } };
    juce::StringArray said;
};

TEST_F (CablePickerFixture, OpensOnASocketWithCablesEnoughAndListsThemThenPlus)
{
    const auto moving = cable (1, 0, 2, multimodeFilterModule::left);
    struct Case
    {
        const char* what;
        SocketRef socket;
        bool fromDrag;
        std::optional<CableRecord> movingCable;
        int pickerMode;
        std::vector<int> cableIndexes; // empty: it does not open
    };
    // A press needs at least two cables on the socket, while a dragged cable needs only one
    // besides itself. With cable 0 moving, the oscillator lists 1 and 2, and the filter's input
    // has nothing left and stays shut. The -1 at the end is the + item, which has no cable.
    const Case cases[] = {
        { "a press on three cables", oscillatorOut, false, {}, CableStyle::radialPicker, { 0, 1, 2, -1 } },
        { "the strip lists the same", oscillatorOut, false, {}, CableStyle::stripPicker, { 0, 1, 2, -1 } },
        { "a press on one cable", filterIn, false, {}, CableStyle::radialPicker, {} },
        { "one cable under a dragged one", filterIn, true, {}, CableStyle::radialPicker, { 0, -1 } },
        { "the moving cable never counts",
          oscillatorOut,
          true,
          moving,
          CableStyle::radialPicker,
          { 1, 2, -1 } },
        { "nor when it is the only one", filterIn, true, moving, CableStyle::radialPicker, {} },
        { "a press ignores what moves",
          oscillatorOut,
          false,
          moving,
          CableStyle::radialPicker,
          { 0, 1, 2, -1 } },
        { "the picker off", oscillatorOut, false, {}, CableStyle::bypassPicker, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto style = canvas.getCableStyle();
        style.pickerMode = c.pickerMode;
        // The style is set while the picker is closed, because changing the mode would close an
        // open one.
        canvas.setCableStyle (style);
        said.clear();
        const auto opened = picker().openForSocket (c.socket, c.fromDrag, { c.movingCable, {}, false });
        ASSERT_EQ (opened, ! c.cableIndexes.empty());
        std::vector<int> indexes;
        for (const auto& item : picker().getItems())
            indexes.push_back (item.cableIndex);
        EXPECT_EQ (indexes, c.cableIndexes);
        EXPECT_EQ (picker().isVisible(), opened);
        EXPECT_EQ (said.contains ("Drag a cable plug, or choose + to add a cable. Escape closes the picker."),
                   opened && ! c.fromDrag);
        picker().close();
    }

    // The canvas is 1000 high, so a reserved band of 996 leaves only 4 pixels for the picker.
    canvas.setReservedArea (996, 200);
    EXPECT_FALSE (picker().openForSocket (oscillatorOut, false)) << "no room below the reserved band";
}

TEST_F (CablePickerFixture, OpensSmallAndTwistedAndSettlesIn180Milliseconds)
{
    ASSERT_TRUE (picker().openForSocket (oscillatorOut, false));
    EXPECT_FLOAT_EQ (picker().getScale(), 0.12f);
    // Twisted back by 42 degrees: the first item starts left of straight above.
    const auto twisted = picker().transformed (picker().getItems()[0].position);
    EXPECT_LT (twisted.x, picker().transformedBounds().getCentreX() - 1.0f);

    runTo (1090.0);
    // Opening began at 1000, so this is halfway through 180 ms. The missing 0.88 of the scale
    // shrinks with the cube of the time left: 0.5 cubed is 0.125, which gives a scale of 0.89.
    EXPECT_NEAR (picker().getScale(), 1.0f - 0.88f * 0.125f, 0.01f);
    runTo (1180.0);
    EXPECT_FLOAT_EQ (picker().getScale(), 1.0f);
    // At rest the first item sits straight above the ring's centre.
    const auto first = picker().transformed (picker().getItems()[0].position);
    EXPECT_NEAR (first.x, picker().transformedBounds().getCentreX(), 0.01f);

    // Closing runs back; no item can be hovered meanwhile; then it is gone.
    picker().beginClose();
    EXPECT_TRUE (picker().isClosing());
    // The pointer goes where the first item was at rest, a spot that would count as a hover if the
    // picker were not closing.
    picker().mouseMove (at (first));
    EXPECT_EQ (picker().getHoveredItem(), -1);
    // Closing began at 1180. After 90 ms the picker is smaller but still open, and by 1400 it has
    // closed and hidden itself.
    runTo (1270.0);
    EXPECT_TRUE (picker().isOpen());
    EXPECT_LT (picker().getScale(), 1.0f);
    runTo (1400.0);
    EXPECT_FALSE (picker().isOpen());
    EXPECT_FALSE (picker().isVisible());

    auto style = canvas.getCableStyle();
    style.pickerMode = CableStyle::stripPicker;
    canvas.setCableStyle (style);
    ASSERT_TRUE (picker().openForSocket (oscillatorOut, false));
    // The key goes to the canvas, which reports it as used. No messages are pumped before the next
    // check, so the strip has to close within this call.
    EXPECT_TRUE (canvas.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (picker().isOpen()) << "Escape closes it; the strip at once";
    ASSERT_TRUE (picker().openForSocket (oscillatorOut, false));
    style.pickerMode = CableStyle::radialPicker;
    canvas.setCableStyle (style);
    EXPECT_FALSE (picker().isOpen()) << "a new picker mode closes it";
}

TEST_F (CablePickerFixture, HoverNamesTheOtherEndOrOffersANewCable)
{
    ASSERT_TRUE (picker().openForSocket (oscillatorOut, false));
    runTo (1200.0);
    const auto& items = picker().getItems();
    // Opening by a press has already put its hint in the list; without clearing it the comparison
    // below would fail.
    said.clear();
    picker().mouseMove (at (picker().transformed (items[1].position)));
    EXPECT_EQ (picker().getHoveredItem(), 1);
    EXPECT_EQ (picker().hoveredCableIndex(), 1);
    picker().mouseMove (at (picker().transformed (items.back().position)));
    // A second move one pixel further stays on the same item, and the text must not be repeated:
    // two items hovered, two texts.
    picker().mouseMove (at (picker().transformed (items.back().position) + juce::Point (1.0f, 0.0f)));
    EXPECT_EQ (said, juce::StringArray ({ "Multimode Filter / L", "Add a cable." }));

    picker().mouseExit (at ({}));
    EXPECT_EQ (picker().getHoveredItem(), -1);
}

TEST_F (CablePickerFixture, OnlyAnIdlePickerTakesThePointerInsideItsOutline)
{
    ASSERT_TRUE (picker().openForSocket (oscillatorOut, false));
    runTo (1200.0);
    const auto centre = picker().transformedBounds().getCentre().roundToInt();
    const auto outside = picker().transformedBounds().getTopLeft().roundToInt() + juce::Point (1, 1);
    EXPECT_TRUE (picker().hitTest (centre.x, centre.y));
    EXPECT_FALSE (picker().hitTest (outside.x, outside.y)) << "the ring's box corner";
    EXPECT_TRUE (picker().isOpenAndIdle());
    // A picker opened by a press offers no place for a dragged plug, even right on its + item.
    EXPECT_FALSE (picker().draggedPlugPosition (picker().transformed (picker().getItems().back().position)));

    // Opens again without closing first. From here the picker belongs to a cable drag, so it lets
    // the pointer through and answers with a plug position instead.
    ASSERT_TRUE (picker().openForSocket (filterIn, true));
    runTo (1400.0);
    EXPECT_FALSE (picker().isOpenAndIdle());
    const auto middle = picker().transformedBounds().getCentre().roundToInt();
    EXPECT_FALSE (picker().hitTest (middle.x, middle.y)) << "opened under a dragged cable";
    const auto slot = picker().transformed (picker().getItems().back().position);
    // Two pixels off the + item, the plug snaps to the item's exact centre; 100 pixels away it
    // gets no position.
    EXPECT_EQ (picker().draggedPlugPosition (slot + juce::Point (2.0f, 0.0f)), std::optional (slot));
    EXPECT_FALSE (picker().draggedPlugPosition (slot + juce::Point (100.0f, 0.0f)));
}

TEST_F (CablePickerFixture, FollowsItsSocketAndClosesWhenThePatchMovesOn)
{
    ASSERT_TRUE (picker().openForSocket (oscillatorOut, false));
    runTo (1200.0);
    const auto before = picker().transformedBounds();

    document.setView (40.0f, 30.0f, 0.8f, true);
    test::pumpMessages();
    EXPECT_TRUE (picker().isOpen());
    // Only the pan changes, and the zoom stays at 0.8, so the picker moves by the same 40 and 30
    // pixels without being resized.
    EXPECT_EQ (picker().transformedBounds(), before.translated (40.0f, 30.0f));

    // A far end that moves takes its fanned cable along.
    const auto farEnd = [this] { return picker().getItems()[2].geometry.path.getBounds().getRight(); };
    const auto reachBefore = farEnd();
    document.moveModules ({ { 4, { 700.0f, 800.0f } } }, { 160.0f, 0.0f });
    test::pumpMessages();
    ASSERT_TRUE (picker().isOpen());
    // The fanned path is in canvas units, so it grows by the full 160 and not by the 128 pixels
    // that this makes at zoom 0.8.
    EXPECT_NEAR (farEnd(), reachBefore + 160.0f, 1.0f);

    document.removeCable (cable (1, 0, 4, multimodeFilterModule::left));
    test::pumpMessages();
    EXPECT_FALSE (picker().isOpen()) << "its cables changed";

    // A module drawn over its socket closes it.
    ASSERT_TRUE (picker().openForSocket (oscillatorOut, false));
    const auto socket = socketCanvasPosition (canvas.getState().patch, oscillatorOut);
    // The new module starts 40 units left of and above the socket, so its body lies over it, and
    // as the newest module it is drawn above the oscillator.
    const auto added =
        document.addModule (kind::noise, socket - juce::Point (40.0f, 40.0f), std::nullopt, 0, false);
    ASSERT_GT (added, 0);
    test::pumpMessages();
    EXPECT_FALSE (picker().isOpen()) << "its socket is covered";
}

TEST_F (CablePickerFixture, FannedCablesEndAtTheirPlugsAndPaintInTheirColours)
{
    ASSERT_TRUE (picker().openForSocket (oscillatorOut, false));
    runTo (1200.0);
    const auto view = canvas.getView();
    for (const auto& item : picker().getItems())
    {
        if (! item.cable)
            continue;
        const auto* fanned = picker().geometryForCable (item.cableIndex);
        // Compares addresses: the picker must hand out the geometry held by the item itself, not
        // an equal copy.
        ASSERT_EQ (fanned, &item.geometry);
        const auto plug = view.screenToCanvas (picker().transformed (item.position));
        EXPECT_LT (fanned->path.getBounds().getTopLeft().getDistanceFrom (plug), 400.0f);
        juce::Point<float> start;
        // The path is in canvas units, so the plug's screen position was converted first. The
        // nearest point of the path is written to `start`.
        fanned->path.getNearestPoint (plug, start);
        EXPECT_LT (start.getDistanceFrom (plug), 1.0f) << "the fanned cable leaves from its plug";
        EXPECT_EQ (fanned->colour, canvas.getCableGeometry().geometries()[(size_t) item.cableIndex].colour);
    }
    // Cable 3 joins two filters and is not fanned out from this socket, so there is no geometry
    // for it.
    EXPECT_EQ (picker().geometryForCable (3), nullptr);

    juce::Image image (juce::Image::ARGB, canvas.getWidth(), canvas.getHeight(), true,
                       juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        picker().paintEntireComponent (g, false);
    }
    // Item positions serve directly as image pixels here, so the picker is painted into an image
    // as large as the canvas.
    const auto plug = picker().transformed (picker().getItems()[0].position).roundToInt();
    EXPECT_EQ (image.getPixelAt (plug.x, plug.y), juce::Colour (cablecolours::audio)) << "the plug's core";
    const auto corner = picker().transformedBounds().getTopLeft().roundToInt();
    EXPECT_EQ (image.getPixelAt (corner.x, corner.y).getAlpha(), 0) << "clipped to the ring";

    juce::RectangleList<int> region (canvas.getLocalBounds());
    // What is cut out must follow the ring, not its box: the centre leaves the region, while the
    // box corner that was painted clear stays in it.
    picker().excludeFromRegion (region, {});
    EXPECT_FALSE (region.containsPoint (picker().transformedBounds().getCentre().roundToInt()));
    EXPECT_TRUE (region.containsPoint (corner));
}
} // namespace
} // namespace nodewharf
