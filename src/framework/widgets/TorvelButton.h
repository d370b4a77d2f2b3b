#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvel
{
/** The framework's image button of the top bar: a normal and a pressed image drawn at a fraction of their
    size, clicking on the press, with an optional padlock badge over its top-left corner. The pointing-hand
    cursor; no name. Message thread. */
class TorvelButton : public juce::ImageButton
{
public:
    TorvelButton();
    ~TorvelButton() override;

    /** Places the button at (x, y), sets both images (the normal one also shows while hovered) and takes the
        normal image's size, remembered for `setScaleDivisor`. A null normal image leaves it 50 x 50. */
    void setImages (const juce::Image& normal, const juce::Image& pressed, int x, int y);

    /** Sizes the button to the remembered image size divided by `divisor` (1..3; anything else counts as 1),
        keeping its position. Images are stored at twice their drawn size, so the top bar passes 2. */
    void setScaleDivisor (int divisor);
    int getScaleDivisor() const noexcept { return scaleDivisor; }

    /** On: the 13 x 13 padlock badge goes into the button's parent at (x + 2, y + 2), or into the button at
        (2, 2) without a parent, ignoring clicks and on top. Off: the badge hides and counts as shown. */
    void setBadgeEnabled (bool enabled);
    /** With the badge enabled, shows or hides it and repaints; disabled, only remembers it as shown. */
    void setBadgeVisible (bool visible);
    bool isBadgeEnabled() const noexcept { return badgeEnabled; }
    /** The padlock, wherever it was added; visible only while the button is. */
    const juce::ImageComponent& getBadge() const noexcept { return badge; }

    void visibilityChanged() override;

private:
    int scaleDivisor = 1;
    int imageWidth = 1, imageHeight = 1;
    bool badgeEnabled = false;
    bool badgeShown = false;
    juce::ImageComponent badge;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TorvelButton)
};
} // namespace torvel
