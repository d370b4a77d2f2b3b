/*
 * Packs the members of a group into a compact block, fits the frame around it and finds a place
 * for that frame clear of the rest of the patch. Everything is worked out first on copies, with
 * member positions relative to the frame's corner. Only when something would really change is a
 * single edit made that sets the frame, the positions and, if asked, the minimized form.
 */
#include "document/GroupGeometry.h"
#include "document/LayoutPacking.h"
#include "document/ModuleGeometry.h"
#include "document/ModulePlacement.h"
#include "document/PatchDocument.h"

#include <algorithm>
#include <limits>

namespace nodewharf
{
namespace
{
// Everything a group's new frame must keep clear of: the other frames and the modules outside groups.
std::vector<juce::Rectangle<float>> obstaclesAround (const Patch& patch, const ModuleGroup& arranged)
{
    std::vector<juce::Rectangle<float>> obstacles;
    // Compared by address, so `arranged` must be the element of `patch.groups` itself; a copy
    // would count its own frame as an obstacle.
    for (auto& group : patch.groups)
        if (&group != &arranged)
            obstacles.push_back (groupFrame (group));

    for (auto& module : patch.modules)
    {
        // Grouped modules are left out, so the arranged group's own members do not block its new
        // place.
        if (findGroupContaining (patch, module.id) != nullptr)
            continue;
        obstacles.push_back (getModuleRectangle (module));
    }
    return obstacles;
}
} // namespace

// Does nothing unless the members equal `expectedMembers`, order included. Without a value in
// `minimize`, each member keeps its form.
void PatchDocument::arrangeGroup (int32_t groupId, const std::vector<int32_t>& expectedMembers,
                                  std::optional<bool> minimize)
{
    const juce::ScopedLock sl (lock);
    const auto& patch = state.patch;

    const auto* group = findGroupById (patch, groupId);
    if (group == nullptr || group->members != expectedMembers || group->members.empty())
        return;

    std::vector<LayoutItem> items;
    bool minimizeChanges = false;
    for (auto id : group->members)
    {
        const auto* module = findModuleById (patch, id);
        if (module == nullptr)
            return;

        // The form is changed on a copy, so the packing uses the size the module will have after
        // the edit while the live module stays as it is.
        auto arranged = *module;
        if (minimize.has_value())
        {
            minimizeChanges = minimizeChanges || changesMinimizedForm (arranged, *minimize);
            setMinimizedForm (arranged, *minimize);
        }
        const auto rect = layoutItemRect (arranged, true);
        items.push_back ({ id, rect.getX(), rect.getY(), rect.getWidth(), rect.getHeight(), false });
    }

    // The frame fits around the packed block like a member frame around one module.
    const auto titled = group->title.isNotEmpty();
    const auto fitted = groupMemberFrame (packLayoutItems (items), titled);
    // Shifts the packed positions to count from the frame's corner. A member at 0, 0 moves to
    // `groupMargin` on both axes, and lower by `groupTitleBand` if there is a title.
    for (auto& item : items)
    {
        item.x += groupMargin;
        item.y += groupMargin + (titled ? groupTitleBand : 0.0f);
    }
    const auto width = fitted.getWidth(), height = fitted.getHeight();

    // Every member must stay within the module coordinate limits.
    juce::Point<float> lowest { -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max() };
    juce::Point<float> highest { std::numeric_limits<float>::max(), std::numeric_limits<float>::max() };
    // Narrows the range for the frame's corner member by member. With members at x 10 and 300, the
    // corner may lie from -maxModuleCoordinate - 10 to maxModuleCoordinate - 300.
    for (auto& item : items)
    {
        lowest.x = std::max (lowest.x, -maxModuleCoordinate - item.x);
        lowest.y = std::max (lowest.y, -maxModuleCoordinate - item.y);
        highest.x = std::min (highest.x, maxModuleCoordinate - item.x);
        highest.y = std::min (highest.y, maxModuleCoordinate - item.y);
    }
    // A block too wide or too high for the limits leaves no valid corner. This must come before
    // `std::clamp`, which needs its lower bound not above its upper one.
    if (lowest.x > highest.x || lowest.y > highest.y)
        return;

    const juce::Point<float> preferred { std::clamp (group->x, lowest.x, highest.x),
                                         std::clamp (group->y, lowest.y, highest.y) };
    const std::vector<LayoutItem> block { { groupId, 0.0f, 0.0f, width, height, true } };
    // Starts from the group's present corner, brought within the limits, and falls back to it when
    // no place is found.
    const auto origin = placeLayoutBlock (block, obstaclesAround (patch, *group), preferred, lowest, highest)
                            .value_or (preferred);

    const auto membersInPlace =
        std::all_of (items.begin(), items.end(),
                     [&] (const LayoutItem& item)
                     {
                         // Not null: each member was found above, under the same lock.
                         const auto* module = findModuleById (patch, item.id);
                         return module->x == origin.x + item.x && module->y == origin.y + item.y;
                     });
    // Returns before the open transaction is ended, so a call that changes nothing does not split
    // it.
    if (! minimizeChanges && origin.x == group->x && origin.y == group->y && width == group->width
        && height == group->height && membersInPlace)
        return;

    // The arrangement is an undo step of its own.
    if (transactionOpen)
        endTransaction();

    const juce::Rectangle<float> frame { origin.x, origin.y, width, height };
    edit (
        [groupId, frame, items, minimize] (DocumentState& s)
        {
            setGroupFrame (*findGroupById (s.patch, groupId), frame);
            for (auto& item : items)
            {
                auto* module = findModuleById (s.patch, item.id);
                if (minimize.has_value())
                    setMinimizedForm (*module, *minimize);
                module->x = frame.getX() + item.x;
                module->y = frame.getY() + item.y;
            }
        },
        0, 0);
}
} // namespace nodewharf
