#include "canvas/drawing/ImageBlit.h"

#include "editor/painting/SoftwareRendererState.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nodewharf
{
namespace
{
using State = ui::SoftwareRendererState;
using EdgeTableRegion = State::EdgeTableRegionType;

/** `PixelARGB::blend` of each of `width` source pixels onto the destination's, four at a time where SSE2 is
    at hand: the components in 16-bit lanes, the destination's times 256 less the source's alpha, over 256,
    plus the source's, packed back with saturation, which is JUCE's clamp to 255. Blending an opaque pixel
    gives that pixel and an empty one leaves what is there, so every pixel of the run is blended alike. */
void blendRun (juce::PixelARGB* d, const juce::PixelARGB* s, int width) noexcept
{
    int i = 0;
#if defined(__SSE2__)
    const auto zero = _mm_setzero_si128();
    const auto whole = _mm_set1_epi16 (0x100);
    // Two pixels' components (blue, green, red, alpha) a half: alpha is each pixel's fourth lane.
    const auto blendHalf = [whole] (__m128i source, __m128i dest)
    {
        auto alpha = _mm_shufflelo_epi16 (source, _MM_SHUFFLE (3, 3, 3, 3));
        alpha = _mm_shufflehi_epi16 (alpha, _MM_SHUFFLE (3, 3, 3, 3));
        const auto kept = _mm_srli_epi16 (_mm_mullo_epi16 (dest, _mm_sub_epi16 (whole, alpha)), 8);
        return _mm_add_epi16 (source, kept);
    };
    for (; i + 4 <= width; i += 4)
    {
        const auto source = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (s + i));
        const auto dest = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (d + i));
        const auto low = blendHalf (_mm_unpacklo_epi8 (source, zero), _mm_unpacklo_epi8 (dest, zero));
        const auto high = blendHalf (_mm_unpackhi_epi8 (source, zero), _mm_unpackhi_epi8 (dest, zero));
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (d + i), _mm_packus_epi16 (low, high));
    }
#endif
    for (; i < width; ++i)
        d[i].blend (s[i]);
}

/** JUCE's `ImageFill` of an ARGB image onto ARGB pixels, unrepeated, called the same way for the same pixels;
    only its copy of a run at full level blends several pixels at once. */
class ImageCopyFill
{
public:
    ImageCopyFill (const juce::Image::BitmapData& dest, const juce::Image::BitmapData& src, int alpha, int x,
                   int y)
        : destData (dest)
        , srcData (src)
        , extraAlpha (alpha + 1)
        , xOffset (x)
        , yOffset (y)
    {
    }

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
        if (alphaLevel < 0xfe)
        {
            for (int i = 0; i < width; ++i)
                d[i].blend (s[i], (juce::uint32) alphaLevel);
            return;
        }
        blendRun (d, s, width);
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
    if (state.clip == nullptr || state.fillType.colour.isTransparent())
        return true;
    if (source.getFormat() != juce::Image::ARGB || state.image.getFormat() != juce::Image::ARGB)
        return false;
    const auto t = state.transform.getTransformWith (transform);
    if (! State::isOnlyTranslationAllowingError (t, 0.002f))
        return false;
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
