#include "canvas/PatchCanvas.h"

#include "faces/ModulePaintState.h"
#include "plugin/Edition.h"
#include "support/PixelProbes.h"
#include "support/TestPluginFormat.h"

#include "CanvasTestPatches.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
/** A sheet of one module of every kind as this edition's canvas draws it, for a person to look at: written
    to the build folder's screenshots as canvas-every-kind-instrument or -effect. Every module that lies on the
    sheet shows its header in its own colour, except where a cable or a later module covers it. */
TEST (EveryKindSheet, EachEditionDrawsEveryKindOnTheCanvas)
{
    constexpr float rowWidth = 6400.0f, zoom = 0.4f;
    double clockMs = 1000.0;
    PatchDocument document { [&clockMs] { return clockMs; } };
    EngineDisplayExchange exchange;
    PatchCanvas canvas (document, exchange, juce::File(), [&clockMs] { return clockMs; });

    float height = 0.0f;
    DocumentState state;
    state.patch = test::makeEveryKindPatch (rowWidth, 40.0f, height);
    document.replaceState (state, true);
    test::pumpMessages();
    canvas.setBounds (0, 0, (int) (rowWidth * zoom), (int) (height * zoom));
    canvas.setZoomAround (zoom, {});
    test::pumpMessages();
    const auto image = test::paintImage (canvas);

    const juce::File folder (NODEWHARF_SCREENSHOT_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile (juce::String ("canvas-every-kind-")
                                           + (isEffectEdition ? "effect" : "instrument") + ".png");
    file.deleteFile();
    {
        juce::FileOutputStream stream (file);
        ASSERT_TRUE (stream.openedOk());
        EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
    }

    const auto& modules = canvas.getState().patch.modules;
    ASSERT_EQ (modules.size(), state.patch.modules.size());
    int checked = 0, drawn = 0;
    for (size_t i = 0; i < modules.size(); ++i)
    {
        const auto bounds = canvas.moduleScreenBounds (modules[i].id);
        const juce::Point<float> probe (bounds.getCentreX(), bounds.getY() + 6.0f * zoom);
        if (! image.getBounds().reduced (2).contains (probe.toInt()))
            continue;
        ++checked;
        if (test::isNear (image.getPixelAt (probe.toInt().x, probe.toInt().y),
                          makeModulePaintState (modules[i]).moduleColour, 24))
            ++drawn;
    }
    EXPECT_EQ (checked, (int) modules.size());
    EXPECT_GE (drawn * 10, checked * 9) << drawn << " of " << checked;
}
} // namespace
} // namespace nodewharf
