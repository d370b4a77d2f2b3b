/*
 * Drives the canvas's cable picker with the desktop's own pointer, on a patch where one oscillator
 * output feeds several filters. Each test replaces the document's state and waits until the
 * canvas's copy of it holds the expected modules and cables, because the picker lists what the
 * canvas knows. Item and socket positions are then turned into canvas pixels and whole screen
 * pixels, where xdotool moves and clicks. What follows from a click or a move arrives through the
 * message loop, so results are awaited before the next step relies on them.
 */
#include "canvas/editing/CablePicker.h"
#include "catalogue/entries/ToneIndexes.h"
#include "editor/WindowFixture.h"

#include "../../document/PatchTestHelpers.h"

using namespace nodewharf;
using nodewharf::test::moveTo;
using nodewharf::test::pumpMessages;
using nodewharf::test::pumpUntil;
using nodewharf::test::xdotool;

namespace
{
using CablePickerWindowTest = nodewharf::test::WindowFixture;

// One patch serves both picker styles in turn. Nine cables leave the same output, enough to fill
// more than a handful of places in either layout.
TEST_F (CablePickerWindowTest, RingsAndStripFanASocketsCablesAndHoverNamesThem)
{
    open();
    nodewharf::test::OnDesktop shown (*editor);
    Patch patch;
    addModule (patch, kind::oscillator, 1).y = 320.0f;
    for (int32_t id = 2; id <= 10; ++id)
    {
        auto& filter = addModule (patch, kind::filter, id);
        // The nine filters form a grid of three columns and three rows: id 2 lands at (900, 0), id
        // 6 has index 4 and lands at (1300, 360), id 10 at (1700, 720).
        filter.x = 900.0f + 400.0f * (float) ((id - 2) % 3);
        filter.y = 360.0f * (float) ((id - 2) / 3);
        connect (patch, 1, 0, id, multimodeFilterModule::left);
    }
    DocumentState state;
    state.patch = patch;
    state.panX = 40.0f;
    state.panY = 40.0f;
    state.zoom = 0.45f;
    processor->getDocument().replaceState (state, true);
    auto& canvas = window().getCanvas();
    ASSERT_TRUE (pumpUntil (
        [&] {
            return canvas.getState().patch.modules.size() == 10 && canvas.getState().patch.cables.size() == 9;
        }))
        << "the canvas never showed the cables";

    auto& picker = canvas.getCablePicker();
    for (const auto mode : { CableStyle::radialPicker, CableStyle::stripPicker })
    {
        // Names the style in the message of a failure inside the loop, which would otherwise look
        // the same for both passes.
        SCOPED_TRACE (mode);
        auto style = canvas.getCableStyle();
        style.pickerMode = mode;
        canvas.setCableStyle (style);
        ASSERT_TRUE (picker.openForSocket ({ 1, 0, true }, false));
        // Nine cables and the plus, which is the last item.
        ASSERT_EQ (picker.getItems().size(), 10u);
        // The picker grows to its full size over a few frames.
        EXPECT_TRUE (pumpUntil ([&picker] { return picker.getScale() == 1.0f; })) << picker.getScale();

        // Taken after the scale has reached 1: a point worked out during the growth would no
        // longer lie on the item once the pointer got there.
        const auto plug =
            canvas.localPointToGlobal (picker.transformed (picker.getItems()[4].position)).roundToInt();
        ASSERT_TRUE (moveTo (plug));
        EXPECT_TRUE (pumpUntil ([&picker] { return picker.getHoveredItem() == 4; }))
            << "hovered item " << picker.getHoveredItem();
        // All nine cables end at the same input of a filter, so this text cannot tell one cable
        // from another. The index check above does that.
        EXPECT_TRUE (
            pumpUntil ([this] { return window().getCanvasStatusLine().getText() == "Multimode Filter / L"; }))
            << window().getCanvasStatusLine().getText();
        EXPECT_TRUE (nodewharf::test::captureScreen (canvas.getScreenBounds(),
                                                     mode == CableStyle::radialPicker ? "cable-picker-rings"
                                                                                      : "cable-picker-strip")
                         .existsAsFile());
        picker.close();
        // The next pass opens the picker again for the same socket, so it has to start from a
        // closed one.
        ASSERT_TRUE (pumpUntil ([&picker] { return ! picker.isOpen(); })) << "the picker stayed open";
    }
}

// The steps build on each other: the picker opened by the first click must still be open for the
// plus to be dragged.
TEST_F (CablePickerWindowTest, AClickOpensThePickerItsPlugSelectsAndItsPlusDrawsANewCable)
{
    open();
    nodewharf::test::OnDesktop shown (*editor);
    Patch patch;
    addModule (patch, kind::oscillator, 1).y = 320.0f;
    for (int32_t id = 2; id <= 4; ++id)
    {
        auto& filter = addModule (patch, kind::filter, id);
        filter.x = 900.0f + 400.0f * (float) (id - 2);
        connect (patch, 1, 0, id, multimodeFilterModule::left);
    }
    DocumentState state;
    state.patch = patch;
    state.panX = 40.0f;
    state.panY = 40.0f;
    state.zoom = 0.45f;
    processor->getDocument().replaceState (state, true);
    auto& canvas = window().getCanvas();
    ASSERT_TRUE (pumpUntil (
        [&] {
            return canvas.getState().patch.modules.size() == 4 && canvas.getState().patch.cables.size() == 3;
        }))
        << "the canvas never showed the cables";

    auto& picker = canvas.getCablePicker();
    // Looks the socket up in the canvas's patch on each call, so the point belongs to the modules
    // as they are shown.
    const auto screenOf = [&canvas] (SocketRef socket)
    {
        return canvas
            .localPointToGlobal (
                canvas.canvasToScreen (socketCanvasPosition (canvas.getState().patch, socket)))
            .roundToInt();
    };
    // Needs an open picker and an index below the item count, as the list is read without a check.
    const auto itemOnScreen = [&] (int index)
    {
        return canvas.localPointToGlobal (picker.transformed (picker.getItems()[(size_t) index].position))
            .roundToInt();
    };

    ASSERT_TRUE (moveTo (screenOf ({ 1, 0, true })));
    ASSERT_TRUE (nodewharf::test::click());
    // The items fan out from the socket: they are clicked where they stand once the opening has ended.
    ASSERT_TRUE (pumpUntil ([&picker] { return picker.isOpenAndIdle() && picker.getScale() == 1.0f; }))
        << "the picker did not open";

    ASSERT_TRUE (moveTo (itemOnScreen (1)));
    ASSERT_TRUE (nodewharf::test::click());
    // Read from the item and not assumed to be 1, since an item's place in the picker and its
    // cable's index in the patch are separate numbers.
    const auto chosen = picker.getItems()[1].cableIndex;
    EXPECT_TRUE (pumpUntil ([&] { return canvas.getSelectedCable() == chosen; }));
    // Choosing a cable leaves the picker open.
    EXPECT_TRUE (pumpUntil ([&picker] { return picker.isOpenAndIdle(); }));

    const auto plus = itemOnScreen ((int) picker.getItems().size() - 1);
    // The frequency input is free, as the loaded cables end at the left inputs, so the new cable
    // replaces none.
    const auto target = screenOf ({ 2, multimodeFilterModule::freq, false });
    ASSERT_TRUE (moveTo (plus));
    ASSERT_TRUE (xdotool ({ "mousedown", "1" }));
    // Moves sent before JUCE has seen the button go down would count as hovering and not as a
    // drag.
    ASSERT_TRUE (pumpUntil ([] { return juce::Desktop::getInstance().getMainMouseSource().isDragging(); }))
        << "JUCE saw no press";
    // For a target 200 pixels away the pointer stops at 20, 100 and 200 pixels, so the drag ends
    // exactly on the socket.
    for (const auto share : { 0.1f, 0.5f, 1.0f })
    {
        ASSERT_TRUE (moveTo (plus + ((target - plus).toFloat() * share).roundToInt()));
    }
    ASSERT_TRUE (xdotool ({ "mouseup", "1" }));
    // The result is left unused: after a timeout the expectations below tell whether the cable or
    // the closing failed.
    pumpUntil (
        [&] { return processor->getDocument().copyState().patch.cables.size() == 4u && ! picker.isOpen(); });
    const auto cables = processor->getDocument().copyState().patch.cables;
    EXPECT_EQ (cables.size(), 4u);
    // A count of exactly one rules out both a cable to another socket and a doubled one.
    EXPECT_EQ (std::count (cables.begin(), cables.end(),
                           CableRecord { { 1, 0, true }, { 2, multimodeFilterModule::freq, false }, false }),
               1);
    EXPECT_FALSE (picker.isOpen());
}
} // namespace
