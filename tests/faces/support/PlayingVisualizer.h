#pragma once

#include "catalogue/entries/ControllerIndexes.h"
#include "faces/VisualizerDisplay.h"
#include "faces/VisualizerUpdate.h"
#include "faces/model/PanelGeometry.h"
#include "faces/support/PlayedSnapshot.h"
#include "support/PixelProbes.h"

#include <gtest/gtest.h>

namespace nodewharf::test
{
/** A Visualizer played through the engine with a sine of `hz` into input A, and the state the canvas
    would keep for it, fed by the canvas timer's step every 33 ms while the engine renders. */
struct PlayingVisualizer
{
    static constexpr double tickMs = 33.0;

    PlayingVisualizer (float hz, float amplitude = 1.0f)
        : rig (kind::visualizer, hz, amplitude)
    {
    }

    float& param (int index) { return rig.param (index); }

    /** A further sine of `hz` into input `input` (1..5), patched before `play`. */
    void addInput (int input, float hz, float amplitude)
    {
        const auto lfo = rig.addLfo (hz);
        rig.patch.module (lfo).values[lfoModule::depth] = amplitude;
        rig.patch.connect (lfo, lfoModule::mix, rig.effect, visualizerModule::channelInput (input));
        mask |= 1 << input;
    }
    ModuleRecord module() { return rig.patch.module (rig.effect); }

    /** Starts the engine, fills the rings, then runs `ticks` timer steps, three blocks apart. */
    void play (int ticks = 16)
    {
        rig.harness.withExchange();
        rig.start();
        for (int b = 0; b < 8; ++b)
            rig.harness.render (rig.engine, 512);
        run (ticks);
    }

    void run (int ticks, bool live = true)
    {
        for (int t = 0; t < ticks; ++t)
        {
            for (int b = 0; b < 3; ++b)
                rig.harness.render (rig.engine, 512);
            tick (live);
        }
    }

    bool tick (bool live = true)
    {
        now += tickMs;
        return updateVisualizerState (state, *rig.harness.exchange, module(), mask, now, live);
    }

    ModuleDisplaySnapshot snapshot()
    {
        auto played = publishedSnapshot (rig);
        EXPECT_TRUE (played.has_value());
        return played.value_or (ModuleDisplaySnapshot {});
    }

    /** The display painted as the canvas paints it, at `scale` physical pixels per unit. */
    juce::Image paint (float scale = 1.0f, juce::Image* cache = nullptr)
    {
        const auto shot = snapshot();
        const auto m = module();
        const auto area = bounds();
        return paintImage ((int) ((area.getRight() + 10.0f) * scale),
                           (int) ((area.getBottom() + 10.0f) * scale),
                           [&] (juce::Graphics& g)
                           {
                               g.addTransform (juce::AffineTransform::scale (scale));
                               paintVisualizerFace (g, area, m, shot, true, mask, &state, cache, 1);
                           });
    }

    static juce::Rectangle<float> bounds() { return getDisplayBounds (kind::visualizer); }

    EffectRig rig;
    VisualizerState state;
    int mask = 1;
    double now = 0.0;
};

/** The x of the topmost pixel of `image` inside `area` that `lit` accepts, -1 for none. */
inline int topmostLitColumn (const juce::Image& image, juce::Rectangle<int> area,
                             const std::function<bool (juce::Colour)>& lit)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (lit (image.getPixelAt (x, y)))
                return x;
    return -1;
}
} // namespace nodewharf::test
