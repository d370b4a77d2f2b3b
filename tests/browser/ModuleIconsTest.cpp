/*
 * Paints module icons into small off-screen images and compares their pixels. One test checks
 * which kinds share a picture and that the others do not fall back to the plain one, another
 * probes single pixels of chosen pictures, and the last checks that painting stays inside the
 * given box. Most tiles are painted in one common probe colour, so that differences between images
 * come from the picture and not from the catalogue's colours.
 */
#include "browser/ModuleIcons.h"
#include "catalogue/ModuleCatalogue.h"
#include "support/PixelProbes.h"

#include <gtest/gtest.h>

using namespace nodewharf;
using nodewharf::test::countPixels;
using nodewharf::test::isNear;
using nodewharf::test::paintImage;

namespace
{
constexpr int iconSize = 36;
const juce::Colour probeColour { 0xff40c0ff };

// The image is exactly as large as the icon's box, so one icon unit is one pixel and the probe
// points below can be read as icon coordinates.
juce::Image paintIcon (const std::function<void (juce::Graphics&, juce::Rectangle<float>)>& paint)
{
    return paintImage (iconSize, iconSize, [&paint] (juce::Graphics& g) { paint (g, { 0, 0, 36, 36 }); });
}

// Compares the top left 36 by 36 pixels exactly, so both images must be at least that large; a
// single differing pixel makes them unequal.
bool sameImage (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < iconSize; ++y)
        for (int x = 0; x < iconSize; ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// Counts any pixel that is not fully transparent, faint anti-aliased edges included.
int paintedPixels (const juce::Image& image)
{
    return countPixels (image, image.getBounds(), [] (juce::Colour c) { return c.getAlpha() > 0; });
}

// Works on a copy, so the catalogue entry keeps its colour. The kind must have a descriptor, as
// the result of the lookup is dereferenced directly.
ModuleDescriptor withColour (Kind kind, juce::Colour colour)
{
    auto descriptor = *findModuleDescriptor (kind);
    descriptor.colour = colour.getARGB();
    return descriptor;
}

juce::Image paintTile (Kind kind)
{
    const auto descriptor = withColour (kind, probeColour);
    return paintIcon ([&descriptor] (juce::Graphics& g, juce::Rectangle<float> box)
                      { ui::drawTileIcon (g, box, descriptor); });
}
} // namespace

TEST (ModuleIcons, TilesChooseTheirPictureByKind)
{
    // The kinds that share a picture draw the same tile.
    const std::pair<Kind, Kind> shared[] = {
        { kind::granularFx, kind::granularOscillator },
        { kind::wavetableFilter, kind::wavetableOscillator },
        { kind::mpeControls, kind::midi },
        { kind::multiOut, kind::output },
        { kind::lfo, kind::oscillator },
        { kind::bbdEcho, kind::digitalDelay },
        { kind::parametricEq, kind::graphicEq },
        { kind::snapshotSwitch, kind::gateButtons },
        { kind::passiveMixer, kind::mixer },
        { kind::hp3581a, kind::bk1405 },
    };
    for (const auto& [kind, sameAs] : shared)
    {
        SCOPED_TRACE (kind);
        const auto tile = paintTile (kind);
        // Two blank images would also be equal, so the tile must first prove to have something on
        // it.
        EXPECT_GT (paintedPixels (tile), 20);
        EXPECT_TRUE (sameImage (tile, paintTile (sameAs)));
    }

    // Every other kind has a picture of its own: a kind the painters forget falls to the plain icon.
    const auto plain = paintTile (kind::audioInput);
    for (const auto& descriptor : getModuleCatalogue())
    {
        SCOPED_TRACE (descriptor.id.toStdString());
        // Audio input supplies the plain picture itself and would always match it.
        if (descriptor.kind != kind::audioInput)
        {
            EXPECT_FALSE (sameImage (paintTile (descriptor.kind), plain));
        }
    }
    // These two echoes must stay distinct, although the BBD echo shares its picture with the
    // digital delay.
    EXPECT_FALSE (sameImage (paintTile (kind::tapEcho), paintTile (kind::bbdEcho)));
}

TEST (ModuleIcons, PixelProbesOfTheTellingPictures)
{
    struct Case
    {
        const char* what;
        Kind kind;
        juce::Point<int> at;
        juce::Colour colour;
    };
    // The probes cover three things: parts that follow the descriptor's colour, a part that keeps
    // a fixed one (the upper bar), and spots that must stay transparent. The lit pad is expected
    // at 0.9 alpha, not fully opaque.
    const Case cases[] = {
        { "default icon's dot", kind::audioInput, { 18, 18 }, probeColour },
        { "default icon's corner is empty", kind::externalModule, { 3, 3 }, juce::Colours::transparentBlack },
        { "pitch relay's upper bar keeps its own colour",
          kind::pitchRelay,
          { 10, 12 },
          juce::Colour (0xff91dfcf) },
        { "pitch relay's lower bar", kind::pitchRelay, { 20, 23 }, probeColour },
        { "four-pad grid's lit pad", kind::pads4, { 24, 12 }, probeColour.withAlpha (0.9f) },
        { "multiplication cross centre", kind::signalMath, { 18, 18 }, probeColour },
        { "text page is hollow", kind::text, { 10, 28 }, juce::Colours::transparentBlack },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto descriptor = withColour (c.kind, probeColour);
        const auto image = paintIcon ([&] (juce::Graphics& g, juce::Rectangle<float> box)
                                      { ui::drawTileIcon (g, box, descriptor); });
        const auto pixel = image.getPixelAt (c.at.x, c.at.y);
        // The tolerance of 12 leaves room for blending and rounding that an exact comparison would
        // reject.
        EXPECT_TRUE (isNear (pixel, c.colour, 12)) << pixel.toDisplayString (true);
    }
}

TEST (ModuleIcons, PaintersStayInTheirFrame)
{
    // The frame moves with the box and nothing is drawn outside its 36 units.
    for (const auto& descriptor : getModuleCatalogue())
    {
        SCOPED_TRACE (descriptor.id.toStdString());
        // The image is three boxes wide and high with the icon in the middle one, which leaves 36
        // empty pixels on every side to catch stray painting.
        const auto image = paintImage (108, 108,
                                       [&descriptor] (juce::Graphics& g) {
                                           ui::drawTileIcon (g, { 36, 36, 36, 36 }, descriptor);
                                       });
        // The counted area runs from 34 to 74, which is the box from 36 to 72 with 2 pixels of
        // slack on each side for soft edges.
        const auto inside =
            countPixels (image, { 34, 34, 40, 40 }, [] (juce::Colour c) { return c.getAlpha() > 0; });
        EXPECT_GT (inside, 10);
        // If the whole image holds no more painted pixels than the counted area, nothing was drawn
        // beyond it.
        EXPECT_EQ (paintedPixels (image), inside);
    }
}
