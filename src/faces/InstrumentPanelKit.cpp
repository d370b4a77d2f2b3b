/*
 * Paints the fixed fronts of the test instruments and the buttons and windows they share.
 * `paintInstrumentLegends` leads: it clips to the panel's rounded corners, draws the kind's
 * grained background, adds print and screws, and lays the bypass veil on top. A kind's position in
 * `testEquipmentKinds` picks its base colour, its grain and its place in the background cache.
 * Backgrounds are built on first request and kept for the life of the program, so calls belong on
 * one thread. Coordinates are module units with the header included, so a panel starts at y 38.
 */
#include "faces/InstrumentPanelKit.h"

#include "catalogue/KindTraits.h"
#include "catalogue/ModuleSizes.h"
#include "catalogue/entries/TestEquipmentIndexes.h"
#include "faces/GeigerCounterFace.h"
#include "faces/InstrumentPalette.h"
#include "faces/model/ControlBounds.h"
#include "faces/model/PanelGeometry.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include <array>
#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

using namespace ui::instrumentPalette::panelKit;
const juce::Colour& ink = ui::palette::instrumentInk;

/** The 38 units above the panel are the canvas's module header. */
constexpr float headerHeight = 38.0f;
constexpr float panelCorner = 8.0f;
/** A repaint wholly this far inside the panel needs no rounded clip. */
constexpr float cornerMargin = 9.0f;
// Radians, so a row of screws doesn't look machine-aligned. `paintInstrumentScrew` masks its index
// with 3, so four entries are needed: index 5 takes entry 1, 0.64, about 37 degrees.
constexpr float screwAngles[] = { -0.42f, 0.64f, 0.18f, -0.72f };
constexpr int instrumentCount = (int) testEquipmentKinds.size();
constexpr uint32_t grainSeed = 0x42454E43;

enum class ScrewHead
{
    cross,
    slot,
    hexagon
};

struct ScrewStyle
{
    juce::Colour metal;
    float diameter;
    ScrewHead head;
};

// A kind that isn't in the list falls back to slot 0 and so shares the first instrument's colour,
// grain and cached image.
int slotOf (Kind k)
{
    for (int i = 0; i < instrumentCount; ++i)
        if (testEquipmentKinds[(size_t) i] == k)
            return i;
    return 0;
}

// The table is built on the first call, after the palette's colours exist. It must follow the
// list's order: a kind added to the list without a colour here still compiles and gets a default
// `juce::Colour`, which is transparent black.
juce::Colour panelBaseColour (int slot)
{
    // By slot: in the order of `testEquipmentKinds`.
    static const juce::Colour bases[instrumentCount] = {
        trioPanel,   bk2107Panel,  krohnHitePanel, scopePanel,        bk1405Panel,
        bk1024Panel, hp3581aPanel, par124aPanel,   pinSequencerPanel, geigerPanel,
    };
    return bases[slot];
}

ScrewStyle screwStyle (Kind k)
{
    switch (k)
    {
        case kind::trioAg203:
            return { trioScrew, 12.0f, ScrewHead::cross };
        case kind::bk2107:
            return { bk2107Screw, 12.5f, ScrewHead::slot };
        case kind::krohnHite3550:
            return { krohnHiteScrew, 12.0f, ScrewHead::hexagon };
        case kind::vintageScope:
            return { brassScrew, 13.0f, ScrewHead::slot };
        case kind::par124a:
            return { par124aScrew, 14.0f, ScrewHead::cross };
        default:
            return { brassScrew, 12.0f, ScrewHead::slot };
    }
}

/** The corners' screws: left and right x, top and bottom y. */
struct ScrewPlaces
{
    float left, right, top, bottom;
};

// The y values count from the module's top, so 46 is 8 units below the header. The hp3581a's
// bottom is fixed at 534 because its printed frame is fixed too: the frame spans y 48 to 546, and
// the screws sit 12 units inside both edges.
ScrewPlaces screwPlaces (Kind k, float w, float h)
{
    switch (k)
    {
        case kind::vintageScope:
            return { 17.0f, w - 17.0f, 48.0f, h - 17.0f };
        case kind::hp3581a:
            return { 23.0f, w - 23.0f, 60.0f, 534.0f };
        case kind::par124a:
            return { 24.0f, w - 24.0f, 62.0f, h - 66.0f };
        case kind::pinSequencer4030:
            return { 24.0f, w - 24.0f, 60.0f, h - 24.0f };
        default:
            return { 17.0f, w - 17.0f, 46.0f, h - 17.0f };
    }
}

// Cuts negative sizes to zero, so insets taken from a very small module give an empty rectangle: a
// width of 10 less 16 becomes 0, not -6.
Rect trimmed (float x, float y, float w, float h)
{
    return { x, y, juce::jmax (w, 0.0f), juce::jmax (h, 0.0f) };
}

void legend (juce::Graphics& g, const juce::String& text, Rect box, float size, juce::Colour colour,
             juce::Justification justification, bool bold)
{
    ui::drawFittedLabel (g, text, box, size, colour, justification,
                         bold ? juce::Font::bold : juce::Font::plain);
}

void fillVertical (juce::Graphics& g, Rect area, juce::Colour top, float topY, juce::Colour bottom,
                   float bottomY)
{
    g.setGradientFill (juce::ColourGradient::vertical (top, topY, bottom, bottomY));
    g.fillRect (area);
}

void paintLockInFront (juce::Graphics& g, float w, float h)
{
    using namespace par124aModule;
    // The dividers are derived from the control and display bounds, so they follow when those
    // move. Each vertical stands halfway across a gap: with one control ending at x 200 and the
    // next starting at 240, it lies at 220. The captions below use fixed boxes and don't follow.
    const auto q = getControlBounds (kind::par124a, Param::q);
    const auto time = getControlBounds (kind::par124a, Param::time);
    const auto output = getControlBounds (kind::par124a, Param::level);
    const auto display = getDisplayBounds (kind::par124a);
    const auto xa = (q.getRight() + time.getX()) / 2.0f, xb = (time.getRight() + display.getX()) / 2.0f;
    const auto yv = q.getBottom() + 20.0f, yq = output.getBottom() + 8.0f;
    g.setColour (lockInDivider);
    g.drawLine (xa, 60.0f, xa, yv, 0.8f);
    g.drawLine (xb, 60.0f, xb, yq, 0.8f);
    g.drawLine (32.0f, yv, xb, yv, 0.8f);

    const auto centred = juce::Justification::centred;
    legend (g, "SIGNAL CHANNEL", { 32, 53, 292, 14 }, 10.0f, lockInInk, centred, true);
    legend (g, "DETECTOR", { 352, 53, 120, 14 }, 10.0f, lockInInk, centred, true);
    legend (g, "MODEL 124A", { 516, 348, 110, 18 }, 12.0f, lockInInk, centred, false);
    legend (g, "LOCK-IN", { 516, 372, 110, 17 }, 12.0f, lockInInk, centred, false);
    legend (g, "AMPLIFIER", { 516, 390, 110, 17 }, 12.0f, lockInInk, centred, false);

    // The flat rails go down first and the shorter gradients cover part of them. At the top, 7
    // units less 5 leaves a 2-unit strip from y 43 to 45; at the bottom, one unit stays visible
    // above the gradient.
    g.setColour (lockInRail);
    g.fillRect (trimmed (8, headerHeight, w - 16, 7));
    g.fillRect (trimmed (8, h - 5, w - 16, 4));
    fillVertical (g, trimmed (8, headerHeight, w - 16, 5), lockInRailLight, headerHeight, lockInRailDark, 43);
    fillVertical (g, trimmed (8, h - 4, w - 16, 3), lockInRailLight, h - 4, lockInRailDark, h - 1);
    if (w - 8 > 8)
    {
        g.setColour (lockInRailEdge);
        g.fillRect (trimmed (8, headerHeight, w - 16, 1));
        // Truncation keeps the light line on a whole row: a height of 600 gives y 597, the second
        // row of the gradient that starts at 596.
        g.fillRect (trimmed (8, std::trunc (h - 1) - 2, w - 16, 1));
    }
    g.setColour (lockInSideRail);
    g.fillRect (trimmed (8, 45, 2, h - 50));
    g.fillRect (trimmed (w - 10, 45, 2, h - 50));
}

void paintDigitimerFront (juce::Graphics& g, float w, float h)
{
    for (const auto y : { headerHeight, h - 6.0f })
        fillVertical (g, trimmed (7, y, w - 14, 5), digitimerBevelLight, y, digitimerBevelDark, y + 5);
    legend (g, "DIGITIMER", { 64, 92, 184, 20 }, 14.0f, ink, juce::Justification::centredLeft, true);
    legend (g, "4030", { 64, 115, 184, 30 }, 24.0f, ink, juce::Justification::centredLeft, true);
    legend (g, "STEP INTERVAL", { 64, 151, 184, 14 }, 10.0f, ink, juce::Justification::centred, true);
    g.setColour (digitimerRule);
    g.fillRect (Rect (288, 90, 624, 1));
    legend (g, "LEVEL", { 792, 151, 120, 14 }, 10.0f, ink, juce::Justification::centred, true);
}

void paintTitledFront (juce::Graphics& g, const juce::String& title, const juce::String& type, Rect titleBox)
{
    legend (g, title, titleBox, 10.0f, ink, juce::Justification::centred, true);
    // Keeps the title's x and width, so both lines share a centre. The y of 57 is where a title
    // box at 43 with height 14 ends.
    legend (g, type, titleBox.withY (57).withHeight (13), 9.0f, ink, juce::Justification::centred, false);
}

// Kinds without a case, such as `trioAg203`, get no print here and show just background and
// screws.
void paintPrintedFront (juce::Graphics& g, Kind k, float w, float h)
{
    switch (k)
    {
        case kind::pinSequencer4030:
            paintDigitimerFront (g, w, h);
            break;
        case kind::par124a:
            paintLockInFront (g, w, h);
            break;
        case kind::vintageScope:
            paintInstrumentWindow (g, { 18, 56, w - 36, 306 }, 8.0f);
            paintInstrumentWindow (g, { 18, 378, w - 36, 136 }, 8.0f);
            break;
        case kind::bk2107:
            paintTitledFront (g, "Frequency Analyzer", "Type 2107", { 32, 43, w - 64, 14 });
            break;
        case kind::bk1024:
            paintTitledFront (g, "Sine-Random Generator", "Type 1024", { 32, 43, w - 64, 14 });
            break;
        case kind::bk1405:
            paintTitledFront (g, "Noise Generator", "Type 1405", { 210, 43, 156, 14 });
            break;
        case kind::hp3581a:
            g.setColour (waveAnalyzerFrame);
            g.drawRoundedRectangle ({ 10, 48, 780, 498 }, 12.0f, 1.0f);
            legend (g, "3581A  WAVE ANALYZER", { 32, 54, w - 64, 20 }, 12.0f, ink,
                    juce::Justification::centred, true);
            break;
        default:
            break;
    }
}
} // namespace

juce::Colour instrumentAmber (bool dimmed)
{
    return dimmed ? amber.withAlpha ((juce::uint8) 0x80) : amber;
}

void paintInstrumentButton (juce::Graphics& g, Rect bounds, bool highlighted)
{
    const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    // The half-unit inset keeps the resting outline within `bounds`: a 0.8-unit stroke reaches 0.4
    // to each side of its path.
    const auto r = trimmed (x + 0.5f, y + 0.5f, w - 1.0f, h - 1.0f);
    g.setGradientFill (juce::ColourGradient::vertical (buttonTop, r.getY(), buttonBottom, r.getBottom()));
    g.fillRoundedRectangle (r, 5.0f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x8c));
    g.drawRoundedRectangle (trimmed (x + 1.5f, y + 1.5f, w - 3.0f, h - 3.0f), 4.0f, 0.7f);
    g.setColour (highlighted ? buttonHighlight : buttonOutline);
    g.drawRoundedRectangle (r, 5.0f, highlighted ? 1.2f : 0.8f);
}

void paintInstrumentWindow (juce::Graphics& g, Rect bounds, float cornerRadius)
{
    const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    g.setGradientFill (juce::ColourGradient::vertical (windowTop, y, windowBottom, bounds.getBottom()));
    g.fillRoundedRectangle (bounds, cornerRadius);
    g.setColour (windowEdge);
    g.drawRoundedRectangle (trimmed (x + 0.5f, y + 0.5f, w - 1.0f, h - 1.0f), cornerRadius, 1.0f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x12));
    // One unit further in than the edge line, with a radius one unit smaller, so the two curves
    // stay parallel round the corners.
    g.drawRoundedRectangle (trimmed (x + 1.5f, y + 1.5f, w - 3.0f, h - 3.0f), cornerRadius - 1.0f, 0.8f);
}

void paintInstrumentScrew (juce::Graphics& g, Kind k, float cx, float cy, int index)
{
    const auto style = screwStyle (k);
    const auto m = style.metal;
    const auto d = style.diameter;
    const auto x = cx - d / 2.0f, y = cy - d / 2.0f;
    // Skips a screw that the current repaint doesn't touch. The 2-unit margin takes in the dark
    // rim, which reaches 0.6 past the head.
    if (! g.clipRegionIntersects (
            Rect (x - 2.0f, y - 2.0f, d + 4.0f, d + 4.0f).getSmallestIntegerContainer()))
        return;

    g.setColour (m.darker (0.55f));
    g.fillEllipse (x - 0.6f, y - 0.6f, d + 1.2f, d + 1.2f);
    g.setGradientFill (juce::ColourGradient (m.brighter (0.5f), x, y, m.darker (0.4f), x + d, y + d, false));
    g.fillEllipse (x, y, d, d);
    g.setColour (m.brighter (0.35f));
    g.drawEllipse (x + 0.8f, y + 0.8f, d - 1.6f, d - 1.6f, 0.7f);
    g.setGradientFill (juce::ColourGradient (m.brighter (0.15f), cx - 2.0f, cy - 3.0f, m.darker (0.15f),
                                             cx + 3.0f, cy + 4.0f, false));
    g.fillEllipse (x + 1.5f, y + 1.5f, d - 3.0f, d - 3.0f);

    // From here the origin is the screw's centre, turned by its angle. The saved state undoes this
    // on both ways out, including the hexagon's early return; without it, later drawing would land
    // rotated.
    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::rotation (screwAngles[(size_t) (index & 3)]).translated (cx, cy));
    if (style.head == ScrewHead::hexagon)
    {
        juce::Path hexagon;
        for (int k6 = 0; k6 < 6; ++k6)
        {
            // Corners start at the top and go clockwise, 60 degrees apart: corner 0 is (0, -2.7)
            // and corner 1 about (2.34, -1.35).
            const auto a = (float) k6 * juce::MathConstants<float>::pi / 3.0f;
            const juce::Point<float> p (2.7f * std::sin (a), -2.7f * std::cos (a));
            if (k6 == 0)
                hexagon.startNewSubPath (p);
            else
                hexagon.lineTo (p);
        }
        hexagon.closeSubPath();
        g.setColour (m.darker (0.8f));
        g.fillPath (hexagon);
        g.setColour (m.brighter (0.1f));
        g.strokePath (hexagon,
                      juce::PathStrokeType (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        return;
    }
    const auto s = 0.65f * d;
    const bool cross = style.head == ScrewHead::cross;
    // The light copy lies about half a unit lower and is drawn first, so the dark slot leaves just
    // a thin bright lip that makes it look cut in. In the other order the lip would cover the
    // slot.
    g.setColour (m.brighter (0.5f));
    g.fillRoundedRectangle (-s / 2.0f, -0.35f, s, 1.8f, 0.6f);
    if (cross)
        g.fillRoundedRectangle (-0.9f, 0.5f - s / 2.0f, 1.8f, s, 0.6f);
    g.setColour (m.darker (0.8f));
    g.fillRoundedRectangle (-s / 2.0f, -0.9f, s, 1.8f, 0.6f);
    if (cross)
        g.fillRoundedRectangle (-0.9f, -s / 2.0f, 1.8f, s, 0.6f);
}

// The returned reference stays valid because the array is static and a filled slot isn't replaced.
// The image covers only the area under the header, so the caller draws it at y 38.
const juce::Image& getInstrumentPanelBackground (Kind k)
{
    static std::array<juce::Image, instrumentCount> backgrounds;
    const auto slot = slotOf (k);
    auto& image = backgrounds[(size_t) slot];
    if (image.isValid())
        return image;

    const auto size = getModulePanelSize (k);
    const int width = juce::jmax (size.width, 1), height = juce::jmax (size.height - (int) headerHeight, 1);
    // The pixels start uncleared, which is fine because the gradient fill below covers the whole
    // image before anything reads it.
    image = juce::Image (juce::Image::RGB, width, height, false);
    {
        // This block closes the `Graphics` before `BitmapData` opens the same image, so the
        // gradient is finished when its pixels are read back.
        const auto base = panelBaseColour (slot);
        juce::Graphics g (image);
        g.setGradientFill (juce::ColourGradient (base.brighter (0.15f), 0.0f, 0.0f, base.darker (0.1f),
                                                 (float) width, (float) height, false));
        g.fillAll();
    }
    constexpr uint64_t multiplier = 0x5DEECE66DULL, increment = 0xB, mask = (1ULL << 48) - 1;
    // A fixed seed plus the slot gives each instrument its own grain, the same on each run. The
    // generator steps once per pixel, row by row, so another loop order would change the pattern.
    uint64_t state = (grainSeed + (uint64_t) slot) & mask;
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            state = (state * multiplier + increment) & mask;
            // Scales the state's upper 32 bits to 0 to 10 and shifts that to -5 to 5: 0x80000000
            // gives 5, then 0. One `n` serves all three channels, so grain changes lightness
            // rather than hue, and the clamp turns 253 + 5 into 255 instead of wrapping.
            const auto n = (int) (((uint64_t) (uint32_t) (state >> 16) * 11) >> 32) - 5;
            const auto c = pixels.getPixelColour (x, y);
            const auto add = [n] (juce::uint8 v) { return (juce::uint8) juce::jlimit (0, 255, (int) v + n); };
            pixels.setPixelColour (x, y,
                                   juce::Colour (add (c.getRed()), add (c.getGreen()), add (c.getBlue())));
        }
    return image;
}

void paintInstrumentLegends (juce::Graphics& g, const ModuleRecord& module)
{
    const auto k = module.kind;
    const auto size = getModulePanelSize (k);
    const auto w = (float) size.width, h = (float) size.height;
    juce::Graphics::ScopedSaveState saved (g);
    const auto inner = trimmed (cornerMargin, cornerMargin, w - 2.0f * cornerMargin, h - 2.0f * cornerMargin);
    // The rounded clip is set only when the repaint comes near the edge. On a 400-unit-wide panel,
    // a repaint between x 9 and 391 that also clears top and bottom skips it.
    if (! inner.contains (g.getClipBounds().toFloat()))
    {
        juce::Path corners;
        corners.addRoundedRectangle (0.0f, 0.0f, w, h, panelCorner);
        g.reduceClipRegion (corners);
    }
    // Images are drawn with the context's current opacity, so one left over from earlier drawing
    // would fade the background.
    g.setOpacity (1.0f);
    g.drawImageAt (getInstrumentPanelBackground (k), 0, (int) headerHeight);
    // The Geiger counter leaves early, so the screws, the print switch and the bypass veil below
    // don't apply to it.
    if (k == kind::geigerCounter)
    {
        paintGeigerNameplate (g);
        return;
    }

    paintPrintedFront (g, k, w, h);
    const auto places = screwPlaces (k, w, h);
    paintInstrumentScrew (g, k, places.left, places.top, 0);
    paintInstrumentScrew (g, k, places.left, places.bottom, 1);
    paintInstrumentScrew (g, k, places.right, places.top, 2);
    paintInstrumentScrew (g, k, places.right, places.bottom, 3);
    // Comes last so that it dims print and screws along with the panel. It starts below the
    // header, which keeps its normal look.
    if (module.bypassed)
    {
        g.setColour (bypassVeil);
        g.fillRect (Rect (0.0f, headerHeight, w, h - headerHeight));
    }
}
} // namespace nodewharf
