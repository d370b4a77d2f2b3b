/*
 * Paints a small dark button in layers: frame, then either a drawn plus or minus sign or an
 * upper-cased text with its optional icon, and last the menu arrow. The button's text itself
 * selects between sign and text, and the space the arrow takes is held back before icon and text
 * are centred together.
 */
#include "kit/widgets/FennickButton.h"

#include "framework/lookandfeel/ColourMaths.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include <cmath>

namespace nodewharf::ui
{
namespace
{
constexpr juce::uint8 outlineAlpha = 0x3D, highlightedOutlineAlpha = 0x94;
constexpr float iconSize = 14.0f;
/** A text narrower than this leaves no room for the icon. */
constexpr float iconRoom = 20.0f;
constexpr float menuArrowRoom = 14.0f;
} // namespace

FennickButton::FennickButton (const juce::String& buttonText)
    : juce::TextButton (buttonText)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void FennickButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto enabled = isEnabled();

    auto fill = palette::valueBoxFill;
    auto outline = palette::white.withAlpha (outlineAlpha);
    // The states build on each other in this order: pressing darkens the already brightened fill,
    // and disabling fades whatever came out.
    if (highlighted)
    {
        fill = fill.brighter (0.05f);
        outline = palette::white.withAlpha (highlightedOutlineAlpha);
    }
    if (down)
        fill = fill.darker (0.1f);
    if (! enabled)
    {
        fill = torvel::withAlphaScaled (fill, 0.45f);
        outline = torvel::withAlphaScaled (outline, 0.5f);
    }

    const juce::Rectangle<float> frame (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f));
    g.setColour (fill);
    g.fillRoundedRectangle (frame, 4.0f);
    g.setColour (outline);
    g.drawRoundedRectangle (frame, 4.0f, 1.0f);

    const auto content = palette::white.withAlpha (enabled ? 0.88f : 0.3f);
    const auto font = makeLookAndFeelFont (getLookAndFeel(), 11.5f, juce::Font::plain);
    const auto cx = juce::jmax (w - 1.0f, 0.0f) * 0.5f + 0.5f;
    const auto cy = juce::jmax (h - 1.0f, 0.0f) * 0.5f + 0.5f;
    g.setColour (content);

    const auto shown = getButtonText();
    // Drawn as lines around the frame's centre, so the signs do not depend on the font; the plus
    // adds the upright to the minus.
    if (shown == "+" || shown == "-")
    {
        g.drawLine (cx - 3.0f, cy, cx + 3.0f, cy, 1.3f);
        if (shown == "+")
            g.drawLine (cx, cy - 3.0f, cx, cy + 3.0f, 1.3f);
    }
    else
    {
        const auto upper = shown.toUpperCase();
        const auto arrowRoom = showsMenuArrow ? menuArrowRoom : 0.0f;
        // What is left after the arrow and 5 on either side: 76 for a button 100 wide with an
        // arrow.
        const auto room = juce::jmax (juce::jmax (w - arrowRoom, 0.0f) - 10.0f, 0.0f);
        auto textArea = juce::Rectangle<float> (5.0f, 0.0f, room, h);
        // More than 20 must be free, so the icon and its gap of 6 always leave some width for the
        // text.
        if (icon != nullptr && room > iconRoom)
        {
            // Measured on the upper-cased text, since that is what is drawn. In a room of 76, a
            // text 35.2 wide makes 36 + 1 + 20 = 57, so the icon starts at 14.5 and the text at
            // 34.5.
            const auto contentWidth =
                juce::jmin (room, std::ceil (font.getStringWidthFloat (upper)) + 1.0f + iconRoom);
            const auto x0 = (room - contentWidth) * 0.5f + 5.0f;
            const auto size = juce::jmin (contentWidth, iconSize);
            icon->drawWithin (g, { (size - iconSize) * 0.5f + x0, (h - iconSize) * 0.5f, iconSize, iconSize },
                              juce::RectanglePlacement::centred, 1.0f);
            const auto gap = juce::jmin (contentWidth - size, 6.0f);
            textArea = { x0 + size + gap, 0.0f, contentWidth - size - gap, h };
        }
        g.setColour (content);
        g.setFont (font);
        g.drawText (upper, textArea, juce::Justification::centred, false);
    }

    if (showsMenuArrow)
    {
        // Centred 7.5 from the right edge and 5 wide, which keeps the arrow inside the 14 held
        // back above.
        const auto x = juce::jmax (w - 1.0f, 0.0f) - 6.5f;
        juce::Path arrow;
        arrow.addTriangle (x - 2.5f, cy - 1.5f, x + 2.5f, cy - 1.5f, x, cy + 2.0f);
        g.setColour (palette::white.withAlpha (enabled ? 0.48f : 0.24f));
        g.fillPath (arrow);
    }
}
} // namespace nodewharf::ui
