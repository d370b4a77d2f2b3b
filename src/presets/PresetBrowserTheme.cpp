/*
 * Supplies the colours of the browser's dark and light looks and builds the outline of the
 * favourite star. Both functions depend on their arguments and constants alone and keep no state.
 */
#include "presets/PresetBrowserTheme.h"
#include "kit/painting/EditorPalette.h"

namespace torvel
{
namespace palette = nodewharf::ui::palette;

namespace
{
// Must stay even, so that tips and notches still alternate where the path closes.
constexpr int starPoints = 10;
constexpr float innerRadius = 0.45f;
} // namespace

// The colours are matched to the struct's fields by position. All are of one type, so a swapped
// pair still compiles and merely paints wrongly; both lists must change together with the struct.
PresetBrowserTheme presetBrowserTheme (bool dark)
{
    // clang-format off
    if (dark)
        return { palette::darkCardFill,
                 palette::presetDarkLine,
                 palette::whiteVeil,
                 palette::hoverBlue,
                 palette::brightGlyph,
                 palette::presetDarkTitle,
                 palette::faintGlyph,
                 palette::socketRim,
                 palette::whiteVeil,
                 palette::presetDarkFocus,
                 palette::presetDarkHeader,
                 palette::presetDarkStripe,
                 palette::presetDarkBackdrop };
    return { palette::presetLightPanel,
             palette::presetLightLine,
             palette::presetLightBorder,
             palette::lightHighlight,
             palette::lightText,
             palette::lightTitle,
             palette::lightCaption,
             palette::white,
             palette::lightOutline,
             palette::lightFocusOutline,
             palette::presetLightHeader,
             palette::presetLightStripe,
             palette::lightBackdrop };
    // clang-format on
}

juce::Path makeFavoriteStar (juce::Rectangle<float> box)
{
    const auto centre = box.getCentre();
    const auto outer = box.getWidth() * 0.5f;
    juce::Path star;
    for (int i = 0; i < starPoints; ++i)
    {
        // Even points are tips, odd ones notches. The angle runs clockwise from straight up, hence
        // sine for x and minus cosine for y, which grows downwards. A box 20 wide gives radii 10
        // and 4.5: point 0 lies 10 above the centre, point 1, at 36 degrees, about 2.6 right and
        // 3.6 up.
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
