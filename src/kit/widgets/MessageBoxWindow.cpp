/*
 * Gives JUCE's alert window its own painting and places it over the window it belongs to. The look
 * and feel draws the frame, the icon and the text, with the icon sized by iconBounds() and shaped
 * by iconPath(). The window installs that look on construction and removes it on destruction. Each
 * change from hidden to visible first runs placeOverWindow(), which leaves the position alone when
 * it finds no window or no screen.
 */
#include "kit/widgets/MessageBoxWindow.h"

#include "framework/platform/ShownWindowBounds.h"

namespace nodewharf::ui
{
namespace
{
constexpr float boxCorner = 4.0f;
/** How far JUCE's alert windows keep from the screen's edges. */
constexpr int screenMargin = 12;
constexpr int iconTop = 26, iconLargest = 48, iconMargin = 12;
// The text starts this far down the box, as JUCE lays it out.
constexpr int textTop = 30;
const juce::Colour warningColour (0x66ff2a00), questionColour (juce::Colour (0xff00b0b9).withAlpha (0.4f));

juce::Path iconPath (juce::MessageBoxIconType type, juce::Rectangle<float> area)
{
    juce::Path icon;
    // Any type other than warning and info gets the question mark.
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
    // With the even-odd rule, the places where the sign overlaps the shape count twice and stay
    // unfilled.
    icon.setUsingNonZeroWinding (false);
    return icon;
}
} // namespace

juce::Rectangle<int> MessageBoxLookAndFeel::iconBounds (juce::Rectangle<int> box, int buttonHeight)
{
    // The smallest limit wins: in a box 100 high with buttons of 28, the height leaves 100 - 26 -
    // 28 - 12 = 34. In a box too low for that the result is zero or less and no icon is drawn.
    const auto side = std::min ({ iconLargest, iconColumnWidth - 2 * iconMargin,
                                  box.getHeight() - iconTop - buttonHeight - iconMargin });
    if (side <= 0)
        return {};
    return { box.getX() + (iconColumnWidth - side) / 2, box.getY() + iconTop, side, side };
}

void MessageBoxLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                                          const juce::Rectangle<int>&, juce::TextLayout& textLayout)
{
    // The outline comes first and is 2 wide on the window's edge; the fill, one pixel in, leaves
    // its inner pixel visible.
    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    g.drawRoundedRectangle (alert.getLocalBounds().toFloat(), boxCorner, 2.0f);
    const auto box = alert.getLocalBounds().reduced (1);
    g.reduceClipRegion (box);
    g.setColour (alert.findColour (juce::AlertWindow::backgroundColourId));
    g.fillRoundedRectangle (box.toFloat(), boxCorner);

    auto textLeft = box.getX();
    if (const auto type = alert.getAlertType(); type != juce::MessageBoxIconType::NoIcon)
    {
        // The text moves over for any icon type, even when the box is too low for the icon to be
        // drawn.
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
                                    juce::MessageBoxIconType icon, juce::Component* associated)
    : juce::AlertWindow (title, message, icon, associated)
    , owner (associated)
{
    setLookAndFeel (&look.get());
}

MessageBoxWindow::~MessageBoxWindow()
{
    // JUCE requires that no component still uses a look and feel when it is destroyed, so it is
    // released first.
    setLookAndFeel (nullptr);
}

void MessageBoxWindow::setVisible (bool shouldBeVisible)
{
    // Placed before the window manager sees the box: a move once it shows would be a jump.
    if (shouldBeVisible && ! isVisible())
        placeOverWindow();
    juce::AlertWindow::setVisible (shouldBeVisible);
}

void MessageBoxWindow::placeOverWindow()
{
    // The owner counts only while it is on a native window; otherwise the active top-level window
    // stands in, which may be null.
    auto* window = owner != nullptr && owner->getPeer() != nullptr
                       ? owner.getComponent()
                       : juce::TopLevelWindow::getActiveTopLevelWindow();
    const auto shown = window != nullptr ? torvel::shownWindowBounds (*window) : std::nullopt;
    const auto* screen =
        shown ? juce::Desktop::getInstance().getDisplays().getDisplayForPoint (shown->getCentre()) : nullptr;
    // Also covers an empty `shown`, as `screen` is null then; `shown` can be dereferenced below.
    if (screen == nullptr)
        return;
    // The box's own units: JUCE draws it at its associated component's scale.
    const auto scale =
        owner != nullptr ? juce::Component::getApproximateScaleFactorForComponent (owner) : 1.0f;
    // Desktop positions are divided by the scale: at 2, a window centred on (1000, 600) puts the
    // box's centre at (500, 300). The margin is taken off after the division, so it is 12 in the
    // box's units. A box larger than the remaining area is shrunk to it.
    setBounds (
        getBounds()
            .withCentre ((shown->getCentre().toFloat() / scale).roundToInt())
            .constrainedWithin ((screen->userArea.toFloat() / scale).toNearestInt().reduced (screenMargin)));
}
} // namespace nodewharf::ui
