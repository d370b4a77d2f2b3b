/*
 * Checks two icons drawn as vector shapes. The link icon is recorded as fills, to test its colour,
 * its fit in the square and that nothing is issued when there is nothing to show, and is also
 * rendered to pixels to tell joined from apart. The power icon is rendered once and probed at
 * chosen points.
 */
#include "canvas/drawing/FaceIcons.h"

#include "support/PixelProbes.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
// More than half covered counts as drawn, so a faint antialiased edge does not. This reads alpha,
// so it needs an image with a transparent background.
bool lit (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getAlpha() > 128;
}

TEST (FaceIcons, TheLinksFitTheirSquareJoinedOrApart)
{
    const juce::Rectangle<float> square (10.0f, 20.0f, 64.0f, 64.0f);
    for (const auto linked : { true, false })
    {
        SCOPED_TRACE (linked ? "joined" : "apart");
        test::RecordingGraphicsContext recorder (100, 100);
        {
            juce::Graphics g (recorder);
            g.setColour (juce::Colours::orange);
            paintLinkIcon (g, square, linked);
        }
        // The whole icon has to arrive as a single fill, whose bounds can then stand for the
        // icon's.
        ASSERT_EQ (recorder.fills().size(), 1u);
        const auto* fill = recorder.fills()[0];
        EXPECT_EQ (fill->colour, juce::Colours::orange) << "the current colour";
        // Wider than high: as wide as the square, centred in it.
        EXPECT_NEAR (fill->bounds.getWidth(), square.getWidth(), 0.5f);
        EXPECT_LT (fill->bounds.getHeight(), square.getHeight() / 2.0f);
        EXPECT_NEAR (fill->bounds.getCentreX(), square.getCentreX(), 0.5f);
        EXPECT_NEAR (fill->bounds.getCentreY(), square.getCentreY(), 0.5f);
    }

    // Across the middle the joined links meet; the links apart leave a gap there.
    const auto paint = [] (bool linked)
    {
        return test::paintImage (64, 64,
                                 [linked] (juce::Graphics& g)
                                 {
                                     g.setColour (juce::Colours::white);
                                     paintLinkIcon (g, { 0.0f, 0.0f, 64.0f, 64.0f }, linked);
                                 });
    };
    // Counts covered pixels in the two columns x = 31 and 32 over the full height, the centre of
    // the 64 wide image.
    const auto middle = [] (const juce::Image& image) {
        return test::countPixels (image, { 31, 0, 2, 64 },
                                  [] (juce::Colour c) { return c.getAlpha() > 128; });
    };
    EXPECT_GT (middle (paint (true)), 4);
    EXPECT_EQ (middle (paint (false)), 0);

    test::RecordingGraphicsContext nothing (100, 100);
    {
        juce::Graphics g (nothing);
        // Both calls share one recorder, so a fill from either would fail the check. The second
        // square starts at 200, beyond the recorder's 100 by 100.
        paintLinkIcon (g, {}, true);
        paintLinkIcon (g, { 200.0f, 200.0f, 16.0f, 16.0f }, true);
    }
    EXPECT_TRUE (nothing.fills().empty()) << "an empty square, or one outside the clip";
}

TEST (FaceIcons, ThePowerSymbolIsARingOpenAtTheTopAndABar)
{
    // At size 4 around (32, 32): the ring of radius 20 about (32, 34), 6 wide; the bar from y 8 down to 32.
    const auto image = test::paintImage (64, 64,
                                         [] (juce::Graphics& g)
                                         {
                                             g.setColour (juce::Colours::white);
                                             paintPowerIcon (g, { 32.0f, 32.0f }, 4.0f);
                                         });
    struct Probe
    {
        const char* what;
        int x, y;
        bool drawn;
    };
    // The gap's probe (38, 15) is 6 across and 19 up from the ring's centre, a distance of about
    // 19.9: right on the radius of 20, so it would be drawn if the ring were closed. (22, 40) is
    // about 11.7 away, well within the inner edge at 17.
    const Probe probes[] = {
        { "the ring's bottom", 32, 54, true }, { "its left", 12, 34, true },
        { "its right", 52, 34, true },         { "the bar's top", 32, 9, true },
        { "the bar's foot", 32, 31, true },    { "the gap beside the bar", 38, 15, false },
        { "inside the ring", 22, 40, false },  { "above the bar", 32, 5, false },
    };
    for (const auto& p : probes)
        EXPECT_EQ (lit (image, p.x, p.y), p.drawn) << p.what;
}
} // namespace
} // namespace nodewharf
