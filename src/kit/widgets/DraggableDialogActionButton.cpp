#include "kit/widgets/DraggableDialogActionButton.h"

#include "kit/painting/SharedPainters.h"

namespace nodewharf::ui
{
namespace
{
constexpr int darkStyle = 1;
constexpr float cornerSize = 6.0f;
constexpr float maxFontHeight = 14.0f;
} // namespace

DraggableDialog::ActionButton::ActionButton (const juce::String& label, bool primary, int lookStyle)
    : juce::Button (label)
    , isPrimary (primary)
    , style (lookStyle)
{
    setButtonText (label);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void DraggableDialog::ActionButton::paintButton (juce::Graphics& g, bool isHighlighted, bool isDown)
{
    const auto enabled = isEnabled(); // false as well when a parent is disabled
    const auto focused = hasKeyboardFocus (false);
    juce::Colour fill, outline, textColour;
    if (style == darkStyle)
    {
        textColour = juce::Colour (enabled ? 0xFFECE8DF : 0xFF6E7884);
        fill = enabled ? actionButtonColour (false, isHighlighted || isDown) : juce::Colour (0xFF1D232B);
        outline = juce::Colour (focused ? 0xFFF2CE7C : 0xFF343F4B);
    }
    else
    {
        textColour = juce::Colour (enabled ? 0xFF343E48 : 0xFF646E78);
        fill = juce::Colour (! enabled ? 0xFFE5E7E9 : isPrimary ? 0xFFF5F5F2 : 0xFFFCFCFB);
        if (enabled && isDown)
            fill = fill.interpolatedWith (textColour, 0.12f);
        else if (enabled && isHighlighted)
            fill = fill.interpolatedWith (textColour, 0.06f);
        outline = juce::Colour (focused ? 0xFF646E78 : enabled && isPrimary ? 0xFFA8ACA8 : 0xFFC8CCD0);
    }

    const auto w = (float) getWidth(), h = (float) getHeight();
    const juce::Rectangle<float> shape (0.5f, 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f));
    g.setColour (fill);
    g.fillRoundedRectangle (shape, cornerSize);
    g.setColour (outline);
    g.drawRoundedRectangle (shape, cornerSize, 1.0f);

    g.setColour (textColour);
    g.setFont (makeLookAndFeelFont (getLookAndFeel(), juce::jmin (h / 2.0f, maxFontHeight),
                                    isPrimary ? juce::Font::bold : juce::Font::plain));
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centred, true);
}
} // namespace nodewharf::ui
