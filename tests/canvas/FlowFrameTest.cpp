#include "canvas/FlowFrame.h"

#include "support/PixelProbes.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
/** Layers that fill what they are asked to draw in the colour of the moment, and count their draws. */
struct Layers
{
    juce::Colour colour = juce::Colours::red;
    int draws = 0;

    std::function<void (juce::Graphics&)> painter()
    {
        return [this] (juce::Graphics& g)
        {
            ++draws;
            g.fillAll (colour);
        };
    }
};

juce::Image paintThrough (FlowFrame& frame, Layers& layers, juce::Rectangle<int> clip, float scale = 1.0f)
{
    return test::paintImage (200, 100,
                             [&] (juce::Graphics& g)
                             {
                                 g.addTransform (juce::AffineTransform::scale (scale));
                                 g.reduceClipRegion (clip);
                                 frame.paint (g, { 0, 0, 200, 100 }, layers.painter());
                             });
}

TEST (FlowFrame, TheLayersAreDrawnOnceAndAgainOnlyWhereTheyChanged)
{
    FlowFrame frame;
    Layers layers;
    const juce::Rectangle<int> whole (200, 100);
    paintThrough (frame, layers, whole);
    EXPECT_EQ (layers.draws, 1);
    EXPECT_TRUE (frame.hasPicture());

    // Unchanged: the picture alone is drawn.
    layers.colour = juce::Colours::blue;
    auto shown = paintThrough (frame, layers, whole);
    EXPECT_EQ (layers.draws, 1);
    EXPECT_EQ (shown.getPixelAt (50, 50), juce::Colours::red);

    // A change outside the clip waits for a paint that reaches it; inside it is drawn within the clip.
    frame.markChanged ({ 100, 0, 100, 100 });
    paintThrough (frame, layers, { 0, 0, 50, 50 });
    EXPECT_EQ (layers.draws, 1);
    shown = paintThrough (frame, layers, { 150, 0, 50, 100 });
    EXPECT_EQ (layers.draws, 2);
    EXPECT_EQ (shown.getPixelAt (170, 50), juce::Colours::blue);
    shown = paintThrough (frame, layers, whole);
    EXPECT_EQ (layers.draws, 3) << "the changed half left of the last clip";
    EXPECT_EQ (shown.getPixelAt (120, 50), juce::Colours::blue);
    EXPECT_EQ (shown.getPixelAt (50, 50), juce::Colours::red) << "the unchanged half is kept";
    EXPECT_TRUE (frame.changedAreas().isEmpty());

    // Another pixel scale draws the picture whole again.
    layers.colour = juce::Colours::green;
    shown = paintThrough (frame, layers, whole, 2.0f);
    EXPECT_EQ (layers.draws, 4);
    EXPECT_EQ (shown.getPixelAt (20, 20), juce::Colours::green);

    frame.drop();
    EXPECT_FALSE (frame.hasPicture());
}

TEST (FlowFrame, ACanvasBeyondTheLimitIsDrawnDirectly)
{
    FlowFrame frame;
    Layers layers;
    const juce::Rectangle<int> huge (4000, 2200);
    test::RecordingGraphicsContext recorder (4000, 2200);
    {
        juce::Graphics g (recorder);
        frame.paint (g, huge, layers.painter());
    }
    EXPECT_FALSE (frame.hasPicture());
    EXPECT_EQ (layers.draws, 1);
    EXPECT_TRUE (recorder.ofKind (test::RecordingGraphicsContext::Kind::image).empty());
}
} // namespace
} // namespace nodewharf
