#include "framework/widgets/TorvelButton.h"

#include <framework/resources/BinaryData.h>

namespace torvel
{
namespace
{
constexpr int badgeSize = 13;
} // namespace

TorvelButton::TorvelButton()
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    badge.setImagePlacement (juce::RectanglePlacement::centred);
    badge.setInterceptsMouseClicks (false, false);
    badge.setAlwaysOnTop (true);
    badge.setVisible (false);
}

TorvelButton::~TorvelButton() = default;

void TorvelButton::setImages (const juce::Image& normal, const juce::Image& pressed, int x, int y)
{
    setBounds (x, y, 50, 50);
    juce::ImageButton::setImages (true, true, true, normal, 1.0f, {}, {}, 1.0f, {}, pressed, 1.0f, {});
    setTriggeredOnMouseDown (true);
    imageWidth = normal.getWidth();
    imageHeight = normal.getHeight();
}

void TorvelButton::setScaleDivisor (int divisor)
{
    scaleDivisor = divisor >= 1 && divisor <= 3 ? divisor : 1;
    setSize (imageWidth / scaleDivisor, imageHeight / scaleDivisor);
}

void TorvelButton::setBadgeEnabled (bool enabled)
{
    badgeEnabled = enabled;
    if (! enabled)
    {
        badgeShown = true;
        badge.setVisible (false);
        return;
    }

    if (auto* parent = getParentComponent())
    {
        parent->addChildComponent (badge);
        badge.setBounds (getX() + 2, getY() + 2, badgeSize, badgeSize);
    }
    else
    {
        addChildComponent (badge);
        badge.setBounds (2, 2, badgeSize, badgeSize);
    }
    const auto padlock = juce::ImageCache::getFromMemory (BinaryData::lock_png, BinaryData::lock_pngSize);
    if (padlock != badge.getImage())
        badge.setImage (padlock);
}

void TorvelButton::setBadgeVisible (bool visible)
{
    badgeShown = badgeEnabled ? visible : true;
    if (! badgeEnabled)
        return;
    badge.setVisible (visible);
    badge.toFront (false);
    visibilityChanged();
    repaint();
}

void TorvelButton::visibilityChanged()
{
    badge.setVisible (isVisible() && badgeEnabled && badgeShown);
}
} // namespace torvel
