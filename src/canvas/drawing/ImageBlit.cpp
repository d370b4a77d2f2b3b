/*
 * Copies an image into a software-rendered context when the drawing comes down to a whole-pixel
 * shift, and otherwise hands it to JUCE. The entry point looks up the renderer's state, the copy
 * step tests formats, transform and clip, and the clip's edge table then feeds the fill row by row
 * with coverage levels. Each refusal comes before the first pixel is written, so the fallback
 * never draws over a partial copy.
 */
#include "canvas/drawing/ImageBlit.h"

#include "editor/painting/PixelRuns.h"
#include "editor/painting/SoftwareRendererState.h"

namespace nodewharf
{
namespace
{
using State = ui::SoftwareRendererState;
using EdgeTableRegion = State::EdgeTableRegionType;

/** JUCE's `ImageFill` of an ARGB image onto ARGB pixels, unrepeated, called the same way for the same pixels;
    only its copy of a run at full level blends several pixels at once. */
class ImageCopyFill
{
public:
    // Keeps references to both pixel views, so they must outlive the fill. Alpha is stored one
    // higher so that the `>> 8` is exact at full opacity: 255 * 256 >> 8 is 255, while alpha 127
    // turns level 128 into 64.
    ImageCopyFill (const juce::Image::BitmapData& dest, const juce::Image::BitmapData& src, int alpha, int x,
                   int y)
        : destData (dest)
        , srcData (src)
        , extraAlpha (alpha + 1)
        , xOffset (x)
        , yOffset (y)
    {
    }

    // Must run before the pixels of a row: the handlers below work from the two row pointers it
    // sets.
    void setEdgeTableYPos (int y) noexcept
    {
        linePixels = (juce::PixelARGB*) destData.getLinePointer (y);
        sourceLineStart = (const juce::PixelARGB*) srcData.getLinePointer (y - yOffset);
    }

    void handleEdgeTablePixel (int x, int alphaLevel) const noexcept
    {
        alphaLevel = (alphaLevel * extraAlpha) >> 8;
        dest (x)->blend (*source (x - xOffset), (juce::uint32) alphaLevel);
    }

    void handleEdgeTablePixelFull (int x) const noexcept
    {
        dest (x)->blend (*source (x - xOffset), (juce::uint32) extraAlpha);
    }

    void handleEdgeTableLine (int x, int width, int alphaLevel) const noexcept
    {
        alphaLevel = (alphaLevel * extraAlpha) >> 8;
        run (x, width, alphaLevel);
    }

    void handleEdgeTableLineFull (int x, int width) const noexcept { run (x, width, extraAlpha); }

private:
    void run (int x, int width, int alphaLevel) const noexcept
    {
        auto* d = dest (x);
        const auto* s = source (x - xOffset);
        // Levels 254 to 256 count as full, because `blendRun` takes no level.
        if (alphaLevel < 0xfe)
        {
            for (int i = 0; i < width; ++i)
                d[i].blend (s[i], (juce::uint32) alphaLevel);
            return;
        }
        ui::blendRun (d, s, width);
    }

    juce::PixelARGB* dest (int x) const noexcept { return linePixels + x; }
    const juce::PixelARGB* source (int x) const noexcept { return sourceLineStart + x; }

    const juce::Image::BitmapData& destData;
    const juce::Image::BitmapData& srcData;
    const int extraAlpha, xOffset, yOffset;
    juce::PixelARGB* linePixels = nullptr;
    const juce::PixelARGB* sourceLineStart = nullptr;
};

/** `SavedStateBase::renderImage`'s untransformed path, run with `ImageCopyFill`; false where JUCE would take
    another path. */
bool copyOntoWholePixels (State& state, const juce::Image& source, const juce::AffineTransform& transform)
{
    // True also stands for "nothing to draw", which keeps the caller from falling back to JUCE.
    if (state.clip == nullptr || state.fillType.colour.isTransparent())
        return true;
    if (source.getFormat() != juce::Image::ARGB || state.image.getFormat() != juce::Image::ARGB)
        return false;
    const auto t = state.transform.getTransformWith (transform);
    if (! State::isOnlyTranslationAllowingError (t, 0.002f))
        return false;
    // Shifts in 1/256 pixel. Unless resampling is low quality, the mask refuses a fraction of 1/8
    // pixel or more: 10.1 gives 2585, passes and rounds to 10, while 10.2 gives 2611 and is
    // refused.
    auto tx = (int) (t.getTranslationX() * 256.0f);
    auto ty = (int) (t.getTranslationY() * 256.0f);
    if (state.interpolationQuality != juce::Graphics::lowResamplingQuality && ((tx | ty) & 224) != 0)
        return false;
    tx = ((tx + 128) >> 8);
    ty = ((ty + 128) >> 8);
    const auto area = juce::Rectangle<int> (tx, ty, source.getWidth(), source.getHeight())
                          .getIntersection (state.getMaximumBounds());
    if (area.isEmpty())
        return true;
    // Regions are reference counted: `clipped` keeps the result alive while `region` points to it.
    // Null means the clip left nothing to paint.
    const auto clipped = state.clip->applyClipTo (*new EdgeTableRegion (area));
    if (clipped == nullptr)
        return true;
    const auto* region = dynamic_cast<const EdgeTableRegion*> (clipped.get());
    if (region == nullptr)
        return false;
    const juce::Image::BitmapData destData (state.image, juce::Image::BitmapData::readWrite);
    const juce::Image::BitmapData srcData (source, juce::Image::BitmapData::readOnly);
    ImageCopyFill fill (destData, srcData, state.fillType.colour.getAlpha(), tx, ty);
    region->edgeTable.iterate (fill);
    return true;
}
} // namespace

void blitImage (juce::Graphics& g, const juce::Image& image, const juce::AffineTransform& transform)
{
    auto& context = g.getInternalContext();
    auto* stack = ui::softwareRendererStack (context);
    if (! image.isValid() || context.isClipEmpty())
        return;
    if (stack == nullptr || ! copyOntoWholePixels (**stack, image, transform))
        g.drawImageTransformed (image, transform);
}
} // namespace nodewharf
