/*
 * Chooses on each paint between drawing the contents directly and copying a kept image. The stored
 * image always belongs to the stored key: a changed key drops the image, and the next paint with
 * an equal key builds it.
 */
#include "canvas/BackgroundLayer.h"

#include <cmath>

namespace nodewharf
{
namespace
{
// A field of the group that is drawn but not compared here would leave a stale image on screen.
bool sameGroup (const ModuleGroup& a, const ModuleGroup& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height && a.colour == b.colour
           && a.title == b.title && a.members == b.members;
}
} // namespace

bool BackgroundLayer::Key::operator== (const Key& o) const
{
    // Given both ends, std::equal also finds lists of different length unequal; the order of the
    // groups matters.
    return scale == o.scale && bounds == o.bounds && view == o.view && selection == o.selection
           && std::equal (groups.begin(), groups.end(), o.groups.begin(), o.groups.end(), sameGroup);
}

void BackgroundLayer::paint (juce::Graphics& g, Key newKey,
                             const std::function<void (juce::Graphics&)>& paintContents)
{
    // Taken before newKey is moved into the member below.
    const auto s = newKey.scale;
    const auto w = juce::roundToInt (static_cast<float> (newKey.bounds.getWidth()) * s);
    const auto h = juce::roundToInt (static_cast<float> (newKey.bounds.getHeight()) * s);
    // The product is formed in 64 bits, since 70000 by 70000 would overflow an int. Exactly 2048
    // by 2048 pixels still fits the limit.
    if (newKey.groups.empty() || w < 1 || h < 1 || static_cast<int64_t> (w) * h > maximumPixels)
    {
        image = {};
        key = {};
        paintContents (g);
        return;
    }

    if (! (newKey == key))
    {
        image = {};
        key = std::move (newKey);
        paintContents (g);
        return;
    }

    if (! image.isValid())
    {
        // The pixels start uncleared and have no alpha, so paintContents must cover the whole
        // area.
        image = juce::Image (juce::Image::RGB, w, h, false);
        juce::Graphics imageGraphics (image);
        imageGraphics.addTransform (juce::AffineTransform::scale (s));
        paintContents (imageGraphics);
    }
    // A vector device, such as a printer, gets real shapes. Elsewhere the image is scaled back: at
    // scale 2, 1600 image pixels cover 800 units.
    if (g.getInternalContext().isVectorDevice())
        paintContents (g);
    else
        g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / s));
}
} // namespace nodewharf
