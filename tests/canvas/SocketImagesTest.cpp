/*
 * Checks that a socket painted from a stored picture matches one drawn directly, and that the
 * canvas reuses such pictures across paints. The first test compares the two ways of drawing pixel
 * by pixel. The second follows the running count of pictures made while a module moves and the
 * zoom changes; pictures are made during a paint, so each change is followed by one before the
 * count is read.
 */
#include "canvas/PatchCanvas.h"
#include "canvas/SocketDrawing.h"
#include "canvas/SocketImages.h"

#include "CanvasTestPatches.h"
#include "support/PixelProbes.h"
#include "support/TestPluginFormat.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
/** The largest channel difference between two images of one size. */
int largestDifference (const juce::Image& a, const juce::Image& b)
{
    // Compares red, green and blue but not alpha. The loops follow the size of `a`, so `b` must
    // not be smaller. Equal images give 0.
    auto worst = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            worst =
                std::max ({ worst, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                            std::abs (p.getBlue() - q.getBlue()) });
        }
    return worst;
}

TEST (SocketImages, APictureLooksLikeTheSocketDrawnDirectly)
{
    const struct
    {
        const char* what;
        float scale;
        juce::Point<float> centre;
        int level;
        // The signal whose colour rings the socket, or nothing for a socket without a ring.
        std::optional<int32_t> ring;
    } cases[] = {
        { "whole units", 1.0f, { 30.0f, 30.0f }, 0, std::nullopt },
        { "between pixels, with a level", 1.0f, { 30.3f, 29.6f }, 20, std::nullopt },
        { "with a ring", 1.0f, { 31.5f, 30.25f }, 8, Signal::control },
        { "at device scale 2", 2.0f, { 15.25f, 15.7f }, 32, Signal::gate },
    };
    for (const auto& c : cases)
    {
        // Both ways share background, transform and socket values, so a difference can come from
        // the picture alone.
        const auto draw = [&] (bool fromPicture)
        {
            juce::Image image (juce::Image::ARGB, 64, 64, true, juce::SoftwareImageType());
            juce::Graphics g (image);
            g.fillAll (juce::Colour (0xFF15191F));
            g.addTransform (juce::AffineTransform::scale (c.scale));
            if (fromPicture)
            {
                // A new store for each image, so the picture is made for exactly this scale and
                // position and not reused from another row.
                SocketImages pictures;
                pictures.reset (1);
                // The scale is passed as well as set on the graphics, because a picture has to be
                // made at the resolution it is shown in. At scale 2 the centre (15.25, 15.7) falls
                // on pixel position (30.5, 31.4).
                pictures.paint (g, 0, c.centre, cablecolours::audio, c.ring, c.level, c.scale, {});
            }
            else
            {
                paintCanvasSocket (g, c.centre, cablecolours::audio, false, c.ring, c.level);
            }
            return image;
        };
        // Copying a picture may round colours differently from drawing directly, so up to 3 of 255
        // per channel is accepted.
        EXPECT_LE (largestDifference (draw (true), draw (false)), 3) << c.what;
    }
}

class CanvasSocketPictures : public ::testing::Test
{
protected:
    CanvasSocketPictures()
    {
        Patch patch;
        addModule (patch, kind::lfo, 1);
        addModule (patch, kind::vca, 2).x = 700.0f;
        connect (patch, 1, 0, 2, 0);
        DocumentState state;
        state.patch = patch;
        state.panX = state.panY = 0.0f;
        document.replaceState (state, true);
        test::pumpMessages();
        canvas.setBounds (0, 0, 1400, 800);
    }

    // Passes the VCA's current position as the start and dx as the offset, so repeated calls add
    // up.
    void moveVcaBy (float dx)
    {
        const auto& vca = canvas.getState().patch.modules[1];
        document.moveModules ({ { vca.id, { vca.x, vca.y } } }, { dx, 0.0f });
        test::pumpMessages();
    }

    // A running total that is never reset here, so each expectation includes the pictures made
    // before.
    int made() const { return canvas.getSocketImages().picturesMade(); }

    PatchDocument document;
    EngineDisplayExchange exchange;
    PatchCanvas canvas { document, exchange, juce::File() };
};

TEST_F (CanvasSocketPictures, PicturesAreMadeOnceAndAgainOnlyForANewScaleOrSubPixelPlace)
{
    test::paintImage (canvas);
    EXPECT_EQ (made(), 2) << "one picture per patched socket";
    test::paintImage (canvas);
    EXPECT_EQ (made(), 2) << "an unchanged frame reuses them";

    moveVcaBy (16.0f);
    test::paintImage (canvas);
    EXPECT_EQ (made(), 2) << "a move by whole pixels keeps the pictures";

    // The LFO has not moved, so its output's picture is kept and the count rises by one, from 2 to
    // 3.
    moveVcaBy (0.5f);
    test::paintImage (canvas);
    EXPECT_EQ (made(), 3) << "half a pixel off: the input's picture is made again";

    // The new scale makes both pictures unusable, so two more are made: 3 + 2 = 5.
    canvas.setZoomAround (0.5f, {});
    test::paintImage (canvas);
    EXPECT_EQ (made(), 5);
}
} // namespace
} // namespace nodewharf
