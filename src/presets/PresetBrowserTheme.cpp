#include "presets/PresetBrowserTheme.h"

namespace torvel
{
namespace
{
constexpr int starPoints = 10;
constexpr float innerRadius = 0.45f;
} // namespace

PresetBrowserTheme presetBrowserTheme (bool dark)
{
    // clang-format off
    if (dark)
        return { juce::Colour (0xff17191e), juce::Colour (0x13ffffff), juce::Colour (0x1cffffff),
                 juce::Colour (0x3862bfdc), juce::Colour (0xdbffffff), juce::Colour (0x9effffff),
                 juce::Colour (0x7affffff), juce::Colour (0xff101216), juce::Colour (0x1cffffff),
                 juce::Colour (0xeb62bfdc), juce::Colour (0xff202329), juce::Colour (0xa6202329),
                 juce::Colour (0xb8000000) };
    return { juce::Colour (0xfff7f7f4), juce::Colour (0xffd8d8d2), juce::Colour (0xffbdbdb7),
             juce::Colour (0xffd8ded8), juce::Colour (0xff202020), juce::Colour (0xff4a4a46),
             juce::Colour (0xff74746f), juce::Colour (0xffffffff), juce::Colour (0xffa8aca8),
             juce::Colour (0xff777d77), juce::Colour (0xffeeeeee), juce::Colour (0x8ceeeeee),
             juce::Colour (0x47000000) };
    // clang-format on
}

juce::Path makeFavoriteStar (juce::Rectangle<float> box)
{
    const auto centre = box.getCentre();
    const auto outer = box.getWidth() * 0.5f;
    juce::Path star;
    for (int i = 0; i < starPoints; ++i)
    {
        const auto radius = i % 2 == 0 ? outer : outer * innerRadius;
        const auto angle = juce::MathConstants<float>::twoPi * (float) i / (float) starPoints;
        const juce::Point<float> point (centre.x + radius * std::sin (angle),
                                        centre.y - radius * std::cos (angle));
        if (i == 0)
            star.startNewSubPath (point);
        else
            star.lineTo (point);
    }
    star.closeSubPath();
    return star;
}
} // namespace torvel
