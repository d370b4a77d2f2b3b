/*
 * Lays out and paints the faces of the Tilt, Motion and Bounce Pad modules, and converts between
 * points on the pad and its values. Each face is split into a still part and a moving overlay: the
 * element painters draw the still part and add the overlay only when the paint state asks for it,
 * and the same overlay function is registered separately as the live overlay. MotionFaceLayout and
 * getPuckBounds supply the geometry for painting and for repaint regions alike, so what is
 * invalidated matches what was drawn. The KindFace records at the end tie these functions to the
 * modules.
 */
#include "faces/ControllerFaces.h"

#include "document/RecordHelpers.h"
#include "dsp/MotionSensor.h"
#include "faces/FaceRepaint.h"
#include "faces/ModulePaintState.h"
#include "faces/model/PanelGeometry.h"
#include "framework/lookandfeel/TorvelTypefaces.h"
#include "kit/painting/EditorPalette.h"

#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

const juce::Colour padBase = ui::palette::controlBase;
const juce::Colour sensorBackground = ui::palette::sensorBackground;
const juce::Colour silhouetteEdge = ui::palette::silhouetteEdge;
const juce::Colour silhouetteFace = ui::palette::silhouetteFace;
// The inset exceeds the puck's radius of 13 by 2, so the puck stays inside the pad at values of 0
// and 1.
constexpr float puckSize = 26.0f, puckInset = 15.0f;
// Gauges 0 to 2 belong to gaugesA and 3 to 5 to gaugesB; Tilt shows only the first three.
constexpr int gaugeCount = 6, gaugesPerBox = 3;
constexpr float gaugeCaptionHeight = 16.0f, gaugeLetterWidth = 19.0f, barHeight = 5.0f;

// A kind without a descriptor still gets a colour, so these faces can be painted for it.
juce::Colour colourOf (const ModuleRecord& module)
{
    const auto* d = getModuleDescriptor (module);
    return d != nullptr ? juce::Colour (d->colour) : ui::palette::unknownModule;
}

/** The colour with its alpha byte scaled by `f`, rounded and limited to 255. */
juce::Colour scaledAlpha (juce::Colour c, float f)
{
    // An alpha of 255 scaled by 0.43 gives 110. The factor must not be negative, because only the
    // upper end is limited before the cast to a byte.
    return c.withAlpha ((juce::uint8) std::min (255, juce::roundToInt ((float) c.getAlpha() * f)));
}

// Bypass is applied here once. The painters scale the alpha of this accent further, so their
// lines, texts and bars dim together.
juce::Colour sensorAccent (const ModuleRecord& module)
{
    const auto c = colourOf (module);
    return module.bypassed ? scaledAlpha (c, 0.43f) : c;
}

void drawLine (juce::Graphics& g, float x1, float y1, float x2, float y2, float width)
{
    g.drawLine (juce::Line<float> (x1, y1, x2, y2), width);
}
} // namespace

juce::Point<float> clampPointToUnit (juce::Point<float> value)
{
    return { juce::jlimit (0.0f, 1.0f, value.x), juce::jlimit (0.0f, 1.0f, value.y) };
}

// The inverse of getPuckBounds for the puck's centre. On a pad of 244 at (14, 54) the travel is
// 214, so x = 136 gives (136 - 29) / 214 = 0.5 and y = 69 gives 1. The result is not limited: a
// point in the margin lies below 0 or above 1, and clampPointToUnit is there for callers that need
// the range.
std::optional<juce::Point<float>> xyPadValueAt (Rect surface, juce::Point<float> point)
{
    const float across = std::max (surface.getWidth() - 2.0f * puckInset, 0.0f);
    const float down = std::max (surface.getHeight() - 2.0f * puckInset, 0.0f);
    // No value when the pad leaves the puck no travel, that is at 30 or less in either direction.
    // The negated test also rejects a size that is not a number.
    if (! (across > 0.0f && down > 0.0f))
        return std::nullopt;
    const auto unit = [] (float offset, float span)
    {
        const auto v = offset / span;
        // An offset that is not finite yields the middle instead of spreading into the value.
        return std::isfinite (v) ? v : 0.5f;
    };
    return juce::Point<float> (unit (point.x - (surface.getX() + puckInset), across),
                               unit (surface.getY() + puckInset + down - point.y, down));
}

// Value (0, 0) is the bottom left and (1, 1) the top right. On a pad of 244 at (14, 54) the latter
// gives a puck with its corner at (230, 56), 2 units inside the pad's top and right edges. The
// value is not limited here.
Rect getPuckBounds (Rect surface, juce::Point<float> value)
{
    const float across = std::max (surface.getWidth() - 2.0f * puckInset, 0.0f);
    const float down = std::max (surface.getHeight() - 2.0f * puckInset, 0.0f);
    return { across * value.x + surface.getX() + puckInset - puckSize / 2.0f,
             surface.getY() + puckInset + down - down * value.y - puckSize / 2.0f, puckSize, puckSize };
}

void paintBouncePad (juce::Graphics& g, Rect s, juce::Colour colour, bool grabbed, bool hovered,
                     bool bypassed)
{
    const auto darker = [] (juce::uint8 v) { return (juce::uint8) ((float) v * 0.64516133f); };
    g.setColour (
        juce::Colour (darker (padBase.getRed()), darker (padBase.getGreen()), darker (padBase.getBlue())));
    g.fillRoundedRectangle (s, 9.0f);
    // The order of the tests sets the priority: bypass hides grabbing and hovering, and grabbing
    // hides hovering.
    g.setColour (colour.withAlpha (bypassed ? 0.12f : grabbed ? 0.62f : hovered ? 0.48f : 0.3f));
    g.drawRoundedRectangle ({ s.getX() + 0.75f, s.getY() + 0.75f, std::max (s.getWidth() - 1.5f, 0.0f),
                              std::max (s.getHeight() - 1.5f, 0.0f) },
                            8.0f, 1.5f);
    // Seven lines each way divide the pad into eighths, with the centre pair stronger. They stop 8
    // short of the edges to keep clear of the border.
    for (int i = 1; i < 8; ++i)
    {
        g.setColour (colour.withAlpha (bypassed ? 0.035f : i == 4 ? 0.18f : 0.075f));
        const float u = s.getX() + s.getWidth() * (float) i / 8.0f;
        const float v = s.getY() + s.getHeight() * (float) i / 8.0f;
        drawLine (g, u, s.getY() + 8.0f, u, s.getY() + 8.0f + std::max (s.getHeight() - 16.0f, 0.0f), 1.0f);
        drawLine (g, s.getX() + 8.0f, v, s.getX() + 8.0f + std::max (s.getWidth() - 16.0f, 0.0f), v, 1.0f);
    }
}

void paintBouncePuck (juce::Graphics& g, Rect p, juce::Colour colour, bool grabbed, bool bypassed)
{
    // The test reaches 1 past the puck because the outline of a grabbed one, 2.75 wide on an
    // ellipse inset by 1.25, extends 0.125 beyond the bounds.
    if (! g.clipRegionIntersects (p.expanded (1.0f).getSmallestIntegerContainer()))
        return;
    g.setColour (padBase.interpolatedWith (colour, bypassed ? 0.04f : grabbed ? 0.42f : 0.2f));
    g.fillEllipse (p);
    g.setColour (colour.withAlpha (bypassed ? 0.24f : 0.92f));
    g.drawEllipse ({ p.getX() + 1.25f, p.getY() + 1.25f, std::max (p.getWidth() - 2.5f, 0.0f),
                     std::max (p.getHeight() - 2.5f, 0.0f) },
                   grabbed ? 2.75f : 2.0f);
    g.fillEllipse (Rect (5.0f, 5.0f).withCentre (p.getCentre()));
}

// Splits the display into the orientation area on the left and the gauges on the right, inside
// margins of 14 and 7. A display of 300 by 144 leaves 272 by 130: 140 for the orientation, a gap
// of 16 and 116 for the gauges. When it gets narrow the gauges lose their width first, then the
// gap, then the orientation area. A kind other than Tilt gets the layout with two boxes.
MotionFaceLayout::MotionFaceLayout (Kind k, Rect r)
    : isTilt (k == kind::tilt)
    , bounds (r)
{
    const float c = std::max (r.getHeight() - 14.0f, 0.0f), b = std::max (r.getWidth() - 28.0f, 0.0f);
    const float d = std::min (b, 140.0f), gap = std::min (b - d, 16.0f);
    const float f = r.getX() + 14.0f + d + gap, b2 = b - d - gap;
    orientation = { r.getX() + 14.0f, r.getY() + 7.0f, d, c };
    if (isTilt)
    {
        // A single box 88 high, centred vertically; at a display height of 144 it starts 28 down.
        // gaugesB is left unset, so gauges from 3 upwards must not be asked for with Tilt.
        gaugesA = { f, r.getY() + 7.0f + (c - 88.0f) / 2.0f, b2, 88.0f };
        return;
    }
    // Two boxes with 6 between them; at a height of 144 each is 62 high.
    const float h = c / 2.0f;
    gaugesA = { f, r.getY() + 7.0f, b2, std::max (h - 3.0f, 0.0f) };
    gaugesB = { f, r.getY() + 7.0f + h + 3.0f, b2, std::max (c - h - 3.0f, 0.0f) };
}

// Divides the space below the caption into three rows, centres the bar in its row and leaves room
// for the letter on the left. In Tilt's box a row is (88 - 16) / 3 = 24 high, so gauge 1 starts 16
// + 24 + 9.5 = 49.5 below the top of the box.
Rect MotionFaceLayout::getGaugeBounds (int gauge) const
{
    const auto box = gauge < gaugesPerBox ? gaugesA : gaugesB;
    const float r = std::max (box.getHeight() - gaugeCaptionHeight, 0.0f) / 3.0f;
    return { box.getX() + gaugeLetterWidth,
             box.getY() + gaugeCaptionHeight + (float) (gauge % gaugesPerBox) * r + (r - barHeight) / 2.0f,
             std::max (box.getWidth() - gaugeLetterWidth, 0.0f), barHeight };
}

// Despite the name, this is the orientation area widened by 5 on both sides. It serves as the clip
// test for the silhouette and as the region to repaint when the silhouette moves.
Rect MotionFaceLayout::getCaptionBounds() const
{
    return orientation.expanded (5.0f, 0.0f);
}

// Bypass wins and gives zeros, next come the engine's first six outputs, and last the outputs
// calculated from the module's settings with default sensor input. The painter and
// addMotionRegions both read through here, so they agree on what is shown.
std::array<float, 6> readMotionSensorValues (const ModuleRecord& module,
                                             const ModuleDisplaySnapshot& snapshot, bool live)
{
    std::array<float, 6> values {};
    if (module.bypassed)
        return values;
    if (live && snapshot.moduleId != 0)
    {
        std::copy_n (snapshot.outputValues.begin(), gaugeCount, values.begin());
        return values;
    }
    // No motion sensor feeds the interface: the readings stay at rest.
    const auto targets = readMotionSensorOutputs (module.kind, module.values.data(), {});
    std::copy (targets.begin(), targets.end(), values.begin());
    return values;
}

// Draws only what does not depend on the readings; bars and silhouette are added by
// paintMotionLiveValues.
void paintMotionSensorFace (juce::Graphics& g, const MotionFaceLayout& layout, const ModuleRecord& module)
{
    const auto& r = layout.bounds;
    if (! g.clipRegionIntersects (r.getSmallestIntegerContainer()))
        return;
    const auto accent = sensorAccent (module);
    g.setColour (sensorBackground);
    g.fillRoundedRectangle (r, 8.0f);
    g.setColour (scaledAlpha (accent, 0.28f));
    g.drawRoundedRectangle (r.reduced (0.75f), 7.0f, 1.5f);

    const auto& o = layout.orientation;
    const auto centre = o.getCentre();
    g.setColour (scaledAlpha (accent, 0.15f));
    // The outer ring has a radius of 54, the same as the turn arc in paintOrientationGauge, so the
    // arc runs along it.
    for (const float diameter : { 70.0f, 108.0f })
        g.drawEllipse (Rect (diameter, diameter).withCentre (centre), 1.0f);
    drawLine (g, centre.x, o.getY() + 5.0f, centre.x, o.getBottom() - 5.0f, 1.0f);
    g.setColour (scaledAlpha (accent, layout.isTilt ? 0.45f : 0.15f));
    drawLine (g, o.getX() + 5.0f, centre.y, o.getRight() - 5.0f, centre.y, 1.0f);

    g.setColour (scaledAlpha (accent, 0.85f));
    g.setFont (torvel::makeEmbeddedFont (11.0f, juce::Font::bold));
    g.drawText (layout.isTilt ? "GRAVITY" : "ACCEL", layout.gaugesA.withHeight (gaugeCaptionHeight),
                juce::Justification::centredLeft, false);
    if (! layout.isTilt)
        g.drawText ("GYRO", layout.gaugesB.withHeight (gaugeCaptionHeight), juce::Justification::centredLeft,
                    false);

    static const char* const letters[gaugesPerBox] = { "X", "Y", "Z" };
    const int gauges = layout.isTilt ? gaugesPerBox : gaugeCount;
    for (int n = 0; n < gauges; ++n)
    {
        const auto& box = n < gaugesPerBox ? layout.gaugesA : layout.gaugesB;
        // This row height repeats the calculation in getGaugeBounds; the two have to change
        // together or the letters drift away from their bars.
        const float row = std::max (box.getHeight() - gaugeCaptionHeight, 0.0f) / 3.0f;
        // A Motion row is about 15.33 high in a display of 144, slightly less than the font. The
        // letter keeps its 15.4 and is centred on the row, overlapping its neighbours a little,
        // and so is not squeezed.
        const float letterHeight = std::max (15.4f, row);
        g.setColour (scaledAlpha (accent, 0.65f));
        g.setFont (torvel::makeEmbeddedFont (15.4f, juce::Font::bold));
        g.drawFittedText (letters[n % gaugesPerBox],
                          Rect (box.getX(),
                                box.getY() + gaugeCaptionHeight + (float) (n % gaugesPerBox) * row
                                    + (row - letterHeight) / 2.0f,
                                gaugeLetterWidth, letterHeight)
                              .toNearestInt(),
                          juce::Justification::centredLeft, 1, 0.75f);
        g.setColour (scaledAlpha (accent, 0.13f));
        g.fillRoundedRectangle (layout.getGaugeBounds (n), 2.5f);
    }
}

// Draws the device silhouette, turned, skewed and shifted by the readings. Tilt takes the turn
// from v[0], the lean from v[1] and the shade from v[2]. Motion shifts by v[0] and v[1], scales by
// v[2], leans by v[3] and v[4] and turns by v[5].
void paintOrientationGauge (juce::Graphics& g, juce::Point<float> c, bool isTilt, juce::Colour accent,
                            const std::array<float, 6>& v)
{
    juce::Point<float> device = c;
    float a = 0.0f, s = 0.0f, d = 0.0f, m = 0.0f, l = 0.0f, o = 0.0f, t = 1.0f;
    if (isTilt)
    {
        a = v[0];
        s = v[1];
        // The silhouette lies on its side: the base axes turned a quarter.
        m = 1.0f;
        l = std::cos (juce::MathConstants<float>::halfPi);
        o = -1.0f;
    }
    else
    {
        // A reading of 1 shifts the silhouette 24 to the right or 17 up; y is subtracted because
        // it grows downwards. The line from the centre is drawn first, so the silhouette covers
        // its far end.
        device = { c.x + v[0] * 24.0f, c.y - v[1] * 17.0f };
        a = v[5];
        s = v[3];
        d = v[4];
        l = 1.0f;
        t = v[2] * 0.18f + 1.0f;
        g.setColour (scaledAlpha (accent, 0.7f));
        g.drawLine ({ c, device }, 2.0f);
        if (a != 0.0f)
        {
            juce::Path arc;
            // Angles run clockwise from the top, and the arc spans twice the reading in radians.
            // The min and max keep the start below the end: a reading of -0.5 draws from -1 to 0.
            // At zero there is no arc, where the rounded ends would otherwise leave a dot.
            arc.addCentredArc (c.x, c.y, 54.0f, 54.0f, 0.0f, std::min (2.0f * a, 0.0f),
                               std::max (2.0f * a, 0.0f), true);
            g.strokePath (arc, juce::PathStrokeType (2.5f, juce::PathStrokeType::curved,
                                                     juce::PathStrokeType::rounded));
        }
    }
    // A lean shortens its axis and adds a shear to suggest perspective. At s = 1 the long axis
    // shrinks to 0.78 with a shear of 0.14; the absolute value makes both directions shrink alike,
    // while the shear keeps the sign.
    const float u = (1.0f - std::abs (s) * 0.22f) * t, k = s * 0.14f;
    const float w = (1.0f - std::abs (d) * 0.16f) * t, q = d * 0.12f;
    // The order matters: shaping and turning happen around the silhouette's own centre, and only
    // then is it moved into place. With the readings at zero Motion's matrix is the identity,
    // while Tilt's maps x to y and y to -x, which lays the shape on its side.
    const auto transform = juce::AffineTransform (m * u * k + l * w, l * u * k + o * w, 0.0f,
                                                  l * w * q + m * u, o * w * q + l * u, 0.0f)
                               .rotated (a * 0.78f)
                               .translated (device);
    // The strength follows the accent's alpha, so a bypassed module's silhouette blends towards
    // the background colour. Tilt adds its third reading: -1 gives 1.0 and 1 gives 0.8 before that
    // scaling.
    const float f = (float) accent.getAlpha() / 255.0f * (isTilt ? 0.9f - v[2] * 0.1f : 1.0f);
    // Restores the transform on leaving, as the gauge bars painted next use panel coordinates.
    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (transform);
    g.setColour (sensorBackground.interpolatedWith (silhouetteEdge, f));
    g.fillRoundedRectangle ({ -22.0f, -36.0f, 44.0f, 72.0f }, 8.0f);
    g.setColour (sensorBackground.interpolatedWith (silhouetteFace, f));
    g.fillRoundedRectangle ({ -20.3f, -34.3f, 40.6f, 68.6f }, 6.4f);
}

void paintMotionLiveValues (juce::Graphics& g, const MotionFaceLayout& layout, const ModuleRecord& module,
                            const std::array<float, 6>& values)
{
    const auto accent = sensorAccent (module);
    if (g.clipRegionIntersects (layout.getCaptionBounds().getSmallestIntegerContainer()))
        paintOrientationGauge (g, layout.orientation.getCentre(), layout.isTilt, accent, values);
    const int gauges = layout.isTilt ? gaugesPerBox : gaugeCount;
    for (int n = 0; n < gauges; ++n)
    {
        const auto bar = layout.getGaugeBounds (n);
        // The margin takes in the centre tick, which stands 2 above and below the bar.
        if (! g.clipRegionIntersects (bar.expanded (0.0f, 2.5f).getSmallestIntegerContainer()))
            continue;
        // Readings from -1 to 1 span the bar from end to end. At a width of 97 a reading of -0.4
        // gives -19.4, drawn as a bar 19.4 long to the left of the centre.
        const float half = bar.getWidth() * values[(size_t) n] * 0.5f, centre = bar.getCentreX();
        if (half != 0.0f)
        {
            g.setColour (scaledAlpha (accent, 0.9f));
            g.fillRoundedRectangle (
                { centre + std::min (half, 0.0f), bar.getY(), std::abs (half), barHeight }, 2.5f);
        }
        g.setColour (scaledAlpha (accent, 0.55f));
        drawLine (g, centre, bar.getY() - 2.0f, centre, bar.getY() + 7.0f, 1.0f);
    }
}
namespace
{
/** The Tilt and Motion displays are the standard one of this height. */
constexpr float motionDisplayHeight = 144.0f;
/** The Bounce Pad's pad: its corner on the panel and its size at design size. */
constexpr float padLeft = 14.0f, padTop = 54.0f, designPadSize = 244.0f;
/** A gauge's repaint reaches past its bar by this much. */
constexpr float gaugeRepaintMargin = 2.5f;

Rect motionDisplay (Kind k, int, int)
{
    return getStandardDisplayBounds (k, motionDisplayHeight);
}

Rect padDisplay (Kind, int, int)
{
    return { padLeft, padTop, designPadSize, designPadSize };
}

// The pad at the module's current size, whereas padDisplay gives its design size; painting and
// repaint regions use this one.
Rect padSurface (const ModuleRecord& module)
{
    return { padLeft, padTop, module.padSize, module.padSize };
}

// With a pad of 304 the growth is 60: both knobs move down 60 and become 30 wider, and control 1
// also moves right by 30 to make room for control 0. A pad smaller than the design size moves them
// the other way.
Rect padControl (const ModuleRecord& module, int control, Rect r)
{
    // The knobs under the pad move down with it and widen with it, each by its share.
    const auto f = module.padSize - designPadSize;
    return { r.getX() + (float) control * f / 2.0f, r.getY() + f, juce::jmax (r.getWidth() + f / 2.0f, 0.0f),
             r.getHeight() };
}

// Without a live snapshot the puck rests in the middle, as in paintPuckOverlay.
juce::Point<float> puckValue (const ModuleDisplaySnapshot& s, bool present)
{
    return present ? juce::Point<float> (s.outputValues[0], s.outputValues[1])
                   : juce::Point<float> (0.5f, 0.5f);
}

void paintMotionOverlay (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state,
                         Rect surface)
{
    const bool live = state.liveDisplay && state.snapshot->moduleId != 0;
    paintMotionLiveValues (g, MotionFaceLayout (module.kind, surface), module,
                           readMotionSensorValues (module, *state.snapshot, live));
}

void paintMotionElements (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state)
{
    const auto surface = getDisplayBounds (module.kind);
    if (! isAreaVisible (g, state, surface))
        return;
    paintMotionSensorFace (g, MotionFaceLayout (module.kind, surface), module);
    if (state.drawSurfaceOverlay)
        paintMotionOverlay (g, module, state, surface);
}

bool addMotionRegions (const ModuleRecord& m, const ModuleDisplaySnapshot& prev,
                       const ModuleDisplaySnapshot& cur, const RepaintContext& c, RepaintRegions& out)
{
    // Each snapshot is read with the live flag of its own time, so switching between live and rest
    // counts as a change when the readings differ.
    const auto before = readMotionSensorValues (m, prev, c.wasLive);
    const auto now = readMotionSensorValues (m, cur, c.live);
    if (before == now)
        return false;
    const MotionFaceLayout layout (m.kind, getDisplayBounds (m.kind));
    // A changed reading repaints the silhouette, but only the gauges whose own value moved. The
    // margin covers the centre ticks.
    out.add (layout.getCaptionBounds());
    for (int n = 0; n < (layout.isTilt ? gaugesPerBox : gaugeCount); ++n)
        if (before[(size_t) n] != now[(size_t) n])
            out.add (layout.getGaugeBounds (n).expanded (gaugeRepaintMargin));
    return false;
}

void paintPuckOverlay (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state,
                       Rect surface)
{
    const bool live = state.liveDisplay && state.snapshot->moduleId != 0;
    const auto value =
        state.grabbedPuck ? *state.grabbedPuck
        : live && ! module.bypassed
            ? clampPointToUnit ({ state.snapshot->outputValues[0], state.snapshot->outputValues[1] })
            : juce::Point<float> (0.5f, 0.5f);
    paintBouncePuck (g, getPuckBounds (surface, value), colourOf (module), state.grabbedPuck.has_value(),
                     module.bypassed);
}

void paintPadElements (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state)
{
    const auto surface = padSurface (module);
    if (! isAreaVisible (g, state, surface))
        return;
    paintBouncePad (g, surface, colourOf (module), state.grabbedPuck.has_value(), state.hovered,
                    module.bypassed);
    if (state.drawSurfaceOverlay)
        paintPuckOverlay (g, module, state, surface);
}

bool addPadRegions (const ModuleRecord& m, const ModuleDisplaySnapshot& prev,
                    const ModuleDisplaySnapshot& cur, const RepaintContext& c, RepaintRegions& out)
{
    const auto surface = padSurface (m);
    const auto before = puckValue (prev, isLivePresent (prev, c, true));
    const auto now = puckValue (cur, isLivePresent (cur, c, false));
    if (before != now)
    {
        // The old place has to be repainted as well as the new one, or the puck would leave a copy
        // behind. Both are limited as in the overlay, so the regions lie where the puck is drawn.
        out.add (getPuckBounds (surface, clampPointToUnit (before)));
        out.add (getPuckBounds (surface, clampPointToUnit (now)));
    }
    return true;
}

// Tilt and Motion share this record; their painters tell them apart by the module's kind when they
// build the layout.
KindFace motionFace()
{
    KindFace face;
    face.knobColumns = 3;
    face.display = motionDisplay;
    face.ownsBody = true;
    face.paintElements = paintMotionElements;
    face.paintLiveOverlay = paintMotionOverlay;
    face.addRepaintRegions = addMotionRegions;
    return face;
}
} // namespace

const KindFace controllerFaces::tilt = motionFace();
const KindFace controllerFaces::motion = motionFace();

// Built by a lambda that is called at once, so the record can be filled field by field and still
// be const.
const KindFace controllerFaces::bouncePad = []
{
    KindFace face;
    face.display = padDisplay;
    face.surface = padSurface;
    face.freelyResized = true;
    face.socketsAcrossSize = true;
    face.resizedControl = padControl;
    face.ownsBody = true;
    face.paintElements = paintPadElements;
    face.paintLiveOverlay = paintPuckOverlay;
    face.addRepaintRegions = addPadRegions;
    return face;
}();
} // namespace nodewharf
