/*
 * Checks a palette of colour swatches without a window: its size and grid, the tick on the
 * selected entry, the index a click reports and the pixels drawn. The lists come from one
 * generator whose colours follow from the index, so a probe can name the colour it expects.
 */
#include "performance/ColourPalette.h"

#include "support/MouseEvents.h"
#include "support/PixelProbes.h"

#include <gtest/gtest.h>

namespace nodewharf::ui
{
namespace
{
// Builds names and opaque colours that get lighter by 0x10 per channel, so entry 1 is 0xFF305070.
// From index 10 on, blue would carry into green: 0x60 + 0xA0 is 0x100.
std::vector<std::pair<juce::String, juce::Colour>> entries (int count)
{
    std::vector<std::pair<juce::String, juce::Colour>> list;
    for (int i = 0; i < count; ++i)
        list.emplace_back ("Colour " + juce::String (i),
                           juce::Colour (0xFF204060u + (juce::uint32) i * 0x101010u));
    return list;
}

TEST (ColourPalette, RowsOfFourSwatches)
{
    // A started row counts whole: the height is 4 + 48 x rows, so 9 entries need 3 rows and 148.
    const struct
    {
        int count, height;
    } sizes[] = { { 0, 4 }, { 1, 52 }, { 4, 52 }, { 8, 100 }, { 9, 148 } };
    for (const auto& s : sizes)
    {
        ColourPalette palette (entries (s.count), 0, {});
        int w = 0, h = 0;
        palette.getIdealSize (w, h);
        EXPECT_EQ (w, 208) << s.count;
        EXPECT_EQ (h, s.height) << s.count;
    }

    ColourPalette palette (entries (6), 1, {});
    EXPECT_EQ (palette.getName(), "Colors");
    palette.setSize (208, 100);
    EXPECT_EQ (palette.swatches[0]->getBounds(), juce::Rectangle<int> (8, 2, 48, 44));
    EXPECT_EQ (palette.swatches[3]->getBounds(), juce::Rectangle<int> (152, 2, 48, 44));
    // Entry 5 is column 1 of row 1: x = 8 + 48, y = 2 + 48.
    EXPECT_EQ (palette.swatches[5]->getBounds(), juce::Rectangle<int> (56, 50, 48, 44));
    EXPECT_EQ (palette.swatches[2]->getName(), "Colour 2");
    EXPECT_EQ (dynamic_cast<juce::SettableTooltipClient&> (*palette.swatches[2]).getTooltip(), "Colour 2");
}

TEST (ColourPalette, OnlyTheSelectedSwatchIsTicked)
{
    // -1 and 8 lie outside the eight entries and leave them all unticked.
    for (const auto selected : { -1, 0, 3, 8 })
    {
        ColourPalette palette (entries (8), selected, {});
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ (palette.swatches[(size_t) i]->getToggleState(), i == selected) << selected << " " << i;
    }
}

TEST (ColourPalette, AClickReportsTheSwatch)
{
    std::vector<int> chosen;
    ColourPalette palette (entries (8), 0, [&] (int i) { chosen.push_back (i); });
    palette.setSize (208, 100);
    // Seen as a plain Component, because juce::Button declares its mouse handlers protected.
    juce::Component& swatch = *palette.swatches[6];
    const auto centre = swatch.getLocalBounds().getCentre().toFloat();
    swatch.mouseDown (test::mouseEventFor (swatch, centre, juce::ModifierKeys::leftButtonModifier, centre));
    swatch.mouseUp (test::mouseEventFor (swatch, centre, juce::ModifierKeys::leftButtonModifier, centre));
    EXPECT_EQ (chosen, std::vector<int> { 6 });

    // No callback is set here, so the click has to end without a call.
    ColourPalette silent (entries (2), 0, {});
    silent.swatches[1]->onClick();
}

TEST (ColourPalette, SwatchesDrawTheirColourRingAndTick)
{
    ColourPalette palette (entries (2), 1, {});
    palette.setSize (208, 52);
    const auto image = test::paintImage (palette);
    const auto plain = palette.swatches[0]->getBounds(), ticked = palette.swatches[1]->getBounds();
    // Inside the fill, away from the tick.
    EXPECT_TRUE (
        test::isNear (image.getPixelAt (plain.getX() + 10, plain.getY() + 10), juce::Colour (0xFF204060u)));
    EXPECT_TRUE (
        test::isNear (image.getPixelAt (ticked.getX() + 10, ticked.getY() + 10), juce::Colour (0xFF305070u)));
    // The ring runs 2.5 to 4 units in; only the ticked swatch has one.
    const auto ringAt = [&] (juce::Rectangle<int> r)
    { return image.getPixelAt (r.getCentreX(), r.getY() + 3); };
    EXPECT_GT (ringAt (ticked).getBrightness(), 0.8f) << ringAt (ticked).toDisplayString (true);
    EXPECT_LT (ringAt (plain).getBrightness(), 0.5f) << ringAt (plain).toDisplayString (true);
    // The tick's corner at (cx - 1, cy + 4) is dark on the ticked swatch.
    const auto cx = (ticked.getWidth() - 8) / 2 + 4, cy = (ticked.getHeight() - 8) / 2 + 4;
    // For swatches of 48 x 44, cx is 24 and cy is 22, so the probe is the pixel at (23, 25), whose
    // lower edge is the corner's y of 26. The plain fill has a brightness of 0x60 / 255 = 0.38,
    // well above the limit below.
    EXPECT_LT (image.getPixelAt (ticked.getX() + cx - 1, ticked.getY() + cy + 3).getBrightness(), 0.15f);
    EXPECT_GT (image.getPixelAt (plain.getX() + cx - 1, plain.getY() + cy + 3).getBrightness(), 0.2f);
}
} // namespace
} // namespace nodewharf::ui
