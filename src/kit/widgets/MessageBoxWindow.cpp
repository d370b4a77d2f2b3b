#include "kit/widgets/MessageBoxWindow.h"

namespace nodewharf::ui
{
namespace
{
constexpr float boxCorner = 4.0f;
constexpr int iconTop = 26, iconLargest = 48, iconMargin = 12;
// The text starts this far down the box, as JUCE lays it out.
constexpr int textTop = 30;
const juce::Colour warningColour (0x66ff2a00), questionColour (juce::Colour (0xff00b0b9).withAlpha (0.4f));

juce::Path iconPath (juce::MessageBoxIconType type, juce::Rectangle<float> area)
{
    juce::Path icon;
    auto character = '?';
    if (type == juce::MessageBoxIconType::WarningIcon)
    {
        character = '!';
        icon.addTriangle (area.getCentreX(), area.getY(), area.getRight(), area.getBottom(), area.getX(),
                          area.getBottom());
        icon = icon.createPathWithRoundedCorners (area.getWidth() * 0.08f);
    }
    else
    {
        if (type == juce::MessageBoxIconType::InfoIcon)
            character = 'i';
        icon.addEllipse (area);
    }
    // The sign is cut out of the shape, as in JUCE's own icons.
    juce::GlyphArrangement sign;
    sign.addFittedText ({ area.getHeight() * 0.8f, juce::Font::bold }, juce::String::charToString (character),
                        area.getX(), area.getY() + area.getHeight() * 0.1f, area.getWidth(),
                        area.getHeight() * 0.85f, juce::Justification::centred, 1);
    sign.createPath (icon);
    icon.setUsingNonZeroWinding (false);
    return icon;
}
} // namespace

juce::Rectangle<int> MessageBoxLookAndFeel::iconBounds (juce::Rectangle<int> box, int buttonHeight)
{
    const auto side = std::min ({ iconLargest, iconColumnWidth - 2 * iconMargin,
                                  box.getHeight() - iconTop - buttonHeight - iconMargin });
    if (side <= 0)
        return {};
    return { box.getX() + (iconColumnWidth - side) / 2, box.getY() + iconTop, side, side };
}

void MessageBoxLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                                          const juce::Rectangle<int>&, juce::TextLayout& textLayout)
{
    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    g.drawRoundedRectangle (alert.getLocalBounds().toFloat(), boxCorner, 2.0f);
    const auto box = alert.getLocalBounds().reduced (1);
    g.reduceClipRegion (box);
    g.setColour (alert.findColour (juce::AlertWindow::backgroundColourId));
    g.fillRoundedRectangle (box.toFloat(), boxCorner);

    auto textLeft = box.getX();
    if (const auto type = alert.getAlertType(); type != juce::MessageBoxIconType::NoIcon)
    {
        textLeft += iconColumnWidth;
        if (const auto area = iconBounds (box, getAlertWindowButtonHeight()); ! area.isEmpty())
        {
            g.setColour (type == juce::MessageBoxIconType::WarningIcon ? warningColour : questionColour);
            g.fillPath (iconPath (type, area.toFloat()));
        }
    }

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    textLayout.draw (g, juce::Rectangle<int> (textLeft, textTop, box.getWidth(),
                                              box.getHeight() - getAlertWindowButtonHeight() - 20)
                            .toFloat());
}

MessageBoxWindow::MessageBoxWindow (const juce::String& title, const juce::String& message,
                                    juce::MessageBoxIconType icon, juce::Component* associatedComponent)
    : juce::AlertWindow (title, message, icon, associatedComponent)
{
    setLookAndFeel (&look.get());
}

MessageBoxWindow::~MessageBoxWindow()
{
    setLookAndFeel (nullptr);
}
} // namespace nodewharf::ui
