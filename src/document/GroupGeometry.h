#pragma once

#include "document/Patch.h"

namespace nodewharf
{
// The geometry of group frames that the group and layout edits share. Canvas units throughout; a group is
// titled when its title is not empty. Any thread; pure.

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

/** A module's rectangle as a member: its position and stored size (no live plug-in editor) times the kind's
    drawing scale. */
juce::Rectangle<float> memberRectangle (const ModuleRecord& module);

/** The smallest frame around a member rectangle: the margin on every side, the title band above when
    titled; sizes never negative. */
juce::Rectangle<float> memberFrame (juce::Rectangle<float> memberRect, bool titled);

/** The rectangle lies inside the area, allowing `groupHoldTolerance` on every side. */
bool liesInsideArea (juce::Rectangle<float> rect, juce::Rectangle<float> area);

/** The content area that a frame of this position and size has with the group's title. */
juce::Rectangle<float> contentAreaOfFrame (const ModuleGroup& group, juce::Rectangle<float> frame);
} // namespace nodewharf
