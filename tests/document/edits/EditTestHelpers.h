#pragma once

#include "document/EditChecks.h"
#include "document/ModuleGeometry.h"
#include "support/GeometryPrinters.h"

namespace nodewharf
{
/** The fixture of the group and layout edit tests. */
using LayoutEditTest = EditTest;

/** Appends a Text module: its stored size is whatever is asked (within the Text limits) at drawing scale 1,
    which makes group and layout numbers easy to follow. */
inline ModuleRecord& addTextModule (Patch& patch, int32_t id, float x, float y, float width = 272.0f,
                                    float height = 304.0f)
{
    auto& module = addModule (patch, kind::text, id);
    module.x = x;
    module.y = y;
    module.textWidth = width;
    module.textHeight = height;
    return module;
}

/** The group with this id in the patch; fails the test when there is none. */
inline ModuleGroup groupWithId (const Patch& patch, int32_t id)
{
    for (auto& group : patch.groups)
        if (group.id == id)
            return group;
    ADD_FAILURE() << "no group " << id;
    return {};
}

inline juce::Rectangle<float> frameOf (const ModuleGroup& group)
{
    return { group.x, group.y, group.width, group.height };
}

inline juce::Point<float> positionOf (const Patch& patch, int32_t moduleId)
{
    if (const auto* module = findModuleById (patch, moduleId))
        return { module->x, module->y };
    ADD_FAILURE() << "no module " << moduleId;
    return {};
}
} // namespace nodewharf
