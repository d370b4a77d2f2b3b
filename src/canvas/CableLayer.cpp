#include "canvas/CableLayer.h"

#include "canvas/drawing/DevicePixels.h"

#include <cmath>
#include <vector>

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

constexpr int tileSize = 8;

/** The runs of 8-pixel tiles of `image`, along each row of tiles, that hold a pixel not fully transparent. */
std::vector<juce::Rectangle<int>> drawnRuns (const juce::Image& image)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    const auto width = image.getWidth(), height = image.getHeight();
    const auto columns = (width + tileSize - 1) / tileSize;
    std::vector<char> marked ((size_t) columns);
    std::vector<juce::Rectangle<int>> runs;
    for (int top = 0; top < height; top += tileSize)
    {
        const auto bottom = juce::jmin (top + tileSize, height);
        std::fill (marked.begin(), marked.end(), 0);
        for (int y = top; y < bottom; ++y)
        {
            const auto* line = reinterpret_cast<const juce::uint32*> (pixels.getLinePointer (y));
            for (int column = 0; column < columns; ++column)
            {
                // A tile found drawn on an earlier row needs no more looking at.
                if (marked[(size_t) column] != 0)
                    continue;
                const auto left = column * tileSize;
                juce::uint32 any = 0;
                if (left + tileSize <= width)
                    for (int x = 0; x < tileSize; ++x)
                        any |= line[left + x];
                else
                    for (int x = left; x < width; ++x)
                        any |= line[x];
                marked[(size_t) column] = any != 0 ? 1 : 0;
            }
        }
        for (int column = 0; column < columns;)
        {
            if (marked[(size_t) column] == 0)
            {
                ++column;
                continue;
            }
            auto end = column;
            while (end < columns && marked[(size_t) end] != 0)
                ++end;
            const auto left = column * tileSize;
            runs.push_back ({ left, top, juce::jmin (end * tileSize, width) - left, bottom - top });
            column = end;
        }
    }
    return runs;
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
        runs = drawnRuns (image);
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
            runs = drawnRuns (image);
        }
    }

    const auto toCanvas =
        juce::AffineTransform::scale (1.0f / drawn.scale).translated (drawn.area.getX(), drawn.area.getY());
    // The renderer blends every pixel of an image, transparent or not, and most of the layer is. At the
    // device's scale each pixel is blended on its own, so blitting only the drawn runs, each as a piece of the
    // image at its own place, gives the same pixels for a fraction of the work; a scaled
    // image is smoothed across the pieces' edges and is blended whole.
    if (drawn.scale != g.getInternalContext().getPhysicalPixelScaleFactor())
    {
        g.drawImageTransformed (image, toCanvas);
        return true;
    }
    for (const auto& run : runs)
        drawImageOnWholePixels (g, image.getClippedImage (run),
                                juce::AffineTransform::translation ((float) run.getX(), (float) run.getY())
                                    .followedBy (toCanvas));
    return true;
}
} // namespace nodewharf
