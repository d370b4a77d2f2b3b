/*
 * Handles the release and the painting of an icon button whose background depends on its state.
 * Hover, press and focus count alike as lit, and a lit button's background takes the place of the
 * one for isActive. A disabled button gets no background, only a fainter icon.
 */
#include "kit/widgets/SidebarRowActionButton.h"

#include "framework/lookandfeel/ColourMaths.h"
#include "kit/painting/MenuIcons.h"

namespace nodewharf::ui
{
namespace
{
constexpr float iconBox = 15.0f;
constexpr juce::uint8 activeAlpha = 10;
} // namespace

SidebarRowActionButton::SidebarRowActionButton (const juce::String& name, int icon,
                                                juce::Colour iconColourToUse, juce::Colour hoverColourToUse)
    : juce::Button (name)
    , iconDrawable (makeIconPath (icon))
    , iconColour (iconColourToUse)
    , hoverColour (hoverColourToUse)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void SidebarRowActionButton::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() || e.mouseWasDraggedSinceMouseDown())
    {
        // The base class's mouseUp, which would send the click, is skipped here, so the pressed
        // state has to be cleared by hand.
        setState (buttonNormal);
        return;
    }
    juce::Button::mouseUp (e);
}

void SidebarRowActionButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto lit = highlighted || down || hasKeyboardFocus (false);
    const auto ownHover = hoverColour.getAlpha() != 0;

    if (isEnabled())
    {
        std::optional<juce::Colour> background;
        if (lit && ownHover)
            background = down ? torvel::withAlphaScaled (hoverColour, 1.5f) : hoverColour;
        else if (lit)
            background = iconColour.withAlpha (down ? 0.12f : 0.08f);
        else if (isActive)
            background = iconColour.withAlpha (activeAlpha);

        if (background)
        {
            // In a 24 by 24 button a hover colour of its own fills 24 by 22, the default look 22
            // by 18. The choice follows hoverColour alone, so the background of an active row
            // takes the same shape.
            const auto area = ownHover ? juce::Rectangle<float> (0.0f, 1.0f, w, juce::jmax (0.0f, h - 2.0f))
                                       : juce::Rectangle<float> (1.0f, 3.0f, juce::jmax (0.0f, w - 2.0f),
                                                                 juce::jmax (0.0f, h - 6.0f));
            g.setColour (*background);
            g.fillRoundedRectangle (area, 7.0f);
        }
    }

    g.setColour (torvel::withAlphaScaled (iconColour, isEnabled() ? 1.0f : 0.35f));
    if (iconDrawable != nullptr)
        iconDrawable->drawWithin (
            g, juce::Rectangle<float> (iconBox, iconBox).withCentre ({ w * 0.5f, h * 0.5f }),
            juce::RectanglePlacement::centred, 1.0f);
}
} // namespace nodewharf::ui
