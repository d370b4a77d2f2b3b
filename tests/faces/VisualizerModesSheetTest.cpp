/*
 * Plays two sines through twelve Visualizers, one per tile, paints each with paintVisualizerFace
 * and joins the pictures into one PNG sheet. The check within each tile is a loose one: some pixel
 * must come close to the colour of each input. The shapes are left to the person who looks at the
 * sheet.
 */
#include "faces/support/PlayingVisualizer.h"

namespace nodewharf
{
/** The ten modes, the dot matrix and the economy Particles, each fed a 220 Hz sine into A and a 330 Hz one
    into B through the engine: written to the build folder's screenshots as visualizer-modes for a person to
    look at. Each display shows something of both inputs. */
TEST (VisualizerModesSheet, EveryModeShowsItsSignals)
{
    constexpr int columns = 4, rows = 3;
    constexpr float scale = 2.0f;
    const auto area = test::PlayingVisualizer::bounds();
    // The 12 units are a margin of 6 on each side; the translation below moves the display's
    // corner to (6, 6) to match.
    const int tileW = (int) ((area.getWidth() + 12.0f) * scale),
              tileH = (int) ((area.getHeight() + 12.0f) * scale);
    juce::Image sheet (juce::Image::ARGB, tileW * columns, tileH * rows, true);
    sheet.clear (sheet.getBounds(), juce::Colour (0xff15191f));
    for (int tile = 0; tile < columns * rows; ++tile)
    {
        SCOPED_TRACE (tile);
        const bool dotMatrix = tile == 10, economy = tile == 11;
        // Tiles 0 to 9 show the mode of their own number. Tile 10 repeats mode 4 with the dot
        // matrix style, and tile 11 repeats mode 9 with the scratch image.
        const int mode = dotMatrix ? 4 : economy ? 9 : tile;
        test::PlayingVisualizer viz (220.0f, 0.8f);
        viz.addInput (1, 330.0f, 0.6f);
        viz.param (visualizerModule::mode) = (float) mode;
        viz.param (visualizerModule::spectrumStyle) = dotMatrix ? 1.0f : 0.0f;
        viz.param (visualizerModule::detail) = 8.0f;
        viz.param (visualizerModule::palette) = (float) (tile % 4);
        // The inputs and settings come before play, and the snapshot is taken after it.
        viz.play (24);
        const auto shot = viz.snapshot();
        const auto module = viz.module();
        juce::Image cache;
        const auto image = test::paintImage (
            tileW, tileH,
            [&] (juce::Graphics& g)
            {
                // The translation applies first and the scale second, so the margin of 6 units
                // becomes 12 pixels.
                g.addTransform (juce::AffineTransform::translation (6.0f - area.getX(), 6.0f - area.getY())
                                    .scaled (scale));
                paintVisualizerFace (g, area, module, shot, true, viz.mask, &viz.state,
                                     economy ? &cache : nullptr, 1);
            });
        for (int i = 0; i < 2; ++i)
        {
            const auto colour = getVisualizerInputColour (i, tile % 4);
            // The tolerance of 70 lets blended and dimmed strokes count as the input's colour.
            EXPECT_GT (test::countPixels (image, image.getBounds(),
                                          [&] (juce::Colour c) { return test::isNear (c, colour, 70); }),
                       0)
                << "input " << i;
        }
        juce::Graphics g (sheet);
        // Tiles fill the sheet row by row: tile 5 goes to column 1, row 1.
        g.drawImageAt (image, (tile % columns) * tileW, (tile / columns) * tileH);
    }
    const juce::File folder (NODEWHARF_SCREENSHOT_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile ("visualizer-modes.png");
    // A FileOutputStream on an existing file continues at its end, so an old sheet has to go first
    // or the new PNG would be appended to it.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    ASSERT_TRUE (stream.openedOk());
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (sheet, stream));
}
} // namespace nodewharf
