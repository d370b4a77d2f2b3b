#include "canvas/drawing/ClipNarrowing.h"

#include "editor/painting/SoftwareRendererState.h"

#include <limits>

namespace nodewharf
{
namespace
{
using State = ui::SoftwareRendererState;
using RectangleListRegion = juce::RenderingHelpers::ClipRegions<State>::RectangleListRegion;

/** How many rows lie between `y` and `rows`. */
int rowsApart (int y, juce::Range<int> rows)
{
    return y < rows.getStart() ? rows.getStart() - y : std::max (0, y - rows.getEnd() + 1);
}

/** The pixel of `clip`'s last column on the row nearest to `rows`. */
juce::Rectangle<int> lastColumnPixelNear (const juce::RectangleList<int>& clip, juce::Range<int> rows)
{
    const int right = clip.getBounds().getRight();
    juce::Rectangle<int> nearest;
    int distance = std::numeric_limits<int>::max();
    for (const auto& r : clip)
    {
        if (r.getRight() != right)
            continue;
        const int y = juce::jlimit (r.getY(), r.getBottom() - 1, rows.getStart());
        if (rowsApart (y, rows) < distance)
        {
            distance = rowsApart (y, rows);
            nearest = { right - 1, y, 1, 1 };
        }
    }
    return nearest;
}
} // namespace

void narrowClipTo (juce::Graphics& g, juce::Rectangle<float> area)
{
    auto* stack = ui::softwareRendererStack (g.getInternalContext());
    if (stack == nullptr)
        return;
    auto& state = **stack;
    const auto* rectangles = ui::clipRectangles (state);
    if (rectangles == nullptr || rectangles->getNumRectangles() < 2)
        return;
    const auto& whole = *rectangles;
    // A pixel more on each side holds the antialiasing of an edge on the area's border.
    const auto device =
        area.transformedBy (state.transform.getTransform()).getSmallestIntegerContainer().expanded (1);
    juce::RectangleList<int> narrowed (whole);
    narrowed.clipTo (device);
    if (narrowed.getBounds().getRight() != whole.getBounds().getRight())
        narrowed.add (lastColumnPixelNear (whole, { device.getY(), device.getBottom() }));
    if (narrowed.getBounds() == whole.getBounds() && narrowed.getNumRectangles() == whole.getNumRectangles())
        return;
    // Graphics saves a state only when it is first changed after the save; this makes it save now, before
    // the state is changed behind its back.
    g.setOrigin ({});
    state.clip = *new RectangleListRegion (narrowed);
}
} // namespace nodewharf
