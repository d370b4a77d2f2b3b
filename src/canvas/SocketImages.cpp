/*
 * Draws sockets from cached images aligned to device pixels, and tells whether other modules may
 * hide a socket. paint takes the picture at the socket's index, remakes what a new scale, offset
 * or level step has outdated, and draws it. Colour and cable signal are not compared with the
 * cached picture, so a change of either reaches it only after reset or when it is remade for
 * another reason.
 */
#include "canvas/SocketImages.h"

#include "canvas/SocketDrawing.h"
#include "canvas/drawing/DevicePixels.h"
#include "document/ModuleGeometry.h"

#include <cmath>

namespace nodewharf
{
namespace
{
constexpr float square = 30.0f, half = square / 2.0f;
constexpr float offsetTolerancePixels = 0.001f;

// Touching edges do not count as overlap, and an empty rectangle overlaps nothing.
bool overlapsStrictly (juce::Rectangle<float> a, juce::Rectangle<float> b)
{
    return a.getWidth() > 0.0f && a.getHeight() > 0.0f && b.getWidth() > 0.0f && b.getHeight() > 0.0f
           && a.getX() < b.getRight() && b.getX() < a.getRight() && a.getY() < b.getBottom()
           && b.getY() < a.getBottom();
}
} // namespace

void SocketImages::reset (size_t count)
{
    pictures.assign (count, {});
    made = 0;
}

void SocketImages::paint (juce::Graphics& g, size_t index, juce::Point<float> centre, juce::uint32 colour,
                          std::optional<int32_t> cableSignal, int levelStep, float deviceScale,
                          juce::Point<float> panOverZoom)
{
    if (index >= pictures.size())
        pictures.resize (index + 1);
    auto& picture = pictures[index];
    const auto l = deviceScale;

    // Snap the picture's corner to a device pixel, so that it is drawn without resampling.
    const auto snap = [l] (float v)
    {
        // Gives zero or a shift left or up by less than one device pixel: at scale 2, 10.3 lies at
        // device position 20.6, which floors to 20, a shift of -0.3 units.
        const auto device = v * l;
        return (std::floor (device) - device) / l;
    };
    const auto corner = centre - juce::Point (half, half);
    const juce::Point<float> offset (snap (corner.x + panOverZoom.x), snap (corner.y + panOverZoom.y));
    const auto origin = corner + offset;
    const auto local = centre - origin;

    if (picture.base.isNull() || picture.scale != l
        || picture.offset.getDistanceFrom (offset) * l > offsetTolerancePixels)
    {
        // The extra pixel leaves room for the socket's shift inside the picture: at scale 2 the
        // side is 60 + 1 = 61 pixels.
        const auto pixels = (int) std::ceil (square * l) + 1;
        picture.base = juce::Image (juce::Image::ARGB, pixels, pixels, true);
        juce::Graphics pg (picture.base);
        pg.addTransform (juce::AffineTransform::scale (l));
        paintCanvasSocket (pg, local, colour, false, cableSignal, 0);
        picture.scale = l;
        picture.offset = offset;
        // The level picture is a copy of the old base with a glow on it, so it goes too.
        picture.level = {};
        ++made;
    }

    auto* image = &picture.base;
    // Up to scale 1 the glow is part of a second picture. Above that it is painted as a gradient
    // over the base at the end, so a moving level remakes no picture.
    if (levelStep > 0 && l <= 1.0f)
    {
        if (picture.level.isNull() || picture.levelStep != levelStep)
        {
            picture.level = picture.base.createCopy();
            juce::Graphics pg (picture.level);
            pg.addTransform (juce::AffineTransform::scale (l));
            paintSocketLevel (pg, local, colour, levelStep);
            picture.levelStep = levelStep;
            ++made;
        }
        image = &picture.level;
    }

    // The corner is snapped to a device pixel.
    if (! g.getClipBounds().isEmpty())
        drawImageOnWholePixels (g, *image, juce::AffineTransform::scale (1.0f / l).translated (origin));
    if (image == &picture.base)
        paintSocketLevel (g, centre, colour, levelStep);
}

bool isSocketPossiblyCovered (const Patch& patch, const CableGeometryCache& cache, size_t moduleIndex,
                              juce::Point<float> centre)
{
    const auto area = juce::Rectangle<float> (square, square).withCentre (centre);
    const auto& occluders = cache.occluders();
    const auto body = getModuleRectangle (patch.modules[moduleIndex]);
    // The shortcut needs the whole square inside the body: a module may cover a part that sticks
    // out without lying over the body.
    if (body.contains (area) && (moduleIndex >= occluders.size() || occluders[moduleIndex].empty()))
        return false;
    for (auto i = moduleIndex + 1; i < patch.modules.size(); ++i)
        if (overlapsStrictly (getModuleRectangle (patch.modules[i]), area))
            return true;
    return false;
}
} // namespace nodewharf
