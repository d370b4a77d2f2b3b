#include "kit/widgets/PanelShadow.h"

namespace nodewharf::ui
{
PanelShadow::PanelShadow (juce::DropShadow lookToUse)
    : look (lookToUse)
{
}

void PanelShadow::drawForPath (juce::Graphics& g, const juce::Path& path)
{
    // The area JUCE blurs: the path's, less what lies farther than the blur from the clip.
    const auto bounds = path.getBounds();
    const auto whole = (bounds.getSmallestIntegerContainer() + look.offset).expanded (look.radius + 1);
    const auto area = whole.getIntersection (g.getClipBounds().expanded (look.radius + 1));
    if (area.getWidth() <= 2 || area.getHeight() <= 2)
        return;
    // A clip cutting into the blurred area changes the blur at its edges: that is drawn as JUCE draws it.
    if (area != whole)
    {
        look.drawForPath (g, path);
        return;
    }

    if (blurred.isNull() || blurredBounds != bounds || blurredArea != area)
    {
        // Drawn in white over nothing, the shadow's image holds the blurred coverage itself.
        blurred = juce::Image (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true);
        auto moved = path;
        moved.applyTransform (
            juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()));
        juce::Graphics shadow (blurred);
        juce::DropShadow (juce::Colours::white, look.radius, look.offset).drawForPath (shadow, moved);
        blurredBounds = bounds;
        blurredArea = area;
        ++made;
    }
    g.setColour (look.colour);
    g.drawImageAt (blurred, area.getX(), area.getY(), true);
}
} // namespace nodewharf::ui
