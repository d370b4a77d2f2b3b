/*
 * Paints the elements and the palette into large images and saves them as PNG files for viewing.
 * Each element is first painted into a cell of its own, where its painted area is checked, and
 * then copied to the sheet with a caption. The palette is snapshotted in three search states with
 * no check beyond the file being written.
 */
#include "performance/PerformanceElementPainters.h"

#include "document/PerformanceElements.h"
#include "performance/PerformancePalette.h"
#include "performance/PerformancePaletteParts.h"
#include "support/PixelProbes.h"
#include "support/TestPluginFormat.h"

#include <gtest/gtest.h>

namespace nodewharf::test
{
namespace
{
void writeScreenshot (const juce::Image& image, const juce::String& name)
{
    const juce::File folder (NODEWHARF_SCREENSHOT_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile (name + ".png");
    // A FileOutputStream on an existing file writes after its old content, so without the delete
    // the previous picture would stay in front of the new one.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    ASSERT_TRUE (stream.openedOk());
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
}
} // namespace

/** Every element kind at its default size with its name under it, meters and lights at about -10 dBFS left
    and -16 dBFS right: written to the build folder's screenshots as performance-elements for a person to
    look at. Each kind paints inside its own rectangle. */
TEST (PerformanceElementSheet, EveryKindAtItsDefaultSize)
{
    constexpr int columns = 8, cellWidth = 340, cellHeight = 280, captionHeight = 24;
    // Rounds up, so a last row that is partly filled still gets its space: 17 kinds in 8 columns
    // give (17 + 7) / 8 = 3 rows.
    constexpr int rows = (elementKind::count + columns - 1) / columns;
    juce::Image sheet (juce::Image::ARGB, columns * cellWidth, rows * cellHeight, true);
    sheet.clear (sheet.getBounds(), juce::Colour (0xff15191f));

    for (PerformanceElementKind kind = 0; kind < elementKind::count; ++kind)
    {
        SCOPED_TRACE (performanceElementKindName (kind));
        const auto size = getPerformanceElementDefaultSize (kind);
        // Shrinks an element to the 320 x 236 left in its cell and never enlarges it. A size of
        // 640 x 118 gets the scale 0.5 and is drawn 320 wide, starting at x = 10.
        const auto scale = juce::jmin (1.0f, (cellWidth - 20.0f) / size.width,
                                       (cellHeight - captionHeight - 20.0f) / size.height);
        const juce::Rectangle<float> bounds ((cellWidth - size.width * scale) / 2.0f, 10.0f,
                                             size.width * scale, size.height * scale);
        // The cell has no background or caption yet, so the painted bounds belong to the element
        // alone. On the sheet its dark fill would count as painted.
        const auto cell =
            paintImage (cellWidth, cellHeight,
                        [&] (juce::Graphics& g)
                        { ui::paintPerformanceElement (g, kind, bounds, 0.32f, 0.16f, {}, "Nodewharf"); });
        const auto painted = paintedBounds (cell);
        EXPECT_FALSE (painted.isEmpty());
        EXPECT_TRUE (bounds.getSmallestIntegerContainer().contains (painted)) << painted.toString();

        juce::Graphics g (sheet);
        // Kind 10 goes to column 2 of row 1, at (680, 280).
        const auto x = (kind % columns) * cellWidth, y = (kind / columns) * cellHeight;
        g.drawImageAt (cell, x, y);
        g.setColour (juce::Colour (0xffece8df));
        g.setFont (13.0f);
        g.drawText (juce::String (kind) + " " + ui::performanceElementDisplayName (kind),
                    juce::Rectangle<int> (x, y + cellHeight - captionHeight, cellWidth, captionHeight),
                    juce::Justification::centred, true);
    }
    writeScreenshot (sheet, "performance-elements");
}

/** The element palette as it opens, searching for the stereo meters and finding nothing: written to the
    screenshots as performance-palette. */
TEST (PerformanceElementSheet, ThePaletteOpenSearchingAndEmpty)
{
    constexpr int width = 300, height = 900;
    const char* const queries[] = { "", "rms stereo", "trombone" };
    juce::Image sheet (juce::Image::ARGB, width * 3, height, true);
    for (int i = 0; i < 3; ++i)
    {
        // A new palette for each query, so no scroll position or earlier search carries over.
        PerformancePalette palette (nullptr, PerformancePalette::pickerMode);
        palette.setSize (width, height);
        // Passing true makes the editor report the change. The report arrives as a message, so the
        // snapshot has to wait until messages were pumped or it could show the list before the
        // search.
        palette.searchEditor->setText (queries[i], true);
        pumpMessages();
        juce::Graphics g (sheet);
        g.drawImageAt (palette.createComponentSnapshot (palette.getLocalBounds()), i * width, 0);
    }
    writeScreenshot (sheet, "performance-palette");
}
} // namespace nodewharf::test
