/*
 * Repaints the stale parts of a cached picture, then shows it. Marked areas gather until paint()
 * redraws those within the clip through the callback; what lies outside the clip stays marked for
 * a later paint. A new scale or new bounds brings a new picture, marked whole.
 */
#include "canvas/FlowFrame.h"

namespace nodewharf
{
namespace
{
/** Beyond this many changed rectangles their bounds stand for them: a canvas off screen collects repaints. */
constexpr int mostChangedRectangles = 64;
} // namespace

void FlowFrame::markChanged (juce::Rectangle<int> area)
{
    // Without a picture there is nothing to mark: a new one starts out wholly changed.
    if (! image.isValid() || area.isEmpty())
        return;
    changed.add (area);
    if (changed.getNumRectangles() > mostChangedRectangles)
        changed = changed.getBounds();
}

void FlowFrame::drop()
{
    image = {};
    changed.clear();
}

void FlowFrame::paint (juce::Graphics& g, juce::Rectangle<int> newBounds,
                       const std::function<void (juce::Graphics&)>& paintLayers)
{
    auto& context = g.getInternalContext();
    const auto s = context.getPhysicalPixelScaleFactor();
    const auto w = juce::roundToInt ((float) newBounds.getWidth() * s);
    const auto h = juce::roundToInt ((float) newBounds.getHeight() * s);
    if (context.isVectorDevice() || w < 1 || h < 1 || (int64_t) w * h > maximumPixels)
    {
        drop();
        paintLayers (g);
        return;
    }
    if (! image.isValid() || s != scale || newBounds != bounds)
    {
        // The background fills every pixel: the picture needs no alpha.
        image = juce::Image (juce::Image::RGB, w, h, false, juce::SoftwareImageType());
        scale = s;
        bounds = newBounds;
        changed = bounds;
    }
    const auto clip = g.getClipBounds();
    auto due = changed;
    due.clipTo (clip);
    if (! due.isEmpty())
    {
        juce::Graphics target (image);
        // Set before the clip, since `due` and the layers are both in component pixels.
        target.addTransform (juce::AffineTransform::scale (s));
        target.reduceClipRegion (due);
        paintLayers (target);
        changed.subtract (clip);
    }
    // At s = 2 a 400 x 300 canvas has an 800 x 600 picture, halved again here.
    g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / s));
}
} // namespace nodewharf
