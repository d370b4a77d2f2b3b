#pragma once

#include "canvas/CanvasView.h"
#include "kit/model/CableStyle.h"

#include <optional>

namespace nodewharf
{
/** The screen areas that can differ between two copies of the document state when the change is one of
    layout (modules moved, resized, minimised or relabelled, groups reframed): each module's old and new
    area, the cables of moved modules in both places with their sag, a relabelled module's title strip.
    Empty (not engaged) when anything else changed and the whole canvas must be repainted. Pure. */
std::optional<std::vector<juce::Rectangle<int>>> changedRegionsBetween (const DocumentState& before,
                                                                        const DocumentState& after,
                                                                        const ViewTransform& view,
                                                                        bool signalFlow,
                                                                        const CableStyle& style);
} // namespace nodewharf
