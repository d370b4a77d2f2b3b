/*
 * Draws a macro fader into a recording context for three pairs of layout and style, then searches
 * the recorded fills for one with the thumb's width and centre. Other fills are ignored, so the
 * test says nothing about the track's own look.
 */
#include "kit/painting/MacroFaderPainter.h"

#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace nodewharf::test
{
TEST (MacroFaderTest, TheThumbSitsAtTheValueAlongEitherTrack)
{
    struct Case
    {
        const char* what;
        int layout, style;
        // Across the track the thumb sits mid-bounds: 48 / 2 = 24 for the vertical box, 40 + 40 /
        // 2 = 60 for the horizontal one.
        juce::Point<float> thumbCentre;
        float thumbWidth;
    };
    // Values 0 and 1 at 100 and 20 px along the track; 0.25 lies at 80.
    const Case cases[] = {
        { "vertical, flat", 1, 0, { 24.0f, 80.0f }, 26.0f },
        { "vertical, console", 1, 1, { 24.0f, 80.0f }, 30.0f },
        { "horizontal, flat", 2, 0, { 80.0f, 60.0f }, 14.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RecordingGraphicsContext context (200, 200);
        juce::Graphics g (context);
        const auto bounds =
            c.layout == 1 ? juce::Rectangle<float> (0, 0, 48, 120) : juce::Rectangle<float> (0, 40, 120, 40);
        ui::drawMacroFader (g, bounds, c.layout, c.style, 0.25f, 100.0f, 20.0f, juce::Colour (0xFFF2CE7C),
                            false);
        bool found = false;
        // Width and centre must match on the same fill, so another shape that merely shares the
        // centre does not pass for the thumb.
        for (const auto* fill : context.fills())
            found = found
                    || (std::abs (fill->bounds.getWidth() - c.thumbWidth) < 0.2f
                        && fill->bounds.getCentre().getDistanceFrom (c.thumbCentre) < 0.5f);
        EXPECT_TRUE (found) << context.describe();
    }
}
} // namespace nodewharf::test
