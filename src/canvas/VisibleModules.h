#pragma once

#include "canvas/CanvasView.h"
#include "engine/graph/EngineDisplayExchange.h"

namespace nodewharf
{
/** What of each module the canvas shows, one entry per module index (at most 128), sorted by module id. */
using VisibleModuleTable = std::array<VisibleModule, EngineDisplayExchange::slotCount>;

/** Bits of `VisibleModule::visibleParts`. */
namespace visiblePart
{
constexpr int32_t body = 1 << 0;
constexpr int32_t responseGraph = 1 << 1;
/** Bits 2 to 7: the Visualizer's patched inputs A to F. */
constexpr int visualizerInputShift = 2;
constexpr int32_t granularDisplay = 1 << 8;
constexpr int32_t analysisGraph = 1 << 9;
} // namespace visiblePart

/** The module's entry shows a display whose spectrum the canvas analyses. */
bool showsAnalysedDisplay (const VisibleModuleTable& table, int32_t moduleId);

/** The module's entry shows its live grains. */
bool showsGrainDisplay (const VisibleModuleTable& table, int32_t moduleId);

/** The table for `state` seen through `view` on a canvas of `bounds` (its own pixels); all zero when the
    canvas is not showing. Pure; message thread in practice. */
VisibleModuleTable computeVisibleModules (const DocumentState& state, const ViewTransform& view,
                                          juce::Rectangle<float> bounds, bool showing);
} // namespace nodewharf
