#include "framework/widgets/TorvelButton.h"

#include "support/GeometryPrinters.h"

#include <gtest/gtest.h>

namespace
{
juce::Image imageOf (int w, int h)
{
    return juce::Image (juce::Image::ARGB, w, h, true);
}
} // namespace

TEST (TorvelButton, ScaleDivisorSizesTheButtonFromItsImage)
{
    struct Case
    {
        const char* what;
        int divisor;
        int expectedDivisor;
    };
    const Case cases[] = {
        { "whole size", 1, 1 },    { "half size", 2, 2 },     { "third", 3, 3 },
        { "4 counts as 1", 4, 1 }, { "0 counts as 1", 0, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        torvel::TorvelButton button;
        button.setImages (imageOf (62, 50), imageOf (62, 50), 704, 9);
        button.setScaleDivisor (c.divisor);
        EXPECT_EQ (button.getScaleDivisor(), c.expectedDivisor);
        EXPECT_EQ (button.getBounds(),
                   juce::Rectangle<int> (704, 9, 62 / c.expectedDivisor, 50 / c.expectedDivisor));
    }
}

TEST (TorvelButton, TheBadgeSitsOverTheButtonsCornerInItsParent)
{
    juce::Component parent;
    torvel::TorvelButton button;
    parent.addAndMakeVisible (button);
    button.setImages (imageOf (40, 40), imageOf (40, 40), 100, 12);
    button.setScaleDivisor (2);
    button.setBadgeEnabled (true);

    const auto& badge = button.getBadge();
    EXPECT_EQ (badge.getParentComponent(), &parent);
    EXPECT_EQ (badge.getBounds(), juce::Rectangle<int> (102, 14, 13, 13));
    bool clicks = true, childClicks = true;
    badge.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    EXPECT_TRUE (badge.isAlwaysOnTop());
    EXPECT_TRUE (badge.getImage().isValid());

    button.setBadgeVisible (true);
    EXPECT_TRUE (badge.isVisible());
    button.setVisible (false);
    EXPECT_FALSE (badge.isVisible()); // only while the button shows
    button.setVisible (true);
    button.setBadgeVisible (false);
    EXPECT_FALSE (badge.isVisible());
}

TEST (TorvelButton, ABadgeOfAButtonWithoutParentGoesIntoTheButton)
{
    torvel::TorvelButton button;
    button.setBadgeEnabled (true);
    EXPECT_EQ (button.getBadge().getParentComponent(), &button);
    EXPECT_EQ (button.getBadge().getBounds(), juce::Rectangle<int> (2, 2, 13, 13));
}

TEST (TorvelButton, ADisabledBadgeStaysHidden)
{
    juce::Component parent;
    torvel::TorvelButton button;
    parent.addAndMakeVisible (button);
    button.setBadgeEnabled (true);
    button.setBadgeVisible (true);
    button.setBadgeEnabled (false);
    EXPECT_FALSE (button.getBadge().isVisible());
    button.setBadgeVisible (false); // only remembered as shown
    EXPECT_FALSE (button.getBadge().isVisible());
    button.setBadgeEnabled (true);
    button.setVisible (false);
    button.setVisible (true);
    EXPECT_TRUE (button.getBadge().isVisible()); // remembered as shown while disabled
}
