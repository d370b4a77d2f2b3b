#pragma once

#include <juce_graphics/juce_graphics.h>

namespace nodewharf::ui
{
/** A `juce::DropShadow` drawn for a path whose blurred image is kept: blurring is most of a shadow's cost,
    and a panel's shape changes only with its size. Gives the pixels `DropShadow::drawForPath` gives.
    Message thread. */
class PanelShadow
{
public:
    explicit PanelShadow (juce::DropShadow look);

    void drawForPath (juce::Graphics& g, const juce::Path& path);

    /** Blurred images made so far. */
    int imagesMade() const noexcept { return made; }

private:
    const juce::DropShadow look;
    juce::Image blurred;
    juce::Rectangle<float> blurredBounds;
    juce::Rectangle<int> blurredArea;
    int made = 0;
};
} // namespace nodewharf::ui
