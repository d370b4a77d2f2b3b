#include "editor/painting/PhasePictures.h"

#include "editor/painting/PixelRuns.h"
#include "editor/painting/ScanFill.h"
#include "editor/painting/SoftwareRendererState.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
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
    /** Each painter's pictures apart from the others': the address of its thunk. */
    std::uintptr_t painter;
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
        auto h = (k.look ^ (juce::uint64) k.painter) * 0x9E3779B97F4A7C15ull;
        h ^= (juce::uint64) (k.phaseX * phasesPerPixel + k.phaseY) ^ ((juce::uint64) k.margin << 48);
        return (size_t) (h ^ (h >> 29));
    }
};

/** A picture and the part of it drawn on: only that part is blended onto the device. */
struct Picture
{
    juce::Image image;
    juce::Rectangle<int> drawn;
};

/** The smallest rectangle of a `width` x `height` area holding every pixel at which `drawn (x, y)` holds. */
template <typename IsDrawn>
juce::Rectangle<int> drawnArea (int width, int height, const IsDrawn& drawn)
{
    int left = width, right = 0, top = height, bottom = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (drawn (x, y))
            {
                left = std::min (left, x);
                right = std::max (right, x + 1);
                top = std::min (top, y);
                bottom = y + 1;
            }
    return left < right ? juce::Rectangle<int> (left, top, right - left, bottom - top)
                        : juce::Rectangle<int>();
}

/** Copies `picture` onto the device with its top-left pixel at `origin`, as JUCE's image fill does at full
    opacity (each pixel blended over the one under it) inside the clip's rectangles; false where the clip is
    not a list of rectangles. */
bool blitOntoDevice (SoftwareRendererState& state, const Picture& picture, juce::Point<int> origin)
{
    const auto* rectangles = clipRectangles (state);
    if (rectangles == nullptr || state.image.getFormat() != juce::Image::ARGB)
        return false;
    const auto area = (picture.drawn + origin).getIntersection (state.image.getBounds());
    if (area.isEmpty())
        return true;
    const juce::Image::BitmapData device (state.image, juce::Image::BitmapData::readWrite);
    const juce::Image::BitmapData source (picture.image, juce::Image::BitmapData::readOnly);
    for (const auto& rectangle : *rectangles)
    {
        const auto part = rectangle.getIntersection (area);
        for (auto y = part.getY(); y < part.getBottom(); ++y)
            blendRun (reinterpret_cast<juce::PixelARGB*> (device.getPixelPointer (part.getX(), y)),
                      reinterpret_cast<const juce::PixelARGB*> (
                          source.getPixelPointer (part.getX() - origin.x, y - origin.y)),
                      part.getWidth());
    }
    return true;
}

/** A shape's coverage, as `recordFillCoverage` takes it, over a square of `side` pixels. */
struct Mask
{
    std::vector<juce::uint16> multipliers;
    int side;
    juce::Rectangle<int> drawn;
};

using Pictures = std::unordered_map<Key, Picture, KeyHash>;
using Masks = std::unordered_map<Key, Mask, KeyHash>;

struct ScalePictures
{
    juce::uint32 scaleBits;
    Pictures pictures;
    Masks masks;
};

std::vector<ScalePictures>& keptScales()
{
    thread_local std::vector<ScalePictures> kept;
    return kept;
}

/** The pictures of a scale, which becomes the latest; the one drawn at longest ago goes when there are more. */
ScalePictures& picturesAt (juce::uint32 scaleBits)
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
    return kept.front();
}

/** Where a thing centred at `centre` lands on the device, to the nearest phase: a whole pixel and the phase
    past it, and how far its picture reaches around that pixel. */
struct Placement
{
    float scale;
    int pixelX, pixelY, phaseX, phaseY, margin;

    /** `g`'s units to the picture's pixels. */
    juce::AffineTransform intoPicture (juce::Point<float> centre) const
    {
        return juce::AffineTransform::translation (-centre.x, -centre.y)
            .scaled (scale)
            .translated ((float) margin + (float) phaseX / (float) phasesPerPixel,
                         (float) margin + (float) phaseY / (float) phasesPerPixel);
    }

    juce::Point<int> pictureOrigin() const { return { pixelX - margin, pixelY - margin }; }
};

/** The placement on a software renderer's device below one pixel per unit, uniform and unrotated. */
std::optional<Placement> placeOnDevice (const SoftwareRendererState& state, juce::Point<float> centre,
                                        float radius)
{
    const auto device = state.transform.getTransform();
    const auto scale = device.mat00;
    if (device.mat01 != 0.0f || device.mat10 != 0.0f || device.mat11 != scale || ! (scale > 0.0f)
        || scale >= 1.0f)
        return std::nullopt;
    const auto placed = [scale] (float v, float offset, int& phase)
    {
        const auto steps = (int) std::lround ((v * scale + offset) * (float) phasesPerPixel);
        const auto whole =
            steps >= 0 ? steps / phasesPerPixel : -((-steps + phasesPerPixel - 1) / phasesPerPixel);
        phase = steps - whole * phasesPerPixel;
        return whole;
    };
    Placement placement { scale, 0, 0, 0, 0, (int) std::ceil (radius * scale) + 2 };
    placement.pixelX = placed (centre.x, device.mat02, placement.phaseX);
    placement.pixelY = placed (centre.y, device.mat12, placement.phaseY);
    return placement;
}

/** Blends `colour` onto the device through `mask` with its top-left pixel at `origin`, inside `rectangles`. */
void blendMask (SoftwareRendererState& state, const juce::RectangleList<int>& rectangles, const Mask& mask,
                juce::Point<int> origin, juce::PixelARGB colour)
{
    const auto area = (mask.drawn + origin).getIntersection (state.image.getBounds());
    if (area.isEmpty())
        return;
    const juce::Image::BitmapData device (state.image, juce::Image::BitmapData::readWrite);
    for (const auto& rectangle : rectangles)
    {
        const auto part = rectangle.getIntersection (area);
        for (auto y = part.getY(); y < part.getBottom(); ++y)
        {
            auto* to = reinterpret_cast<juce::PixelARGB*> (device.getPixelPointer (part.getX(), y));
            const auto* from = mask.multipliers.data() + (size_t) (y - origin.y) * (size_t) mask.side
                               + (size_t) (part.getX() - origin.x);
            for (auto i = 0; i < part.getWidth(); ++i)
                if (from[i] != 0)
                    to[i].blend (colour, from[i]);
        }
    }
}

/** The entry of `kept` under `key`, made by `make` when there is none; a scale's entries are dropped all at
    once when there get to be too many. */
template <typename Kept, typename Make>
const typename Kept::mapped_type& keptOrMade (Kept& kept, const Key& key, const Make& make)
{
    auto found = kept.find (key);
    if (found == kept.end())
    {
        if (kept.size() >= mostPicturesPerScale)
            kept.clear();
        found = kept.emplace (key, make()).first;
    }
    return found->second;
}

/** The picture `call` paints centred at `centre`, placed as `placement` says. */
Picture pictureOf (const Placement& placement, juce::Point<float> centre, detail::PaintPicture call,
                   const void* paint)
{
    const auto side = 2 * placement.margin + 1;
    juce::Image image (juce::Image::ARGB, side, side, true, juce::SoftwareImageType());
    {
        juce::Graphics pg (image);
        pg.addTransform (placement.intoPicture (centre));
        call (paint, pg, centre);
    }
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    const auto drawn =
        drawnArea (side, side,
                   [&pixels] (int x, int y)
                   {
                       const auto* pixel = pixels.getPixelPointer (x, y);
                       return reinterpret_cast<const juce::PixelARGB*> (pixel)->getAlpha() != 0;
                   });
    return { image, drawn };
}

/** The mask of the shape `call` adds centred at `centre`, placed as `placement` says. */
Mask maskOf (const Placement& placement, juce::Point<float> centre, detail::AddShape call, const void* shape)
{
    const auto side = 2 * placement.margin + 1;
    juce::Path path;
    call (shape, path, centre);
    Mask mask { {}, side, {} };
    recordFillCoverage (path, placement.intoPicture (centre), { side, side }, mask.multipliers);
    mask.drawn = drawnArea (
        side, side, [&mask, side] (int x, int y) { return mask.multipliers[(size_t) (y * side + x)] != 0; });
    return mask;
}

template <typename Painter>
Key keyFor (Painter painter, juce::uint64 look, const Placement& placement)
{
    return { reinterpret_cast<std::uintptr_t> (painter), look, placement.phaseX, placement.phaseY,
             placement.margin };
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
        count += scale.pictures.size() + scale.masks.size();
    return count;
}

namespace detail
{
bool drawPhasePicture (juce::Graphics& g, juce::Point<float> centre, float radius, juce::uint64 look,
                       PaintPicture call, const void* paint)
{
    auto* stack = softwareRendererStack (g.getInternalContext());
    const auto placement = stack == nullptr ? std::nullopt : placeOnDevice (**stack, centre, radius);
    if (! placement)
        return false;

    const auto& picture =
        keptOrMade (picturesAt (floatBits (placement->scale)).pictures, keyFor (call, look, *placement),
                    [&] { return pictureOf (*placement, centre, call, paint); });

    const auto origin = placement->pictureOrigin();
    if (! (*stack)->clip || blitOntoDevice (**stack, picture, origin))
        return true;
    // Other clips through JUCE's image drawing, from the device's pixels back into `g`'s units: the copy lands
    // on whole pixels. Images are drawn at the alpha of the current colour.
    const auto place = juce::AffineTransform::translation ((float) origin.x + wholePixelNudge,
                                                           (float) origin.y + wholePixelNudge)
                           .followedBy ((*stack)->transform.getTransform().inverted());
    g.setColour (juce::Colours::black);
    g.drawImageTransformed (picture.image, place);
    return true;
}

bool fillPhaseMask (juce::Graphics& g, juce::Point<float> centre, float radius, juce::uint64 look,
                    AddShape call, const void* shape)
{
    auto* stack = softwareRendererStack (g.getInternalContext());
    if (stack == nullptr)
        return false;
    auto& state = **stack;
    if (state.clip == nullptr)
        return true;
    const auto* rectangles = clipRectangles (state);
    if (rectangles == nullptr || ! state.fillType.isColour() || state.image.getFormat() != juce::Image::ARGB)
        return false;
    const auto placement = placeOnDevice (state, centre, radius);
    if (! placement)
        return false;

    const auto& mask =
        keptOrMade (picturesAt (floatBits (placement->scale)).masks, keyFor (call, look, *placement),
                    [&] { return maskOf (*placement, centre, call, shape); });
    blendMask (state, *rectangles, mask, placement->pictureOrigin(), state.fillType.colour.getPixelARGB());
    return true;
}
} // namespace detail
} // namespace nodewharf::ui
