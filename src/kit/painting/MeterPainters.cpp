/*
 * Paints level meters from linear left and right levels in the style that the element kind asks
 * for. `paintPerformanceMeter` is the entry: it derives stereo or mono from the kind, then calls
 * the needle, LED or bar painter here or hands the same values to another painter. Stereo meters
 * show both channels as L and R, while the mono meters drawn here show the louder one as M. Levels
 * pass through `meterLevelToDb` before they become needle angles, segments or bar heights. Nothing
 * is kept between calls, and the painting order matters because later shapes cover earlier ones.
 */
#include "kit/painting/MeterPainters.h"

#include "catalogue/ValueTexts.h"
#include "document/PerformanceElements.h"
#include "kit/painting/BenchMeters.h"
#include "kit/painting/MeterPalette.h"

#include <algorithm>
#include <cmath>

namespace nodewharf::ui
{
namespace
{
using namespace ui::meterPalette;

/** A needle meter's three faces. */
struct NeedleStyle
{
    // The styles below are filled in this order, and as all fields are colours, a swapped pair
    // would still compile.
    juce::Colour faceTop, faceBottom, scale, needle, pivot;
};
const NeedleStyle vuStyle { vuFaceTop, vuFaceBottom, vuScale, vuNeedle, warmPivot };
const NeedleStyle ppmStyle { ppmFaceTop, ppmFaceBottom, ppmScale, ppmNeedle, ppmPivot };
const NeedleStyle studioStyle { studioFaceTop, studioFaceBottom, studioScale, studioNeedle, warmPivot };

// A linear amplitude: 20 x log10 (0.001) = -60 dB. At or below it the reading is a fixed text
// instead of a number.
constexpr float silentLevel = 0.001f;
// Lower limits that belong to their zone: -6 dB is already red and -18 dB already amber. The red
// part of the PPM scale starts at the same -6.
constexpr float redZoneDb = -6.0f, amberZoneDb = -18.0f;
// The PPM scale runs from -48 to 0 dB; its tick loop and `ppmLabels` start at the same value.
constexpr float ppmRangeDb = 48.0f;
/** Full scale of the VU needle: +3 VU. */
constexpr float vuFullScaleDb = 3.0f;
/** Scale values at or below this read as no signal on the VU scale. */
constexpr float vuSilenceDb = -100.0f;

// The needle meter's design: 200 units wide, at least 112 tall, the needle sweeping 120 degrees.
constexpr float designWidth = 200.0f, designMinHeight = 112.0f, needleSweep = 120.0f;
// Radii from the needle's pivot: the tip ends 5 units inside the scale arc and the labels sit 13
// outside it.
constexpr float scaleRadius = 88.0f, tipRadius = 83.0f, labelRadius = 101.0f;
constexpr float columnGap = 6.0f, chassisInset = 7.0f;
constexpr int vuTicks[] = { -20, -10, -7, -5, -3, -2, -1, 0, 1, 2, 3 };
// Each value must be a multiple of 3 within -48 .. 0, or the tick loop never meets it and the
// label is not drawn.
constexpr int ppmLabels[] = { -48, -36, -24, -12, -6, 0 };

constexpr int minSegments = 10, maxSegments = 30;
constexpr float segmentPitch = 5.0f;
constexpr int barHairlines = 19;
constexpr int barScale[] = { 0, -6, -12, -24, -48 };

// Position on the scale of the LED and bar meters: `meterFloorDb` gives 0, half of it 0.5 and 0 dB
// gives 1. Levels above 0 dB stay at 1.
float fraction (float db)
{
    return juce::jlimit (0.0f, 1.0f, (db - meterFloorDb) / -meterFloorDb);
}

// The value 0 means that no colour was chosen, so the style's own colour is used.
juce::Colour userColour (uint32_t colour, juce::Colour fallback)
{
    return colour != 0 ? juce::Colour (colour) : fallback;
}

juce::String tickLabel (int v)
{
    return v > 0 ? "+" + juce::String (v) : juce::String (v);
}

void paintChassis (juce::Graphics& g, juce::Rectangle<float> bounds)
{
    // Half a pixel in, so the 1 pixel outline, which is centred on the edge, stays within the
    // bounds.
    const auto r = bounds.reduced (0.5f);
    g.setGradientFill (juce::ColourGradient::vertical (chassisTop, r.getY(), chassisBottom, r.getBottom()));
    g.fillRoundedRectangle (r, 5.0f);
    g.setColour (chassisOutline);
    g.drawRoundedRectangle (r, 5.0f, 1.0f);
}

/** Splits `area` into `channels` columns `gap` apart. */
juce::Rectangle<float> column (juce::Rectangle<float> area, int channels, int index, float gap)
{
    // `channels` must be at least 1. With a width of 200, two channels and a gap of 6, each column
    // is 97 wide and the second starts 103 to the right of the first.
    const auto width = (area.getWidth() - gap * (float) (channels - 1)) / (float) channels;
    return { area.getX() + (float) index * (width + gap), area.getY(), juce::jmax (width, 0.0f),
             area.getHeight() };
}

void paintNeedleMeters (juce::Graphics& g, juce::Rectangle<float> bounds, float left, float right,
                        bool stereo, bool ppm, bool studio, const PerformanceAppearance& appearance)
{
    paintChassis (g, bounds);
    const auto inner = bounds.reduced (chassisInset);
    const int channels = stereo ? 2 : 1;
    // Both channels go through the same painter; only the column, the level and the letter differ.
    for (int c = 0; c < channels; ++c)
        paintNeedleMeter (g, column (inner, channels, c, columnGap),
                          stereo ? (c == 0 ? left : right) : juce::jmax (left, right), ppm,
                          stereo ? (c == 0 ? "L" : "R") : "M", appearance, studio);
}

/** The screen of the LED and bar meters and the content area inside it, below the title. */
juce::Rectangle<float> paintMeterScreen (juce::Graphics& g, juce::Rectangle<float> bounds,
                                         juce::Rectangle<float>& screen)
{
    // `screen` is an output: it is overwritten here, and the LED meter needs it later to place its
    // legend.
    paintChassis (g, bounds);
    screen = bounds.reduced (5.0f);
    g.setColour (screenFill);
    g.fillRoundedRectangle (screen, 3.0f);
    g.setColour (juce::Colours::white.withAlpha (0.09f));
    g.drawRoundedRectangle (screen.reduced (0.5f), 3.0f, 0.7f);

    juce::Rectangle<float> content (screen.getX() + 9.0f, screen.getY() + 6.0f,
                                    juce::jmax (screen.getWidth() - 18.0f, 0.0f),
                                    juce::jmax (screen.getHeight() - 12.0f, 0.0f));
    const auto title = content.removeFromTop (juce::jmin (content.getHeight(), 14.0f));
    drawMeterText (g, "RMS", title, 9.5f, true, titleInk, juce::Justification::centredLeft);
    return content;
}

void paintLedMeter (juce::Graphics& g, juce::Rectangle<float> bounds, float left, float right, bool stereo,
                    const PerformanceAppearance& appearance)
{
    juce::Rectangle<float> screen;
    auto area = paintMeterScreen (g, bounds, screen);
    area.removeFromTop (juce::jmin (area.getHeight(), 2.0f));
    const int channels = stereo ? 2 : 1;
    const auto rowHeight = area.getHeight() / (float) channels;
    for (int c = 0; c < channels; ++c)
    {
        const auto level = stereo ? (c == 0 ? left : right) : juce::jmax (left, right);
        const auto db = meterLevelToDb (level);
        // The row shrinks step by step: the letter takes 12 on the left, the value 43 on the right
        // and a gap 5 more. What remains belongs to the segments, so a row of 200 leaves 140.
        auto row = juce::Rectangle<float> (area.getX(), area.getY() + (float) c * rowHeight, area.getWidth(),
                                           rowHeight);
        const auto usable = juce::jmax (rowHeight - 4.0f, 0.0f);
        drawMeterText (g, stereo ? (c == 0 ? "L" : "R") : "M",
                       row.removeFromLeft (juce::jmin (row.getWidth(), 12.0f)), 9.5f, false, letterInk,
                       juce::Justification::centredLeft);
        const auto value = row.removeFromRight (juce::jmin (row.getWidth(), 43.0f));
        row.removeFromRight (juce::jmin (row.getWidth(), 5.0f));
        drawMeterText (g, formatMeterDb (level), value, 9.5f, false,
                       meterZoneColour (db, appearance.uiColour), juce::Justification::centredRight);

        // About one segment per 5 pixels: 140 gives 28. The lower limit also keeps `n` above 0 for
        // the divisions that follow, however narrow the row is.
        const int n =
            juce::jlimit (minSegments, maxSegments, (int) std::floor (row.getWidth() / segmentPitch));
        const auto pitch = row.getWidth() / (float) n;
        // Rounded up, so a level just above the floor already lights the first segment. With 20
        // segments, a fraction of 0.31 gives 6.2 and lights 7.
        const int lit = (int) std::ceil ((float) n * fraction (db));
        for (int j = 0; j < n; ++j)
        {
            // The dB value at the segment's right end, so the last one stands for 0 dB and is red.
            // Colour depends on the position alone; the level only decides which segments are lit,
            // and the others show the same colour at about 10 % opacity.
            const auto threshold = (float) (j + 1) * -meterFloorDb / (float) n + meterFloorDb;
            const auto colour = meterZoneColour (threshold, appearance.uiColour);
            g.setColour (j < lit ? colour : colour.withAlpha ((juce::uint8) 0x1a));
            g.fillRoundedRectangle (row.getX() + (float) j * pitch, row.getY() + 2.0f,
                                    juce::jmax (pitch - 1.5f, 0.5f), juce::jmax (usable - 4.0f, 2.0f), 0.7f);
        }
    }
    // Placed from the screen's top right corner, on the height of the title, and so outside the
    // rows.
    drawMeterText (g, "dBFS", { screen.getRight() - 48.0f, screen.getY(), 48.0f, 14.0f }, 8.0f, false,
                   legendInk, juce::Justification::centred);
}

void paintBarMeter (juce::Graphics& g, juce::Rectangle<float> bounds, float left, float right, bool stereo,
                    const PerformanceAppearance& appearance)
{
    juce::Rectangle<float> screen;
    auto area = paintMeterScreen (g, bounds, screen);
    area.removeFromTop (juce::jmin (area.getHeight(), 4.0f));
    // Taken off before the bars are laid out, so the columns share only the width that is left.
    const auto scale = area.removeFromRight (juce::jmin (area.getWidth(), 25.0f));
    // Keeps up to 25 pixels below the bars for the value and the channel letter.
    const auto barHeight = area.getHeight() - juce::jmin (area.getHeight(), 25.0f);
    const auto barBottom = area.getY() + barHeight;
    const int channels = stereo ? 2 : 1;
    for (int c = 0; c < channels; ++c)
    {
        const auto level = stereo ? (c == 0 ? left : right) : juce::jmax (left, right);
        const auto db = meterLevelToDb (level);
        const auto bar = column (area.withHeight (barHeight), channels, c, 8.0f);
        g.setColour (barTrough);
        g.fillRoundedRectangle (bar, 2.0f);

        // Spans the whole trough from bottom to top, not just the filled part, so a colour stays
        // at its height while the level moves.
        juce::ColourGradient fill (meterZoneColour (meterFloorDb, appearance.uiColour), 0.0f, bar.getBottom(),
                                   red, 0.0f, bar.getY(), false);
        // -20 lies below the amber limit of -18, so this stop has the user's colour or green. From
        // there the fill blends to amber at 0.85 and to red at the top.
        fill.addColour (0.7, meterZoneColour (-20.0f, appearance.uiColour));
        fill.addColour (0.85, amber);
        g.setGradientFill (fill);
        // The bottom stays fixed and the top moves: with a height of 200, a fraction of 0.75
        // starts the fill 50 below the bar's top.
        const auto top = bar.getY() + (1.0f - fraction (db)) * barHeight;
        g.fillRect (bar.withTop (top));

        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x26));
        // Drawn over the fill, 19 lines cut the bar into 20 equal steps.
        for (int i = 1; i <= barHairlines; ++i)
        {
            const auto y = bar.getY() + barHeight * (float) i / (float) (barHairlines + 1);
            g.drawLine (bar.getX(), y, bar.getRight(), y, 0.7f);
        }
        drawMeterText (g, formatMeterDb (level), { bar.getX(), barBottom + 3.0f, bar.getWidth(), 12.0f },
                       9.0f, false, meterZoneColour (db, appearance.uiColour), juce::Justification::centred);
        drawMeterText (g, stereo ? (c == 0 ? "L" : "R") : "M",
                       { bar.getX(), barBottom + 15.0f, bar.getWidth(), 12.0f }, 8.5f, false, titleInk,
                       juce::Justification::centred);
    }
    // Uses the same mapping as `fraction`, so the 0 label is level with the bar's top. The 6 is
    // half the text box's height and centres the label on its value.
    for (const auto v : barScale)
        drawMeterText (g, juce::String (v),
                       { scale.getX(),
                         barBottom - ((float) v - meterFloorDb) / -meterFloorDb * barHeight - 6.0f,
                         scale.getWidth(), 12.0f },
                       8.5f, false, titleInk, juce::Justification::centredRight);
}
} // namespace

void drawMeterText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box, float height,
                    bool bold, juce::Colour colour, juce::Justification justification)
{
    // Leaves its colour and font set on `g`, so callers set their own colour again before they
    // draw the next shape. Text too wide for the box ends in an ellipsis.
    g.setColour (colour);
    g.setFont (juce::Font (height, bold ? juce::Font::bold : juce::Font::plain));
    g.drawText (text, box, justification, true);
}

float meterLevelToDb (float level)
{
    // Zero and negative values have no logarithm, and an infinite or NaN level would spoil the
    // positions computed from it; all of them read as the floor.
    if (! std::isfinite (level) || level <= 0.0f)
        return meterFloorDb;
    // Full scale 1.0 gives 0 dB, and each halving takes off about 6 dB. Levels above 1 give
    // positive values, which are not limited here.
    return juce::jmax (20.0f * std::log10 (level), meterFloorDb);
}

juce::String formatMeterDb (float level)
{
    if (level <= silentLevel)
        return juce::String::fromUTF8 ("\xe2\x88\x92\xe2\x88\x9e");
    return formatCompactNumber (meterLevelToDb (level));
}

// The user's colour replaces only the green of the lowest zone; amber and red stay, so the warning
// zones remain visible.
juce::Colour meterZoneColour (float db, uint32_t colour)
{
    if (db >= redZoneDb)
        return red;
    if (db >= amberZoneDb)
        return amber;
    return userColour (colour, green);
}

float needleMeterPosition (bool ppm, float v)
{
    // Linear in dB: -48 gives 0, -24 gives 0.5 and 0 gives 1.
    if (ppm)
        return juce::jlimit (0.0f, 1.0f, (v + ppmRangeDb) / ppmRangeDb);
    const auto amplitude = v > vuSilenceDb ? std::pow (10.0f, v / 20.0f) : 0.0f;
    // Linear in amplitude, as a share of the amplitude at +3 VU, so the marks crowd towards the
    // left: 0 VU lies at 1 / 1.41 = 0.71 and -20 VU at 0.07.
    return juce::jlimit (0.0f, 1.0f, amplitude / std::pow (10.0f, vuFullScaleDb / 20.0f));
}

// A stereo kind needs an entry here as well as in `paintPerformanceMeter`; without one it would be
// painted as mono. `vuMeter` is stereo although its name does not say so; its mono partner is
// `monoVuMeter`.
bool isStereoMeterKind (PerformanceElementKind kind)
{
    using namespace elementKind;
    switch (kind)
    {
        case vuMeter:
        case stereoPpmMeter:
        case stereoDigitalMeter:
        case stereoBarMeter:
        case stereoStudioVuMeter:
        case stereoRoundVuMeter:
        case stereoLcdMeter:
        case stereoDotMeter:
        case stereoBenchMeter:
        case stereoBenchDigitalMeter:
            return true;
        default:
            return false;
    }
}

void paintNeedleMeter (juce::Graphics& g, juce::Rectangle<float> bounds, float level, bool ppm,
                       const juce::String& channel, const PerformanceAppearance& appearance, bool studio)
{
    // `ppm` wins over `studio`, which matters only for the VU scale.
    const auto& style = ppm ? ppmStyle : (studio ? studioStyle : vuStyle);
    g.setColour (needleWell);
    g.fillRoundedRectangle (bounds, 4.0f);
    const auto face = bounds.reduced (juce::jmin (3.0f, bounds.getWidth() / 2.0f, bounds.getHeight() / 2.0f));
    g.setGradientFill (
        juce::ColourGradient::vertical (style.faceTop, face.getY(), style.faceBottom, face.getBottom()));
    g.fillRoundedRectangle (face, 2.0f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x1f));
    g.drawRoundedRectangle (bounds.reduced (0.5f), 4.0f, 1.0f);

    // One scale for both directions keeps the design's proportions. A face of 400 x 168 gives the
    // smaller of 1.5 and 2, so the design is 300 wide and is centred with 50 on each side.
    const auto s = juce::jmin (face.getHeight() / designMinHeight, face.getWidth() / designWidth);
    // Written so that NaN is caught too; the code below divides by `s`.
    if (! (s > 0.0f))
        return;
    juce::Graphics::ScopedSaveState saved (g);
    // The clip is in the caller's coordinates, so it is set before the transform is added. The
    // saved state takes both back on return.
    g.reduceClipRegion (face.getSmallestIntegerContainer());
    g.addTransform (juce::AffineTransform::scale (s).translated (
        face.getX() + (face.getWidth() - designWidth * s) / 2.0f, face.getY()));

    // The face's height in design units. It is 112 or more, as `s` is at most a 112th of the
    // face's height.
    const auto height = face.getHeight() / s;
    const juce::Point<float> pivot (designWidth / 2.0f, height - 2.0f);
    // Stretches the dial upwards on tall faces so that the label at the top of the sweep is
    // centred 8 units below the upper edge at any height. At a height of 112 it is about 1.01.
    const auto k = (height - 10.0f) / labelRadius;
    // Position 0 gives -60 degrees, 0.5 straight up and 1 gives +60. The 60 is half of
    // `needleSweep` and has to change with it.
    const auto degrees = [] (float position)
    { return juce::degreesToRadians (position * needleSweep - 60.0f); };
    const auto angleOf = [&] (float v) { return degrees (needleMeterPosition (ppm, v)); };
    // Angles run clockwise from straight up, as in JUCE's arcs, and the height is stretched by `k`
    // like the arc below, so ticks and needle meet the scale.
    const auto at = [&] (float q, float a)
    { return juce::Point<float> (pivot.x + q * std::sin (a), pivot.y - k * q * std::cos (a)); };
    const auto arc = [&] (float from, float to, juce::Colour colour, float thickness)
    {
        juce::Path path;
        path.addCentredArc (pivot.x, pivot.y, scaleRadius, scaleRadius * k, 0.0f, from, to, true);
        g.setColour (colour);
        g.strokePath (path, juce::PathStrokeType (thickness));
    };
    const auto end = juce::degreesToRadians (needleSweep / 2.0f);
    // In the units of the scale in use: -6 dBFS on the PPM, 0 VU on the others.
    const auto redFrom = ppm ? redZoneDb : 0.0f;
    arc (-end, end, style.scale.withAlpha ((juce::uint8) 0xcc), 0.8f);
    arc (angleOf (redFrom), end, scaleRed, 2.2f);

    const auto tick = [&] (int v, bool major, bool labelled)
    {
        // Ticks reach inwards from the scale arc, 8 units when major and 4 when minor. The label's
        // own colour is passed on, because the text call sets the colour anew.
        const auto a = angleOf ((float) v);
        g.setColour ((float) v >= redFrom ? scaleRed : style.scale);
        g.drawLine ({ at (scaleRadius, a), at (major ? 80.0f : 84.0f, a) }, major ? 1.2f : 0.7f);
        if (labelled)
            drawMeterText (
                g, tickLabel (v), juce::Rectangle<float> (26.0f, 14.0f).withCentre (at (labelRadius, a)),
                9.5f, false, (float) v >= redFrom ? scaleRed : style.scale, juce::Justification::centred);
    };
    // A tick every 3 dB, major at multiples of 6, and a label only where `ppmLabels` has the
    // value: -30 is major but bare. The VU ticks are uneven, so they come from a list and all get
    // labels.
    if (ppm)
        for (int v = -48; v <= 0; v += 3)
            tick (v, v % 6 == 0,
                  std::find (std::begin (ppmLabels), std::end (ppmLabels), v) != std::end (ppmLabels));
    else
        for (const auto v : vuTicks)
            tick (v, true, true);

    // The texts are measured from the bottom edge, so on a tall face they stay near the pivot.
    drawMeterText (g, ppm ? "PPM" : "VU", { 60.0f, height - 51.0f, 80.0f, 24.0f }, ppm ? 13.0f : 17.0f, true,
                   style.scale.withAlpha ((juce::uint8) 0xe6), juce::Justification::centred);
    const auto legend = style.scale.withAlpha ((juce::uint8) 0xa6);
    drawMeterText (g, ppm ? "dBFS / RMS" : "0 VU = -18 dBFS", { 48.0f, height - 27.0f, 104.0f, 14.0f }, 8.5f,
                   false, legend, juce::Justification::centred);
    drawMeterText (g, channel, { 8.0f, height - 23.0f, 20.0f, 14.0f }, 8.5f, false, legend,
                   juce::Justification::centredLeft);

    // The VU ticks are in VU, so the level in dBFS is shifted by the reference before its angle is
    // looked up. Readings beyond the scale stop at its ends, as the position is limited to 0 .. 1.
    const auto reading = meterLevelToDb (level) + (ppm ? 0.0f : vuReferenceDb);
    const auto tip = at (tipRadius, angleOf (reading));
    // The shadow goes first, then the needle, then the pivot that hides the needle's lower end.
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x26));
    g.drawLine ({ pivot + juce::Point<float> (1.5f, 1.5f), tip + juce::Point<float> (1.5f, 1.5f) }, 2.0f);
    g.setColour (userColour (appearance.uiColour, style.needle));
    g.drawLine ({ pivot, tip }, 1.35f);
    g.setColour (style.pivot);
    // Centred on the lower edge of the face, so the clip cuts it to about its upper half.
    g.fillEllipse (pivot.x - 7.0f, pivot.y - 5.0f, 14.0f, 14.0f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x09));
    // A faint sheen over the upper 45 % of the face, painted last so that it lies over the needle
    // and the scale.
    g.fillRect (0.0f, 0.0f, designWidth, 0.45f * height);
}

void paintPerformanceMeter (juce::Graphics& g, PerformanceElementKind kind, juce::Rectangle<float> bounds,
                            float left, float right, const PerformanceAppearance& appearance)
{
    if (bounds.isEmpty())
        return;
    using namespace elementKind;
    // Each mono and stereo pair below shares one call, and this flag alone tells the two apart.
    const bool stereo = isStereoMeterKind (kind);
    switch (kind)
    {
        case vuMeter:
        case monoVuMeter:
            // The two flags after `stereo` choose the PPM scale and the studio face; the plain VU
            // meter has neither.
            paintNeedleMeters (g, bounds, left, right, stereo, false, false, appearance);
            break;
        case monoPpmMeter:
        case stereoPpmMeter:
            paintNeedleMeters (g, bounds, left, right, stereo, true, false, appearance);
            break;
        case monoStudioVuMeter:
        case stereoStudioVuMeter:
            paintNeedleMeters (g, bounds, left, right, stereo, false, true, appearance);
            break;
        case monoDigitalMeter:
        case stereoDigitalMeter:
            paintLedMeter (g, bounds, left, right, stereo, appearance);
            break;
        case monoBarMeter:
        case stereoBarMeter:
            paintBarMeter (g, bounds, left, right, stereo, appearance);
            break;
        case monoRoundVuMeter:
        case stereoRoundVuMeter:
            paintRoundVuMeter (g, bounds, left, right, stereo, appearance);
            break;
        case monoLcdMeter:
        case stereoLcdMeter:
            paintScreenMeter (g, bounds, left, right, stereo, false, appearance);
            break;
        case monoDotMeter:
        case stereoDotMeter:
            paintScreenMeter (g, bounds, left, right, stereo, true, appearance);
            break;
        case monoBenchMeter:
        case stereoBenchMeter:
            paintBenchMeter (g, bounds, left, right, stereo, false, appearance);
            break;
        case monoBenchDigitalMeter:
        case stereoBenchDigitalMeter:
            paintBenchMeter (g, bounds, left, right, stereo, true, appearance);
            break;
        // A kind that is not a meter paints nothing.
        default:
            break;
    }
}
} // namespace nodewharf::ui
