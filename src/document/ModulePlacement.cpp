/*
 * Finds ids and positions for new modules and computes the frames that groups need around their
 * members. Both position searches snap the wanted point to the 16-unit grid, try it first, and
 * otherwise look at spots derived from the edges of what is in the way. They differ in their
 * obstacles: one avoids modules and group frames and may find nothing, the other avoids modules
 * only, stays inside the view and falls back to the wanted point. Group frames are built from
 * stored sizes, so a live plug-in editor does not affect them.
 */
#include "document/ModulePlacement.h"

#include "catalogue/KindTraits.h"
#include "catalogue/ModuleSizes.h"
#include "document/GroupGeometry.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

namespace nodewharf
{
namespace
{
constexpr float placementGap = 16.0f, gridStep = 16.0f;

// The comparisons are strict, so rectangles that merely touch do not overlap, and one without area
// overlaps nothing.
bool overlaps (const juce::Rectangle<float>& a, const juce::Rectangle<float>& b)
{
    return a.getWidth() > 0.0f && a.getHeight() > 0.0f && b.getWidth() > 0.0f && b.getHeight() > 0.0f
           && a.getX() < b.getRight() && b.getX() < a.getRight() && a.getY() < b.getBottom()
           && b.getY() < a.getBottom();
}
} // namespace

int32_t smallestFreeModuleId (const Patch& patch)
{
    // Gaps are reused: with ids 1, 2 and 4 taken, the result is 3.
    int32_t id = 1;
    while (findModuleById (patch, id) != nullptr)
        ++id;
    return id;
}

juce::Rectangle<float> groupMemberRectangle (const ModuleRecord& module)
{
    const auto size = getModuleStoredSize (module);
    const auto scale = moduleScaleForKind (module.kind);
    return { module.x, module.y, size.width * scale, size.height * scale };
}

juce::Rectangle<float> groupMemberFrame (const ModuleRecord& module, bool titled)
{
    return groupMemberFrame (groupMemberRectangle (module), titled);
}

// Mirrors ModuleGroup::getContentArea. A 100 x 50 member at (48, 72) in a titled group gives a
// frame at (24, 24) of 148 x 122, whose content area is the member again. The band is added after
// the clamp, so it counts even for a degenerate member.
juce::Rectangle<float> groupMemberFrame (juce::Rectangle<float> m, bool titled)
{
    const auto band = titled ? groupTitleBand : 0.0f;
    return { m.getX() - groupMargin, m.getY() - groupMargin - band,
             std::max (m.getWidth() + 2.0f * groupMargin, 0.0f),
             std::max (m.getHeight() + 2.0f * groupMargin, 0.0f) + band };
}

bool groupFrameHolds (const juce::Rectangle<float>& frame, const juce::Rectangle<float>& member)
{
    // Left and top already moved out by one tolerance, so the extents below grow by two to gain
    // one on the far sides.
    const auto left = frame.getX() - groupHoldTolerance, top = frame.getY() - groupHoldTolerance;
    return member.getX() >= left && member.getY() >= top
           && member.getRight() <= left + std::max (frame.getWidth() + 2.0f * groupHoldTolerance, 0.0f)
           && member.getBottom() <= top + std::max (frame.getHeight() + 2.0f * groupHoldTolerance, 0.0f);
}

juce::Rectangle<float> uniteFrames (const juce::Rectangle<float>& a, const juce::Rectangle<float>& b)
{
    // The negated test also counts a NaN size as empty. With both empty, `a` is returned, so a
    // union can be accumulated starting from an empty rectangle.
    const auto isEmpty = [] (const juce::Rectangle<float>& r)
    { return ! (r.getWidth() > 0.0f && r.getHeight() > 0.0f); };
    if (isEmpty (b))
        return a;
    if (isEmpty (a))
        return b;
    return a.getUnion (b);
}

std::optional<juce::Point<float>> findFreeModulePosition (const Patch& patch, Kind kind,
                                                          juce::Point<float> near)
{
    if (! std::isfinite (near.x) || ! std::isfinite (near.y))
        return std::nullopt;

    const auto panel = getModulePanelSize (kind);
    const auto scale = moduleScaleForKind (kind);
    const auto w = (float) panel.width * scale, h = (float) panel.height * scale;
    const auto wanted = snapToGrid16 (near);

    std::vector<juce::Rectangle<float>> obstacles;
    for (auto& module : patch.modules)
        obstacles.push_back (getModuleRectangle (module));
    for (auto& group : patch.groups)
        obstacles.push_back (groupFrame (group));

    std::vector<juce::Point<float>> candidates { wanted };
    // Four spots per obstacle: below, above, right and left, each sharing one coordinate with the
    // wanted point. This order decides ties.
    for (auto& o : obstacles)
    {
        candidates.push_back ({ wanted.x, o.getBottom() + placementGap });
        candidates.push_back ({ wanted.x, o.getY() - h - placementGap });
        candidates.push_back ({ o.getRight() + placementGap, wanted.y });
        candidates.push_back ({ o.getX() - w - placementGap, wanted.y });
    }

    std::optional<juce::Point<float>> best;
    auto bestDistance = std::numeric_limits<float>::max();
    for (auto candidate : candidates)
    {
        // Snapping can shift a candidate off its exact gap, so the overlap test has to use the
        // snapped spot.
        const auto spot = snapToGrid16 (candidate);
        const auto distance = spot.getDistanceSquaredFrom (wanted);
        // Skips the obstacle scan for spots that cannot win, and a tie keeps the earlier one. For
        // a 64 x 64 module wanted at (32, 32) over a 96 x 96 obstacle at the origin, below (32,
        // 112) and right (112, 32) both score 6400, so below stays.
        if (! (distance < bestDistance))
            continue;

        const juce::Rectangle<float> area { spot.x, spot.y, w, h };
        const auto covers = [&] (const juce::Rectangle<float>& o) { return overlaps (area, o); };
        if (std::none_of (obstacles.begin(), obstacles.end(), covers))
        {
            best = spot;
            bestDistance = distance;
        }
    }
    return best;
}

juce::Point<float> newModuleSpotInView (const Patch& patch, Kind kind, juce::Point<float> point,
                                        juce::Rectangle<float> view)
{
    const auto size = scaledModuleSize (kind);
    const auto wanted = snapToGrid16 (point);
    std::vector<juce::Rectangle<float>> modules;
    for (const auto& module : patch.modules)
        modules.push_back (getModuleRectangle (module));
    // Asks for no gap, so the wanted point may touch a module; the 16 units come in only through
    // the candidate lines below.
    const auto isFree = [&modules, &size] (juce::Point<float> spot)
    {
        const juce::Rectangle<float> area { spot.x, spot.y, size.width, size.height };
        return std::none_of (modules.begin(), modules.end(),
                             [&area] (const juce::Rectangle<float>& m) { return overlaps (area, m); });
    };
    if (! std::isfinite (wanted.x) || ! std::isfinite (wanted.y) || isFree (wanted))
        return wanted;

    // The grid positions at which the whole module lies inside the view.
    const auto firstX = std::ceil (view.getX() / gridStep) * gridStep,
               lastX = std::floor ((view.getRight() - size.width) / gridStep) * gridStep,
               firstY = std::ceil (view.getY() / gridStep) * gridStep,
               lastY = std::floor ((view.getBottom() - size.height) / gridStep) * gridStep;
    // Fails when the module does not fit: a view from 0 to 100 and a width of 104 give first 0 and
    // last -16. The negated form also gives up on NaN.
    if (! (firstX <= lastX && firstY <= lastY))
        return wanted;

    // The nearest free spot lies on the wanted row or column, on the view's edge or beside a module on
    // either axis, so those lines' crossings are the only candidates.
    std::vector<float> xs { wanted.x, firstX, lastX }, ys { wanted.y, firstY, lastY };
    for (const auto& m : modules)
    {
        // Rounding goes away from the module, so the gap never drops below 16: a right edge at 100
        // gives 116, rounded up to 128.
        xs.push_back (std::ceil ((m.getRight() + placementGap) / gridStep) * gridStep);
        xs.push_back (std::floor ((m.getX() - size.width - placementGap) / gridStep) * gridStep);
        ys.push_back (std::ceil ((m.getBottom() + placementGap) / gridStep) * gridStep);
        ys.push_back (std::floor ((m.getY() - size.height - placementGap) / gridStep) * gridStep);
    }
    // The limits are grid multiples, so clamped values stay on the grid. Lines outside the view
    // collapse onto its edge, and sorting first lets `unique` drop those duplicates.
    const auto keepInside = [] (std::vector<float>& values, float first, float last)
    {
        for (auto& v : values)
            v = juce::jlimit (first, last, v);
        std::sort (values.begin(), values.end());
        values.erase (std::unique (values.begin(), values.end()), values.end());
    };
    keepInside (xs, firstX, lastX);
    keepInside (ys, firstY, lastY);

    std::vector<std::tuple<float, float, float>> candidates; // distance, y, x: ties go up, then left
    candidates.reserve (xs.size() * ys.size());
    for (const auto y : ys)
        for (const auto x : xs)
            candidates.emplace_back (juce::Point (x, y).getDistanceSquaredFrom (wanted), y, x);
    // Once sorted by distance, the first free spot is the nearest. The list grows with the square
    // of the module count: 10 modules give up to 23 * 23 = 529 spots.
    std::sort (candidates.begin(), candidates.end());
    for (const auto& [distance, y, x] : candidates)
        if (isFree ({ x, y }))
            return { x, y };
    return wanted;
}
} // namespace nodewharf
