#include "document/ModulePlacement.h"

#include "catalogue/KindTraits.h"
#include "catalogue/ModuleSizes.h"
#include "document/GroupGeometry.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"

#include <cmath>
#include <limits>

namespace nodewharf
{
namespace
{
constexpr float placementGap = 16.0f, gridStep = 16.0f;

bool overlaps (const juce::Rectangle<float>& a, const juce::Rectangle<float>& b)
{
    return a.getWidth() > 0.0f && a.getHeight() > 0.0f && b.getWidth() > 0.0f && b.getHeight() > 0.0f
           && a.getX() < b.getRight() && b.getX() < a.getRight() && a.getY() < b.getBottom()
           && b.getY() < a.getBottom();
}
} // namespace

int32_t smallestFreeModuleId (const Patch& patch)
{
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

juce::Rectangle<float> groupMemberFrame (juce::Rectangle<float> m, bool titled)
{
    const auto band = titled ? groupTitleBand : 0.0f;
    return { m.getX() - groupMargin, m.getY() - groupMargin - band,
             std::max (m.getWidth() + 2.0f * groupMargin, 0.0f),
             std::max (m.getHeight() + 2.0f * groupMargin, 0.0f) + band };
}

bool groupFrameHolds (const juce::Rectangle<float>& frame, const juce::Rectangle<float>& member)
{
    const auto left = frame.getX() - groupHoldTolerance, top = frame.getY() - groupHoldTolerance;
    return member.getX() >= left && member.getY() >= top
           && member.getRight() <= left + std::max (frame.getWidth() + 2.0f * groupHoldTolerance, 0.0f)
           && member.getBottom() <= top + std::max (frame.getHeight() + 2.0f * groupHoldTolerance, 0.0f);
}

juce::Rectangle<float> uniteFrames (const juce::Rectangle<float>& a, const juce::Rectangle<float>& b)
{
    const auto isEmpty = [] (const juce::Rectangle<float>& r)
    { return ! (r.getWidth() > 0.0f && r.getHeight() > 0.0f); };
    if (isEmpty (b))
        return a;
    if (isEmpty (a))
        return b;
    return a.getUnion (b);
}

std::optional<juce::Point<float>> findFreeModulePosition (const Patch& patch, Kind kind,
                                                          juce::Point<float> near,
                                                          std::optional<juce::Rectangle<float>> within)
{
    if (! std::isfinite (near.x) || ! std::isfinite (near.y))
        return std::nullopt;

    const auto panel = getModulePanelSize (kind);
    const auto scale = moduleScaleForKind (kind);
    const auto w = (float) panel.width * scale, h = (float) panel.height * scale;
    auto wanted = snapToGrid16 (near);
    if (within)
    {
        // Onto the grid positions at which the whole module lies inside, where there are any.
        const auto pull = [] (float value, float from, float to)
        {
            const auto low = std::ceil (from / gridStep) * gridStep,
                       high = std::floor (to / gridStep) * gridStep;
            return low <= high ? juce::jlimit (low, high, value) : value;
        };
        wanted = { pull (wanted.x, within->getX(), within->getRight() - w),
                   pull (wanted.y, within->getY(), within->getBottom() - h) };
    }

    std::vector<juce::Rectangle<float>> obstacles;
    for (auto& module : patch.modules)
        obstacles.push_back (getModuleRectangle (module));
    for (auto& group : patch.groups)
        obstacles.push_back (groupFrame (group));

    std::vector<juce::Point<float>> candidates { wanted };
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
        const auto spot = snapToGrid16 (candidate);
        const auto distance = spot.getDistanceSquaredFrom (wanted);
        if (! (distance < bestDistance))
            continue;

        const juce::Rectangle<float> area { spot.x, spot.y, w, h };
        if (within && ! within->contains (area))
            continue;
        const auto covers = [&] (const juce::Rectangle<float>& o) { return overlaps (area, o); };
        if (std::none_of (obstacles.begin(), obstacles.end(), covers))
        {
            best = spot;
            bestDistance = distance;
        }
    }
    return best;
}
} // namespace nodewharf
