#include "editor/painting/GlyphFill.h"

#include "editor/painting/EdgeRuns.h"

#include <algorithm>
#include <cmath>

namespace nodewharf::ui
{
namespace
{
using Filler = juce::RenderingHelpers::EdgeTableFillers::SolidColour<juce::PixelARGB, false>;

/** An edge table keeps its lines private. An explicit instantiation may name private members (access is not
    checked there), so this one hands their member pointers to a friend function. */
template <typename Tag, typename Tag::Member member>
struct MemberReach
{
    friend typename Tag::Member memberOf (Tag) { return member; }
};

struct TableLines
{
    using Member = juce::HeapBlock<int> juce::EdgeTable::*;
    friend Member memberOf (TableLines);
};

struct TableLineStride
{
    using Member = int juce::EdgeTable::*;
    friend Member memberOf (TableLineStride);
};

template struct MemberReach<TableLines, &juce::EdgeTable::table>;
template struct MemberReach<TableLineStride, &juce::EdgeTable::lineStrideElements>;

/** Sub-pixel steps per pixel, as in JUCE's edge tables. */
constexpr int subPixels = 256;

/** `EdgeTable::iterate` over one line of a table (its point count, then x and level pairs), each x moved by
    `dx` sub-pixels and each level but the last scaled by `multiplier` / 256 as `EdgeTable::multiplyLevels`
    scales it. */
void fillLine (Filler& filler, int y, const int* line, int dx, int multiplier)
{
    auto numPoints = line[0];
    if (--numPoints <= 0)
        return;
    const auto levelOf = [multiplier] (int level)
    { return multiplier == subPixels ? level : std::min (255, (level * multiplier) / subPixels); };
    filler.setEdgeTableYPos (y);
    EdgeRunWalk<Filler> walk { filler, *++line + dx };
    while (--numPoints >= 0)
    {
        const auto level = levelOf (*++line);
        walk.runTo (*++line + dx, level);
    }
    walk.finish();
}
} // namespace

GlyphFiller::GlyphFiller (SoftwareRendererState& s)
    : state (s)
{
    const auto* clipped = clipRectangles (state);
    if (clipped == nullptr || ! state.fillType.isColour() || state.image.getFormat() != juce::Image::ARGB)
        return;
    rectangles = clipped;
    const auto colour = state.fillType.colour;
    const auto brightness = colour.getBrightness() - 0.5f;
    if (brightness > 0.0f)
        multiplier = (int) ((1.0f + 1.6f * brightness) * 256.0f);
    pixels.emplace (state.image, juce::Image::BitmapData::readWrite);
    filler.emplace (*pixels, colour.getPixelARGB());
}

void GlyphFiller::fill (const juce::EdgeTable& table, float x, int y)
{
    if (state.clip == nullptr)
        return;
    const auto placed = table.getMaximumBounds().translated ((int) std::floor (x), y);
    if (rectangles == nullptr
        || std::none_of (rectangles->begin(), rectangles->end(),
                         [&placed] (const juce::Rectangle<int>& r) { return r.contains (placed); }))
    {
        state.fillEdgeTable (table, x, y);
        return;
    }
    const auto dx = (int) (x * 256.0f);
    const int* line = table.*memberOf (TableLines {});
    const auto stride = table.*memberOf (TableLineStride {});
    for (int row = 0; row < placed.getHeight(); ++row, line += stride)
        fillLine (*filler, placed.getY() + row, line, dx, multiplier);
}
} // namespace nodewharf::ui
