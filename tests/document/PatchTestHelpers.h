#pragma once

#include "document/DefaultPatches.h"
#include "document/PerformanceElements.h"

namespace nodewharf
{
/** Appends a new module of a kind with its default values. */
inline ModuleRecord& addModule (Patch& patch, Kind kind, int32_t id)
{
    patch.modules.push_back (makeModuleRecord (kind, id, { 0.0f, 0.0f }));
    return patch.modules.back();
}

/** A cable from an output to an input. */
inline CableRecord cable (int32_t fromId, int32_t output, int32_t toId, int32_t input, bool feedback = false)
{
    return { { fromId, output, true }, { toId, input, false }, feedback };
}

/** Appends a cable from an output to an input. */
inline void connect (Patch& patch, int32_t fromId, int32_t output, int32_t toId, int32_t input,
                     bool feedback = false)
{
    patch.cables.push_back (cable (fromId, output, toId, input, feedback));
}

/** Appends a group with a frame. */
inline ModuleGroup& addGroup (Patch& patch, int32_t id, std::vector<int32_t> members,
                              juce::Rectangle<float> frame, const juce::String& title = {})
{
    ModuleGroup group;
    group.id = id;
    group.members = std::move (members);
    group.x = frame.getX();
    group.y = frame.getY();
    group.width = frame.getWidth();
    group.height = frame.getHeight();
    group.title = title;
    patch.groups.push_back (group);
    return patch.groups.back();
}

/** A macro target on a module's parameter over `start`..`end`, with no value list. */
inline MacroTarget macroTarget (int32_t moduleId, int32_t parameter, float start = 0.0f, float end = 1.0f)
{
    MacroTarget target;
    target.moduleId = moduleId;
    target.parameterIndex = parameter;
    target.start = start;
    target.end = end;
    return target;
}

/** A performance element of a kind at the origin, at its default size. */
inline PerformanceElement makePerformanceElement (int32_t id, PerformanceElementKind kind)
{
    PerformanceElement element;
    element.id = id;
    element.kind = kind;
    const auto size = getPerformanceElementDefaultSize (kind);
    element.width = size.width;
    element.height = size.height;
    return element;
}
} // namespace nodewharf
