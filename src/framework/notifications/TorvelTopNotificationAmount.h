#pragma once

#include "framework/lookandfeel/TorvelPalette.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvel
{
/** The small red badge over the notices button with the number of new notices; nothing shows for 0. It
    ignores the mouse. Message thread. */
class TorvelTopNotificationAmount : public juce::Component
{
public:
    TorvelTopNotificationAmount();

    /** Sizes the badge to 11 x 16 where it stands and shows `count`. */
    void setCount (int count);
    int getCount() const noexcept { return count; }

    void paint (juce::Graphics&) override;

    float cornerSize = 1.0f;
    juce::Colour fillColour = noticeBadgeFill;
    juce::Colour textColour = noticeBadgeText;

private:
    int count = 0;
};
} // namespace torvel
