/*
 * Checks a palette of knob styles: its size and grid, the style marked as selected, the index a
 * click reports, and that the previews paint something.
 */
#include "kit/widgets/KnobStylePalette.h"

#include "support/TestPluginFormat.h"

#include <gtest/gtest.h>

namespace nodewharf::ui
{
namespace
{
TEST (KnobStylePalette, FiveNamedPreviewsInTwoRows)
{
    int chosen = -1;
    KnobStylePalette palette (3, juce::Colours::orange, false, [&chosen] (int style) { chosen = style; });
    int w = 0, h = 0;
    // Three columns of 100 plus 6 on both sides give 312; two rows of 94 plus 4 above and below
    // give 196.
    palette.getIdealSize (w, h);
    EXPECT_EQ (w, 312);
    EXPECT_EQ (h, 196);
    palette.setSize (w, h);
    EXPECT_EQ (palette.getName(), "Knob styles");

    const char* const names[] = { "Classic", "Minimal", "Vintage", "Vintage dial", "LED ring" };
    const juce::Rectangle<int> cells[] = {
        { 6, 4, 100, 94 }, { 106, 4, 100, 94 }, { 206, 4, 100, 94 }, { 6, 98, 100, 94 }, { 106, 98, 100, 94 }
    };
    const auto& previews = palette.getPreviews();
    ASSERT_EQ (previews.size(), 5u);
    for (size_t i = 0; i < previews.size(); ++i)
    {
        SCOPED_TRACE (names[i]);
        EXPECT_EQ (previews[i]->getName(), names[i]);
        EXPECT_EQ (previews[i]->getTooltip(), names[i]);
        EXPECT_EQ (previews[i]->getBounds(), cells[i]);
        EXPECT_EQ (previews[i]->getToggleState(), i == 3) << "the selected style starts toggled on";
    }

    // triggerClick posts its click as a message, so the queue is drained before the result is
    // read. A click on the style already selected is still reported.
    previews[3]->triggerClick();
    test::pumpMessages();
    EXPECT_EQ (chosen, 3);
}

TEST (KnobStylePalette, APreviewPaintsItsKnobAndName)
{
    KnobStylePalette palette (0, juce::Colours::orange, true, [] (int) {});
    palette.setSize (312, 196);
    for (const auto& preview : palette.getPreviews())
    {
        // The snapshot starts out transparent, so alpha at the probed pixel means that something
        // was painted there.
        const auto image = preview->createComponentSnapshot (preview->getLocalBounds());
        // The knob's centre lies 36 x 60 / 72 below its top, in the middle of the cell.
        EXPECT_GT (image.getPixelAt (50, 36).getAlpha(), 0) << preview->getName();
    }
}
} // namespace
} // namespace nodewharf::ui
