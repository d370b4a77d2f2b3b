#include "faces/VisualizerDisplay.h"

#include "catalogue/entries/ControllerIndexes.h"
#include "document/DefaultPatches.h"
#include "document/ModuleGeometry.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/SocketLayout.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace nodewharf
{
TEST (VisualizerInputDots, EachInputShowsItsTraceColourOverItsSocket)
{
    struct Case
    {
        const char* what;
        int palette;
        bool bypassed;
    };
    const Case cases[] = { { "default", 0, false }, { "ice", 3, false }, { "bypassed", 1, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto module = makeModuleRecord (kind::visualizer, 4, {});
        module.values[visualizerModule::palette] = (float) c.palette;
        module.bypassed = c.bypassed;
        test::RecordingGraphicsContext recorder (900, 900);
        {
            juce::Graphics g (recorder);
            paintVisualizerInputDots (g, module);
        }
        const auto layout = getSocketLayout (module);
        const float y =
            getPanelContentHeight (kind::visualizer, false, getModuleSize (module).height) - 12.0f;
        for (int i = 0; i < visualizerModule::channelCount; ++i)
        {
            SCOPED_TRACE (i);
            auto colour = getVisualizerInputColour (i, c.palette);
            if (c.bypassed)
                colour = colour.withMultipliedAlpha (0.4f);
            const auto dots = recorder.fillsOfColour (colour);
            ASSERT_EQ (dots.size(), 1u);
            EXPECT_NEAR (
                dots.front()->bounds.getCentreX(),
                getSocketBoundsInRow (layout, visualizerModule::channelInput (i), false).getCentreX(), 0.01f);
            EXPECT_NEAR (dots.front()->bounds.getCentreY(), y, 0.01f);
            EXPECT_NEAR (dots.front()->bounds.getWidth(), 7.0f, 0.01f);
        }
    }
    // The palettes: the default's fixed colours, the others a turn of hue from their own start.
    EXPECT_EQ (getVisualizerInputColour (0, 0), juce::Colour (0xff80e5cf));
    EXPECT_EQ (getVisualizerInputColour (5, 0), juce::Colour (0xff70b6ff));
    EXPECT_EQ (getVisualizerInputColour (0, 3), juce::Colour (0.54f, 0.5f, 1.0f, 1.0f));
    EXPECT_EQ (getVisualizerInputColour (3, 2), juce::Colour (0.52f, 0.72f, 1.0f, 1.0f));

    auto minimized = makeModuleRecord (kind::visualizer, 4, {});
    minimized.minimized = true;
    test::RecordingGraphicsContext none (900, 900);
    {
        juce::Graphics g (none);
        paintVisualizerInputDots (g, minimized);
    }
    EXPECT_TRUE (none.fills().empty());
}
} // namespace nodewharf
