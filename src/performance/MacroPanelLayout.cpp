/*
 * Works out whether a macro slot needs a row, and stacks the shown rows into strip positions, a
 * content height and a place for the add button, without touching any component.
 */
#include "performance/MacroPanelLayout.h"

namespace nodewharf
{
bool isMacroSlotInUse (const Patch& patch, int slot)
{
    if (! isMacroSlot (slot))
        return false;
    const auto index = (size_t) slot;
    const auto& macro = patch.macros[index];
    return ! macro.targets.empty() || macro.name.isNotEmpty() || patch.macroMidiCC[index] >= 0
           || patch.macroPerformancePositions[index].placed;
}

int macroRowHeight (int targetCount, bool expanded)
{
    // Expanding counts only when there are targets: three expanded targets give 66 * 3 + 90 = 288,
    // while an expanded row without targets stays at 87.
    return targetCount > 0 && expanded ? macrorows::targetRowHeight * targetCount + macrorows::expandedFrame
                                       : macrorows::collapsedHeight;
}

MacroRowsLayout layoutMacroRows (const std::array<int32_t, macroSlotCount>& order,
                                 const std::array<bool, macroSlotCount>& visible,
                                 const std::array<int, macroSlotCount>& targetCounts,
                                 const std::array<bool, macroSlotCount>& expanded)
{
    MacroRowsLayout layout;
    auto y = 0;
    for (const auto slot : order)
    {
        if (! isMacroSlot (slot) || ! visible[(size_t) slot])
            continue;
        const auto index = (size_t) slot;
        layout.y[index] = y;
        layout.height[index] = macroRowHeight (targetCounts[index], expanded[index]);
        y += layout.height[index] + macrorows::gap;
        ++layout.visibleRows;
    }
    layout.addButtonVisible = layout.visibleRows < macroSlotCount;
    // Here y is already one gap past the last row. Two collapsed rows leave y at 182, so the
    // button starts at 184 and the content is 182 + 87 = 269 high; with all 64 slots shown the
    // trailing gap is taken off instead.
    layout.addButtonY = y + 2;
    layout.contentHeight = layout.addButtonVisible ? y + macrorows::collapsedHeight : y - macrorows::gap;
    return layout;
}
} // namespace nodewharf
