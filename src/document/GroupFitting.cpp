/*
 * Keeps a group's frame fitting around a module whose size or form changes. One edit grows the
 * frame around the module; the other switches the minimized form first and then makes room,
 * growing the frame's height and shifting the module vertically if needed.
 */
#include "document/Patch.h"

#include "catalogue/KindTraits.h"
#include "document/GroupGeometry.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"

#include <algorithm>

namespace nodewharf
{
namespace
{
ModuleSize extentForGrowth (const ModuleRecord& module)
{
    const auto size = getModuleStoredSize (module);
    const auto scale = moduleScaleForKind (module.kind);
    return { size.width * scale, size.height * scale };
}
} // namespace

void Patch::fitGroupToModule (int32_t moduleId)
{
    const auto* module = findModuleById (*this, moduleId);
    auto* group = findGroupContaining (*this, moduleId);
    if (module == nullptr || group == nullptr)
        return;

    // Taken before the frame changes. Growing to the left keeps the right edge, so this content
    // area still serves for the right-hand test below.
    const auto content = group->getContentArea();
    const auto extent = extentForGrowth (*module);

    if (module->x < content.getX())
    {
        // The right edge stays where it was.
        const auto grow = content.getX() - module->x;
        group->x -= grow;
        group->width = std::max (group->width + grow, 0.0f);
    }

    group->width += std::max (module->x + extent.width - content.getRight(), 0.0f);
    group->width = std::min (group->width, maxGroupFrameSize);
    group->height += std::max (module->y + extent.height - content.getBottom(), 0.0f);
}

void Patch::applyMinimized (int32_t moduleId, bool minimized)
{
    auto* module = findModuleById (*this, moduleId);
    if (module == nullptr)
        return;

    setMinimizedForm (*module, minimized);
    // A visualizer refits its group when minimized as well as when restored; other kinds go on
    // only when restored.
    if (module->kind == kind::visualizer)
    {
        fitGroupToModule (moduleId);
        return;
    }

    auto* group = findGroupContaining (*this, moduleId);
    if (minimized || group == nullptr)
        return;

    const auto height = extentForGrowth (*module).height;
    const auto top = std::max (group->getContentArea().getY(), -maxModuleCoordinate);

    if (top + height > group->getContentArea().getBottom())
    {
        // The content area becomes exactly as tall as the module.
        const auto bottomEdge = top + height + groupMargin;
        group->y = std::min (group->y, bottomEdge);
        group->height = std::max (bottomEdge - group->y, 0.0f);
    }

    // Read again because the frame may just have grown. For content from 24 to 224 and a height of
    // 200, lowest is 24, so a module at y 60 moves up to 24.
    const auto content = group->getContentArea();
    const auto contentTop = std::max (content.getY(), -maxModuleCoordinate);
    const auto lowest = std::min (std::max (content.getBottom() - height, contentTop), maxModuleCoordinate);
    // Not std::clamp: a group beyond the coordinate limit has its top below the lowest place allowed.
    module->y = std::min (std::max (module->y, contentTop), lowest);
}
} // namespace nodewharf
