#include "editor/painting/PhasePictures.h"

#include "editor/painting/SoftwareRendererState.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace nodewharf::ui
{
namespace
{
/** Phases per device pixel on each axis. */
constexpr int phasesPerPixel = 4;
/** Pictures are kept for the device scales drawn at last, the latest first: one zoom draws at up to three
    (the kinds' own scales), so a zoom to a new level draws its pictures afresh. */
constexpr size_t scalesKept = 4;
/** Above this many pictures of one scale (a few kilobytes each) that scale's are dropped. */
constexpr size_t mostPicturesPerScale = 1024;

struct Key
{
    /** Each painter's pictures apart from the others'. */
    detail::PaintPicture painter;
    juce::uint64 look;
    int phaseX, phaseY, margin;

    bool operator== (const Key& other) const noexcept
    {
        return painter == other.painter && look == other.look && phaseX == other.phaseX
               && phaseY == other.phaseY && margin == other.margin;
    }
};

struct KeyHash
{
    size_t operator() (const Key& k) const noexcept
    {
        auto h =
            (k.look ^ (juce::uint64) reinterpret_cast<std::uintptr_t> (k.painter)) * 0x9E3779B97F4A7C15ull;
        h ^= (juce::uint64) (k.phaseX * phasesPerPixel + k.phaseY) ^ ((juce::uint64) k.margin << 48);
        return (size_t) (h ^ (h >> 29));
    }
};

/** Copies `picture` onto the device with its top-left pixel at `origin`, as JUCE's image fill does at full
    opacity (each pixel blended over the one under it) inside the clip's rectangles; false where the clip is
    not a list of rectangles. */
bool blitOntoDevice (SoftwareRendererState& state, const juce::Image& picture, juce::Point<int> origin)
{
    using RectangleListRegion = SoftwareRendererState::RectangleListRegionType;
    const auto* region = dynamic_cast<const RectangleListRegion*> (state.clip.get());
    if (region == nullptr || state.image.getFormat() != juce::Image::ARGB)
        return false;
    const auto area = juce::Rectangle<int> (origin.x, origin.y, picture.getWidth(), picture.getHeight())
                          .getIntersection (state.image.getBounds());
    const juce::Image::BitmapData device (state.image, juce::Image::BitmapData::readWrite);
    const juce::Image::BitmapData source (picture, juce::Image::BitmapData::readOnly);
    for (const auto& rectangle : region->clip)
    {
        const auto part = rectangle.getIntersection (area);
        for (auto y = part.getY(); y < part.getBottom(); ++y)
        {
            auto* to = reinterpret_cast<juce::PixelARGB*> (device.getPixelPointer (part.getX(), y));
            const auto* from = reinterpret_cast<const juce::PixelARGB*> (
                source.getPixelPointer (part.getX() - origin.x, y - origin.y));
            for (auto i = 0; i < part.getWidth(); ++i)
                to[i].blend (from[i]);
        }
    }
    return true;
}

using Pictures = std::unordered_map<Key, juce::Image, KeyHash>;

struct ScalePictures
{
    juce::uint32 scaleBits;
    Pictures pictures;
};

std::vector<ScalePictures>& keptScales()
{
    thread_local std::vector<ScalePictures> kept;
    return kept;
}

/** The pictures of a scale, which becomes the latest; the one drawn at longest ago goes when there are more. */
Pictures& picturesAt (juce::uint32 scaleBits)
{
    auto& kept = keptScales();
    const auto found = std::find_if (
        kept.begin(), kept.end(), [scaleBits] (const ScalePictures& s) { return s.scaleBits == scaleBits; });
    if (found != kept.end())
        std::rotate (kept.begin(), found, found + 1);
    else
    {
        if (kept.size() >= scalesKept)
            kept.pop_back();
        kept.insert (kept.begin(), ScalePictures { scaleBits, {} });
    }
    return kept.front().pictures;
}
} // namespace

juce::uint32 floatBits (float value)
{
    juce::uint32 bits = 0;
    std::memcpy (&bits, &value, sizeof bits);
    return bits;
}

size_t phasePicturesKept()
{
    size_t count = 0;
    for (const auto& scale : keptScales())
        count += scale.pictures.size();
    return count;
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
        const auto whole =
            steps >= 0 ? steps / phasesPerPixel : -((-steps + phasesPerPixel - 1) / phasesPerPixel);
        phase = steps - whole * phasesPerPixel;
        return whole;
    };
    int phaseX = 0, phaseY = 0;
    const auto pixelX = placed (centre.x, device.mat02, phaseX);
    const auto pixelY = placed (centre.y, device.mat12, phaseY);
    const auto margin = (int) std::ceil (radius * scale) + 2;

    const Key key { call, look, phaseX, phaseY, margin };
    auto& kept = picturesAt (floatBits (scale));
    auto found = kept.find (key);
    if (found == kept.end())
    {
        if (kept.size() >= mostPicturesPerScale)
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

    if (! (*stack)->clip || blitOntoDevice (**stack, found->second, { pixelX - margin, pixelY - margin }))
        return true;
    // Other clips through JUCE's image drawing, from the device's pixels back into `g`'s units: the copy lands
    // on whole pixels. Images are drawn at the alpha of the current colour.
    const auto place = juce::AffineTransform::translation ((float) (pixelX - margin) + wholePixelNudge,
                                                           (float) (pixelY - margin) + wholePixelNudge)
                           .followedBy (device.inverted());
    g.setColour (juce::Colours::black);
    g.drawImageTransformed (found->second, place);
    return true;
}
} // namespace detail
} // namespace nodewharf::ui
