/*
 * Creates, dissolves, titles, colours, resizes and moves groups of modules. Each method checks its
 * arguments against the live patch under the lock, works out the final values and passes them by
 * value to `edit`, which looks the group up again by id. Groups do not overlap in members:
 * grouping a module that already has a group takes in that whole group and replaces it. Resizing
 * and moving limit the request rather than refuse it, so that the frame still holds its members
 * and stays within the coordinate range.
 */
#include "document/GroupGeometry.h"
#include "document/ModulePlacement.h"
#include "document/PatchDocument.h"

#include <algorithm>
#include <set>

namespace nodewharf
{
namespace
{
// Valid colours are 0 to 7.
constexpr int groupColourCount = 8;
constexpr int maxGroupTitleLength = 128;

// Ids start at 1, which leaves 0 free for groupModules to mean that no group was made. With ids 2
// and 1 in the list, 1 is taken, then 2, and the result is 3.
int32_t smallestFreeGroupId (const Patch& patch)
{
    int32_t id = 1;
    for (size_t i = 0; i < patch.groups.size(); ++i)
    {
        if (patch.groups[i].id == id)
        {
            ++id;
            // The loop's increment wraps this to 0. The restart is needed because an earlier group
            // may hold the raised id.
            i = (size_t) -1; // look again from the first group
        }
    }
    return id;
}

// Like a module label, but cut after trimming only: a title cut at 128 characters keeps a space it ends in.
juce::String cleanGroupTitle (const juce::String& title)
{
    return title.replaceCharacters ("\r\n\t", "   ").trim().substring (0, maxGroupTitleLength);
}

// The frame edge range along one axis of `setGroupBounds`: the asked edges, the group's current far edge
// and the minimal frame's edges.
struct EdgeLimits
{
    float low, high;
};

// Limits one axis so that the frame covers the members and keeps within the size limit. With
// minimal edges 100 and 300, asking for 150 to 250 gives 100 to 300.
EdgeLimits limitEdges (float askedLow, float askedHigh, float currentHigh, float minimalLow,
                       float minimalHigh)
{
    // An unmoved far edge means that the near edge is being dragged, so the size limit counts from
    // the far edge. With a limit of 1000, a far edge kept at 1200 and a near edge asked at -100,
    // the near edge stops at 200.
    const auto anchor = askedHigh == currentHigh ? askedHigh : minimalHigh;
    const auto reach = std::max (anchor - maxGroupFrameSize, -groupFrameReach);
    const auto low = reach > askedLow ? reach : std::min (minimalLow, askedLow);
    const auto high = minimalHigh > askedHigh ? minimalHigh : std::min (low + maxGroupFrameSize, askedHigh);
    return { low, high };
}
} // namespace

// Returns the id of the new group, of the existing group if the modules already make up exactly
// that one, or 0 if none of the ids exists. Unknown ids are skipped.
int32_t PatchDocument::groupModules (const std::vector<int32_t>& moduleIds)
{
    const juce::ScopedLock sl (lock);
    const auto& patch = state.patch;

    std::set<int32_t> members, touchedGroups;
    for (auto id : moduleIds)
    {
        if (findModuleById (patch, id) == nullptr)
            continue;
        members.insert (id);
        if (const auto* group = findGroupContaining (patch, id))
        {
            touchedGroups.insert (group->id);
            members.insert (group->members.begin(), group->members.end());
        }
    }

    if (members.empty())
        return 0;

    // `members` contains the touched group's members, so equal counts mean equal sets. Asking for
    // module 2 of group {1, 2} returns that group; asking for 2 and 5 makes a new group of 1, 2
    // and 5.
    if (touchedGroups.size() == 1)
        if (const auto* touched = findGroupById (patch, *touchedGroups.begin());
            touched->members.size() == members.size())
            return touched->id;

    ModuleGroup group;
    // Chosen while the touched groups still exist, so merging groups 1 and 2 gives an id other
    // than 1 and 2.
    group.id = smallestFreeGroupId (patch);
    group.members.assign (members.begin(), members.end());

    // JUCE ignores an empty rectangle in a union, so the starting value does not pull the bounds
    // towards 0, 0.
    juce::Rectangle<float> bounds;
    for (auto id : members)
        if (const auto* module = findModuleById (patch, id))
            bounds = bounds.getUnion (groupMemberRectangle (*module));
    group.x = bounds.getX() - groupMargin;
    group.y = bounds.getY() - groupMargin;
    group.width = std::max (bounds.getWidth() + 2.0f * groupMargin, 0.0f);
    group.height = std::max (bounds.getHeight() + 2.0f * groupMargin, 0.0f);

    edit (
        [group, touchedGroups] (DocumentState& s)
        {
            auto& groups = s.patch.groups;
            const auto touched = [&] (const ModuleGroup& g) { return touchedGroups.count (g.id) > 0; };
            // The old groups go in the same edit that adds the new one, so no module is left in
            // two groups.
            groups.erase (std::remove_if (groups.begin(), groups.end(), touched), groups.end());
            groups.push_back (group);
        },
        1, 0);
    return group.id;
}

// One listed member is enough to dissolve its whole group; the modules themselves stay.
void PatchDocument::ungroupModules (const std::vector<int32_t>& moduleIds)
{
    const juce::ScopedLock sl (lock);

    const std::set<int32_t> ids (moduleIds.begin(), moduleIds.end());
    const auto holdsAny = [ids] (const ModuleGroup& group)
    {
        return std::any_of (group.members.begin(), group.members.end(),
                            [&] (int32_t member) { return ids.count (member) > 0; });
    };

    const auto& groups = state.patch.groups;
    if (std::none_of (groups.begin(), groups.end(), holdsAny))
        return;

    edit (
        [holdsAny] (DocumentState& s)
        {
            auto& g = s.patch.groups;
            g.erase (std::remove_if (g.begin(), g.end(), holdsAny), g.end());
        },
        1, 0);
}

void PatchDocument::setGroupTitle (int32_t groupId, const juce::String& title)
{
    const juce::ScopedLock sl (lock);

    auto* group = findGroupById (state.patch, groupId);
    const auto cleaned = cleanGroupTitle (title);
    if (group == nullptr || group->title == cleaned)
        return;

    auto changed = *group;
    // Only a first title can change the frame; renaming or clearing a title leaves it alone. With
    // a margin of 10 and a band of 20, a frame at y 100 with height 200 and a member at y 110
    // moves up to 80 and grows to 220, so its bottom stays at 300.
    if (changed.title.isEmpty() && cleaned.isNotEmpty())
    {
        // The members keep the new title band above them.
        auto top = changed.y;
        for (auto id : changed.members)
            if (const auto* module = findModuleById (state.patch, id))
                top = std::min (top, module->y - groupMargin - groupTitleBand);
        changed.height = std::max (changed.height + (changed.y - top), 0.0f);
        changed.y = top;
    }
    changed.title = cleaned;

    edit ([changed] (DocumentState& s) { *findGroupById (s.patch, changed.id) = changed; }, 1, 0);
}

void PatchDocument::setGroupColour (int32_t groupId, int32_t colour)
{
    const juce::ScopedLock sl (lock);

    const auto* group = findGroupById (state.patch, groupId);
    if (group == nullptr || colour < 0 || colour >= groupColourCount || group->colour == colour)
        return;

    edit ([groupId, colour] (DocumentState& s) { findGroupById (s.patch, groupId)->colour = colour; }, 1, 0);
}

// `frame` is also the answer: it receives the limited frame. The early returns leave it as the
// caller gave it.
void PatchDocument::setGroupBounds (int32_t groupId, juce::Rectangle<float>& frame)
{
    const juce::ScopedLock sl (lock);

    const auto* group = findGroupById (state.patch, groupId);
    if (group == nullptr)
        return;

    const auto current = groupFrame (*group);
    const auto r = frame;
    if (r == current || ! r.getPosition().isFinite() || ! r.getBottomRight().isFinite() || r.getWidth() < 0.0f
        || r.getHeight() < 0.0f)
        return;

    juce::Rectangle<float> members;
    for (auto id : group->members)
    {
        const auto* module = findModuleById (state.patch, id);
        if (module == nullptr)
            return;
        members = members.getUnion (groupMemberRectangle (*module));
    }
    const auto minimal = groupMemberFrame (members, group->title.isNotEmpty());

    const auto h =
        limitEdges (r.getX(), r.getRight(), current.getRight(), minimal.getX(), minimal.getRight());
    const auto v =
        limitEdges (r.getY(), r.getBottom(), current.getBottom(), minimal.getY(), minimal.getBottom());

    auto result = minimal;
    result.setLeft (h.low);
    result.setTop (v.low);
    result.setRight (h.high);
    result.setBottom (v.high);
    // Written before the comparison, so the caller learns the limited frame even when the group
    // does not change.
    frame = result;

    if (result == current)
        return;

    edit ([groupId, result] (DocumentState& s) { setGroupFrame (*findGroupById (s.patch, groupId), result); },
          0, 0);
}

// `delta` counts from the start of the move, not from the last call. A member that started at x
// 100 goes to 105 for a delta of 5 and to 112 for a following delta of 12, so repeated calls do
// not add up.
void PatchDocument::moveGroup (int32_t groupId, juce::Rectangle<float> startFrame,
                               const std::map<int32_t, juce::Point<float>>& startPositions,
                               juce::Point<float> delta)
{
    const juce::ScopedLock sl (lock);

    const auto* group = findGroupById (state.patch, groupId);
    if (group == nullptr || ! delta.isFinite() || startFrame.getWidth() != group->width
        || startFrame.getHeight() != group->height)
        return;

    // The range the shift may take, first from the frame and then narrowed by each member. One
    // shift serves the frame and the members alike, so their arrangement is kept.
    float lowX = -groupFrameReach - startFrame.getX(), highX = groupFrameReach - startFrame.getX();
    float lowY = -groupFrameReach - startFrame.getY(), highY = groupFrameReach - startFrame.getY();

    const auto content = contentAreaOfFrame (*group, startFrame);
    for (auto id : group->members)
    {
        const auto start = startPositions.find (id);
        const auto* module = findModuleById (state.patch, id);
        if (start == startPositions.end() || module == nullptr || ! start->second.isFinite())
            return;

        // Tests the member at its starting place, which may differ from where it is now.
        auto atStart = *module;
        atStart.x = start->second.x;
        atStart.y = start->second.y;
        if (! groupFrameHolds (content, groupMemberRectangle (atStart)))
            return;

        lowX = std::max (lowX, -maxModuleCoordinate - atStart.x);
        highX = std::min (highX, maxModuleCoordinate - atStart.x);
        lowY = std::max (lowY, -maxModuleCoordinate - atStart.y);
        highY = std::min (highY, maxModuleCoordinate - atStart.y);
    }

    const auto dx = delta.x < lowX ? lowX : std::min (highX, delta.x);
    const auto dy = delta.y < lowY ? lowY : std::min (highY, delta.y);
    const auto moved = startFrame.translated (dx, dy);
    if (moved == groupFrame (*group))
        return;

    std::map<int32_t, juce::Point<float>> targets;
    // `at` finds each id, since a member without a starting position has already ended the call.
    for (auto id : group->members)
        targets[id] = startPositions.at (id).translated (dx, dy);

    edit (
        [groupId, moved, targets] (DocumentState& s)
        {
            auto* g = findGroupById (s.patch, groupId);
            g->x = moved.getX();
            g->y = moved.getY();
            for (auto& module : s.patch.modules)
            {
                const auto target = targets.find (module.id);
                if (target == targets.end())
                    continue;
                module.x = target->second.x;
                module.y = target->second.y;
            }
        },
        0, 0);
}
} // namespace nodewharf
