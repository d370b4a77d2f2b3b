#include "canvas/CableLayer.h"

#include <cmath>

namespace nodewharf
{
namespace
{
int pixelsOf (float units, float scale)
{
    return static_cast<int> (std::ceil (units * scale));
}

juce::AffineTransform layerTransform (const CableLayer::Key& key)
{
    return juce::AffineTransform::translation (-key.area.getX(), -key.area.getY()).scaled (key.scale);
}
} // namespace

bool CableLayer::paint (juce::Graphics& g, Key key, const std::optional<juce::Rectangle<float>>& hover,
                        size_t cableCount, bool flat, const DrawCables& draw, const HoverChange& hoverChange)
{
    const auto w = pixelsOf (key.area.getWidth(), key.scale), h = pixelsOf (key.area.getHeight(), key.scale);
    if (w < 1 || h < 1 || static_cast<int64_t> (w) * h > (flat ? maximumFlatPixels : maximumPixels))
    {
        drop();
        return false;
    }

    const auto same = image.isValid() && drawn.area == key.area && drawn.scale == key.scale
                      && drawn.highlighted == key.highlighted && drawn.selection == key.selection;
    if (! same)
    {
        image = juce::Image (juce::Image::ARGB, w, h, true);
        drawn = std::move (key);
        drawnHover = hover;
        juce::Graphics layer (image);
        layer.addTransform (layerTransform (drawn));
        draw (layer, nullptr);
        ++fullCount;
    }
    else if (hover != drawnHover)
    {
        bands.clear();
        juce::Rectangle<float> bounds;
        for (size_t i = 0; i < cableCount; ++i)
            if (hoverChange (i, drawnHover, hover, bounds))
                bands.addWithoutMerging (bounds);
        drawnHover = hover;
        if (! bands.isEmpty())
        {
            bands.consolidate();
            juce::RectangleList<int> pixels;
            for (const auto& band : bands)
                pixels.add (band.transformedBy (layerTransform (drawn)).getSmallestIntegerContainer());
            for (const auto& r : pixels)
                image.clear (r);
            juce::Graphics layer (image);
            layer.reduceClipRegion (pixels);
            layer.addTransform (layerTransform (drawn));
            draw (layer, &bands);
            ++bandCount;
        }
    }

    g.drawImageTransformed (
        image,
        juce::AffineTransform::scale (1.0f / drawn.scale).translated (drawn.area.getX(), drawn.area.getY()));
    return true;
}
} // namespace nodewharf
