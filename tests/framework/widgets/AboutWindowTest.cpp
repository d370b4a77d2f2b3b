/*
 * Checks the about window's layout, its logo clicks and how it closes, by calling its mouse
 * handler directly with made-up events. ShownAbout lays the window over a fixed 1000 x 700 area,
 * which is what gives the expected panel coordinates their exact values.
 */
#include "framework/widgets/AboutWindow.h"
#include "support/MouseEvents.h"

#include <gtest/gtest.h>

namespace juce
{
// Declared by hand for pumpMessages; the parameter type must match JUCE's own definition, or the
// program will not link.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
void pumpMessages()
{
    // Passing true makes the call return false instead of waiting once the queue is empty, which
    // ends the loop.
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

/** An about window laid over a 1000 x 700 editor and shown. */
struct ShownAbout
{
    ShownAbout()
    {
        about.setBounds (0, 0, 1000, 700);
        about.show();
        about.setAlpha (1.0f); // as when the fade-in has run
    }

    void click (juce::Point<int> at)
    {
        about.mouseDown (nodewharf::test::mouseEventFor (about, at.toFloat()));
    }
    // Half the window's width and 30 pixels below the panel's top edge. The top is asked for anew
    // on every click because the panel's position depends on the height of the credits.
    void clickLogo() { click ({ 500, about.getPanelBounds().getY() + 30 }); }

    torvel::AboutWindow about;
};
} // namespace

TEST (AboutWindow, PanelIsCentredAndSizedByTheCredits)
{
    ShownAbout shown;
    auto& about = shown.about;
    EXPECT_EQ (about.getContentHeight(), 371); // 191 + 4 x 36 + 3 x 12
    // Centred: (1000 - 240) / 2 = 380, and (700 - 371) / 2 = 164.5, cut to 164.
    EXPECT_EQ (about.getPanelBounds(), juce::Rectangle<int> (380, 164, 240, 371));
    EXPECT_EQ (about.getFooterLabel().getBottom() + 14, about.getPanelBounds().getBottom());
    EXPECT_EQ (about.getFooterLabel().getY(), 164 + 371 - 52);

    about.addCreditLine ("Thanks", { "Everyone", "Else" });
    // The new entry adds a gap of 12, a heading of 18 and two names of 18 each, 66 in all, which
    // makes 437.
    EXPECT_EQ (about.getContentHeight(), 371 + 12 + 18 + 36);
}

TEST (AboutWindow, LogoClicksBringUpTheBubbleTexts)
{
    ShownAbout shown;
    auto& bubble = shown.about.getBubble();
    struct Step
    {
        int click;
        bool expectVisible;
        const char* expectText;
    };
    // Click numbers are running totals, and the inner loop sends only the clicks still due, 28 of
    // them between 10 and 38. The first text is already set while the bubble is hidden; it appears
    // at the fourth click.
    const Step steps[] = {
        { 1, false, "You are uncommonly curious!" },
        { 3, false, "You are uncommonly curious!" },
        { 4, true, "You are uncommonly curious!" },
        { 5, true, "You are uncommonly curious!" },
        { 6, true, "Look behind you,\na Three-Headed Monkey!" },
        { 7, true, "Look behind you,\na Three-Headed Monkey!" },
        { 8, true, "Banana Hammock." },
        { 10, true, "What happens if you\nclick it 42 times?" },
        { 38, true, "The answer is..." },
        { 42, true, "42" },
    };
    int clicks = 0;
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.click);
        while (clicks < step.click)
        {
            shown.clickLogo();
            ++clicks;
        }
        EXPECT_EQ (bubble.isVisible(), step.expectVisible);
        EXPECT_EQ (bubble.getText(), step.expectText);
        EXPECT_TRUE (shown.about.isVisible()); // logo clicks never close the window
    }
    shown.about.show();
    EXPECT_EQ (bubble.getText(), "You are uncommonly curious!");
}

TEST (AboutWindow, ClickOutsideClosesAndBubbleClickDoesNot)
{
    {
        ShownAbout shown;
        shown.click ({ 10, 10 });
        EXPECT_FALSE (shown.about.isVisible());
    }
    {
        ShownAbout shown;
        for (int i = 0; i < 4; ++i)
            shown.clickLogo();
        auto& bubble = shown.about.getBubble();
        bubble.setAlpha (1.0f);
        ASSERT_TRUE (bubble.isVisible());
        // The event is made for the bubble but handed to the window, which has to tell the two
        // apart. Read as a window position, (20, 20) would lie outside the panel and close the
        // window.
        shown.about.mouseDown (nodewharf::test::mouseEventFor (bubble, { 20.0f, 20.0f }));
        pumpMessages();
        EXPECT_FALSE (bubble.isVisible());
        EXPECT_TRUE (shown.about.isVisible());
    }
}
