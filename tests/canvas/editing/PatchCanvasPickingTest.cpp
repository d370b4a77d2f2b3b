/*
 * Exercises the picker that fans out the cables of one socket, so that a single cable can be
 * selected, moved or added to. It opens in two ways: by a press on a socket with several cables,
 * or under a cable that is being dragged onto an input already in use. The picker opens and closes
 * by an animation on the rig's clock, so the tests call settle before they rely on where its items
 * are. Results are checked on the document's cables, the canvas's selection and the picker's own
 * state.
 */
#include "CanvasEditingRig.h"

#include "canvas/editing/CablePicker.h"
#include "catalogue/entries/ToneIndexes.h"

namespace nodewharf
{
namespace
{
namespace filter = multimodeFilterModule;

/** An oscillator feeding the left inputs of three filters in a square; the fourth filter is unpatched. */
class CablePicking : public test::CanvasEditingRig
{
protected:
    void SetUp() override
    {
        Patch patch;
        addModule (patch, kind::oscillator, 1).y = 300.0f;
        for (int32_t id = 2; id <= 5; ++id)
        {
            // The local name hides the namespace alias, but filter::left below still reaches the
            // alias, because a name before :: is looked up only among namespaces and types.
            auto& filter = addModule (patch, kind::filter, id);
            // The ids map to columns and rows: 4 gives (4 - 2) % 2 = 0 and (4 - 2) / 2 = 1, so
            // that filter sits at x 700, y 500.
            filter.x = 700.0f + 400.0f * (float) ((id - 2) % 2);
            filter.y = 500.0f * (float) ((id - 2) / 2);
            if (id != 5)
                connect (patch, 1, 0, id, filter::left);
        }
        load (patch);
        canvas->setCableStyle (styleWith (CableStyle::radialPicker));
    }

    static CableStyle styleWith (int mode)
    {
        CableStyle style;
        style.pickerMode = mode;
        return style;
    }

    PatchCanvas::CablePicker& picker() { return canvas->getCablePicker(); }

    /** Lets the picker's animation finish on the canvas clock: open at full size, or closed. */
    void settle()
    {
        // The clock has to move first, since the animation takes its time from it and pumping
        // messages alone would not advance it.
        clockMs += 400.0;
        EXPECT_TRUE (test::pumpMessagesUntil (
            [&] { return ! picker().isOpen() || (! picker().isClosing() && picker().getScale() == 1.0f); }))
            << "the picker's animation never finished";
    }

    /** Opens the picker on the oscillator's output and lets it settle. */
    void openOnOutput()
    {
        click (at (out));
        settle();
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller
        // still runs on.
        ASSERT_TRUE (picker().isOpenAndIdle());
    }

    /** Where the picker shows an item now. */
    juce::Point<float> item (int index)
    {
        return picker().transformed (picker().getItems()[(size_t) index].position);
    }
    // The plus item comes after all the cables, so its index equals the number of cables shown.
    int plusItem() { return (int) picker().getItems().size() - 1; }

    const SocketRef out { 1, 0, true };
    const SocketRef filterIn (int32_t id, int port = filter::left) const { return { id, port, false }; }
};

TEST_F (CablePicking, APressOnASocketWithSeveralCablesOpensThePickerInsteadOfADrag)
{
    click (at (out));
    EXPECT_TRUE (picker().isOpen());
    EXPECT_EQ (picker().getSocket(), out);
    // Three cables and the plus item.
    EXPECT_EQ (picker().getItems().size(), 4u);
    EXPECT_FALSE (canvas->getInteraction().dragSource.has_value());
    EXPECT_TRUE (saidLast ("Drag a cable plug, or choose + to add a cable. Escape closes the picker."));

    // One cable is not enough: the press on that socket starts a cable as before.
    picker().close();
    SocketRef filterOut { 2, filter::leftOut, true }, otherIn = filterIn (4, filter::right);
    document.connect (filterOut, otherIn, std::nullopt, nullptr);
    press (at (filterOut));
    EXPECT_FALSE (picker().isOpen());
    EXPECT_TRUE (canvas->getInteraction().dragSource.has_value());
    release (at (filterOut));
}

TEST_F (CablePicking, AClickOnAPlugSelectsItsCableAndADragMovesIt)
{
    openOnOutput();
    const auto first = item (0);
    press (first);
    EXPECT_EQ (picker().armedPickerItem, 0) << "a radial plug is only armed by its press";
    // This move is about 2.2 pixels long, short enough for the release to count as a click on the
    // plug.
    drag (first + juce::Point (2.0f, 1.0f));
    EXPECT_FALSE (canvas->getInteraction().dragSource.has_value()) << "within 4 pixels nothing moves";
    release (first + juce::Point (2.0f, 1.0f));
    EXPECT_EQ (canvas->getSelectedCable(), picker().getItems()[0].cableIndex);
    EXPECT_EQ (picker().armedPickerItem, -1);
    EXPECT_TRUE (picker().isOpenAndIdle());

    // Dragged out, the oscillator's end of its cable into filter 2 moves to filter 5's output.
    const auto moved = *picker().getItems()[0].cable;
    // Filter 5 has no cables at first, so a cable found at its output can only be the one that was
    // moved there.
    const SocketRef otherSource { 5, filter::leftOut, true };
    dragFromTo (item (0), at (otherSource));
    const auto now = cables();
    // The count stays at 3 because the old connection goes as the new one comes. Both belong to
    // one undo step; were they two, the single undo below would leave only 2 cables.
    EXPECT_EQ (now.size(), 3u);
    EXPECT_EQ (std::count (now.begin(), now.end(), moved), 0);
    EXPECT_EQ (std::count (now.begin(), now.end(), CableRecord { otherSource, moved.to, false }), 1);
    EXPECT_TRUE (! picker().isOpen() || picker().isClosing()) << "taking a plug closes the picker";
    document.undo();
    const auto undone = cables();
    EXPECT_EQ (undone.size(), 3u);
    EXPECT_EQ (std::count (undone.begin(), undone.end(), moved), 1) << "one undo step";
}

TEST_F (CablePicking, ThePlusItemStartsANewCableFromThePickersSocket)
{
    openOnOutput();
    press (item (plusItem()));
    EXPECT_TRUE (saidLast ("Connect to a matching port. Escape cancels."));
    // The plus item starts its cable at the press itself, while a plug waits until the pointer has
    // moved.
    ASSERT_TRUE (canvas->getInteraction().dragSource.has_value());
    EXPECT_EQ (*canvas->getInteraction().dragSource, out);
    for (int step = 1; step <= 4; ++step)
        drag (item (plusItem()) + (at (filterIn (5)) - item (plusItem())) * ((float) step / 4.0f));
    release (at (filterIn (5)));
    EXPECT_EQ (cables().size(), 4u);
    EXPECT_TRUE (saidLast ("Connected."));
}

TEST_F (CablePicking, APressBesideThePlugsClosesThePicker)
{
    struct Case
    {
        const char* what;
        int mode;
        bool outside;
        /** The press carries on to what lies under it. */
        bool passesThrough;
    };
    // Only the strip lets the press through to the canvas; the radial picker uses it up, whether
    // it falls inside or outside.
    const Case cases[] = {
        { "radial, inside between plugs", CableStyle::radialPicker, false, false },
        { "radial, outside", CableStyle::radialPicker, true, false },
        { "strip, outside", CableStyle::stripPicker, true, true },
    };
    const auto background = juce::Point (400.0f, 900.0f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        canvas->setCableStyle (styleWith (c.mode));
        openOnOutput();
        // The middle of the radial picker lies between its plugs, and the assertion below makes
        // sure that no item is hit there.
        const auto point = c.outside ? background : picker().transformedBounds().getCentre();
        ASSERT_LT (picker().itemAt (point), 0);
        press (point, left);
        EXPECT_TRUE (! picker().isOpen() || picker().isClosing());
        // On empty canvas a press that gets through starts either a lasso or a pan, so either one
        // counts as proof.
        EXPECT_EQ (canvas->getInteraction().lassoActive || canvas->getInteraction().panningView,
                   c.passesThrough);
        release (point, left);
        // Closing is animated too, and the next case must not click the socket while the old
        // picker is still there.
        settle();
        EXPECT_FALSE (picker().isOpen());
    }
}

TEST_F (CablePicking, ATouchTapOnAPlugIsHeldBackThenSelectsItsCable)
{
    click (at (out));
    settle();
    // The last two arguments make this a touch with index 3, and the release has to carry the same
    // index to end the same gesture.
    press (item (1), left, true, 3);
    EXPECT_TRUE (canvas->getInteraction().deferredPress.has_value());
    EXPECT_EQ (picker().armedPickerItem, -1) << "nothing is armed before the tap resolves";
    // Even after 900 ms the long press check must give nothing, so that the release still resolves
    // as a tap and selects the cable.
    clockMs += 900.0;
    EXPECT_FALSE (canvas->checkLongPress (clockMs).has_value()) << "a held plug waits for its release";
    release (item (1), left, true, 3);
    EXPECT_EQ (canvas->getSelectedCable(), picker().getItems()[1].cableIndex);
    EXPECT_EQ (canvas->getInteraction().gestureTouchIndex, -1);
}

TEST_F (CablePicking, ADraggedCableOpensThePickerOnAnInputWithCablesAndDropsIntoItsPlusSlot)
{
    // A new cable from filter 5's output rests on filter 2's input, which holds the oscillator's cable.
    const SocketRef source { 5, filter::leftOut, true };
    press (at (source));
    // A first move away from the socket gets the drag going before the cable is brought to the
    // input.
    drag (at (source) + juce::Point (0.0f, -40.0f));
    drag (at (filterIn (2)));
    // Under a dragged cable one existing cable is enough to open the picker, whereas a plain press
    // needs more than one.
    ASSERT_TRUE (picker().isOpen());
    EXPECT_TRUE (picker().isOpenedFromDrag());
    EXPECT_EQ (picker().getSocket(), filterIn (2));
    EXPECT_FALSE (picker().hitTest ((int) at (filterIn (2)).x, (int) at (filterIn (2)).y))
        << "a picker under a dragged cable never takes the pointer";
    settle();

    const auto slot = item (plusItem());
    drag (slot);
    ASSERT_TRUE (canvas->getInteraction().hoverTarget.has_value());
    // Over the plus slot the target is still the input the picker belongs to, so the drop connects
    // there although the pointer is elsewhere.
    EXPECT_EQ (*canvas->getInteraction().hoverTarget, filterIn (2));
    EXPECT_EQ (canvas->draggedPlugEndPoint(), canvas->screenToCanvas (slot)) << "the plug snaps into +";
    release (slot);
    EXPECT_FALSE (picker().isOpen());
    const auto now = cables();
    // The input now holds two cables, which brings the three loaded ones to 4.
    EXPECT_EQ (now.size(), 4u);
    EXPECT_EQ (std::count (now.begin(), now.end(), CableRecord { source, filterIn (2), false }), 1);
    EXPECT_EQ (std::count (now.begin(), now.end(), CableRecord { out, filterIn (2), false }), 1)
        << "the cable already there stays";
}

TEST_F (CablePicking, ACableThatLeavesOrIsCancelledClosesThePickerUnderIt)
{
    const SocketRef source { 5, filter::leftOut, true };
    press (at (source));
    drag (at (source) + juce::Point (0.0f, -40.0f));
    drag (at (filterIn (3)));
    settle();
    ASSERT_TRUE (picker().isOpenedFromDrag());
    // Moving off the picker only starts its closing animation, so it counts as open until it has
    // settled; the cancel further down skips the animation.
    drag ({ 300.0f, 950.0f });
    EXPECT_TRUE (picker().isClosing());
    settle();
    EXPECT_FALSE (picker().isOpen());

    // The cable is still held from the first press, so coming back to the input opens the picker
    // again without a new one.
    drag (at (filterIn (3)));
    ASSERT_TRUE (picker().isOpen());
    canvas->cancelInteraction();
    EXPECT_FALSE (picker().isOpen()) << "a picker under a cancelled cable closes at once";
    EXPECT_EQ (cables().size(), 3u);
}

TEST_F (CablePicking, TheZoomToolLeavesAnIdlePickerOpenAndTakesPressesOverIt)
{
    openOnOutput();
    canvas->setWorkspaceTool (2);
    EXPECT_TRUE (picker().isOpenAndIdle());
    // The press over a module inside the picker's reach zooms instead of pressing the module.
    const auto zoom = canvas->getState().zoom;
    click (header (1));
    EXPECT_GT (canvas->getState().zoom, zoom);
    // The header press would normally begin a module move, so this shows that the tool took it
    // first.
    EXPECT_FALSE (canvas->getInteraction().movingModules);
}
} // namespace
} // namespace nodewharf
