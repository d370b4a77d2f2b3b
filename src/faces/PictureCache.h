#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>

/** What the caches of the faces' pictures with a design size share: each entry holds one picture rendered at
    its pixel size, and a picture no entry holds replaces the least recently used. Message thread. */
namespace nodewharf::pictureCache
{
/** A picture's pixels per design unit stay within these. */
constexpr float minimumScale = 0.25f, maximumScale = 4.0f;

/** The image size of a design of `designSize` units drawn at `pixelScale` physical pixels per unit. */
inline juce::Point<int> imageSize (juce::Point<float> designSize, float pixelScale)
{
    const auto k = juce::jlimit (minimumScale, maximumScale, pixelScale);
    return { (int) std::ceil (designSize.x * k), (int) std::ceil (designSize.y * k) };
}

/** The entry of size `size` that `holds` accepts, its use renewed; else the least recently used one (the
    first on a tie) with a cleared image of that size (its own, when it has that size) and the new use, after
    `key` keyed it and `render` drew its picture in design units of `designSize`. An entry has `image`,
    `width`, `height` and `lastUse`. */
template <typename Entry, size_t count, typename Holds, typename Key>
Entry& lookup (std::array<Entry, count>& entries, uint64_t& useCounter, juce::Point<float> designSize,
               float pixelScale, Holds holds, Key key, const std::function<void (juce::Graphics&)>& render)
{
    const auto size = imageSize (designSize, pixelScale);
    ++useCounter;
    for (auto& entry : entries)
        if (entry.width == size.x && entry.height == size.y && holds (entry))
        {
            entry.lastUse = useCounter;
            return entry;
        }
    auto& entry = *std::min_element (entries.begin(), entries.end(),
                                     [] (const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    if (entry.image.isValid() && entry.width == size.x && entry.height == size.y)
        entry.image.clear (entry.image.getBounds());
    else
        entry.image = juce::Image (juce::Image::ARGB, size.x, size.y, true, juce::SoftwareImageType());
    entry.width = size.x;
    entry.height = size.y;
    entry.lastUse = useCounter;
    key (entry);
    juce::Graphics target (entry.image);
    target.addTransform (
        juce::AffineTransform::scale ((float) size.x / designSize.x, (float) size.y / designSize.y));
    render (target);
    return entry;
}

/** Draws `entry`'s picture over the design rectangle of `designSize` units in `g`, unless the clip is empty. */
template <typename Entry>
void drawPicture (juce::Graphics& g, const Entry& entry, juce::Point<float> designSize)
{
    if (g.getClipBounds().isEmpty())
        return;
    g.setOpacity (1.0f);
    g.drawImage (entry.image, { 0.0f, 0.0f, designSize.x, designSize.y },
                 juce::RectanglePlacement::stretchToFit);
}
} // namespace nodewharf::pictureCache
