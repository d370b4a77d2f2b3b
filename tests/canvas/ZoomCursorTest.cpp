/*
 * Checks the picture of the zoom cursor by sampling single pixels, and then which cursor a canvas
 * shows for each workspace tool. A temporary selection tool overrides the chosen tool without
 * replacing it.
 */
#include "canvas/PatchCanvas.h"
#include "canvas/ZoomCursor.h"

#include "support/TestPluginFormat.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
TEST (ZoomCursor, ALensWithAHandleOutlinedInBlack)
{
    const auto image = createZoomCursorImage();
    ASSERT_EQ (image.getWidth(), 48);
    ASSERT_EQ (image.getHeight(), 48);
    // The lens is centred on (8, 8) with radius 6 in drawing units, 2 pixels each.
    const auto white = image.getPixelAt (16 + 12, 16);
    EXPECT_GT (white.getBrightness(), 0.9f) << white.toDisplayString (true);
    EXPECT_GT (white.getAlpha(), 240);
    const auto rim = image.getPixelAt (16 + 14, 16);
    EXPECT_LT (rim.getBrightness(), 0.2f) << rim.toDisplayString (true);
    EXPECT_GT (rim.getAlpha(), 200);
    EXPECT_EQ (image.getPixelAt (16, 16).getAlpha(), 0) << "the lens is clear";
    EXPECT_GT (image.getPixelAt (33, 33).getBrightness(), 0.9f) << "on the handle";
    EXPECT_EQ (image.getPixelAt (46, 2).getAlpha(), 0);
}

TEST (ZoomCursor, EachToolShowsItsCursor)
{
    PatchDocument document;
    EngineDisplayExchange exchange;
    PatchCanvas canvas { document, exchange, juce::File() };
    const juce::MouseCursor crosshair (juce::MouseCursor::CrosshairCursor),
        normal (juce::MouseCursor::NormalCursor);

    // The zoom cursor must differ from the other two, or the comparisons below could not tell the
    // tools apart.
    ASSERT_NE (getZoomToolCursor(), crosshair);
    ASSERT_NE (getZoomToolCursor(), normal);
    EXPECT_EQ (canvas.getMouseCursor(), normal);
    canvas.setWorkspaceTool (2);
    EXPECT_EQ (canvas.getMouseCursor(), getZoomToolCursor());
    canvas.setTemporarySelectionTool (true);
    EXPECT_EQ (canvas.getMouseCursor(), crosshair);
    canvas.setWorkspaceTool (0);
    EXPECT_EQ (canvas.getMouseCursor(), crosshair) << "the temporary tool stays in effect";
    // Chosen while the temporary tool is in effect, so it shows only after that tool is switched
    // off.
    canvas.setWorkspaceTool (2);
    canvas.setTemporarySelectionTool (false);
    EXPECT_EQ (canvas.getMouseCursor(), getZoomToolCursor());
    canvas.setWorkspaceTool (1);
    EXPECT_EQ (canvas.getMouseCursor(), crosshair);
    canvas.setWorkspaceTool (0);
    EXPECT_EQ (canvas.getMouseCursor(), normal);
}
} // namespace
} // namespace nodewharf
