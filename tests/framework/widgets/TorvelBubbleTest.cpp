/*
 * Tests a text bubble whose visibility and alpha are separate: it can be visible and still show
 * nothing. Fading out reports through change messages, which arrive by way of the message queue,
 * so the tests drain it before reading the counter.
 */
#include "framework/lookandfeel/TorvelLookAndFeel.h"
#include "framework/widgets/TorvelBubble.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
struct ChangeCounter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};

void pumpMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}
} // namespace

TEST (TorvelBubble, StartsTransparentAndHidden)
{
    torvel::TorvelBubble bubble (0.99f);
    EXPECT_FALSE (bubble.isVisible());
    bubble.setVisible (true);
    EXPECT_EQ (bubble.getAlpha(), 0.0f); // shown, yet nothing shows until its alpha rises
}

TEST (TorvelBubble, FadingOutATransparentBubbleSendsNothing)
{
    torvel::TorvelBubble bubble (0.99f);
    ChangeCounter counter;
    bubble.addChangeListener (&counter);

    // The alpha is still 0, so there is nothing to fade and listeners must not be told.
    bubble.fadeOut();
    pumpMessages();
    EXPECT_EQ (counter.count, 0);

    // Raising the alpha first is what makes the same call count: one fade, one message.
    bubble.setAlpha (1.0f);
    bubble.fadeOut();
    pumpMessages();
    EXPECT_EQ (counter.count, 1);
    bubble.removeChangeListener (&counter);
}

TEST (TorvelBubble, PaintsItsTextOnAsManyLinesAsItHoldsInTheLookAndFeelsColours)
{
    torvel::TorvelLookAndFeel lookAndFeel;
    torvel::TorvelBubble bubble (0.99f);
    bubble.setLookAndFeel (&lookAndFeel);
    bubble.setBounds (0, 0, 200, 60);
    // The typeface is reference counted, so the font keeps it alive after the temporary look and
    // feel has gone.
    bubble.font =
        juce::Font (torvel::TorvelLookAndFeel().getTypefaceForFont (juce::Font (14.0f))).withHeight (14.0f);
    bubble.setText ("first line\nsecond line");

    const auto context = nodewharf::test::RecordingGraphicsContext::record (bubble);
    const auto* first = context->findText ("first line");
    const auto* second = context->findText ("second line");
    ASSERT_NE (first, nullptr) << context->describe();
    ASSERT_NE (second, nullptr) << context->describe();
    EXPECT_LT (first->bounds.getBottom(), second->bounds.getBottom());
    EXPECT_EQ (first->colour, juce::Colour (0xff202020));
    EXPECT_FALSE (context->fillsOfColour (juce::Colour (0xf2d2d2d2)).empty()) << context->describe();
    // Detached while both objects exist, so the bubble never holds a pointer to a destroyed look
    // and feel.
    bubble.setLookAndFeel (nullptr);
}
