/*
 * Checks which patched sockets the canvas lists in its cable geometry and which of them it paints,
 * and in what colour. Each test shows a patch, finds a socket's entry by module, port and
 * direction, then reads a pixel of the painted canvas at the place the entry gives. The geometry
 * must be up to date before the lookup, which the fixture sees to when it shows a patch.
 */
#include "canvas/PatchCanvas.h"

#include "CanvasTestPatches.h"
#include "support/PixelProbes.h"
#include "support/TestPluginFormat.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
class CanvasSockets : public ::testing::Test
{
protected:
    void show (Patch patch)
    {
        DocumentState state;
        state.patch = std::move (patch);
        state.panX = state.panY = 0.0f;
        document.replaceState (state, true);
        test::pumpMessages();
        canvas.setBounds (0, 0, 1400, 800);
        // Brings the geometry up to date without a paint, so that find works right after show. It
        // comes last because it needs the loaded patch and the canvas's size.
        canvas.updateCableGeometry (false);
    }

    // Returns a pointer into the canvas's own list, or null for a socket without a cable. Look it
    // up again after showing another patch.
    const PatchedSocket* find (const SocketRef& socket) const
    {
        for (const auto& patched : canvas.getCableGeometry().patchedSockets())
            if (patched.socket == socket)
                return &patched;
        return nullptr;
    }

    PatchDocument document;
    EngineDisplayExchange exchange;
    PatchCanvas canvas { document, exchange, juce::File() };
};

TEST_F (CanvasSockets, AnInputFedAnotherSignalShowsItsOwnColourRingedInTheCables)
{
    Patch patch;
    addModule (patch, kind::lfo, 1);
    addModule (patch, kind::vca, 2).x = 700.0f;
    connect (patch, 1, 0, 2, 0);
    const auto source = patch.modules[0].getPortSpec ({ 1, 0, true })->signal;
    const auto own = patch.modules[1].getPortSpec ({ 2, 0, false })->signal;
    // The ring marks a difference between the two signals. If both ports had the same one, the
    // checks below would have nothing to show.
    ASSERT_NE (source, own);
    show (patch);

    const auto* input = find ({ 2, 0, false });
    ASSERT_NE (input, nullptr);
    EXPECT_EQ (input->signal, own);
    EXPECT_EQ (input->cableSignal, std::optional<int32_t> (source));
    const auto* output = find ({ 1, 0, true });
    ASSERT_NE (output, nullptr);
    // An output gives its cable its own signal, so it has no second colour to record.
    EXPECT_FALSE (output->cableSignal);
    EXPECT_EQ (canvas.getCableGeometry().patchedSockets().size(), 2u);

    const auto image = test::paintImage (canvas);
    // The right side of the ring: the cable arrives from the left.
    // The pixel that holds the ring's rightmost point (pixel i covers i to i + 1).
    const auto ring = canvas.canvasToScreen (input->position) + juce::Point (12.5f, 0.0f);
    const auto pixel = image.getPixelAt ((int) std::floor (ring.x), (int) std::floor (ring.y));
    EXPECT_TRUE (test::isNear (pixel, juce::Colour (cablecolours::forSignal (source)), 40))
        << pixel.toDisplayString (true) << " at " << ring.x << ", " << ring.y;
}

TEST_F (CanvasSockets, ASocketUnderAModuleDroppedOnItsModuleIsNotDrawn)
{
    Patch patch;
    addModule (patch, kind::lfo, 1);
    addModule (patch, kind::vca, 2).x = 700.0f;
    connect (patch, 1, 0, 2, 0);
    addModule (patch, kind::vca, 3).x = 640.0f; // drawn over module 2's input
    show (patch);

    // The covered input is still listed in the geometry. It is left out when painting, so the
    // pixel at its centre must not have its colour.
    const auto* input = find ({ 2, 0, false });
    ASSERT_NE (input, nullptr);
    const auto centre = canvas.canvasToScreen (input->position).roundToInt();
    const auto image = test::paintImage (canvas);
    const auto pixel = image.getPixelAt (centre.x, centre.y);
    EXPECT_FALSE (test::isNear (pixel, juce::Colour (cablecolours::forSignal (input->signal)), 40))
        << pixel.toDisplayString (true);
}
} // namespace
} // namespace nodewharf
