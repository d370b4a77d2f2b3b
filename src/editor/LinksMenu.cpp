/*
 * Builds the popup menu of web links from a fixed table of texts and addresses. The table's index
 * ties everything together: it picks the icon, gives the item its ID and selects the address that
 * the item's action hands to the desktop's opener.
 */
#include "editor/LinksMenu.h"

#include "framework/platform/DesktopOpener.h"
#include "kit/painting/EditorPalette.h"

#include <framework/resources/BinaryData.h>

namespace nodewharf::ui
{
namespace
{

std::unique_ptr<juce::Drawable> svgIcon (const char* data, int size)
{
    auto icon = juce::Drawable::createFromImageData (data, (size_t) size);
    // Data that can't be parsed gives null, which is passed on, so the item then has no icon.
    if (icon != nullptr)
        icon->replaceColour (juce::Colours::black, palette::lightText);
    return icon;
}

/** A butterfly on a 512-unit square: no image of it ships with the framework. */
std::unique_ptr<juce::Drawable> butterflyIcon()
{
    juce::Path wing;
    wing.startNewSubPath (256.0f, 236.0f);
    wing.cubicTo (206.0f, 146.0f, 122.0f, 76.0f, 80.0f, 84.0f);
    wing.cubicTo (40.0f, 92.0f, 40.0f, 160.0f, 60.0f, 220.0f);
    wing.cubicTo (78.0f, 272.0f, 140.0f, 290.0f, 196.0f, 284.0f);
    wing.cubicTo (140.0f, 300.0f, 114.0f, 364.0f, 164.0f, 404.0f);
    wing.cubicTo (214.0f, 440.0f, 244.0f, 346.0f, 256.0f, 300.0f);
    wing.closeSubPath();
    // The copy keeps the left wing, because applyTransform changes `wing` in place. The flip about
    // x = 256 maps x to 512 - x, so the wing tip at 80 lands on 432, and both wings meet at the
    // centre line.
    auto both = wing;
    wing.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f, 256.0f, 0.0f));
    both.addPath (wing);

    auto icon = std::make_unique<juce::DrawablePath>();
    icon->setPath (both);
    icon->setFill (palette::lightText);
    return icon;
}

// The cases follow the order of `webLinks`, so reordering that table means reordering these too.
// Index 5 reaches the default.
std::unique_ptr<juce::Drawable> iconForLink (size_t index)
{
    switch (index)
    {
        case 0:
            return svgIcon (BinaryData::quillsoundlogo_svg, BinaryData::quillsoundlogo_svgSize);
        case 1:
            return svgIcon (BinaryData::discord_svg, BinaryData::discord_svgSize);
        case 2:
            return svgIcon (BinaryData::instagram_svg, BinaryData::instagram_svgSize);
        case 3:
            return butterflyIcon();
        case 4:
            return svgIcon (BinaryData::facebook_svg, BinaryData::facebook_svgSize);
        default:
            return svgIcon (BinaryData::youtube_svg, BinaryData::youtube_svgSize);
    }
}
} // namespace

// The maker's pages stand in for the services' own addresses, so no link leads to somebody else's page.
const std::array<WebLink, 6> webLinks { {
    { "www.quillsound.example", "https://www.quillsound.example/" },
    { "Join our Discord server", "https://www.quillsound.example/discord" },
    { "Follow us on Instagram", "https://www.quillsound.example/instagram" },
    { "Follow us on Bluesky", "https://www.quillsound.example/bluesky" },
    { "Follow us on Facebook", "https://www.quillsound.example/facebook" },
    { "Watch us on Youtube", "https://www.quillsound.example/youtube" },
} };

juce::PopupMenu makeLinksMenu()
{
    juce::PopupMenu menu;
    for (size_t i = 0; i < webLinks.size(); ++i)
    {
        juce::PopupMenu::Item item (webLinks[i].text);
        // IDs start at 1 because a popup menu returns 0 when it is dismissed without a choice.
        item.setID ((int) i + 1);
        item.setImage (iconForLink (i));
        // The action owns its copy of the address and runs later, after this function has
        // returned.
        item.setAction ([address = juce::String (webLinks[i].address)] { torvel::openWebLink (address); });
        menu.addItem (std::move (item));
    }
    return menu;
}
} // namespace nodewharf::ui
