/*
 * Paints two crossed strokes at the button's centre, over a faint rounded backdrop while an
 * enabled button is hovered, pressed or focused.
 */
#include "kit/widgets/RemoveButton.h"

#include "kit/painting/EditorPalette.h"

namespace nodewharf::ui
{
RemoveButton::RemoveButton (const juce::String& name, float halfSize)
    : juce::Button (name)
    , crossHalfSize (halfSize)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void RemoveButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    auto cross = isEnabled() ? palette::dimText : palette::disabledCross;
    if (isEnabled() && (highlighted || down || hasKeyboardFocus (true)))
    {
        g.setColour (palette::brightText.withAlpha (down ? 0.16f : 0.09f));
        g.fillRoundedRectangle (1.0f, 1.0f, w - 2.0f, h - 2.0f, 4.0f);
        cross = palette::brightText;
    }

    // With a half size of 4, a 20 by 20 button gets strokes between (6, 6) and (14, 14); a half
    // size above 10 would reach past its edges.
    const auto cx = w * 0.5f, cy = h * 0.5f, s = crossHalfSize;
    g.setColour (cross);
    g.drawLine (cx - s, cy - s, cx + s, cy + s, 1.2f);
    g.drawLine (cx + s, cy - s, cx - s, cy + s, 1.2f);
}
} // namespace nodewharf::ui
