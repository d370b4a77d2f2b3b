#include "faces/PanelPainters.h"

#include <benchmark/benchmark.h>

namespace nodewharf
{
namespace
{
/** Budget: none of its own; the jacks are the largest part of a module image's rebuild after a zoom. 64
    jacks in a socket band's pitch on an opaque panel, half of them lit, at a device scale (argument: percent,
    12 for the fitted view of a full patch), each at another sub-pixel offset as module images place them. */
void jacksOnAPanel (benchmark::State& state)
{
    // Never destroyed: at exit it would outlive JUCE's own shut-down list and crash tearing it down.
    static const auto* const juceRuntime = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceRuntime);

    constexpr int columns = 16, rows = 4;
    constexpr float pitch = 36.0f;
    const auto scale = (float) state.range (0) / 100.0f;
    juce::Image image (juce::Image::ARGB, (int) std::ceil (columns * pitch * scale) + 2,
                       (int) std::ceil (rows * pitch * scale) + 2, true, juce::SoftwareImageType());
    const juce::Colour colours[] = { juce::Colour (0xff6fc3df), juce::Colour (0xffe9a16b),
                                     juce::Colour (0xff9ad07a) };
    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff2c3038));
        g.addTransform (juce::AffineTransform::scale (scale));
        for (int i = 0; i < columns * rows; ++i)
        {
            const juce::Point centre (pitch * (0.5f + (float) (i % columns)) + 0.037f * (float) i,
                                      pitch * (0.5f + (float) (i / columns)) + 0.053f * (float) i);
            paintSocketBase (g, centre, colours[i % 3], i % 7 == 0, i % 2 == 0);
        }
    }
    state.counters["jacks"] = columns * rows;
}
BENCHMARK (jacksOnAPanel)->Arg (12)->Arg (100)->Unit (benchmark::kMicrosecond);
} // namespace
} // namespace nodewharf
