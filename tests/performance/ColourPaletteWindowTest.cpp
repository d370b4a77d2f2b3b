/*
 * Shows a palette in a real window, since keyboard focus needs one, and compares the ring area of
 * the focused swatch with that of its neighbour.
 */
#include "performance/ColourPalette.h"

#include "support/WindowTestRig.h"

#include <gtest/gtest.h>

namespace nodewharf::test
{
/** A swatch with the keyboard focus draws its ring without the pointer over it; the others draw none. */
TEST (ColourPaletteWindowTest, TheFocusedSwatchShowsItsRing)
{
    // Both entries have the same colour and none is selected, so a brighter ring can come from the
    // focus alone.
    const std::vector<std::pair<juce::String, juce::Colour>> entries {
        { "Sky", juce::Colour (0xFF204060u) }, { "Coral", juce::Colour (0xFF204060u) }
    };
    ui::ColourPalette palette (entries, -1, {});
    palette.setSize (208, 52);
    // Moves the pointer to the screen's corner, so that it does not hover over a swatch.
    ASSERT_TRUE (xdotool ({ "mousemove", "0", "0" }));
    OnDesktop shown (palette, { 300, 300 });

    auto& focused = *palette.swatches[1];
    focused.grabKeyboardFocus();
    // Focus arrives from the window system with a delay, so it is awaited.
    ASSERT_TRUE (pumpUntil ([&focused] { return focused.hasKeyboardFocus (false); }));
    pumpMessages();

    const auto image = palette.createComponentSnapshot (palette.getLocalBounds());
    const auto ringAt = [&image] (juce::Rectangle<int> r)
    { return image.getPixelAt (r.getCentreX(), r.getY() + 3); };
    EXPECT_GT (ringAt (focused.getBounds()).getBrightness(), 0.8f);
    EXPECT_LT (ringAt (palette.swatches[0]->getBounds()).getBrightness(), 0.5f);
}
} // namespace nodewharf::test
