/*
 * Draws one notice row and opens its link. The constructor picks and recolours the icon and builds
 * the styled text once, so painting only places them. Mouse enter and exit flip one flag and
 * repaint, which makes the rounded background come and go, and a press hands the link on if it
 * passes the same test that chose the cursor.
 */
#include "framework/notifications/NotificationListEntry.h"

#include "framework/lookandfeel/TorvelPalette.h"
#include "framework/notifications/PluginNotifications.h"
#include "framework/platform/DesktopOpener.h"

#include <framework/resources/BinaryData.h>

namespace torvel
{
namespace
{
constexpr float fontHeight = 14.0f;
constexpr float cornerSize = 9.0f;
/** The hover background is the menu highlight lifted 2/27 of the way towards white. */
constexpr double hoverLift = 25.0 / 27.0;
constexpr juce::uint8 hoverAlpha = 242;
const juce::Rectangle<float> iconArea { 5.0f, 5.0f, 15.0f, 15.0f };

std::unique_ptr<juce::Drawable> iconFor (const juce::String& id)
{
    // The download marker is tested first, so an id holding both markers gets the download icon.
    auto [data, size] = id.contains (PluginNotifications::downloadMarker)
                            ? std::pair { BinaryData::download_svg, BinaryData::download_svgSize }
                        : id.contains (PluginNotifications::blankFaceMarker)
                            ? std::pair { BinaryData::mehblank_svg, BinaryData::mehblank_svgSize }
                            : std::pair { BinaryData::newspaper_svg, BinaryData::newspaper_svgSize };
    auto icon = juce::Drawable::createFromImageData (data, (size_t) size);
    // Only black parts of the drawing take the light text colour. A drawing that could not be made
    // stays null, and paint leaves it out.
    if (icon != nullptr)
        icon->replaceColour (juce::Colours::black, lightText);
    return icon;
}

juce::uint8 lifted (juce::uint8 channel)
{
    // Scales the distance to white and cuts the fraction: channel 0 gives 255 - 236 = 19, and 255
    // stays 255.
    return (juce::uint8) (255 - (int) ((255 - channel) * hoverLift));
}
} // namespace

NotificationList::NotificationEntry::NotificationEntry (const juce::String& title, const juce::String& body,
                                                        const juce::String& address, const juce::String& id)
    : icon (iconFor (id))
    , link (address)
{
    text.setJustification (juce::Justification::topLeft);
    text.setWordWrap (juce::AttributedString::byWord);
    text.append (title + "\n", juce::Font (fontHeight, juce::Font::bold), lightText);
    text.append (body + "\n", juce::Font (fontHeight, juce::Font::plain), lightText);
    setMouseCursor (hasLink() ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
}

NotificationList::NotificationEntry::~NotificationEntry() = default;

bool NotificationList::NotificationEntry::hasLink() const
{
    return isOpenableWebLink (link);
}

void NotificationList::NotificationEntry::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void NotificationList::NotificationEntry::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void NotificationList::NotificationEntry::mouseDown (const juce::MouseEvent&)
{
    // The press stays with the row, so opening a link does not count towards closing the window.
    if (hasLink())
        openWebLink (link);
}

void NotificationList::NotificationEntry::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    if (hovered)
    {
        const auto base = findColour (juce::PopupMenu::highlightedBackgroundColourId);
        g.setColour (juce::Colour (lifted (base.getRed()), lifted (base.getGreen()), lifted (base.getBlue()),
                                   hoverAlpha));
        // In a 64 high row the fill ends at 58, clear of the dividing line drawn at 61.
        g.fillRoundedRectangle (0.0f, 0.0f, w, h - 6.0f, cornerSize);
    }
    if (icon != nullptr)
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred, 1.0f);
    // Starts right of the icon, whose area ends at 20, and stops 4 short of the right edge.
    text.draw (g, { 26.0f, 4.0f, w - 30.0f, h - 6.0f });
    if (! isLast)
    {
        g.setColour (lightText);
        g.fillRect (0.0f, h - 3.0f, w, 1.0f);
    }
}
} // namespace torvel
