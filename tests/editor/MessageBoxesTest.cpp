#include "kit/MessageBoxes.h"
#include "kit/widgets/MessageBoxWindow.h"
#include "standalone/StandaloneWindowRig.h"
#include "support/RecordingGraphicsContext.h"
#include "support/WindowTestRig.h"

#include <gtest/gtest.h>

using nodewharf::test::pumpUntil;
using nodewharf::ui::MessageBoxLookAndFeel;

namespace
{
/** The box on screen, answered as if its button `result` was clicked. */
void answer (int result)
{
    const auto open = []
    {
        return dynamic_cast<juce::AlertWindow*> (
            juce::ModalComponentManager::getInstance()->getModalComponent (0));
    };
    ASSERT_TRUE (pumpUntil ([&open] { return open() != nullptr; })) << "no box opened";
    juce::Component::SafePointer<juce::Component> box (open());
    box->exitModalState (result);
    // The manager calls back, then deletes the box, in a message of its own.
    ASSERT_TRUE (pumpUntil ([&box] { return box == nullptr; })) << "the answered box stayed";
}
} // namespace

TEST (MessageBoxes, AnOkCancelBoxCallsBackOnlyForOkWhileItsOwnerExists)
{
    struct Case
    {
        const char* what;
        int answer;
        bool deleteOwner;
        int calls;
    };
    const Case cases[] = {
        { "OK", 1, false, 1 },
        { "Cancel", 0, false, 0 },
        { "owner closed before OK", 1, true, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto owner = std::make_unique<juce::Component>();
        int calls = 0, lastResult = -1;
        nodewharf::ui::showOkCancelBoxAsync (owner.get(), "Remove Macro", "Remove it?",
                                             [&] (int result)
                                             {
                                                 ++calls;
                                                 lastResult = result;
                                             });
        if (c.deleteOwner)
            owner.reset();
        answer (c.answer);
        EXPECT_EQ (calls, c.calls);
        if (calls > 0)
        {
            EXPECT_EQ (lastResult, 1);
        }
    }
}

TEST (MessageBoxes, AMessageBoxPassesItsResultUnlessItsOwnerWentFirst)
{
    auto owner = std::make_unique<juce::Component>();
    int calls = 0;
    nodewharf::ui::showMessageBoxAsync (owner.get(), "Patch", "This is not a supported Nodewharf patch.",
                                        [&calls] (int) { ++calls; });
    answer (0);
    EXPECT_EQ (calls, 1);

    nodewharf::ui::showMessageBoxAsync (owner.get(), "Patch", "Gone before the answer",
                                        [&calls] (int) { ++calls; });
    owner.reset();
    answer (0);
    EXPECT_EQ (calls, 1);

    // An empty callback is allowed.
    juce::Component other;
    nodewharf::ui::showMessageBoxAsync (&other, "Patch", "No callback", {});
    answer (0);
}

TEST (MessageBoxes, TheIconStaysInsideItsBox)
{
    const struct
    {
        const char* what;
        bool question;
        const char* message;
        juce::Colour icon;
    } cases[] = {
        { "warning", false, "This is not a supported Nodewharf patch.", juce::Colour (0x66ff2a00) },
        { "question", true, "Remove the preset?", juce::Colour (0xff00b0b9).withAlpha (0.4f) },
        { "long warning", false,
          "The wavetable could not be read. The file is shorter than its header says, or it holds no "
          "audio frames at all, so nothing was imported into the bank.",
          juce::Colour (0x66ff2a00) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::Component owner;
        if (c.question)
            nodewharf::ui::showOkCancelBoxAsync (&owner, "Delete Preset", c.message, {});
        else
            nodewharf::ui::showMessageBoxAsync (&owner, "Patch", c.message, {});
        pumpUntil ([]
                   { return juce::ModalComponentManager::getInstance()->getModalComponent (0) != nullptr; });
        auto* box = dynamic_cast<juce::AlertWindow*> (
            juce::ModalComponentManager::getInstance()->getModalComponent (0));
        ASSERT_NE (box, nullptr);

        nodewharf::test::RecordingGraphicsContext context (box->getWidth(), box->getHeight());
        {
            juce::Graphics g (context);
            box->paintEntireComponent (g, false);
        }
        // Inside the box's edge and left of the text, which starts past the icon's column.
        const auto column =
            box->getLocalBounds().reduced (1).withWidth (MessageBoxLookAndFeel::iconColumnWidth);
        int iconFills = 0;
        for (const auto* fill : context.fills())
            if (fill->colour == c.icon)
            {
                ++iconFills;
                EXPECT_TRUE (column.toFloat().contains (fill->bounds))
                    << fill->bounds.toString() << " out of " << column.toString();
            }
        EXPECT_EQ (iconFills, 1) << "the icon is drawn";
        EXPECT_TRUE (nodewharf::test::captureScreen (box->getScreenBounds().expanded (8),
                                                     juce::String ("message-box-") + c.what)
                         .existsAsFile());
        answer (0);
    }
}

// Under a window manager, each of a series of boxes opens over the window it belongs to, as the server
// shows them both, not at a corner of the screen.
TEST (MessageBoxes, EveryBoxOpensCentredOverTheWindowItBelongsTo)
{
    nodewharf::test::WindowManager manager;
    ASSERT_TRUE (manager.started) << "openbox is missing: scripts/install-deps.sh installs it";
    juce::DocumentWindow window ("Owner", juce::Colours::darkgrey, 0, true);
    window.setUsingNativeTitleBar (true);
    juce::Component content, corner;
    content.setSize (900, 560);
    content.addAndMakeVisible (corner);
    corner.setBounds (8, 8, 60, 24);
    window.setContentNonOwned (&content, true);
    window.setTopLeftPosition (480, 300);
    window.setVisible (true);
    // The server maps the window small first; the window manager then frames and places it. On a loaded
    // machine openbox now and then frames it before JUCE's size reaches it and keeps a size of its own: once
    // framed at a smaller size, the window asks again, as it would at its next resize.
    auto lastAsked = juce::Time::getMillisecondCounter();
    ASSERT_TRUE (nodewharf::test::pumpUntil (
        [&]
        {
            const auto drawn = nodewharf::test::shownBounds (window);
            const auto small = drawn.getWidth() < 900 || drawn.getHeight() < 560;
            if (! drawn.isEmpty() && small && nodewharf::test::knownFrameTop (window) > 0
                && juce::Time::getMillisecondCounter() - lastAsked > 1000)
            {
                window.getPeer()->setBounds (window.getPeer()->getBounds(), false);
                lastAsked = juce::Time::getMillisecondCounter();
            }
            return ! drawn.isEmpty() && ! small;
        }))
        << nodewharf::test::shownBounds (window).toString();
    // Framed, and where JUCE places it: the window manager is done with it.
    ASSERT_TRUE (nodewharf::test::framedAsDrawn (window));

    for (int i = 0; i < 20; ++i)
    {
        SCOPED_TRACE (i);
        // Over the window, whether it is the window's content or a button in its corner that asks.
        auto* owner = i % 4 < 2 ? &content : &corner;
        if (i % 2 == 0)
            nodewharf::ui::showOkCancelBoxAsync (owner, "Unsaved Changes", "Replace the patch?", {});
        else
            nodewharf::ui::showMessageBoxAsync (owner, "Preset Browser", "Factory presets cannot be edited",
                                                {});
        juce::Component::SafePointer<juce::Component> box;
        juce::Rectangle<int> shown, over;
        // The window manager may move the box a while after it shows it: it comes to rest over its window.
        ASSERT_TRUE (nodewharf::test::pumpUntil (
            [&]
            {
                box = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
                shown = box != nullptr ? nodewharf::test::shownBounds (*box) : juce::Rectangle<int>();
                over = nodewharf::test::shownBounds (window);
                return ! shown.isEmpty() && shown.getCentre().getDistanceFrom (over.getCentre()) <= 2;
            }))
            << "box " << shown.toString() << ", its window " << over.toString();
        box->exitModalState (0);
        ASSERT_TRUE (nodewharf::test::pumpUntil ([&box] { return box == nullptr; }));
    }
}
