#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace nodewharf::test
{
/** A software ARGB image of `width` x `height`, cleared to `background`, after `paint` drew into it. */
inline juce::Image paintImage (int width, int height, const std::function<void (juce::Graphics&)>& paint,
                               juce::Colour background = juce::Colours::transparentBlack)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    image.clear (image.getBounds(), background);
    juce::Graphics g (image);
    paint (g);
    return image;
}

/** `component` and its children painted into a software image of its size. */
inline juce::Image paintImage (juce::Component& component,
                               juce::Colour background = juce::Colours::transparentBlack)
{
    return paintImage (
        component.getWidth(), component.getHeight(),
        [&component] (juce::Graphics& g) { component.paintEntireComponent (g, true); }, background);
}

/** Every channel, alpha included, within `tolerance` of `expected` (the image keeps premultiplied pixels, so
    partly transparent colours come back rounded). */
inline bool isNear (juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    const auto near = [tolerance] (int a, int b) { return std::abs (a - b) <= tolerance; };
    return near (actual.getAlpha(), expected.getAlpha()) && near (actual.getRed(), expected.getRed())
           && near (actual.getGreen(), expected.getGreen()) && near (actual.getBlue(), expected.getBlue());
}

/** How many pixels differ between two images of one size. */
inline int differingPixels (const juce::Image& a, const juce::Image& b)
{
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return count;
}

/** How many pixels of `area` satisfy `test`. */
inline int countPixels (const juce::Image& image, juce::Rectangle<int> area,
                        const std::function<bool (juce::Colour)>& test)
{
    int count = 0;
    const auto clipped = area.getIntersection (image.getBounds());
    for (int y = clipped.getY(); y < clipped.getBottom(); ++y)
        for (int x = clipped.getX(); x < clipped.getRight(); ++x)
            if (test (image.getPixelAt (x, y)))
                ++count;
    return count;
}

/** The share of pixels, sampled every fourth in each direction, that differ clearly (by more than 60 summed
    over red, green and blue) between two pictures of one size; 1 when the sizes differ or `a` is null. */
inline float shareChanged (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds() || a.isNull())
        return 1.0f;
    int changed = 0, all = 0;
    for (int y = 0; y < a.getHeight(); y += 4)
        for (int x = 0; x < a.getWidth(); x += 4, ++all)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            const auto difference = std::abs (p.getRed() - q.getRed())
                                    + std::abs (p.getGreen() - q.getGreen())
                                    + std::abs (p.getBlue() - q.getBlue());
            changed += difference > 60 ? 1 : 0;
        }
    return all > 0 ? (float) changed / (float) all : 1.0f;
}

/** The smallest rectangle holding every pixel whose alpha is above 0. */
inline juce::Rectangle<int> paintedBounds (const juce::Image& image)
{
    juce::Rectangle<int> bounds;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                bounds =
                    bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : bounds.getUnion ({ x, y, 1, 1 });
    return bounds;
}
} // namespace nodewharf::test
