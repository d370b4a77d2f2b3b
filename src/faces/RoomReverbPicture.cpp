/*
 * Draws a room as a see-through box in oblique projection, with a strip of three captioned sizes
 * beneath it. The record's values first become lengths in metres, then one scale that fits the box
 * to the area, then a Projection that maps fractions of the room to panel points. Everything
 * inside the box goes through that projection, so a change to the scale or origin moves walls,
 * grid and sound paths together. Painting runs from back to front, so later strokes lie over
 * earlier fills.
 */
#include "faces/RoomReverbPicture.h"

#include "catalogue/ModuleCatalogue.h"
#include "catalogue/ValueTexts.h"
#include "faces/FacePalette.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Point = juce::Point<float>;

constexpr int sizeParam = 0, shapeParam = 1, heightParam = 2;
using namespace ui::facePalette::roomReverbPicture;
const juce::Colour& mutedText = ui::palette::dimText;
/** Projection of the width, depth and height axes per metre, and the most units a metre may take. */
constexpr float widthRise = 0.22f, depthRun = 0.57f, depthRise = 0.43f, heightRise = 1.07f,
                maximumScale = 19.0f;
constexpr float captionStrip = 30.0f, labelColumn = 52.0f, dotStep = 12.0f;

/** A point of the room, each coordinate 0..1 along width, depth and height. */
struct Projection
{
    // The origin is the panel point of the far floor corner, and a, b and c span the whole room
    // along width, depth and height. The width axis runs right and down, the depth axis left and
    // down, and the height axis straight up.
    Point origin, a, b, c;

    Point operator() (float u, float v, float z) const { return origin + a * u + b * v + c * z; }
};

void line (juce::Graphics& g, Point from, Point to, float width)
{
    g.drawLine ({ from, to }, width);
}

juce::String metres (float value)
{
    return ui::formatCompactNumber (value) + " m";
}
} // namespace

juce::Point<float> roomFloorMetres (const ModuleRecord& module)
{
    // Taking the root of the shape keeps the floor area at size squared while the proportions
    // change: size 10 and shape 4 give 20 by 5 metres, still 100 square metres. The shape must be
    // above zero, since its root is a divisor.
    const float size = module.values[sizeParam], shape = std::sqrt (module.values[shapeParam]);
    return { size * shape, size / shape };
}

void fillRoomFace (juce::Graphics& g, Point p1, Point p2, Point p3, Point p4, juce::Colour top,
                   juce::Colour bottom)
{
    juce::Path face;
    face.startNewSubPath (p1);
    face.lineTo (p2);
    face.lineTo (p3);
    face.lineTo (p4);
    face.closeSubPath();
    // The gradient spans the corners' lowest and highest y, so a slanted face is shaded by panel
    // height and not along its own edges.
    const float high = std::min ({ p1.y, p2.y, p3.y, p4.y }), low = std::max ({ p1.y, p2.y, p3.y, p4.y });
    g.setGradientFill (juce::ColourGradient (top, 0.0f, high, bottom, 0.0f, low, false));
    g.fillPath (face);
}

void paintRoomReverbFace (juce::Graphics& g, Rect area, const ModuleRecord& module)
{
    const auto k = juce::Colour (findModuleDescriptor (module.kind)->colour);
    const auto floor = roomFloorMetres (module);
    const float wm = floor.x, dm = floor.y, hm = module.values[heightParam];

    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    // The caption strip takes the bottom 30 units, or the whole area when that is shorter, which
    // leaves the picture a height of zero and not a negative one.
    const float lc = std::min (h, captionStrip), yc = y + h - lc;
    const float x0 = x + 12.0f, pwid = std::max (w - 24.0f, 0.0f);
    const float t0 = y + 6.0f, phgt = std::max (h - lc - 12.0f, 0.0f), bottom = t0 + phgt,
                cx = x0 + pwid / 2.0f;

    g.setGradientFill (juce::ColourGradient (backBottom, cx, bottom, backTop, cx, t0, false));
    g.fillRoundedRectangle (Rect (x, y - 2.0f, std::max (w, 0.0f), std::max (h - lc + 4.0f, 0.0f)), 4.0f);
    g.setColour (k.withAlpha ((juce::uint8) 31));
    for (float dx = x0 + 5.0f; dx < x0 + pwid; dx += dotStep)
        for (float dy = t0 + 5.0f; dy < bottom; dy += dotStep)
            g.fillRect (Rect (dx, dy, 1.1f, 1.1f));

    // The tighter of the two fits sets the scale, up to the maximum. A room of 10 by 10 by 3
    // metres spans 15.7 by 9.71 units at scale 1, so a space of 300 by 150 allows 19.1 across and
    // 15.4 down, and 15.4 is used.
    const float s = std::min ({ pwid / (wm + depthRun * dm),
                                phgt / (depthRise * dm + widthRise * wm + heightRise * hm), maximumScale });
    // The box reaches left of the origin by its depth and above it by its height, so the origin is
    // moved by half the difference of the opposite extents to centre the outline.
    const Projection p { { cx - s * (wm - depthRun * dm) / 2.0f,
                           t0 + phgt / 2.0f
                               - s * (depthRise * dm + widthRise * wm - heightRise * hm) / 2.0f },
                         Point (wm, widthRise * wm) * s,
                         Point (-depthRun * dm, depthRise * dm) * s,
                         Point (0.0f, -heightRise * hm) * s };

    // The two far walls and the floor are the filled faces; the near sides stay open so that the
    // inside shows.
    fillRoomFace (g, p (0, 0, 0), p (0, 1, 0), p (0, 1, 1), p (0, 0, 1), sideWallTop, sideWallBottom);
    fillRoomFace (g, p (0, 0, 0), p (1, 0, 0), p (1, 0, 1), p (0, 0, 1), frontWallTop, frontWallBottom);
    fillRoomFace (g, p (0, 0, 0), p (0, 1, 0), p (1, 1, 0), p (1, 0, 0), floorTop, floorBottom);

    g.setColour (k.withAlpha ((juce::uint8) 48));
    for (int i = 1; i <= 5; ++i)
    {
        const float f = (float) i / 6.0f;
        line (g, p (f, 0, 0), p (f, 1, 0), 1.0f);
        line (g, p (0, f, 0), p (1, f, 0), 1.0f);
        line (g, p (f, 0, 0), p (f, 0, 1), 1.0f);
        line (g, p (0, f, 0), p (0, f, 1), 1.0f);
    }
    for (const float f : { 1.0f / 3.0f, 2.0f / 3.0f })
    {
        line (g, p (0, 0, f), p (0, 1, f), 1.0f);
        line (g, p (0, 0, f), p (1, 0, f), 1.0f);
    }

    g.setColour (k.withAlpha ((juce::uint8) 153));
    line (g, p (0, 0, 1), p (0, 0, 0), 1.0f);
    line (g, p (0, 1, 1), p (0, 1, 0), 1.0f);
    line (g, p (1, 0, 1), p (1, 0, 0), 1.0f);
    line (g, p (0, 0, 0), p (0, 1, 0), 1.0f);
    line (g, p (0, 0, 0), p (1, 0, 0), 1.0f);
    line (g, p (0, 1, 1), p (0, 0, 1), 1.5f);
    line (g, p (1, 0, 1), p (0, 0, 1), 1.5f);
    line (g, p (1, 1, 0), p (0, 1, 0), 1.5f);
    line (g, p (1, 1, 0), p (1, 0, 0), 1.5f);
    // The three edges that meet at the near upper corner are fainter, because they cross in front
    // of the interior.
    g.setColour (k.withAlpha ((juce::uint8) 56));
    line (g, p (1, 1, 1), p (1, 1, 0), 1.0f);
    line (g, p (0, 1, 1), p (1, 1, 1), 1.0f);
    line (g, p (1, 0, 1), p (1, 1, 1), 1.0f);

    // Each wall point is where the line from the source to the listener's mirror image meets that
    // wall. For the width 0 wall the depth is 0.305 + 0.36 * 0.49 / 0.99 = 0.483, so moving the
    // source or listener means working out both wall points again.
    const auto source = p (0.49f, 0.305f, 0.44f), listener = p (0.5f, 0.665f, 0.515f);
    for (const auto& [wall, alpha] :
         { std::pair { p (0.0f, 0.483f, 0.477f), 0.65f }, std::pair { p (0.493f, 0.0f, 0.464f), 0.48f } })
    {
        g.setColour (k.withAlpha (alpha));
        line (g, source, wall, 1.55f);
        line (g, wall, listener, 1.55f);
        g.fillEllipse (Rect (4.0f, 4.0f).withCentre (wall));
    }
    g.setColour (k);
    g.fillEllipse (Rect (7.0f, 7.0f).withCentre (source));
    g.drawEllipse (Rect (9.0f, 9.0f).withCentre (listener), 1.6f);

    g.setColour (k.withAlpha ((juce::uint8) 46));
    g.drawLine (x0, yc, x0 + pwid, yc, 1.0f);
    // Each third keeps 8 units of margin on both sides. The name takes up to 52 units and the
    // figure gets what remains.
    const float cw = pwid / 3.0f, u = std::max (cw - 16.0f, 0.0f), labelWidth = std::min (u, labelColumn);
    const float room = std::max (lc - 2.0f, 0.0f);
    // The boxes are never lower than their text line, and a box taller than the strip is centred
    // on it, so it overhangs equally above and below.
    const float hl = std::max (12.6f, room), hv = std::max (15.4f, room);
    const char* const names[] = { "WIDTH", "DEPTH", "HEIGHT" };
    const float values[] = { wm, dm, hm };
    for (int i = 0; i < 3; ++i)
    {
        const float left = x0 + 8.0f + (float) i * cw;
        ui::drawFittedLabel (g, names[i], Rect (left, yc + 2.0f + (room - hl) / 2.0f, labelWidth, hl),
                             12.6f / 1.4f, mutedText, juce::Justification::centredLeft, juce::Font::plain);
        ui::drawFittedLabel (g, metres (values[i]),
                             Rect (left + labelWidth, yc + 2.0f + (room - hv) / 2.0f, u - labelWidth, hv),
                             15.4f / 1.4f, k, juce::Justification::centredRight, juce::Font::plain);
    }
}
} // namespace nodewharf
