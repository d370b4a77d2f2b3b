/*
 * Tests how cables are made, moved, dropped and refused on the canvas by sending it presses, drags
 * and releases directly. Each test loads a patch, acts on sockets through the positions that at()
 * gives, and then checks the cables, the last spoken message and the canvas's interaction state. A
 * cable in progress is held in the interaction as dragSource, which must be empty again once the
 * cable is connected or cancelled. When a cable would close a loop, the canvas asks through a
 * callback and changes the patch only after the answer.
 */
#include "CanvasEditingRig.h"

#include "support/PixelProbes.h"

namespace nodewharf
{
namespace
{
class CableDragging : public test::CanvasEditingRig
{
protected:
    /** Two filters side by side, nothing patched. */
    void loadPair()
    {
        Patch patch;
        addModule (patch, kind::filter, 1);
        addModule (patch, kind::filter, 2).x = 600.0f;
        load (patch);
    }

    // A socket is given as module id, socket index and whether it is an output, so out1 and in1
    // share an index but are different sockets.
    const SocketRef out1 { 1, 0, true }, in1 { 1, 0, false }, out2 { 2, 0, true }, in2 { 2, 0, false };
};

TEST_F (CableDragging, ADraggedCableMakesOneCableAndOneUndoStep)
{
    loadPair();
    dragFromTo (at (out1), at (in2));
    ASSERT_EQ (cables().size(), 1u);
    EXPECT_EQ (cables()[0], cable (1, 0, 2, 0));
    EXPECT_TRUE (saidLast ("Connected."));
    EXPECT_FALSE (canvas->getInteraction().dragSource.has_value());

    // After one undo nothing may be left to undo. This also shows that loading the patch is not
    // itself an undo step.
    document.undo();
    EXPECT_TRUE (cables().empty());
    EXPECT_FALSE (document.canUndo());
}

TEST_F (CableDragging, TheDraggedCableIsDrawnToThePointer)
{
    loadPair();
    const juce::Point<float> pointer (500.0f, 800.0f);
    press (at (out1));
    drag (pointer);
    juce::Image image (juce::Image::ARGB, canvas->getWidth(), canvas->getHeight(), true,
                       juce::SoftwareImageType());
    // Works out a point that the cable should cover: the path from the socket to the pointer is
    // built in canvas coordinates with the canvas's own slack, and the point at 60% of its length
    // is turned into a pixel. That keeps the probe away from the socket and the pointer.
    const auto probeAt = [&]
    {
        const auto path =
            makeCablePath (socketCanvasPosition (canvas->getState().patch, out1),
                           canvas->screenToCanvas (pointer), canvas->getCableStyle().slack, 0.0f);
        return canvas->canvasToScreen (path.getPointAlongPath (path.getLength() * 0.6f)).roundToInt();
    };
    const auto probe = probeAt();
    {
        juce::Graphics g (image);
        canvas->paintEntireComponent (g, false);
    }
    // The wide tolerance of 60 leaves room for smoothed edges and shading, since one pixel of a
    // thin curve is seldom the pure cable colour.
    EXPECT_TRUE (test::isNear (image.getPixelAt (probe.x, probe.y), juce::Colour (0xFFEFB082), 60))
        << image.getPixelAt (probe.x, probe.y).toDisplayString (true);
    release (pointer);
}

TEST_F (CableDragging, ClickToConnectAndItsCancel)
{
    loadPair();
    click (at (out1));
    EXPECT_TRUE (saidLast ("Connect to a matching port. Escape cancels."));
    ASSERT_TRUE (canvas->getInteraction().dragSource.has_value()) << "a click leaves the drag pending";
    click (at (in2));
    EXPECT_EQ (cables().size(), 1u);
    EXPECT_FALSE (canvas->getInteraction().dragSource.has_value());

    // The first click starts a connection and the second, on the same socket, cancels it. The
    // cable made earlier must survive this.
    click (at (out2));
    click (at (out2));
    EXPECT_TRUE (saidLast ("Connection cancelled."));
    EXPECT_FALSE (canvas->getInteraction().dragSource.has_value());
    EXPECT_EQ (cables().size(), 1u);
}

TEST_F (CableDragging, APlugTakenAtItsInputMovesAddsOrDisconnects)
{
    Patch patch;
    addModule (patch, kind::filter, 1);
    addModule (patch, kind::filter, 2).x = 600.0f;
    addModule (patch, kind::filter, 3).y = 600.0f;
    connect (patch, 1, 0, 2, 0);
    load (patch);

    // The plug is taken from the input of module 2, so the end at module 1 stays fixed. Dropping
    // on another input moves the cable there. Dropping on an output keeps the old cable and adds a
    // second one from that output to the input where the plug was.
    const struct
    {
        const char* what;
        juce::Point<float> drop;
        std::vector<CableRecord> expected;
        juce::String said;
    } cases[] = {
        { "dropped on empty space", { 1200.0f, 900.0f }, {}, "Wire disconnected." },
        { "dropped on a module but no socket", header (3), {}, "Wire disconnected." },
        { "dropped on another input", at ({ 3, 1, false }), { cable (1, 0, 3, 1) }, "Connected." },
        { "dropped on an output",
          at ({ 3, 0, true }),
          { cable (1, 0, 2, 0), cable (3, 0, 2, 0) },
          "Connected." },
    };
    for (const auto& c : cases)
    {
        // The earlier case may have removed or moved the cable, so the patch is loaded again to
        // put a plug back at in2.
        load (patch);
        dragFromTo (at (in2), c.drop);
        EXPECT_EQ (cables(), c.expected) << c.what;
        EXPECT_TRUE (saidLast (c.said)) << c.what;
    }
}

TEST_F (CableDragging, ACtrlDragFromAnOutputMovesTheCablesSource)
{
    Patch patch;
    addModule (patch, kind::filter, 1);
    addModule (patch, kind::filter, 2).x = 600.0f;
    addModule (patch, kind::filter, 3).y = 600.0f;
    connect (patch, 1, 0, 2, 0);
    load (patch);
    // With Ctrl held, the end at the output is the one that moves: the source goes from module 1,
    // socket 0 to module 3, socket 1, and the target stays at module 2.
    dragFromTo (at (out1), at ({ 3, 1, true }), left | ctrl);
    EXPECT_EQ (cables(), std::vector<CableRecord> ({ cable (3, 1, 2, 0) }));
}

TEST_F (CableDragging, LockingCablesOrChangingTheToolEndsTheDragAndLockedSocketsIgnorePresses)
{
    loadPair();
    click (at (out1));
    canvas->setWorkspaceTool (1);
    EXPECT_FALSE (canvas->getInteraction().dragSource.has_value());
    // The first tool is restored so that the next click can start a new connection. Locking the
    // cables needs one in progress to show that it ends it.
    canvas->setWorkspaceTool (0);
    click (at (out1));
    canvas->setCablesLocked (true, false);
    EXPECT_FALSE (canvas->getInteraction().dragSource.has_value());
    // The same drag makes a cable in the first test of this class, so the empty list here comes
    // from the lock.
    dragFromTo (at (out1), at (in2));
    EXPECT_TRUE (cables().empty());
}

TEST_F (CableDragging, AFeedbackLoopAsksTheWindowAndEachAnswerDoesWhatItSays)
{
    ui::FeedbackDecision skip, delayedCable, insertDelay;
    delayedCable.connect = insertDelay.connect = true;
    delayedCable.mode = ui::FeedbackDecision::delayedCable;
    insertDelay.mode = ui::FeedbackDecision::insertDelay;
    // Every case starts with one cable and two modules. Skipping leaves them so, a delayed cable
    // adds one cable, and an inserted delay adds one module and two cables, giving three of each.
    const struct
    {
        const char* what;
        ui::FeedbackDecision answer;
        size_t cables, modules;
        bool feedbackCable;
        juce::String said;
    } cases[] = {
        { "skip", skip, 1, 2, false, "Connection skipped." },
        { "a one-sample cable", delayedCable, 2, 2, true,
          "Feedback cable connected with a one-sample delay." },
        { "a Feedback Delay", insertDelay, 3, 3, false, "Feedback Delay connected." },
    };
    for (const auto& c : cases)
    {
        Patch patch;
        addModule (patch, kind::filter, 1);
        addModule (patch, kind::filter, 2).x = 600.0f;
        connect (patch, 1, 0, 2, 0);
        load (patch);
        std::function<void (ui::FeedbackDecision)> pending;
        // The handler keeps the answer function instead of calling it, which holds the question
        // open so that the unchanged patch can be checked meanwhile.
        canvas->onAskFeedbackPlacement = [&pending] (std::function<void (ui::FeedbackDecision)> answer)
        { pending = std::move (answer); };

        // Module 1 already feeds module 2, so a cable from module 2 back to module 1 closes a
        // loop.
        dragFromTo (at (out2), at (in1));
        ASSERT_TRUE (pending != nullptr) << c.what;
        EXPECT_EQ (cables().size(), 1u) << "nothing changes while the window asks";
        pending (c.answer);
        test::pumpMessages();
        const auto state = document.copyState();
        EXPECT_EQ (state.patch.cables.size(), c.cables) << c.what;
        EXPECT_EQ (state.patch.modules.size(), c.modules) << c.what;
        // The newest cable is last in the list. It carries the feedback mark only when it closes
        // the loop itself; with an inserted module the loop runs through ordinary cables.
        EXPECT_EQ (state.patch.cables.back().feedback, c.feedbackCable) << c.what;
        EXPECT_TRUE (saidLast (c.said)) << c.what;
    }
}

TEST_F (CableDragging, AnAnswerAfterTheCanvasIsGoneDoesNothing)
{
    Patch patch;
    addModule (patch, kind::filter, 1);
    addModule (patch, kind::filter, 2).x = 600.0f;
    connect (patch, 1, 0, 2, 0);
    load (patch);
    std::function<void (ui::FeedbackDecision)> pending;
    canvas->onAskFeedbackPlacement = [&pending] (std::function<void (ui::FeedbackDecision)> answer)
    { pending = std::move (answer); };
    dragFromTo (at (out2), at (in1));
    ASSERT_TRUE (pending != nullptr);
    // The canvas is destroyed while the test still holds its answer function. Calling that
    // function must then neither reach the canvas nor add the cable, even though the answer is
    // yes.
    canvas.reset();
    ui::FeedbackDecision yes;
    yes.connect = true;
    pending (yes);
    EXPECT_EQ (cables().size(), 1u);
}

TEST_F (CableDragging, EdgeScrollIsFastestAtTheEdgeAndStopsInside)
{
    loadPair();
    press (at (out1));
    // Scrolling at the edge is tried with a cable drag under way, so the pointer is first moved 40
    // pixels to turn the press into a drag.
    drag (at (out1) + juce::Point (40.0f, 0.0f));
    ASSERT_TRUE (canvas->getInteraction().cableDragStarted);
    const auto scrollFrom = [this] (juce::Point<float> pointer)
    {
        drag (pointer);
        const auto before = canvas->getView();
        // The time is passed in rather than read from a clock, so each call covers exactly 50 ms:
        // 600 pixels per second for 0.05 seconds is 30 pixels.
        canvas->autoScrollDuringDrag (canvas->getInteraction().lastAutoScrollTime + 50.0);
        const auto after = canvas->getView();
        return juce::Point (after.panX - before.panX, after.panY - before.panY);
    };
    EXPECT_NEAR (scrollFrom ({ 0.0f, 500.0f }).x, 30.0f, 0.01f) << "600 px per second at the left edge";
    EXPECT_NEAR (scrollFrom ({ 1600.0f, 500.0f }).x, -30.0f, 0.01f);
    // A distance of 18 pixels from the edge gives half the speed, 300 pixels per second, and so 15
    // pixels in 50 ms.
    EXPECT_NEAR (scrollFrom ({ 18.0f, 500.0f }).x, 15.0f, 0.01f) << "half speed half way into the zone";
    EXPECT_EQ (scrollFrom ({ 800.0f, 500.0f }), juce::Point<float>());
    release ({ 800.0f, 500.0f });
}
} // namespace
} // namespace nodewharf
