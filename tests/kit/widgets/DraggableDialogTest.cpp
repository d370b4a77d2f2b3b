/*
 * Exercises a dialog in its two ways of use: as an overlay beside an anchor control, and as a
 * child that covers its parent and can run modally. A small subclass exposes the area that the
 * dialog hands to its layout hook, and a scene object builds the component tree an overlay needs.
 * The expectations are pixel rectangles, so a change to a margin, gap or title height shows up in
 * several tests at once.
 */
#include "kit/widgets/DraggableDialog.h"
#include "kit/widgets/DraggableDialogActionButton.h"
#include "support/MouseEvents.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace juce
{
// JUCE defines this function but keeps it out of its public headers, so it is declared here by
// hand and has to keep matching JUCE's own signature.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

using nodewharf::test::RecordingGraphicsContext;
using nodewharf::ui::DraggableDialog;

namespace
{
// Runs queued messages until none is left, without waiting for new ones: the argument true makes
// the call return false on an empty queue, which ends the loop. Messages posted by a handler are
// run too.
void pumpMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

class TestDialog : public DraggableDialog
{
public:
    TestDialog (int width, int height, bool scales = false, int lookStyle = 1)
        : DraggableDialog ("testDialog", "Rename", width, height, scales, lookStyle)
    {
    }

    juce::Rectangle<int> content;

protected:
    void layoutContent (juce::Rectangle<int> area) override { content = area; }
};

/** A window-sized parent with an anchor control and a dialog shown as an overlay beside it. */
struct OverlayScene
{
    // The order matters: the parent has its size before the child below copies it, and the anchor
    // is placed in the tree before the dialog is shown against it. The dialog is not added by
    // hand, since showAsOverlay puts it into the parent.
    OverlayScene (juce::Rectangle<int> parentSize, juce::Rectangle<int> anchorBounds, int boxWidth,
                  int boxHeight)
        : dialog (boxWidth, boxHeight)
    {
        parent.setBounds (parentSize);
        parent.setVisible (true);
        parent.addAndMakeVisible (underneath);
        underneath.setBounds (parent.getLocalBounds());
        underneath.addAndMakeVisible (anchor);
        anchor.setBounds (anchorBounds);
        dialog.showAsOverlay (anchor, [this] { ++dismissals; });
    }

    // Members are destroyed in reverse order, so the dialog goes before the anchor and the parent
    // it is attached to.
    juce::Component parent, underneath, anchor;
    TestDialog dialog;
    int dismissals = 0;
};
} // namespace

TEST (DraggableDialog, PlacesItsBoxBesideTheAnchor)
{
    // 400 x 400 leaves (12, 12, 376, 376). An anchor 100 wide in the middle has no 300 px on either side.
    struct Case
    {
        const char* what;
        juce::Rectangle<int> anchor;
        juce::Rectangle<int> expectBox;
    };
    // With a gap of 8 the first box starts at 350 - 8 - 300 = 42 and the second at 30 + 8 = 38,
    // both centred in the area's height: 12 + (376 - 80) / 2 = 160. In the third the strip above
    // runs from 12 to 120 - 8 = 112, so y is 12 + (100 - 80) / 2 = 22. A strip of exactly the
    // box's 80 does not count as room, as the fourth case shows.
    const Case cases[] = {
        { "room on the left", { 350, 150, 30, 30 }, { 42, 160, 300, 80 } },
        { "room on the right only", { 10, 150, 20, 30 }, { 38, 160, 300, 80 } },
        { "100 above and 60 below: centred in the strip above", { 150, 120, 100, 200 }, { 50, 22, 300, 80 } },
        { "80 above and 60 below: centred in the whole area", { 150, 100, 100, 220 }, { 50, 160, 300, 80 } },
        { "nothing above: the strip below", { 150, 12, 100, 168 }, { 50, 248, 300, 80 } },
        { "equal strips: the one below", { 150, 150, 100, 100 }, { 50, 283, 300, 80 } },
        { "anchor outside the area", { 500, 500, 20, 20 }, { 50, 160, 300, 80 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        OverlayScene scene ({ 0, 0, 400, 400 }, c.anchor, 300, 80);
        EXPECT_EQ (scene.dialog.getBounds(), juce::Rectangle<int> (0, 0, 400, 400));
        EXPECT_EQ (scene.dialog.getBoxBounds(), c.expectBox);
    }
}

TEST (DraggableDialog, ShrinksToTheAvailableAreaWithItsTitleBar)
{
    juce::Component parent;
    parent.setSize (200, 100);
    // Both boxes want a height of 128 but get 100 - 2 x 12 = 76; the flag decides whether the
    // title bar shrinks in proportion or keeps its 34.
    TestDialog scaling (300, 128, true), fixed (300, 128, false);
    for (auto* dialog : { &scaling, &fixed })
    {
        parent.addAndMakeVisible (dialog);
        dialog->setBounds (parent.getLocalBounds());
        EXPECT_EQ (dialog->getBoxBounds(), juce::Rectangle<int> (12, 12, 176, 76));
    }
    // 76 / 128 of 34 is 20.2; the margin is min (176 / 8, 14).
    EXPECT_EQ (scaling.getTitleBounds(), juce::Rectangle<int> (26, 12, 148, 20));
    EXPECT_EQ (scaling.content, juce::Rectangle<int> (26, 32, 148, 56));
    EXPECT_EQ (fixed.getTitleBounds(), juce::Rectangle<int> (26, 12, 148, 34));

    parent.setSize (500, 400); // follows its parent
    EXPECT_EQ (scaling.getBounds(), juce::Rectangle<int> (0, 0, 500, 400));
    // The wanted size is not lost by shrinking: with room again the box is back at 300 x 128,
    // centred.
    EXPECT_EQ (scaling.getBoxBounds(), juce::Rectangle<int> (100, 136, 300, 128));
}

TEST (DraggableDialog, CloseButtonTakesTheRightEndOfTheTitleBar)
{
    juce::Component parent;
    parent.setSize (400, 300);
    TestDialog dialog (300, 128);
    parent.addAndMakeVisible (dialog);
    // The header is set up before the bounds, so the layout that follows already makes room for
    // the button.
    dialog.initHeader ("testDialogClose");
    dialog.setBounds (parent.getLocalBounds());
    const auto* close = dialog.findChildWithID ("testDialogClose");
    ASSERT_NE (close, nullptr);
    EXPECT_TRUE (close->isVisible());
    // Box (50, 86, 300, 128), margin 14: title (64, 86, 272, 34); the button 22 square, 6 from the top.
    EXPECT_EQ (close->getBounds(), juce::Rectangle<int> (314, 92, 22, 22));
    // The title gives up the button's 22 and a gap of 4: 272 - 26 = 246.
    EXPECT_EQ (dialog.getTitleBounds(), juce::Rectangle<int> (64, 86, 246, 34));
}

TEST (DraggableDialog, DragsByItsTitleBarWithinTheInsetEdges)
{
    juce::Component parent;
    parent.setSize (400, 300);
    TestDialog dialog (200, 100);
    parent.addAndMakeVisible (dialog);
    dialog.setBounds (parent.getLocalBounds());
    ASSERT_EQ (dialog.getBoxBounds(), juce::Rectangle<int> (100, 100, 200, 100));

    nodewharf::test::dragWithMouse (dialog, { 150.0f, 180.0f }, { 400.0f, 100.0f }); // below the title bar
    EXPECT_EQ (dialog.getBoxBounds(), juce::Rectangle<int> (100, 100, 200, 100));

    nodewharf::test::dragWithMouse (dialog, { 150.0f, 110.0f }, { 180.0f, 130.0f });
    EXPECT_EQ (dialog.getBoxBounds(), juce::Rectangle<int> (130, 120, 200, 100));
    EXPECT_FALSE (dialog.isDragging());

    // Far beyond the corner the box stops 12 from the edges: x at 400 - 12 - 200 = 188, y at 12.
    nodewharf::test::dragWithMouse (dialog, { 150.0f, 130.0f }, { 900.0f, -500.0f });
    EXPECT_EQ (dialog.getBoxBounds(), juce::Rectangle<int> (188, 12, 200, 100));

    nodewharf::test::dragWithMouse (dialog, { 200.0f, 20.0f }, { 300.0f, 20.0f },
                                    juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (dialog.getBoxBounds(), juce::Rectangle<int> (188, 12, 200, 100));

    parent.setSize (420, 320); // once moved, the box stays where the user put it
    // A box that had not been moved would be centred again, at (110, 110).
    EXPECT_EQ (dialog.getBoxBounds(), juce::Rectangle<int> (188, 12, 200, 100));
}

TEST (DraggableDialog, OverlayLetsOutsideClicksThroughAndDismissesOnce)
{
    OverlayScene scene ({ 0, 0, 400, 400 }, { 350, 150, 30, 30 }, 300, 80);
    auto& dialog = scene.dialog;
    EXPECT_TRUE (dialog.isOverlay());
    // (5, 5) is outside the box, so hit testing falls through to the component under the overlay,
    // while (100, 200) lies in the box (42, 160, 300, 80).
    EXPECT_EQ (scene.parent.getComponentAt (5, 5), &scene.underneath);
    EXPECT_EQ (scene.parent.getComponentAt (100, 200), &dialog);

    EXPECT_FALSE (dialog.keyPressed (juce::KeyPress ('a')));
    EXPECT_TRUE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (scene.dismissals, 1);
    EXPECT_FALSE (dialog.isVisible());
    dialog.dismiss();
    EXPECT_EQ (scene.dismissals, 1);
}

TEST (DraggableDialog, ModalDialogDimsTheParentAndLeavesWithResultZero)
{
    juce::Component parent;
    parent.setSize (400, 300);
    TestDialog dialog (200, 100);
    parent.addAndMakeVisible (dialog);
    dialog.setBounds (parent.getLocalBounds());

    const auto recording = RecordingGraphicsContext::record (dialog);
    const auto dim = recording->fillsOfColour (juce::Colours::black.withAlpha ((juce::uint8) 0x47));
    ASSERT_EQ (dim.size(), 1u);
    EXPECT_EQ (dim.front()->bounds, juce::Rectangle<float> (0.0f, 0.0f, 400.0f, 300.0f));
    const auto* title = recording->findText ("Rename");
    ASSERT_NE (title, nullptr) << recording->describe();
    EXPECT_EQ (title->colour, juce::Colour (0xFFECE8DF));
    // Outside overlay mode the dialog leaves Escape unhandled and takes clicks beside its box, so
    // they do not reach what lies under it.
    EXPECT_FALSE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (dialog.hitTest (5, 5));

    // Starts at -1 so that a 0 proves the callback ran. The last argument of enterModalState keeps
    // JUCE from deleting the dialog, which lives on the stack.
    int result = -1;
    dialog.enterModalState (false, juce::ModalCallbackFunction::create ([&] (int r) { result = r; }), false);
    dialog.dismiss();
    // JUCE delivers the modal result through the message queue, so it arrives here and not inside
    // dismiss.
    pumpMessages();
    EXPECT_EQ (result, 0);
    EXPECT_FALSE (dialog.isCurrentlyModal());
}

TEST (DraggableDialog, BoxLooksByStyle)
{
    struct Case
    {
        const char* what;
        int style;
        juce::Colour fill, line, title;
    };
    const Case cases[] = {
        { "dark", 1, juce::Colour (0xFF1D232B), juce::Colour (0xFF343F4B), juce::Colour (0xFFECE8DF) },
        { "light", 0, juce::Colour (0xFAF5F5F2), juce::Colour (0xFFC8CCC8), juce::Colour (0xFF4A4A46) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        OverlayScene scene ({ 0, 0, 400, 400 }, { 350, 150, 30, 30 }, 300, 80);
        // A second dialog in the wanted style shares the scene's anchor. Declared after the scene,
        // it is destroyed while the anchor still exists.
        TestDialog dialog (300, 80, false, c.style);
        dialog.showAsOverlay (scene.anchor, [] {});
        const auto recording = RecordingGraphicsContext::record (dialog);
        EXPECT_TRUE (recording->fillsOfColour (juce::Colours::black.withAlpha ((juce::uint8) 0x47)).empty());
        EXPECT_EQ (recording->fillsOfColour (c.fill).size(), 1u) << recording->describe();
        const auto line = recording->fillsOfColour (c.line);
        ASSERT_EQ (line.size(), 1u);
        // The separator lies directly under the title bar: 160 + 34 = 194, across the box's 300.
        EXPECT_EQ (line.front()->bounds, juce::Rectangle<float> (42.0f, 194.0f, 300.0f, 1.0f));
        ASSERT_NE (recording->findText ("Rename"), nullptr);
        EXPECT_EQ (recording->findText ("Rename")->colour, c.title);
    }
}

TEST (DraggableDialogActionButton, FillAndOutlineFollowStyleAndState)
{
    struct Case
    {
        const char* what;
        int style;
        bool primary, enabled, down;
        juce::Colour fill, outline, text;
    };
    const auto lightText = juce::Colour (0xFF343E48);
    // The pressed fill is the plain one moved 12 % towards the text colour, for red 252 - 0.12 x
    // (252 - 52) = 228. The light disabled case is a primary one, so its grey fill shows that
    // disabling wins over the primary look.
    const Case cases[] = {
        { "light primary", 0, true, true, false, juce::Colour (0xFFF5F5F2), juce::Colour (0xFFA8ACA8),
          lightText },
        { "light secondary", 0, false, true, false, juce::Colour (0xFFFCFCFB), juce::Colour (0xFFC8CCD0),
          lightText },
        { "light pressed", 0, false, true, true,
          juce::Colour (0xFFFCFCFB).interpolatedWith (lightText, 0.12f), juce::Colour (0xFFC8CCD0),
          lightText },
        { "light disabled primary", 0, true, false, false, juce::Colour (0xFFE5E7E9),
          juce::Colour (0xFFC8CCD0), juce::Colour (0xFF646E78) },
        { "dark disabled", 1, true, false, false, juce::Colour (0xFF1D232B), juce::Colour (0xFF343F4B),
          juce::Colour (0xFF6E7884) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        DraggableDialog::ActionButton button ("Save", c.primary, c.style);
        button.setSize (86, 28);
        button.setEnabled (c.enabled);
        if (c.down)
            button.setState (juce::Button::buttonDown);
        const auto recording = RecordingGraphicsContext::record (button);
        EXPECT_EQ (recording->fillsOfColour (c.fill).size(), 1u) << recording->describe();
        EXPECT_EQ (recording->fillsOfColour (c.outline).size(), 1u);
        const auto* text = recording->findText ("Save");
        ASSERT_NE (text, nullptr);
        EXPECT_EQ (text->colour, c.text);
        EXPECT_FLOAT_EQ (text->font.getHeight(), 14.0f);
        EXPECT_EQ (text->font.isBold(), c.primary);
    }
}
