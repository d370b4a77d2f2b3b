#pragma once

#include "document/Patch.h"

#include <array>

namespace nodewharf
{
/** Heights of the macro panel's rows, in panel pixels. */
namespace macrorows
{
/** A row with its targets hidden or without targets; also the row's clickable strip at the top. */
constexpr int collapsedHeight = 87;
constexpr int targetRowHeight = 66;
/** Above and below the target rows of an expanded row. */
constexpr int expandedFrame = 90;
/** Where the first target row starts inside its strip. */
constexpr int firstTargetY = 83;
constexpr int gap = 4;
constexpr int addButtonHeight = 83;
} // namespace macrorows

/** Any thread. The macro shows a row of its own: it has a target, a name, a MIDI controller or a place on
    the performance view. */
bool isMacroSlotInUse (const Patch& patch, int slot);

/** Any thread. A row with `targetCount` targets, its target list shown or not. */
int macroRowHeight (int targetCount, bool expanded);

/** Where the rows of the panel go: the strip of every shown slot, one under the other in the panel's order
    with a gap between them, and the "Add macro" button after the last while fewer than all 64 are shown. */
struct MacroRowsLayout
{
    std::array<int, macroSlotCount> y {}, height {};
    int visibleRows = 0;
    int contentHeight = 0;
    bool addButtonVisible = true;
    /** The add button's top; meaningful only while it is shown. */
    int addButtonY = 0;
};

/** Any thread. The layout for the shown slots (`visible`), their target counts and expanded states, in
    `order`. Hidden slots keep y and height 0. */
MacroRowsLayout layoutMacroRows (const std::array<int32_t, macroSlotCount>& order,
                                 const std::array<bool, macroSlotCount>& visible,
                                 const std::array<int, macroSlotCount>& targetCounts,
                                 const std::array<bool, macroSlotCount>& expanded);
} // namespace nodewharf
