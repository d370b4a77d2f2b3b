/*
 * Adds modules to the patch, drags them and changes their stacking order, and enlarges group
 * frames to hold their members. The methods work out the complete result from the live patch under
 * the lock, then hand it to edit in a lambda that only applies it. Dragging is computed from start
 * positions and from the group frames at the start of the transaction, so repeated calls during
 * one drag do not add up.
 */
#include "catalogue/ModuleCatalogue.h"
#include "document/AutoPatchPlanning.h"
#include "document/DefaultPatches.h"
#include "document/GroupGeometry.h"
#include "document/ModulePlacement.h"
#include "document/PatchDocument.h"

#include <algorithm>

namespace nodewharf
{
namespace
{
// A drag moves modules at most this far.
constexpr float maxDragDistance = 200000.0f;

// The movement still allowed along one axis, narrowed by one module after another. From the full
// range, atLeast (-30) and atMost (50) leave -30 to 50, and clamp (80) then gives 50.
// Contradicting limits leave hi below lo, which the caller must rule out before it calls clamp.
struct Limits
{
    float lo = -maxDragDistance, hi = maxDragDistance;

    void atLeast (float v) { lo = std::max (lo, v); }
    void atMost (float v) { hi = std::min (hi, v); }
    float clamp (float v) const { return v < lo ? lo : std::min (hi, v); }
};
} // namespace

// Returns the new module's id, or 0 when the kind cannot be added, the position is not finite or
// the patch is full. A cable to insert into takes precedence over connecting to neighbours.
int32_t PatchDocument::addModule (Kind kindToAdd, juce::Point<float> position,
                                  const std::optional<CableRecord>& cableUnder, int32_t groupId,
                                  bool connectToNeighbours)
{
    // A code without a catalogue entry would be placed as the fallback type and saved under a type it is not.
    const bool inCatalogue = findModuleDescriptor (kindToAdd)->kind == kindToAdd;
    if (kindToAdd == kind::externalModule || ! inCatalogue || ! position.isFinite())
        return 0;

    const juce::ScopedLock sl (lock);
    if (state.patch.modules.size() >= (size_t) maxModules)
        return 0;

    const auto id = smallestFreeModuleId (state.patch);
    // The kind is replaced before the record is made, because the record and the cable plan are
    // both built from it.
    if (! effectEdition && kindToAdd == kind::audioInput)
        kindToAdd = kind::sidechainInput;

    auto record = makeModuleRecord (kindToAdd, id, snapToGrid16 (position));
    std::vector<PlannedCable> plan;
    if (cableUnder.has_value())
        plan = planInsertIntoCable (state.patch, record, *cableUnder, true);
    else if (connectToNeighbours)
        plan = planConnectToNeighbours (state.patch, record);

    edit (
        [record, groupId, plan] (DocumentState& s)
        {
            // The module has to be in the patch before the plan is applied, since the planned
            // cables refer to its id. An unknown group id leaves the module ungrouped.
            s.patch.modules.push_back (record);
            if (auto* group = findGroupById (s.patch, groupId))
            {
                group->members.push_back (record.id);
                setGroupFrame (*group, uniteFrames (groupFrame (*group),
                                                    groupMemberFrame (record, group->title.isNotEmpty())));
            }
            applyCablePlan (s.patch, record.id, plan);
        },
        1, 0);
    return id;
}

// The delta is the whole distance from the start positions, not a step from the last call. All
// modules move by the same limited amount, so they keep their spacing and the module with the
// least room decides for the rest. Unknown ids and starts that are not finite are skipped.
void PatchDocument::moveModules (const std::map<int32_t, juce::Point<float>>& startPositions,
                                 juce::Point<float> delta)
{
    if (! delta.isFinite())
        return;

    const juce::ScopedLock sl (lock);
    const auto& live = state.patch;
    Limits dx, dy;
    std::map<int32_t, juce::Point<float>> starts;
    std::map<int32_t, ModuleGroup> baseGroups;

    for (auto& [id, start] : startPositions)
    {
        const auto* module = findModuleById (live, id);
        if (module == nullptr || ! start.isFinite())
            continue;

        starts.emplace (id, start);
        // Limits on the position become limits on the movement by subtracting the start: with a
        // coordinate limit of 1000, a module starting at 990 may go 10 to the right and 1990 to
        // the left.
        dx.atMost (maxModuleCoordinate - start.x);
        dx.atLeast (-maxModuleCoordinate - start.x);
        dy.atMost (maxModuleCoordinate - start.y);
        dy.atLeast (-maxModuleCoordinate - start.y);

        const auto* group = findGroupContaining (live, id);
        if (group == nullptr)
            continue;

        // Measured from the frame the group had when the drag began.
        if (baseGroups.count (group->id) == 0)
        {
            // Without an open transaction, or for a group that did not exist when it began, the
            // live group serves as the base.
            const ModuleGroup* base = nullptr;
            if (transactionOpen && transactionStart.has_value())
                base = findGroupById (transactionStart->patch, group->id);
            baseGroups.emplace (group->id, base != nullptr ? *base : *group);
        }

        const auto& base = baseGroups.at (group->id);
        const auto content = base.getContentArea();
        const auto size = groupMemberRectangle (*module);
        const auto spareWidth = maxGroupFrameSize - base.width, spareHeight = maxGroupFrameSize - base.height;
        // The frame may grow by its spare width to either side. With 100 to spare, content from 0
        // to 300 and a module 50 wide, the module may lie between -100 and 350.
        dx.atLeast (content.getX() - spareWidth - start.x);
        dx.atMost (content.getX() - spareWidth + std::max (2.0f * spareWidth + content.getWidth(), 0.0f)
                   - size.getWidth() - start.x);
        dy.atLeast (content.getY() - spareHeight - start.y);
        dy.atMost (content.getY() - spareHeight + std::max (2.0f * spareHeight + content.getHeight(), 0.0f)
                   - size.getHeight() - start.y);
    }

    // When the limits exclude each other there is no movement that suits all modules, so none of
    // them moves.
    if (starts.empty() || dx.hi < dx.lo || dy.hi < dy.lo)
        return;

    const juce::Point<float> move { dx.clamp (delta.x), dy.clamp (delta.y) };
    std::map<int32_t, juce::Point<float>> targets;
    bool changed = false;
    for (auto& [id, start] : starts)
    {
        const auto target = start + move;
        const auto* module = findModuleById (live, id);
        changed |= module->x != target.x || module->y != target.y;
        targets.emplace (id, target);
    }

    std::map<int32_t, juce::Rectangle<float>> frames;
    for (auto& group : live.groups)
    {
        const auto base = baseGroups.find (group.id);
        if (base == baseGroups.end())
            continue;

        // Growth starts again from the base frame on each call, so a frame that was stretched
        // outwards goes back when the module returns during the same transaction. Members that are
        // not dragged count with their live positions.
        auto frame = groupFrame (base->second);
        for (auto member : group.members)
        {
            const auto* module = findModuleById (live, member);
            if (module == nullptr)
                continue;

            auto placed = *module;
            if (const auto target = targets.find (member); target != targets.end())
            {
                placed.x = target->second.x;
                placed.y = target->second.y;
            }
            const auto memberFrame = groupMemberFrame (placed, group.title.isNotEmpty());
            if (! groupFrameHolds (frame, memberFrame))
                frame = uniteFrames (frame, memberFrame);
        }
        changed |= frame != groupFrame (group);
        frames.emplace (group.id, frame);
    }

    if (! changed)
        return;

    edit (
        [targets, frames] (DocumentState& s)
        {
            for (auto& [id, target] : targets)
            {
                // The targets hold only ids that were found in the live patch under this same
                // lock, which is why the pointer is used without a test.
                auto* module = findModuleById (s.patch, id);
                module->x = target.x;
                module->y = target.y;
            }
            for (auto& group : s.patch.groups)
            {
                if (const auto frame = frames.find (group.id); frame != frames.end())
                    setGroupFrame (group, frame->second);
            }
        },
        0, 0);
}

void PatchDocument::reorderModules (const std::vector<int32_t>& ids, bool toFront)
{
    const juce::ScopedLock sl (lock);
    auto modules = state.patch.modules;
    // Selected modules go to the end of the list for the front and to its beginning for the back,
    // and both parts keep their inner order. From 1 2 3 4, bringing 2 to the front gives 1 3 4 2.
    // The order inside ids has no effect.
    std::stable_partition (modules.begin(), modules.end(),
                           [&] (const ModuleRecord& m)
                           { return (std::find (ids.begin(), ids.end(), m.id) != ids.end()) != toFront; });

    const auto sameId = [] (const ModuleRecord& a, const ModuleRecord& b) { return a.id == b.id; };
    const auto sameOrder = std::equal (modules.begin(), modules.end(), state.patch.modules.begin(), sameId);
    if (sameOrder)
        return;

    // The shared pointer lets the lambda move the vector out instead of copying it, so the lambda
    // may run only once.
    auto reordered = std::make_shared<std::vector<ModuleRecord>> (std::move (modules));
    edit ([reordered] (DocumentState& s) { s.patch.modules = std::move (*reordered); }, 1, 0);
}
} // namespace nodewharf
