#pragma once

#include "document/Patch.h"

namespace nodewharf
{
// The measures of group frames that the group, placement and layout edits share (the member rectangle and
// frame are in ModulePlacement.h). Canvas units throughout; a group is titled when its title is not empty.
// Any thread; pure.

/** Space a frame keeps around its members on every side. */
constexpr float groupMargin = 24.0f;
/** Extra space above the members of a titled group, for its title. */
constexpr float groupTitleBand = 24.0f;
/** A frame is never wider or taller than this. */
constexpr float maxGroupFrameSize = 400000.0f;
/** A frame's left and top never go below this; moves keep its origin within plus or minus this. */
constexpr float groupFrameReach = 200000.0f;
/** How far a member may stick out of its frame and still count as inside. */
constexpr float groupHoldTolerance = 0.01f;

/** The group's frame as a rectangle. */
juce::Rectangle<float> groupFrame (const ModuleGroup& group);

/** Moves and sizes the group's frame to `frame`. */
void setGroupFrame (ModuleGroup& group, juce::Rectangle<float> frame);

/** The content area that a frame of this position and size has with the group's title. */
juce::Rectangle<float> contentAreaOfFrame (const ModuleGroup& group, juce::Rectangle<float> frame);
} // namespace nodewharf
