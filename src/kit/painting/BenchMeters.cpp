/*
 * Paints three meter families from a left and a right level, splitting the bounds into one cell
 * per channel and converting each level to decibels on the way. The round and bench meters draw in
 * fixed design units that inDesignBox scales into the cell, so their coordinates are independent
 * of the real size. The screen meter instead lays itself out in the caller's units and fits its
 * number of cells to the width. No state is kept here between calls, and later shapes cover
 * earlier ones, so the drawing order matters.
 */
#include "kit/painting/BenchMeters.h"

#include "catalogue/ValueTexts.h"
#include "kit/painting/MeterPainters.h"
#include "kit/painting/MeterPalette.h"
#include "kit/painting/MeterPrimitives.h"

#include <cmath>

namespace nodewharf::ui
{
namespace
{
// The round VU dial.
using namespace ui::meterPalette;
// The screen meters.
// The bench meters.

constexpr float roundDesign = 160.0f;
// Degrees, centred on twelve o'clock: the scale runs from -120 to +120.
constexpr float roundSweep = 240.0f;
constexpr int roundTicks[] = { -20, -10, -7, -5, -3, -2, -1, 0, 1, 2, 3 };
// Scales a user colour's red, green and blue for the LCD ink; a component of 255 becomes 154.
constexpr float lcdDarkening = 1.0f / 1.65f;
constexpr int minCells = 8, maxCells = 32;
// Linear level, equal to -60 dB. The comparison is inclusive, so exactly 0.001 still reads as
// dashes.
constexpr float silentLevel = 0.001f;
/** The last tenth of a dot-matrix strip is red. */
constexpr float dotRedFrom = 0.9f;
constexpr float analogWidth = 200.0f, analogHeight = 128.0f, digitalWidth = 220.0f, digitalHeight = 64.0f;
// A digit is drawn 13 units wide, so an advance of 20 leaves a gap of 7; a decimal point needs
// only 8.
constexpr float digitAdvance = 20.0f, stopAdvance = 8.0f;

// In mono the channel index is ignored and the louder side is shown, so a signal on one side alone
// still registers.
float channelLevel (float left, float right, bool stereo, int channel)
{
    return stereo ? (channel == 0 ? left : right) : juce::jmax (left, right);
}

juce::String channelLetter (bool stereo, int channel)
{
    return stereo ? (channel == 0 ? "L" : "R") : "M";
}

/** The bench readout: "--" for silence, else the reading as a compact number. */
juce::String benchReading (float level)
{
    return level <= silentLevel ? juce::String ("--") : formatCompactNumber (meterLevelToDb (level));
}

/** Draws into `cell` in a design box of `width` x `height` fitted and centred in it. */
template <typename Paint>
void inDesignBox (juce::Graphics& g, juce::Rectangle<float> cell, float width, float height, Paint&& paint)
{
    // The smaller ratio keeps the whole design visible and its proportions intact. The negated
    // test below also turns away a NaN scale, and an empty cell draws nothing.
    const auto s = juce::jmin (cell.getWidth() / width, cell.getHeight() / height);
    if (! (s > 0.0f))
        return;
    juce::Graphics::ScopedSaveState saved (g);
    // Scaling comes first, so the offset is in the cell's own units. A 160 x 160 design in a 300 x
    // 160 cell gets scale 1 and starts 70 units from the cell's left edge. The saved state removes
    // the transform again on return.
    g.addTransform (juce::AffineTransform::scale (s).translated (cell.getCentreX() - width * s / 2.0f,
                                                                 cell.getCentreY() - height * s / 2.0f));
    paint();
}

// Works in the 160-unit design square and builds up from the back: shadow, bezel, ring, face,
// scale, texts, needle, cap and rim highlight. The needle has to follow the scale and texts, and
// the cap has to follow the needle to cover its pivot.
void paintRoundDial (juce::Graphics& g, float level, const juce::String& letter, juce::Colour needle)
{
    // The shadow is as large as the bezel but 3 units lower, so only its bottom edge remains
    // visible.
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x59));
    g.fillEllipse (5.0f, 8.0f, 150.0f, 150.0f);
    g.setGradientFill (juce::ColourGradient (bezelLight, 30.0f, 5.0f, bezelDark, 130.0f, 155.0f, false));
    g.fillEllipse (5.0f, 5.0f, 150.0f, 150.0f);
    g.setColour (dialRing);
    g.fillEllipse (10.0f, 10.0f, 140.0f, 140.0f);
    g.setGradientFill (juce::ColourGradient (dialLight, 40.0f, 12.0f, dialDark, 105.0f, 148.0f, false));
    g.fillEllipse (13.0f, 13.0f, 134.0f, 134.0f);

    const juce::Point<float> centre (80.0f, 82.0f);
    // Maps a VU value to an angle in radians, clockwise from the top: position 0 gives -120
    // degrees, 0.5 points straight up and 1 gives +120. Ticks, red arc and needle share this
    // mapping, which keeps them aligned.
    const auto angleOf = [] (float v)
    { return juce::degreesToRadians (needleMeterPosition (false, v) * roundSweep - roundSweep / 2.0f); };
    const auto at = [&] (float r, float a) { return centre.getPointOnCircumference (r, a); };
    const auto arc = [&] (float from, float to, juce::Colour colour, float thickness)
    {
        juce::Path path;
        path.addCentredArc (centre.x, centre.y, 51.0f, 51.0f, 0.0f, from, to, true);
        g.setColour (colour);
        g.strokePath (path, juce::PathStrokeType (thickness));
    };
    const auto end = juce::degreesToRadians (roundSweep / 2.0f);
    arc (-end, end, roundScale, 0.8f);
    // Laid over the thin full arc, the thicker red one starts exactly at the 0 VU tick.
    arc (angleOf (0.0f), end, roundRed, 2.0f);
    for (const auto v : roundTicks)
    {
        const auto a = angleOf ((float) v);
        g.setColour (v < 0 ? roundInk : roundRedTick);
        g.drawLine ({ at (45.0f, a), at (51.0f, a) }, 0.9f);
        // Only positive values need an explicit plus; juce::String already writes the minus, and 0
        // stays bare.
        drawMeterText (g, v > 0 ? "+" + juce::String (v) : juce::String (v),
                       juce::Rectangle<float> (20.0f, 12.0f).withCentre (at (61.0f, a)), 8.0f, false,
                       v < 0 ? roundInk : roundRedTick, juce::Justification::centred);
    }
    drawMeterText (g, "VU", { 57.0f, 105.0f, 46.0f, 20.0f }, 15.0f, true, roundInk,
                   juce::Justification::centred);
    drawMeterText (g, "0 VU = -18 dBFS", { 39.0f, 127.0f, 82.0f, 12.0f }, 7.0f, false, roundInk,
                   juce::Justification::centred);
    drawMeterText (g, letter, { 68.0f, 88.0f, 24.0f, 12.0f }, 8.0f, true, roundInk,
                   juce::Justification::centred);

    // vuReferenceDb shifts dBFS to VU. The caption above is fixed text, so it and this constant
    // must be changed together.
    const auto tip = at (47.0f, angleOf (meterLevelToDb (level) + vuReferenceDb));
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x2e));
    // The needle's shadow lies one unit right and down, and is drawn first so that the needle
    // covers it.
    g.drawLine ({ { 81.0f, 83.0f }, tip + juce::Point<float> (1.0f, 1.0f) }, 2.0f);
    g.setColour (needle);
    g.drawLine ({ centre, tip }, 1.5f);
    g.setColour (roundCap);
    g.fillEllipse (75.0f, 77.0f, 10.0f, 10.0f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x4c));
    g.drawEllipse (6.0f, 6.0f, 148.0f, 148.0f, 0.7f);
}

void paintDigitalChannel (juce::Graphics& g, float level, const juce::String& letter, juce::Colour lit)
{
    g.setColour (benchFrame);
    g.fillRoundedRectangle (1.0f, 1.0f, 218.0f, 62.0f, 4.0f);
    g.setColour (benchWell);
    g.fillRoundedRectangle (4.0f, 4.0f, 212.0f, 56.0f, 3.0f);
    g.setGradientFill (juce::ColourGradient::vertical (benchTop, 6.0f, benchBottom, 60.0f));
    g.fillRoundedRectangle (7.0f, 7.0f, 206.0f, 50.0f, 2.0f);
    drawMeterText (g, "OUTPUT RMS", { 14.0f, 9.0f, 110.0f, 12.0f }, 8.0f, true, benchInk,
                   juce::Justification::centredLeft);
    drawMeterText (g, letter, { 14.0f, 30.0f, 18.0f, 16.0f }, 8.0f, true, benchInk,
                   juce::Justification::centredLeft);

    // Each character moves x on by its own advance. For "-12.5" the minus starts at 40, the digits
    // at 60 and 80, the point's slot at 100 and the last digit at 108.
    auto x = 40.0f;
    const auto value = benchReading (level);
    for (auto p = value.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (c == '.')
        {
            g.setColour (lit);
            // The point ends at 51, level with the bottom of the digits (25 + 26).
            g.fillEllipse (x + 1.25f, 49.0f, 2.0f, 2.0f);
            x += stopAdvance;
            continue;
        }
        drawSevenSegmentChar (g, { x, 25.0f, 13.0f, 26.0f }, c, true, lit, 2.0f);
        x += digitAdvance;
    }
    drawMeterText (g, "dBFS", { 170.0f, 31.0f, 34.0f, 16.0f }, 9.0f, false, benchInk,
                   juce::Justification::centredRight);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x0f));
    g.drawLine (10.0f, 8.0f, 210.0f, 8.0f, 0.8f);
}
} // namespace

void paintRoundVuMeter (juce::Graphics& g, juce::Rectangle<float> bounds, float left, float right,
                        bool stereo, const PerformanceAppearance& appearance)
{
    const int channels = stereo ? 2 : 1;
    const auto width = bounds.getWidth() / (float) channels;
    // A uiColour of 0 means none was chosen. The raw number is tested because juce::Colour (0) is
    // fully transparent and would hide the needle.
    const auto needle = appearance.uiColour != 0 ? juce::Colour (appearance.uiColour) : roundNeedle;
    for (int c = 0; c < channels; ++c)
    {
        const auto cell = bounds.withX (bounds.getX() + (float) c * width).withWidth (width);
        inDesignBox (g, cell, roundDesign, roundDesign,
                     [&] {
                         paintRoundDial (g, channelLevel (left, right, stereo, c), channelLetter (stereo, c),
                                         needle);
                     });
    }
}

void paintScreenMeter (juce::Graphics& g, juce::Rectangle<float> bounds, float left, float right, bool stereo,
                       bool dotMatrix, const PerformanceAppearance& appearance)
{
    // Half a unit of inset keeps the one-unit outline inside the bounds, since a stroke extends
    // equally to both sides of its path.
    const auto outer = bounds.reduced (0.5f);
    g.setColour (caseFill);
    g.fillRoundedRectangle (outer, 5.0f);
    g.setColour (caseOutline);
    g.drawRoundedRectangle (outer, 5.0f, 1.0f);
    const auto screen = bounds.reduced (5.0f);
    g.setGradientFill (juce::ColourGradient::vertical (
        dotMatrix ? dotTop : lcdTop, screen.getY(), dotMatrix ? dotBottom : lcdBottom, screen.getBottom()));
    g.fillRoundedRectangle (screen, 2.0f);

    const juce::Colour user (appearance.uiColour);
    // The dot matrix takes the user's colour as it is, while the LCD darkens it and keeps its
    // alpha. Without a choice each has its own default ink.
    const auto lit =
        dotMatrix ? (appearance.uiColour != 0 ? user : dotInk)
                  : (appearance.uiColour != 0
                         ? juce::Colour ((juce::uint8) (user.getRed() * lcdDarkening),
                                         (juce::uint8) (user.getGreen() * lcdDarkening),
                                         (juce::uint8) (user.getBlue() * lcdDarkening), user.getAlpha())
                         : lcdInk);
    auto area = screen.reduced (8.0f, 0.0f).withTrimmedTop (5.0f);
    const auto header = area.removeFromTop (juce::jmin (area.getHeight(), 12.0f));
    const auto headerInk = lit.withAlpha ((juce::uint8) 178);
    drawMeterText (g, dotMatrix ? "DOT MATRIX / RMS" : "LCD / RMS", header, 8.0f, true, headerInk,
                   juce::Justification::centredLeft);
    drawMeterText (g, "dBFS", header, 8.0f, true, headerInk, juce::Justification::centredRight);

    area.removeFromBottom (juce::jmin (area.getHeight(), 5.0f));
    const int channels = stereo ? 2 : 1;
    const auto rowHeight = area.getHeight() / (float) channels;
    for (int c = 0; c < channels; ++c)
    {
        const auto level = channelLevel (left, right, stereo, c);
        const auto db = meterLevelToDb (level);
        // Three units are left free above and below each row's content; a very low row ends up
        // with height 0, not a negative one.
        const auto contentHeight = juce::jmax (rowHeight - 6.0f, 0.0f);
        auto row = juce::Rectangle<float> (area.getX(), area.getY() + (float) c * rowHeight + 3.0f,
                                           area.getWidth(), contentHeight);
        const auto centreY = row.getCentreY();
        // The row is consumed from both ends, so the order matters: letter, value, gap, and what
        // remains is the strip. An LCD row 200 wide leaves 200 - 13 - 69 - 7 = 111.
        drawMeterText (g, channelLetter (stereo, c), row.removeFromLeft (juce::jmin (row.getWidth(), 13.0f)),
                       9.0f, true, lit, juce::Justification::centredLeft);
        // The value's column and the gap come off the strip's right end.
        const auto value = row.removeFromRight (juce::jmin (row.getWidth(), dotMatrix ? 45.0f : 69.0f));
        row.removeFromRight (juce::jmin (row.getWidth(), 7.0f));
        const auto strip = row;
        drawMeterText (g, formatMeterDb (level), value,
                       dotMatrix ? 11.0f : juce::jmin (0.8f * contentHeight, 22.0f), true, lit,
                       juce::Justification::centredRight);

        const auto pitch = dotMatrix ? 5.0f : 4.0f;
        // The pitch only decides the count; the cells then stretch to fill the strip. A width of
        // 111 at pitch 4 gives 27 cells of about 4.11 each.
        const int n = juce::jlimit (minCells, maxCells, (int) std::floor (strip.getWidth() / pitch));
        const auto w = strip.getWidth() / (float) n;
        // Rounding up lights one cell for the smallest reading above the floor. Halfway between
        // the floor and 0 dB, 27 cells give 13.5, so 14 light; readings above 0 dB light them all.
        const int litCells =
            (int) std::ceil ((float) n * juce::jlimit (0.0f, 1.0f, (db - meterFloorDb) / -meterFloorDb));
        for (int i = 0; i < n; ++i)
        {
            const bool on = i < litCells;
            const auto x = strip.getX() + (float) i * w;
            if (! dotMatrix)
            {
                // withAlpha replaces the colour's own alpha, so unlit cells stay faintly visible
                // in the same ink.
                g.setColour (lit.withAlpha (on ? 0.9f : 0.12f));
                g.fillRect (x, centreY - 5.0f, juce::jmax (w - 1.2f, 1.0f), 10.0f);
                continue;
            }
            // Red depends on the position, not the level: of 27 columns, 25 and 26 are red, and
            // they keep a red tint while unlit.
            const auto colour = (float) i >= dotRedFrom * (float) n ? dotRed : lit;
            g.setColour (on ? colour : colour.withAlpha ((juce::uint8) 0x1a));
            // The dot size is limited by the column width or by a quarter of the height less 3.
            // That reserve covers the three gaps of 0.7, so the stack fits.
            const auto d = juce::jmin (w - 1.2f, (contentHeight - 3.0f) * 0.25f);
            for (int j = 0; j < 4; ++j)
                g.fillEllipse (x, centreY + (d + 0.7f) * ((float) j - 1.5f) - d / 2.0f, d, d);
        }
    }
    // The edge line comes last so that it lies over the screen's contents.
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x38));
    g.drawRoundedRectangle (screen.reduced (0.5f), 2.0f, 1.0f);
}

void paintBenchMeter (juce::Graphics& g, juce::Rectangle<float> bounds, float left, float right, bool stereo,
                      bool digital, const PerformanceAppearance& appearance)
{
    const int channels = stereo ? 2 : 1;
    const juce::Colour user (appearance.uiColour);
    for (int c = 0; c < channels; ++c)
    {
        const auto level = channelLevel (left, right, stereo, c);
        const auto letter = channelLetter (stereo, c);
        if (digital)
        {
            // Digital readouts are wide and low, so channels divide the height here, while the
            // analog faces below divide the width.
            const auto height = bounds.getHeight() / (float) channels;
            const auto cell = bounds.withY (bounds.getY() + (float) c * height).withHeight (height);
            inDesignBox (
                g, cell, digitalWidth, digitalHeight,
                [&]
                { paintDigitalChannel (g, level, letter, appearance.uiColour != 0 ? user : benchSegment); });
            continue;
        }
        const auto width = bounds.getWidth() / (float) channels;
        const auto cell = bounds.withX (bounds.getX() + (float) c * width).withWidth (width);
        inDesignBox (g, cell, analogWidth, analogHeight,
                     [&]
                     {
                         // The face leaves a margin of 10 units on all sides of the 200 x 128 box.
                         // The reading is passed in dBFS, without the VU shift of the round dial.
                         drawMeterFaceCached (g, { 10.0f, 10.0f, 180.0f, 108.0f }, meterLevelToDb (level),
                                              meterFloorDb, 0.0f, letter + "  /  RMS  /  dBFS", false,
                                              appearance.uiColour != 0 ? user : benchNeedle);
                     });
    }
}
} // namespace nodewharf::ui
