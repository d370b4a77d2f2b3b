#include "performance/PerformanceElementPainters.h"

#include "document/PerformanceElements.h"
#include "support/PixelProbes.h"

#include <gtest/gtest.h>

namespace nodewharf::test
{
/** Every element kind at its default size with its name under it, meters and lights at about -10 dBFS left
    and -16 dBFS right: written to the build folder's screenshots as performance-elements for a person to
    look at. Each kind paints inside its own rectangle. */
TEST (PerformanceElementSheet, EveryKindAtItsDefaultSize)
{
    constexpr int columns = 8, cellWidth = 340, cellHeight = 280, captionHeight = 24;
    constexpr int rows = (elementKind::count + columns - 1) / columns;
    juce::Image sheet (juce::Image::ARGB, columns * cellWidth, rows * cellHeight, true);
    sheet.clear (sheet.getBounds(), juce::Colour (0xff15191f));

    for (PerformanceElementKind kind = 0; kind < elementKind::count; ++kind)
    {
        SCOPED_TRACE (performanceElementKindName (kind));
        const auto size = getPerformanceElementDefaultSize (kind);
        const auto scale = juce::jmin (1.0f, (cellWidth - 20.0f) / size.width,
                                       (cellHeight - captionHeight - 20.0f) / size.height);
        const juce::Rectangle<float> bounds ((cellWidth - size.width * scale) / 2.0f, 10.0f,
                                             size.width * scale, size.height * scale);
        const auto cell =
            paintImage (cellWidth, cellHeight,
                        [&] (juce::Graphics& g)
                        { ui::paintPerformanceElement (g, kind, bounds, 0.32f, 0.16f, {}, "Nodewharf"); });
        const auto painted = paintedBounds (cell);
        EXPECT_FALSE (painted.isEmpty());
        EXPECT_TRUE (bounds.getSmallestIntegerContainer().contains (painted)) << painted.toString();

        juce::Graphics g (sheet);
        const auto x = (kind % columns) * cellWidth, y = (kind / columns) * cellHeight;
        g.drawImageAt (cell, x, y);
        g.setColour (juce::Colour (0xffece8df));
        g.setFont (13.0f);
        g.drawText (juce::String (kind) + " " + ui::performanceElementDisplayName (kind),
                    juce::Rectangle<int> (x, y + cellHeight - captionHeight, cellWidth, captionHeight),
                    juce::Justification::centred, true);
    }
    const juce::File folder (NODEWHARF_SCREENSHOT_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile ("performance-elements.png");
    file.deleteFile();
    juce::FileOutputStream stream (file);
    ASSERT_TRUE (stream.openedOk());
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (sheet, stream));
}
} // namespace nodewharf::test
