/*
 * Compares a shadow object that keeps its blurred image with plain juce::DropShadow, pixel by
 * pixel, and counts how many blurs it made.
 */
#include "kit/widgets/PanelShadow.h"

#include "support/PixelProbes.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
constexpr int width = 240, height = 180;
const juce::Colour background { 0xFF2A3038 };

TEST (PanelShadow, KeepsItsBlurYetGivesTheDropShadowsPixels)
{
    const juce::DropShadow look (juce::Colour (0x94000000), 8, { 0, 3 });
    juce::Path panel, wider;
    // The half-pixel position gives edges that cover pixels partly, where a wrong offset would
    // show.
    panel.addRoundedRectangle (30.5f, 20.5f, 150.0f, 110.0f, 8.0f);
    wider.addRoundedRectangle (30.5f, 20.5f, 171.0f, 110.0f, 8.0f);

    // Whole, clipped inside the blur (as a repaint of part of a panel is) and clipped away from it.
    const struct
    {
        const char* what;
        juce::Rectangle<int> clip;
    } clips[] = { { "whole", { 0, 0, width, height } },
                  { "cut into the blur", { 25, 100, 90, 60 } },
                  { "far from the panel", { 0, 0, 10, 10 } } };

    ui::PanelShadow shadow (look);
    // The first path comes twice: nine draws over two shapes, so a kept blur is reused across
    // clips and repaints.
    for (const auto* path : { &panel, &panel, &wider })
        for (const auto& c : clips)
        {
            // Both variants go through the same canvas, clip and background, which leaves the
            // shadow as the one difference.
            const auto draw = [&] (bool kept)
            {
                return test::paintImage (
                    width, height,
                    [&] (juce::Graphics& g)
                    {
                        g.reduceClipRegion (c.clip);
                        if (kept)
                            shadow.drawForPath (g, *path);
                        else
                            look.drawForPath (g, *path);
                    },
                    background);
            };
            EXPECT_EQ (test::differingPixels (draw (true), draw (false)), 0) << c.what;
        }
    EXPECT_EQ (shadow.imagesMade(), 2) << "one blur per shape: the second paint of a size reuses it";
}
} // namespace
} // namespace nodewharf
