/*
 * Packs the selected modules into a block and finds a free place for it among the modules that
 * stay. A fully selected group travels as one item with its frame; a partly selected group keeps
 * its frame, acts as an obstacle and has its selected members packed inside. arrange only plans
 * this, and rearrangeModules writes the plan in a single edit if it changes something.
 */
#include "document/GroupGeometry.h"
#include "document/LayoutPacking.h"
#include "document/ModuleGeometry.h"
#include "document/PatchDocument.h"

#include <algorithm>
#include <set>

namespace nodewharf
{
namespace
{
// Planned module positions and group frames, each by its own kind of id. An id that is absent
// stays where it is, which is how a block without a free place leaves its modules untouched.
struct Arrangement
{
    std::map<int32_t, juce::Point<float>> positions;
    std::map<int32_t, juce::Rectangle<float>> frames;
};

juce::Point<float> topLeft (juce::Rectangle<float> r)
{
    return r.getPosition();
}

// Two or more selected members of a partly selected group are packed inside its content area, around its
// other members.
void arrangeInsideGroup (const ModuleGroup& group, std::vector<LayoutItem> items,
                         const std::vector<juce::Rectangle<float>>& others, Arrangement& arrangement)
{
    // After packing, the coordinates of the items serve as offsets from the origin of the block,
    // while the returned rectangle supplies its desired place and its size.
    const auto packed = packLayoutItems (items);
    const auto content = group.getContentArea();

    juce::Point<float> lowest { std::max (content.getX(), -maxModuleCoordinate),
                                std::max (content.getY(), -maxModuleCoordinate) };
    // Limits apply to the origin of the block, so its size is taken off the far edges: content
    // ending at 500 and a block 200 wide allow an origin of at most 300.
    juce::Point<float> highest { content.getRight() - packed.getWidth(),
                                 content.getBottom() - packed.getHeight() };
    for (auto& item : items)
    {
        // Keeps each module inside the coordinate limit as well: with a limit of 1000, an item at
        // offset 100 holds the origin to 900.
        highest.x = std::min (highest.x, maxModuleCoordinate - item.x);
        highest.y = std::min (highest.y, maxModuleCoordinate - item.y);
    }

    if (const auto origin = placeLayoutBlock (items, others, topLeft (packed), lowest, highest))
        for (auto& item : items)
            arrangement.positions[item.id] = *origin + juce::Point<float> { item.x, item.y };
}

// Sorts groups and loose modules into items to pack and obstacles to avoid, packs the items, and
// turns the origin found into absolute positions. If no place is found, the result still holds
// whatever was arranged inside partly selected groups.
Arrangement arrange (const Patch& patch, const std::set<int32_t>& selected)
{
    Arrangement arrangement;
    std::vector<LayoutItem> topItems;
    std::vector<juce::Rectangle<float>> topObstacles;
    std::map<int32_t, juce::Point<float>> offsets;
    std::map<int32_t, std::vector<LayoutItem>> blockMembers;
    std::set<int32_t> grouped;

    for (auto& group : patch.groups)
    {
        std::vector<LayoutItem> items;
        std::vector<juce::Rectangle<float>> others;
        for (auto id : group.members)
        {
            // Recorded for all members, selected or not, so the loop over loose modules does not
            // handle them a second time.
            grouped.insert (id);
            const auto* module = findModuleById (patch, id);
            if (module == nullptr)
                continue;

            const auto rect = layoutItemRect (*module, true);
            if (selected.count (id) > 0)
                items.push_back ({ id, rect.getX(), rect.getY(), rect.getWidth(), rect.getHeight(), false });
            else
                others.push_back (rect);
        }

        if (items.empty() && others.empty())
            continue;

        if (others.empty())
        {
            const auto block = groupLayoutBlock (group, items);
            topItems.push_back (
                { group.id, block.getX(), block.getY(), block.getWidth(), block.getHeight(), true });
            // The member coordinates are used later as offsets within the block, so they are
            // stored after groupLayoutBlock has worked on the items.
            blockMembers[group.id] = items;
            continue;
        }

        topObstacles.push_back (groupFrame (group));
        // A single selected member has nothing to be packed with and stays in place, though its
        // group is still an obstacle.
        if (items.size() >= 2)
            arrangeInsideGroup (group, std::move (items), others, arrangement);
    }

    for (auto& module : patch.modules)
    {
        if (grouped.count (module.id) > 0)
            continue;

        const auto rect = layoutItemRect (module, false);
        if (selected.count (module.id) > 0)
            topItems.push_back (
                { module.id, rect.getX(), rect.getY(), rect.getWidth(), rect.getHeight(), false });
        else
            topObstacles.push_back (rect);
    }

    if (topItems.empty())
        return arrangement;

    const auto desired = topLeft (packLayoutItems (topItems));
    for (auto& item : topItems)
    {
        const juce::Point<float> relative { item.x, item.y };
        // Groups and modules are numbered separately, so group 3 and module 3 may both occur and
        // isGroup decides which one an id means. A group at 100 with a member at 20 gives that
        // member the offset 120.
        if (item.isGroup)
            for (auto& member : blockMembers[item.id])
                offsets[member.id] = relative + juce::Point<float> { member.x, member.y };
        else
            offsets[item.id] = relative;
    }

    juce::Point<float> lowest { -groupFrameReach, -groupFrameReach };
    juce::Point<float> highest { groupFrameReach, groupFrameReach };
    // Each module narrows the range for the origin. With a coordinate limit of 1000, an offset of
    // 50 allows -1050 to 950, unless the frame reach is tighter.
    for (auto& [id, offset] : offsets)
    {
        lowest.x = std::max (lowest.x, -maxModuleCoordinate - offset.x);
        lowest.y = std::max (lowest.y, -maxModuleCoordinate - offset.y);
        highest.x = std::min (highest.x, maxModuleCoordinate - offset.x);
        highest.y = std::min (highest.y, maxModuleCoordinate - offset.y);
    }

    const auto origin = placeLayoutBlock (topItems, topObstacles, desired, lowest, highest);
    if (! origin.has_value())
        return arrangement;

    for (auto& [id, offset] : offsets)
        arrangement.positions[id] = *origin + offset;
    for (auto& item : topItems)
        if (item.isGroup)
            arrangement.frames[item.id] = { origin->x + item.x, origin->y + item.y, item.width, item.height };
    return arrangement;
}

// The arrangement must come from this same patch, because the modules and groups it names are
// looked up and used without a null test.
bool changesAnything (const Patch& patch, const Arrangement& arrangement)
{
    for (auto& [id, position] : arrangement.positions)
        if (const auto* module = findModuleById (patch, id);
            module->x != position.x || module->y != position.y)
            return true;

    for (auto& [id, frame] : arrangement.frames)
        if (groupFrame (*findGroupById (patch, id)) != frame)
            return true;
    return false;
}
} // namespace

void PatchDocument::rearrangeModules (const std::vector<int32_t>& moduleIds)
{
    const juce::ScopedLock sl (lock);

    const std::set<int32_t> selected (moduleIds.begin(), moduleIds.end());
    const auto& modules = state.patch.modules;
    // Counts modules that exist, so unknown and repeated ids do not help to reach two.
    if (std::count_if (modules.begin(), modules.end(),
                       [&selected] (const ModuleRecord& m) { return selected.count (m.id) > 0; })
        < 2)
        return;

    // Planned before the open transaction is ended, so a rearrangement that would change nothing
    // leaves that transaction open.
    auto arrangement = std::make_shared<Arrangement> (arrange (state.patch, selected));
    if (! changesAnything (state.patch, *arrangement))
        return;

    // The rearrangement is an undo step of its own.
    if (transactionOpen)
        endTransaction();

    edit (
        [arrangement] (DocumentState& s)
        {
            for (auto& module : s.patch.modules)
            {
                const auto position = arrangement->positions.find (module.id);
                if (position == arrangement->positions.end())
                    continue;
                module.x = position->second.x;
                module.y = position->second.y;
            }
            for (auto& group : s.patch.groups)
            {
                const auto frame = arrangement->frames.find (group.id);
                if (frame == arrangement->frames.end())
                    continue;
                setGroupFrame (group, frame->second);
            }
        },
        0, 0);
}

void PatchDocument::rearrangeAllModules()
{
    const juce::ScopedLock sl (lock);

    std::vector<int32_t> ids;
    for (auto& module : state.patch.modules)
        ids.push_back (module.id);
    // Takes the lock a second time on the same thread, which a juce::CriticalSection permits. With
    // all modules selected, groups travel whole.
    rearrangeModules (ids);
}

// Uses the same threshold as rearrangeModules, but true does not promise that something would
// move.
bool PatchDocument::canRearrangeAll() const
{
    const juce::ScopedLock sl (lock);
    return state.patch.modules.size() >= 2;
}
} // namespace nodewharf
