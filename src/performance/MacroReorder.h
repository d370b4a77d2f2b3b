#pragma once

#include "document/PatchLimits.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>
#include <optional>

namespace nodewharf
{
/** Where a dragged macro row would land: before or after the row of `slot`. */
struct MacroDropTarget
{
    int slot = -1;
    bool after = false;

    bool operator== (const MacroDropTarget& o) const { return slot == o.slot && after == o.after; }
    bool operator!= (const MacroDropTarget& o) const { return ! operator== (o); }
};

/** The rows of the macro panel as a reorder sees them: every slot's strip y when the drag began, its height
    and whether it is shown, and the panel's order. */
struct MacroRowsAtDragStart
{
    std::array<int, macroSlotCount> startY {};
    std::array<int, macroSlotCount> height {};
    std::array<bool, macroSlotCount> visible {};
    std::array<int32_t, macroSlotCount> order {};
};

/** The viewport a drop target is searched in: the visible content's width, the viewport's height, and the
    visible area's top and height in content coordinates. */
struct MacroReorderViewport
{
    int visibleWidth = 0, height = 0, visibleTop = 0, visibleHeight = 0;
};

/** How far a row must move before it lifts, in pixels (the distance truncated). */
constexpr int reorderLiftDistance = 6;
/** How long a touch press is held before the row can be dragged. */
constexpr double reorderLongPressMs = 350.0;
/** How far the lifted copy of the first row may rise above the content's top. */
constexpr int reorderTopOvershoot = 18;

/** Message thread. The drop target for a pointer at `p` (viewport coordinates) while `dragged` is lifted,
    pressed `grabOffset` below its strip's top; `current` is the target chosen so far, which a row must pass
    by 8 more pixels before the choice falls back. None when `p` is outside the visible content. */
std::optional<MacroDropTarget> findMacroDropTarget (const MacroRowsAtDragStart& rows,
                                                    const MacroReorderViewport& view, juce::Point<int> p,
                                                    int dragged, int grabOffset,
                                                    std::optional<MacroDropTarget> current);

/** The slot the Up (`step` -1) or Down (+1) key moves the row of `slot` next to: the nearest shown row in
    that direction of `order`, -1 when there is none. */
int macroKeyMoveNeighbour (const std::array<int32_t, macroSlotCount>& order,
                           const std::array<bool, macroSlotCount>& visible, int slot, int step);

/** The press on a grip until the row lifts, fed with positions and times so that the touch rules can be
    tested without touch input. A mouse press arms at once; a touch press (`needsLongPress`) arms only after
    `reorderLongPressMs`, and moving `reorderLiftDistance` before that gives the pointer back to scrolling. */
class ReorderPress
{
public:
    enum class Phase
    {
        idle,
        pending,
        armed,
        dragging
    };

    void press (bool needsLongPress, juce::Point<int> position, double timeMs);
    /** The timer: a pending press held long enough arms; true when it did. */
    bool tick (double timeMs);
    /** A pointer move: lifts an armed row after the lift distance, cancels a pending press; returns the
        phase after the move. */
    Phase move (juce::Point<int> position);
    void cancel() noexcept { phase = Phase::idle; }

    Phase getPhase() const noexcept { return phase; }
    /** The press position until the row lifts. */
    juce::Point<int> getPressPosition() const noexcept { return pressPosition; }

private:
    Phase phase = Phase::idle;
    juce::Point<int> pressPosition;
    double pressTimeMs = 0.0;
};
} // namespace nodewharf
