#pragma once

#include "document/Patch.h"

#include <optional>

namespace nodewharf
{
/** Any thread. The smallest positive id that no module of the patch uses. */
int32_t smallestFreeModuleId (const Patch& patch);

/** Any thread. A module's rectangle inside a group: its position and stored size (no live plug-in editor)
    times the kind's drawing scale. */
juce::Rectangle<float> groupMemberRectangle (const ModuleRecord& module);

/** Any thread. The frame a group needs around one member: 24 units on every side, 24 more at the top when
    the group is titled. */
juce::Rectangle<float> groupMemberFrame (const ModuleRecord& module, bool titled);

/** Any thread. The same frame around a member rectangle, or around a block of members; sizes never
    negative. */
juce::Rectangle<float> groupMemberFrame (juce::Rectangle<float> memberRectangle, bool titled);

/** Any thread. `frame` contains `memberFrame` within 0.01 units on every side. */
bool groupFrameHolds (const juce::Rectangle<float>& frame, const juce::Rectangle<float>& memberFrame);

/** Any thread. The union of two rectangles, where one without positive width and height adds nothing. */
juce::Rectangle<float> uniteFrames (const juce::Rectangle<float>& a, const juce::Rectangle<float>& b);

/** Any thread. The free grid position nearest to `near` (snapped) for a new module of `kind`: the point
    itself when nothing covers it, else the best spot beside one of the modules or group frames; empty when
    every candidate overlaps something or `near` is not finite. */
std::optional<juce::Point<float>> findFreeModulePosition (const Patch& patch, Kind kind,
                                                          juce::Point<float> near);

/** Any thread. Where a new module of `kind` that a gesture puts at `point` (its top-left, canvas units) goes
    while the view shows `view`: the point on the grid when the module lies over no other module there;
    else the grid spot nearest to it at which the module lies wholly inside `view` over no other module;
    the point on the grid again when the view has no such spot. */
juce::Point<float> newModuleSpotInView (const Patch& patch, Kind kind, juce::Point<float> point,
                                        juce::Rectangle<float> view);
} // namespace nodewharf
