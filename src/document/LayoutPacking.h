#pragma once

#include "document/Patch.h"

#include <optional>

namespace nodewharf
{
// Packing and placement of layout items, shared by the rearranging edits and the group arrangement. Canvas
// units; packed positions lie on a 16-unit grid with 16 units between neighbours. Any thread; pure.

/** One thing to arrange: a module, or a whole group as one block. */
struct LayoutItem
{
    /** Module id, or group id for a block. */
    int32_t id = 0;
    /** Its rectangle; after packing, `x` and `y` are relative to the arrangement's top-left. */
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    /** The item is a whole group. */
    bool isGroup = false;
};

/** The module's position with its size (`getModuleSize`, so a live plug-in editor counts) times the kind's
    drawing scale; with `useLarger`, each side is at least the stored size times the scale. */
juce::Rectangle<float> layoutItemRect (const ModuleRecord& module, bool useLarger);

/** Packs the items left and up, wrapping them into rows when the arrangement would be much wider than
    tall. Leaves each item relative to the top-left of their bounding box before packing, and answers that
    top-left with the width and height of the packed arrangement. */
juce::Rectangle<float> packLayoutItems (std::vector<LayoutItem>& items);

/** The origin nearest to `desired`, within `minOrigin`..`maxOrigin`, at which the items (at their relative
    positions) keep 16 units clear of every obstacle, searched along one axis at a time; empty when there is
    none, or when the limits cross. */
std::optional<juce::Point<float>> placeLayoutBlock (const std::vector<LayoutItem>& items,
                                                    const std::vector<juce::Rectangle<float>>& obstacles,
                                                    juce::Point<float> desired, juce::Point<float> minOrigin,
                                                    juce::Point<float> maxOrigin);

/** Packs the members of a wholly selected group, leaves them relative to the block's top-left (inside the
    margin and the title band) and answers the block: the group's new frame where it stands. */
juce::Rectangle<float> groupLayoutBlock (const ModuleGroup& group, std::vector<LayoutItem>& members);
} // namespace nodewharf
