/*
 * Holds the reorder rules apart from any component: where a dragged row would land, which row a
 * key move goes past, and when a press turns into a drag. The drop search is stateless and gets
 * its previous answer passed in, while ReorderPress keeps the phase between calls. A press must
 * come first, then ticks and moves advance it.
 */
#include "performance/MacroReorder.h"

#include <algorithm>

namespace nodewharf
{
namespace
{
/** The height of a row that decides "past its middle": at most the height of a collapsed row. */
constexpr int collapsedRowHeight = 87;
/** How much further a row near the current target must be passed before the choice falls back. */
constexpr int targetHysteresis = 8;
} // namespace

std::optional<MacroDropTarget> findMacroDropTarget (const MacroRowsAtDragStart& rows,
                                                    const MacroReorderViewport& view, juce::Point<int> p,
                                                    int dragged, int grabOffset,
                                                    std::optional<MacroDropTarget> current)
{
    if (! isMacroSlot (dragged) || p.x < 0 || p.y < 0 || p.x >= std::max (0, view.visibleWidth)
        || p.y >= view.height)
        return std::nullopt;

    const auto draggedTop = rows.startY[(size_t) dragged];
    // Turns the pointer into the lifted row's top in content coordinates; a and b below are its
    // top and bottom edges, cut to the visible area.
    auto top = view.visibleTop - grabOffset + p.y;
    if (draggedTop == 0)
        top = std::max (top, -reorderTopOvershoot);
    const auto a = std::max (view.visibleTop, top);
    const auto b = std::min (view.visibleTop + view.visibleHeight, top + rows.height[(size_t) dragged]);
    const auto targetTop =
        current && isMacroSlot (current->slot) ? rows.startY[(size_t) current->slot] : draggedTop;

    std::optional<MacroDropTarget> below;
    for (const auto slot : rows.order)
    {
        if (! isMacroSlot (slot) || slot == dragged || ! rows.visible[(size_t) slot])
            continue;
        const auto h = rows.height[(size_t) slot];
        const auto y = rows.startY[(size_t) slot];
        // Capping the height lets a tall expanded row give way as early as a collapsed one: 288
        // high still gives 43.
        const auto half = std::min (h, collapsedRowHeight) / 2;
        if (y < draggedTop)
        {
            // The order runs from top to bottom, so the first match is the topmost row passed. For
            // a row at 0, 87 high, the lifted top must get above 44; once chosen, the row is kept
            // until the top is back at 52.
            if (a < y + h - half + (y >= targetTop ? targetHysteresis : 0))
                return MacroDropTarget { slot, false };
        }
        else if (y - (y <= targetTop ? targetHysteresis : 0) + half < b)
        {
            // Rows below overwrite one another, so the last one passed wins. A row at 91 is
            // reached when the lifted bottom edge is beyond 91 + 43 = 134, and kept while it is
            // beyond 126.
            below = MacroDropTarget { slot, true };
        }
    }
    return below;
}

int macroKeyMoveNeighbour (const std::array<int32_t, macroSlotCount>& order,
                           const std::array<bool, macroSlotCount>& visible, int slot, int step)
{
    const auto at = std::find (order.begin(), order.end(), slot);
    if (at == order.end() || (step != -1 && step != 1))
        return -1;
    for (auto position = (int) (at - order.begin()) + step; position >= 0 && position < macroSlotCount;
         position += step)
    {
        const auto candidate = order[(size_t) position];
        if (isMacroSlot (candidate) && visible[(size_t) candidate])
            return candidate;
    }
    return -1;
}

void ReorderPress::press (bool needsLongPress, juce::Point<int> position, double timeMs)
{
    phase = needsLongPress ? Phase::pending : Phase::armed;
    pressPosition = position;
    pressTimeMs = timeMs;
}

bool ReorderPress::tick (double timeMs)
{
    if (phase != Phase::pending || timeMs - pressTimeMs < reorderLongPressMs)
        return false;
    phase = Phase::armed;
    return true;
}

ReorderPress::Phase ReorderPress::move (juce::Point<int> position)
{
    if (phase != Phase::pending && phase != Phase::armed)
        return phase;
    if ((int) pressPosition.getDistanceFrom (position) < reorderLiftDistance)
        return phase;
    // The same distance has opposite results: before the long press it means scrolling, after it
    // the row lifts.
    phase = phase == Phase::pending ? Phase::idle : Phase::dragging;
    return phase;
}
} // namespace nodewharf
