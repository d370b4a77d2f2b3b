#pragma once

#include <juce_graphics/juce_graphics.h>

namespace nodewharf::hostNative
{
/** A bar's thickness in logical pixels. */
constexpr int scrollBarThickness = 16;

/** Where an editor that is not scaled lies in its area, and the scroll bars beside it; in the units of the
    area. */
struct ScrollBarLayout
{
    /** What shows of the editor: the area less the bars. */
    juce::Rectangle<int> view;
    /** Empty while the bar is hidden. */
    juce::Rectangle<int> horizontalBar, verticalBar;
};

/** An editor of `editorSize` in `area`, `physicalPerUnit` physical pixels to a unit. A bar shows for a
    dimension where the editor exceeds the area by 2 physical pixels or more, counting the other bar's
    `thickness` when the editor exceeds the other dimension by that much too; a bar lies at the right or
    bottom edge and takes `thickness`, at most the whole area. */
ScrollBarLayout layoutScrollBars (juce::Rectangle<int> area, juce::Point<int> editorSize, int thickness,
                                  double physicalPerUnit);
} // namespace nodewharf::hostNative
