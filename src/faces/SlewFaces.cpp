/*
 * Draws a step-and-response plot and a pair of contours from a module record and a display
 * snapshot, and decides when new live data calls for a repaint. While live, each painter takes its
 * curves from the snapshot's histories; otherwise one draws a fixed step and ramp, the other a
 * shape computed from the module's parameters. The constants at the end join each painter to a
 * shared repaint check, through body functions that supply the area inside the display frame.
 * Nothing is kept between calls.
 */
#include "faces/SlewFaces.h"

#include "catalogue/ValueTexts.h"
#include "document/RecordHelpers.h"
#include "faces/FaceContext.h"
#include "faces/FacePalette.h"
#include "faces/FaceRepaint.h"
#include "faces/model/PanelGeometry.h"
#include "framework/lookandfeel/TorvelTypefaces.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

namespace ink
{
const juce::Colour muted = ui::palette::dimText;
const juce::Colour baseLine = ui::palette::tabFill;
using namespace ui::facePalette::slewFaces;
} // namespace ink

// Live drawing indexes the histories up to historyLength - 1, so this must not exceed their size.
constexpr int historyLength = 48, shapePoints = 96;
constexpr float demonstrationTop = 12.0f;

namespace slopePairParam
{
constexpr int riseA = 1, curveA = 2, levelA = 3, riseB = 5, curveB = 6, levelB = 7, modeA = 8, modeB = 9;
} // namespace slopePairParam

juce::Colour colourOf (const ModuleRecord& module)
{
    const auto* d = getModuleDescriptor (module);
    return d != nullptr ? juce::Colour (d->colour) : ui::palette::unknownModule;
}

// The position is checked against the descriptor's list only, so the record must hold a value for
// each parameter the descriptor lists.
juce::String valueText (const ModuleRecord& module, int param)
{
    const auto* d = getModuleDescriptor (module);
    if (d == nullptr || param >= (int) d->parameters.size())
        return {};
    return d->parameters[(size_t) param].valueToText (module.values[(size_t) param]);
}

void drawFitted (juce::Graphics& g, const juce::String& text, Rect area, float height, int style,
                 juce::Colour colour, juce::Justification justification)
{
    g.setColour (colour);
    g.setFont (torvel::makeEmbeddedFont (height, style));
    ui::drawFittedTextArranged (g, text, area.getSmallestIntegerContainer(), justification, 1, 0.75f);
}

/** The contour's shape at n (0..1): a rise to 1 over `rise`, then a fall, bent by `curve`. */
float contourShape (float n, float rise, float curve)
{
    // Curve 0 gives straight lines. Curve 1 turns the rise into p * p, so halfway up it is 0.25
    // instead of 0.5, and the fall's midpoint is 0.25 too. A rise of 0 skips this branch and its
    // division.
    if (n < rise)
    {
        const float p = juce::jlimit (0.0f, 1.0f, n / rise);
        return p * curve * (p - 1.0f) + p;
    }
    const float p = juce::jlimit (0.0f, 1.0f, (n - rise) / (1.0f - rise));
    return 1.0f - (p - p * curve * (p - 1.0f));
}
} // namespace

void paintSlewFace (juce::Graphics& g, Rect r, const ModuleRecord& module, const ModuleDisplaySnapshot& s,
                    bool live)
{
    float top = demonstrationTop, bottom = 0.0f;
    if (live)
    {
        const auto [lowA, highA] = std::minmax_element (s.historyA.begin(), s.historyA.end());
        const auto [lowB, highB] = std::minmax_element (s.historyB.begin(), s.historyB.end());
        top = std::max (*highA, *highB);
        bottom = std::min (*lowA, *lowB);
    }
    // A flat signal would leave no range to divide by. A constant 3 is shown over 2.5 to 3.5, at
    // mid-height, and tiny ripples are not blown up to full height.
    if (top - bottom < 1.0f)
    {
        top += 0.5f;
        bottom -= 0.5f;
    }
    const float width = std::max (r.getWidth() - 4.0f, 0.0f), ph = std::max (r.getHeight() - 2.0f, 0.0f);
    const float y0 = r.getY() + 1.0f + ph;
    const auto yOf = [&] (float v) { return y0 - (v - bottom) / (top - bottom) * ph; };

    juce::Path input, output;
    for (int i = 0; i < historyLength; ++i)
    {
        const float t = (float) i / (float) (historyLength - 1);
        const float x = r.getX() + 2.0f + width * t;
        // The demonstration input jumps to 12 at point 12, the first with t of at least 0.25; the
        // output climbs 24 per unit of t and meets it at t = 0.75.
        const float in = live ? s.historyA[(size_t) i] : (t < 0.25f ? 0.0f : demonstrationTop);
        const float out =
            live ? s.historyB[(size_t) i] : juce::jlimit (0.0f, demonstrationTop, (t - 0.25f) * 24.0f);
        if (i == 0)
        {
            input.startNewSubPath (x, yOf (in));
            output.startNewSubPath (x, yOf (out));
        }
        else
        {
            input.lineTo (x, yOf (in));
            output.lineTo (x, yOf (out));
        }
    }
    g.setColour (ink::muted.withAlpha ((juce::uint8) 0x66));
    g.strokePath (input, juce::PathStrokeType (1.0f));
    g.setColour (colourOf (module));
    g.strokePath (output,
                  juce::PathStrokeType (1.8f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void paintSlopePairFace (juce::Graphics& g, Rect r, const ModuleRecord& module,
                         const ModuleDisplaySnapshot& s, bool live)
{
    using namespace slopePairParam;
    // At a width of 200 the contours span 0 to 92 and 104 to 196. The height loses 15 units to the
    // text row and 4 at the bottom, clamped so that it cannot go negative.
    const float hw = r.getWidth() / 2.0f, cw = hw - 8.0f;
    const float gh = std::max (std::max (r.getHeight() - 15.0f, 0.0f) - 4.0f, 0.0f);
    const float yc = r.getY() + 15.0f + gh / 2.0f;
    for (int c = 0; c < 2; ++c)
    {
        const float x = r.getX() + (float) c * (hw + 4.0f);
        const auto colour = c == 0 ? colourOf (module) : ink::secondContour;
        const auto& history = c == 0 ? s.historyA : s.historyB;
        const float output = live ? s.outputValues[(size_t) c] : 0.0f;

        drawFitted (g, juce::String (c == 0 ? "A  " : "B  ") + valueText (module, c == 0 ? modeA : modeB),
                    { x, r.getY(), cw, 12.0f }, 11.9f, juce::Font::bold, colour,
                    juce::Justification::centredLeft);
        drawFitted (g, ui::formatCompactNumber (output), { x, r.getY() - 0.3f, cw, 12.6f }, 12.6f,
                    juce::Font::plain, colour, juce::Justification::centredRight);
        g.setColour (ink::baseLine.withAlpha ((juce::uint8) 178));
        g.fillRect (Rect (x, std::round (yc), cw, 1.0f));

        // Live curves are divided by their own peak, but by no less than 1: a peak of 5 fills the
        // swing, while one of 0.2 stays small.
        float j = 1.0f;
        for (const float v : history)
            j = std::max (j, std::abs (v));
        const float rise = module.values[(size_t) (c == 0 ? riseA : riseB)];
        const float curve = module.values[(size_t) (c == 0 ? curveA : curveB)];
        const float level = module.values[(size_t) (c == 0 ? levelA : levelB)];
        juce::Path shape;
        for (int i = 0; i < shapePoints; ++i)
        {
            const float n = (float) i / (float) (shapePoints - 1);
            // Integer division spreads the 48 history entries over 96 points: points 0 to 2 read
            // entry 0, point 3 entry 1 and point 95 entry 47.
            const float v = live ? history[(size_t) (i * (historyLength - 1) / (shapePoints - 1))] / j
                                 : contourShape (n, rise, curve) * level;
            const juce::Point<float> p (x + n * cw, yc - gh * v * 0.44f);
            if (i == 0)
                shape.startNewSubPath (p);
            else
                shape.lineTo (p);
        }
        g.setColour (colour);
        g.strokePath (shape, juce::PathStrokeType (1.5f));
        // The dot shares the curve's scale; the clamp holds it in the plot when the present output
        // exceeds the history's peak.
        if (live)
            g.fillRect (
                Rect (4.0f, 4.0f)
                    .withCentre ({ x + cw, yc - juce::jlimit (-1.0f, 1.0f, output / j) * gh * 0.44f }));
    }
}

namespace
{
Rect faceArea (Kind k)
{
    // Inside the display frame, as the general face's pictures sit.
    return getDisplayBounds (k).reduced (7.0f, 6.0f);
}

void paintSlewBody (juce::Graphics& g, const FaceContext& face)
{
    paintSlewFace (g, faceArea (face.module.kind), face.module, face.snapshot, face.hasLiveData());
}

void paintSlopePairBody (juce::Graphics& g, const FaceContext& face)
{
    paintSlopePairFace (g, faceArea (face.module.kind), face.module, face.snapshot, face.hasLiveData());
}

// Serves both faces, so it compares what either painter reads: the histories and the first two
// outputs. These count only while live, as the idle pictures ignore them. The entire display is
// marked because rescaling can move a whole curve.
bool addContourRegions (const ModuleRecord& m, const ModuleDisplaySnapshot& prev,
                        const ModuleDisplaySnapshot& cur, const RepaintContext& c, RepaintRegions& out)
{
    if (liveStateChanged (prev, cur, c)
        || (c.live
            && (prev.historyA != cur.historyA || prev.historyB != cur.historyB
                || prev.outputValues[0] != cur.outputValues[0]
                || prev.outputValues[1] != cur.outputValues[1])))
        out.add (getDisplayBounds (m.kind));
    return true;
}
} // namespace

const KindFace slewFaces::slew = faceWithBody (paintSlewBody, addContourRegions);
const KindFace slewFaces::slopePair = faceWithBody (paintSlopePairBody, addContourRegions);
} // namespace nodewharf
