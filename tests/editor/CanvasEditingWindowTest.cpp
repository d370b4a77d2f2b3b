/*
 * Drives the patch canvas with real pointer events and checks the document that results.
 * openWithPair loads a known patch at a fixed pan and zoom, onScreen turns a socket into a desktop
 * position, and dragWithPointer performs the gesture between two such points. The window handles
 * input through its message loop, so the tests pump messages until a status line, dialog or
 * document change appears. The window must be on the desktop while a gesture runs.
 */
#include "../canvas/CanvasTestPatches.h"
#include "canvas/CableGeometry.h"
#include "document/RecordHelpers.h"
#include "editor/WindowFixture.h"

using namespace nodewharf;
using nodewharf::test::moveTo;
using nodewharf::test::pumpMessages;
using nodewharf::test::pumpUntil;
using nodewharf::test::xdotool;

namespace
{
/** Real pointer gestures on the window's canvas: two filters side by side, the first feeding the second. */
class CanvasEditingWindowTest : public nodewharf::test::WindowFixture
{
protected:
    void openWithPair (int feedbackChoice)
    {
        processor->setFeedbackConnections (feedbackChoice);
        open();
        Patch patch;
        // The returned reference is used at once, since adding the second module may move the
        // first in memory.
        addModule (patch, kind::filter, 1).x = 64.0f;
        patch.modules.back().y = 64.0f;
        auto& second = addModule (patch, kind::filter, 2);
        second.x = 560.0f;
        second.y = 64.0f;
        connect (patch, 1, 0, 2, 0);
        DocumentState state;
        state.patch = std::move (patch);
        // No pan and a zoom of 0.8 are what the pixel sums in the tests assume.
        state.panX = state.panY = 0.0f;
        state.zoom = 0.8f;
        processor->getDocument().replaceState (state, true);
        // A failed assertion ends only this helper, not the test that called it.
        ASSERT_TRUE (canvasShowsDocument());
    }

    PatchCanvas& canvas() { return window().getCanvas(); }

    juce::Point<int> onScreen (SocketRef socket)
    {
        const auto local = canvas().canvasToScreen (socketCanvasPosition (canvas().getState().patch, socket));
        return canvas().localPointToGlobal (local).roundToInt();
    }

    /** Presses at `from`, moves there in steps and lets go; a screenshot is taken half way. */
    void dragWithPointer (juce::Point<int> from, juce::Point<int> to, const juce::String& screenshot = {})
    {
        ASSERT_TRUE (moveTo (from));
        ASSERT_TRUE (xdotool ({ "mousedown", "1" }));
        // Moves sent before JUCE has taken the press would not count as a drag.
        ASSERT_TRUE (
            pumpUntil ([] { return juce::Desktop::getInstance().getMainMouseSource().isDragging(); }))
            << "JUCE never took the press";
        for (int step = 1; step <= 6; ++step)
        {
            // Multiplying before dividing makes the sixth step land exactly on the target: an
            // offset of 50 goes 8, 16, 25, 33, 41, 50.
            ASSERT_TRUE (moveTo (from + (to - from) * step / 6));
            if (step == 3 && screenshot.isNotEmpty())
            {
                // Only an expectation, so a failed capture still goes on to release the button.
                EXPECT_TRUE (
                    nodewharf::test::captureScreen (window().getScreenBounds(), screenshot).existsAsFile());
            }
        }
        ASSERT_TRUE (xdotool ({ "mouseup", "1" }));
        ASSERT_TRUE (
            pumpUntil ([] { return ! juce::Desktop::getInstance().getMainMouseSource().isDragging(); }))
            << "JUCE never took the release";
    }

    /** Waits until the canvas's status line reads `text`: what the window says once it handled a gesture. */
    testing::AssertionResult statusReads (const juce::String& text)
    {
        if (pumpUntil ([&] { return window().getCanvasStatusLine().getText() == text; }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "the status line reads \"" << window().getCanvasStatusLine().getText() << "\", not \""
               << text << "\"";
    }

    std::vector<CableRecord> cables() { return processor->getDocument().copyState().patch.cables; }
};
} // namespace

TEST_F (CanvasEditingWindowTest, ACableDraggedFromAnOutputToAnInputIsOneCableAndOneUndoStep)
{
    openWithPair (ui::feedbackAsk);
    nodewharf::test::OnDesktop shown (*editor);
    dragWithPointer (onScreen ({ 1, 1, true }), onScreen ({ 2, 1, false }), "canvas-cable-drag");
    ASSERT_EQ (cables().size(), 2u);
    EXPECT_EQ (cables().back(), cable (1, 1, 2, 1));
    // A single undo must take back the whole gesture.
    processor->getDocument().undo();
    EXPECT_EQ (cables().size(), 1u);

    // Module 1 already feeds module 2, so this cable would close a loop.
    dragWithPointer (onScreen ({ 2, 0, true }), onScreen ({ 1, 0, false }));
    EXPECT_TRUE (pumpUntil ([this] { return window().getPatchChoiceDialog() != nullptr; }))
        << "a loop asks for a placement";
    // Nothing is connected while the dialog waits for an answer.
    EXPECT_EQ (cables().size(), 1u);
}

TEST_F (CanvasEditingWindowTest, TheRememberedFeedbackChoiceDecidesTheLoop)
{
    const struct
    {
        int choice;
        size_t cables, modules;
        juce::String said;
    } cases[] = {
        { ui::feedbackSkip, 1, 2, "Connection skipped." },
        { ui::feedbackDelayedCable, 2, 2, "Feedback cable connected with a one-sample delay." },
        { ui::feedbackAddDelay, 3, 3, "Feedback Delay connected." },
    };
    for (const auto& c : cases)
    {
        openWithPair (c.choice);
        {
            nodewharf::test::OnDesktop shown (*editor);
            dragWithPointer (onScreen ({ 2, 0, true }), onScreen ({ 1, 0, false }));
            // Waited for before the document is copied, as the message shows that the gesture has
            // been handled.
            EXPECT_TRUE (statusReads (c.said));
            const auto state = processor->getDocument().copyState();
            EXPECT_EQ (state.patch.cables.size(), c.cables) << c.said;
            EXPECT_EQ (state.patch.modules.size(), c.modules) << c.said;
        }
        // The editor goes only once it is off the desktop.
        editor.reset();
    }
}

TEST_F (CanvasEditingWindowTest, AnInputPlugDroppedOnEmptySpaceDisconnectsAndAModuleDragSnaps)
{
    openWithPair (ui::feedbackAsk);
    nodewharf::test::OnDesktop shown (*editor);
    // In canvas units 400 / 0.8 = 500 and 640 / 0.8 = 800, well below the modules' top at 64.
    const auto below = canvas().localPointToGlobal (juce::Point (400, 640));
    dragWithPointer (onScreen ({ 2, 0, false }), below);
    EXPECT_TRUE (statusReads ("Wire disconnected."));
    EXPECT_TRUE (cables().empty());

    // 36 right of and 16 below module 1's corner, which is on its header.
    const auto header =
        canvas().localPointToGlobal (canvas().canvasToScreen ({ 100.0f, 80.0f }).roundToInt());
    dragWithPointer (header, header + juce::Point (50, 30));
    EXPECT_TRUE (pumpUntil (
        [this] { return findModuleById (processor->getDocument().copyState().patch, 1)->x != 64.0f; }))
        << "the header's drag moved nothing";
    // Kept in a variable because moved points into this copy.
    const auto after = processor->getDocument().copyState();
    const auto* moved = findModuleById (after.patch, 1);
    ASSERT_NE (moved, nullptr);
    EXPECT_EQ (moved->x, 128.0f) << "64 + 50 / 0.8 = 126.5, on the grid";
    // 64 + 30 / 0.8 = 101.5, which snaps down to 96.
    EXPECT_EQ (moved->y, 96.0f);
    processor->getDocument().undo();
    EXPECT_EQ (findModuleById (processor->getDocument().copyState().patch, 1)->x, 64.0f);
}
