#include "canvas/drawing/SignalFlowDots.h"

#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
juce::Path straightCable()
{
    juce::Path cable;
    cable.startNewSubPath (0.0f, 0.0f);
    cable.lineTo (100.0f, 0.0f);
    return cable;
}

TEST (SignalFlowDots, DotsTravelOneSpacingPerPeriodFromTheOutputEnd)
{
    EXPECT_FLOAT_EQ (signalFlowPhase (1000.0, 1000.0), 0.0f);
    EXPECT_NEAR (signalFlowPhase (1000.0 + 466.6666666666667 / 4.0, 1000.0), 0.25f, 1.0e-5f);
    EXPECT_NEAR (signalFlowPhase (1000.0 + 466.6666666666667 * 2.5, 1000.0), 0.5f, 1.0e-5f) << "wraps";

    const auto still = placeFlowDots (straightCable(), 20.0f, 0.0f);
    const auto moved = placeFlowDots (straightCable(), 20.0f, 0.25f);
    ASSERT_EQ (still.size(), 6u);
    ASSERT_EQ (moved.size(), 5u);
    for (size_t i = 0; i < moved.size(); ++i)
        EXPECT_NEAR (moved[i].x, still[i].x + 5.0f, 1.0e-3f) << i;
    EXPECT_TRUE (placeFlowDots (straightCable(), 0.0f, 0.5f).empty());
}

TEST (SignalFlowDots, DotsTakeTheirCablesOpacity)
{
    struct Case
    {
        const char* what;
        float cableOpacity, styleOpacity, alpha;
    };
    const Case cases[] = {
        { "dimmed by the selection", 0.24f, 0.5f, 0.12f },
        { "at the full-opacity threshold", 0.66f, 0.5f, 0.5f },
        { "opaque", 1.0f, 0.8f, 0.8f },
        { "never above 1", 1.0f, 1.4f, 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_NEAR (
            signalFlowDotAppearance (juce::Colours::red, 1.0f, c.cableOpacity, c.styleOpacity, 1.0f).alpha,
            c.alpha, 1.0e-6f);
    }

    const auto dots = signalFlowDotAppearance (juce::Colour (0xFF000000), 2.0f, 1.0f, 1.0f, 0.5f);
    EXPECT_FLOAT_EQ (dots.diameter, 2.0f + 9.6f);
    EXPECT_NEAR (dots.colour.getRed(), 0.92f * 255.0f, 1.0f) << "nearly white";

    test::RecordingGraphicsContext recorder (200, 50);
    {
        juce::Graphics g (recorder);
        paintSignalFlowDots (g, straightCable(), 20.0f, 0.0f,
                             signalFlowDotAppearance (juce::Colours::red, 1.0f, 0.24f, 1.0f, 1.0f));
    }
    ASSERT_EQ (recorder.fills().size(), 6u);
    EXPECT_EQ (recorder.fills()[0]->colour.getAlpha(), (juce::uint8) std::lround (0.24f * 255.0f));
}
} // namespace
} // namespace nodewharf
