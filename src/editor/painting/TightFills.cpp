#include "editor/painting/TightFills.h"

#include "editor/painting/ScanFill.h"
#include "editor/painting/SoftwareRendererState.h"

#include <cmath>

namespace nodewharf::ui
{
void fillPathTight (juce::Graphics& g, const juce::Path& path, const juce::AffineTransform& transform)
{
    auto& context = g.getInternalContext();
    auto* stack = softwareRendererStack (context);
    if (stack == nullptr)
    {
        g.fillPath (path, transform);
        return;
    }
    if (context.isClipEmpty() || path.isEmpty() || fillPathScanned (g, path, transform))
        return;

    // As the renderer's own fillPath, but the table's area is the clip cut down to the path's bounds. Its
    // edges stay clear of that area's sides by a pixel, so no edge is clamped where JUCE's would not be,
    // and every pixel gets the level it gets in a table over the whole clip.
    auto& state = **stack;
    const auto deviceTransform = state.transform.getTransformWith (transform);
    const auto clipBounds = state.clip->getClipBounds();
    const auto reach = path.getBoundsTransformed (deviceTransform).getSmallestIntegerContainer();
    if (! reach.intersects (clipBounds))
        return;
    SoftwareRendererState::BaseRegionType::Ptr shape = *new SoftwareRendererState::EdgeTableRegionType (
        clipBounds.getIntersection (reach.expanded (1)), path, deviceTransform);
    // Inside a clip of one rectangle the table needs no clipping, which would build and subtract a list of
    // rectangles for every fill.
    const auto* rectangles = clipRectangles (state);
    if (state.fillType.isColour() && rectangles != nullptr && rectangles->getNumRectangles() == 1)
        shape->fillAllWithColour (state, state.fillType.colour.getPixelARGB(), false);
    else
        state.fillShape (shape, false);
}

void fillEllipseTight (juce::Graphics& g, juce::Rectangle<float> area)
{
    auto& ellipse = scratchPath<struct EllipseFill>();
    ellipse.addEllipse (area);
    fillPathTight (g, ellipse);
}

void fillRoundedRectangleTight (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize)
{
    auto& box = scratchPath<struct RoundedRectangleFill>();
    box.addRoundedRectangle (area, cornerSize);
    fillPathTight (g, box);
}

namespace
{
/** The module-unit rectangle between `area`'s corners, a unit in from its sides: the renderer's exclusion of
    it removes only pixels that a fill of `area` covers whole. */
juce::Rectangle<int> straightBand (juce::Rectangle<float> area, float cornerSize)
{
    const auto band = area.reduced (1.0f, cornerSize + 1.0f);
    const auto left = (int) std::ceil (band.getX()), top = (int) std::ceil (band.getY());
    return { left, top, (int) std::floor (band.getRight()) - left,
             (int) std::floor (band.getBottom()) - top };
}

/** The device pixels inside `band` that a fill covering `band` whole sets at full level: the clip's last
    column is left out, where the renderer's edge table, clamped to the clip, covers a pixel by 255 / 256. */
juce::Rectangle<int> wholeCoverPixels (const SoftwareRendererState& state, juce::Rectangle<int> band)
{
    if (band.isEmpty() || state.clip == nullptr || state.transform.isRotated)
        return {};
    const auto device = SoftwareRendererState::getLargestIntegerWithin (
        state.transform.isOnlyTranslated ? state.transform.translated (band.toFloat())
                                         : state.transform.transformed (band.toFloat()));
    return device.getIntersection (state.clip->getClipBounds().withTrimmedRight (1));
}

/** `g.fillRoundedRectangle (area, cornerSize)` with `pixels` left out of the clip. The state is saved and
    restored through the renderer itself: `juce::Graphics` defers a save until its own next change of
    state, which this change of the clip is not. */
void fillRoundedRectangleWithout (juce::Graphics& g, SoftwareRendererStack& stack,
                                  juce::Rectangle<int> pixels, juce::Rectangle<float> area, float cornerSize)
{
    auto& context = g.getInternalContext();
    context.saveState();
    auto& state = *stack;
    state.cloneClipIfMultiplyReferenced();
    state.clip = state.clip->excludeClipRectangle (pixels);
    g.fillRoundedRectangle (area, cornerSize);
    context.restoreState();
}

/** Writes what the state's fill of a shape covering `band` whole puts on the device pixels inside `band`,
    when that fill is a linear gradient of opaque colours running straight down: each row is one colour, so
    the row is set to it instead of blended pixel by pixel. The colour comes from JUCE's own gradient
    iterator and table, made as the renderer makes them. Returns the device pixels written, nothing when
    the fill or clip is another kind. */
juce::Rectangle<int> setRowsOfStraightGradient (SoftwareRendererState& state, juce::Rectangle<int> band)
{
    const auto& fill = state.fillType;
    const auto device = wholeCoverPixels (state, band);
    if (device.isEmpty() || ! fill.isGradient() || fill.gradient->isRadial
        || state.image.getFormat() != juce::Image::ARGB)
        return {};
    const auto* rectangles = clipRectangles (state);
    if (rectangles == nullptr)
        return {};

    auto gradient = *fill.gradient;
    gradient.multiplyOpacity (fill.getOpacity());
    for (int i = 0; i < gradient.getNumColours(); ++i)
        if (! gradient.getColour (i).isOpaque())
            return {};
    auto t = state.transform.getTransformWith (fill.transform).translated (-0.5f, -0.5f);
    if (t.isOnlyTranslation())
    {
        gradient.point1.applyTransform (t);
        gradient.point2.applyTransform (t);
        t = {};
    }
    juce::HeapBlock<juce::PixelARGB> table;
    const auto entries = gradient.createLookupTable (t, table);
    juce::RenderingHelpers::GradientPixelIterators::Linear rows (gradient, t, table, entries - 1);
    if (! rows.vertical)
        return {};

    const juce::Image::BitmapData pixels (state.image, juce::Image::BitmapData::readWrite);
    for (const auto& clipped : *rectangles)
    {
        const auto part = clipped.getIntersection (device);
        for (int y = part.getY(); y < part.getBottom(); ++y)
        {
            rows.setY (y);
            const auto colour = rows.getPixel (part.getX());
            auto* pixel = pixels.getPixelPointer (part.getX(), y);
            for (int x = 0; x < part.getWidth(); ++x, pixel += pixels.pixelStride)
                reinterpret_cast<juce::PixelARGB*> (pixel)->set (colour);
        }
    }
    return device;
}
} // namespace

void fillRoundedRectangleUnder (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize,
                                juce::Rectangle<float> cover, float coverCorner)
{
    auto* stack = softwareRendererStack (g.getInternalContext());
    const auto hidden = stack == nullptr ? juce::Rectangle<int>()
                                         : wholeCoverPixels (**stack, straightBand (cover, coverCorner));
    if (hidden.isEmpty())
    {
        fillRoundedRectangleTight (g, area, cornerSize);
        return;
    }
    auto& box = scratchPath<struct RoundedRectangleFill>();
    box.addRoundedRectangle (area, cornerSize);
    if (! fillPathScanned (g, box, {}, hidden))
        fillRoundedRectangleWithout (g, *stack, hidden, area, cornerSize);
}

void fillOpaqueRoundedRectangle (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize)
{
    const auto band = straightBand (area, cornerSize);
    auto* stack = softwareRendererStack (g.getInternalContext());
    const auto written = band.isEmpty() || stack == nullptr ? juce::Rectangle<int>()
                                                            : setRowsOfStraightGradient (**stack, band);
    if (written.isEmpty())
    {
        g.fillRoundedRectangle (area, cornerSize);
        return;
    }
    auto& box = scratchPath<struct RoundedRectangleFill>();
    box.addRoundedRectangle (area, cornerSize);
    if (! fillPathScanned (g, box, {}, written))
        fillRoundedRectangleWithout (g, *stack, written, area, cornerSize);
}

void strokePathTight (juce::Graphics& g, const juce::Path& path, const juce::PathStrokeType& stroke)
{
    auto& outline = scratchPath<struct StrokeOutline>();
    stroke.createStrokedPath (outline, path, {}, g.getInternalContext().getPhysicalPixelScaleFactor());
    fillPathTight (g, outline);
}

void drawRoundedRectangleTight (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize,
                                float thickness)
{
    auto& box = scratchPath<struct RoundedRectangleStroke>();
    box.addRoundedRectangle (area, cornerSize);
    strokePathTight (g, box, juce::PathStrokeType (thickness));
}

void drawLineTight (juce::Graphics& g, juce::Line<float> line, float thickness)
{
    auto& band = scratchPath<struct LineBand>();
    band.addLineSegment (line, thickness);
    fillPathTight (g, band);
}
} // namespace nodewharf::ui
