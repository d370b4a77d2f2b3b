#include "editor/painting/PhasePictures.h"

#include "editor/painting/SoftwareRendererState.h"

#include <cmath>
#include <cstring>
#include <unordered_map>

namespace nodewharf::ui
{
namespace
{
/** Phases per device pixel on each axis. */
constexpr int phasesPerPixel = 4;
/** Above this many pictures (a few kilobytes each below one pixel per unit) all are dropped: old scales pile
    up as the view zooms. */
constexpr size_t mostPictures = 1024;
/** JUCE copies an image without resampling when its place is less than an eighth of a pixel past a whole
    one; the picture is placed this far past its pixel so that rounding errors of the transform stay inside. */
constexpr float wholePixelNudge = 1.0f / 64.0f;

struct Key
{
    juce::uint64 look;
    juce::uint32 scaleBits;
    int phaseX, phaseY, margin;

    bool operator== (const Key& other) const noexcept
    {
        return look == other.look && scaleBits == other.scaleBits && phaseX == other.phaseX
               && phaseY == other.phaseY && margin == other.margin;
    }
};

struct KeyHash
{
    size_t operator() (const Key& k) const noexcept
    {
        auto h = k.look * 0x9E3779B97F4A7C15ull;
        h ^= ((juce::uint64) k.scaleBits << 16) ^ (juce::uint64) (k.phaseX * phasesPerPixel + k.phaseY)
             ^ ((juce::uint64) k.margin << 48);
        return (size_t) (h ^ (h >> 29));
    }
};

std::unordered_map<Key, juce::Image, KeyHash>& pictures()
{
    thread_local std::unordered_map<Key, juce::Image, KeyHash> kept;
    return kept;
}
} // namespace

size_t phasePicturesKept()
{
    return pictures().size();
}

namespace detail
{
bool drawPhasePicture (juce::Graphics& g, juce::Point<float> centre, float radius, juce::uint64 look,
                       PaintPicture call, const void* paint)
{
    auto* stack = softwareRendererStack (g.getInternalContext());
    if (stack == nullptr)
        return false;
    const auto device = (*stack)->transform.getTransform();
    const auto scale = device.mat00;
    if (device.mat01 != 0.0f || device.mat10 != 0.0f || device.mat11 != scale || ! (scale > 0.0f)
        || scale >= 1.0f)
        return false;

    // The centre on the device, to the nearest phase: a whole pixel and the phase past it.
    const auto placed = [scale] (float v, float offset, int& phase)
    {
        const auto steps = (int) std::lround ((v * scale + offset) * (float) phasesPerPixel);
        const auto whole = steps >= 0 ? steps / phasesPerPixel : -((-steps + phasesPerPixel - 1) / phasesPerPixel);
        phase = steps - whole * phasesPerPixel;
        return whole;
    };
    int phaseX = 0, phaseY = 0;
    const auto pixelX = placed (centre.x, device.mat02, phaseX);
    const auto pixelY = placed (centre.y, device.mat12, phaseY);
    const auto margin = (int) std::ceil (radius * scale) + 2;

    juce::uint32 scaleBits = 0;
    std::memcpy (&scaleBits, &scale, sizeof scaleBits);
    const Key key { look, scaleBits, phaseX, phaseY, margin };
    auto& kept = pictures();
    auto found = kept.find (key);
    if (found == kept.end())
    {
        if (kept.size() >= mostPictures)
            kept.clear();
        const auto side = 2 * margin + 1;
        juce::Image picture (juce::Image::ARGB, side, side, true, juce::SoftwareImageType());
        {
            juce::Graphics pg (picture);
            pg.addTransform (juce::AffineTransform::translation (-centre.x, -centre.y)
                                 .scaled (scale)
                                 .translated ((float) margin + (float) phaseX / (float) phasesPerPixel,
                                              (float) margin + (float) phaseY / (float) phasesPerPixel));
            call (paint, pg, centre);
        }
        found = kept.emplace (key, std::move (picture)).first;
    }

    // From the device's pixels back into `g`'s units: the copy lands on whole pixels.
    const auto place = juce::AffineTransform::translation ((float) (pixelX - margin) + wholePixelNudge,
                                                           (float) (pixelY - margin) + wholePixelNudge)
                           .followedBy (device.inverted());
    // Images are drawn at the alpha of the current colour.
    g.setColour (juce::Colours::black);
    g.drawImageTransformed (found->second, place);
    return true;
}
} // namespace detail
} // namespace nodewharf::ui
