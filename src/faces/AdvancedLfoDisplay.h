#pragma once

#include "document/ModuleRecord.h"
#include "faces/model/DisplaySnapshot.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace nodewharf
{
// The Advanced LFO's display: its drawn curve over a grid, the shade outside the loop window with the two
// handles, a playhead per voice and the row of preset buttons with their icons. Panel units; message thread.

/** The curve's paths as last built, kept per module so that a still curve is not stroked again. */
struct AdvancedLfoDisplay
{
    juce::Path curvePath, fillPath, strokePath;
    std::array<float, 128> cachedPoints {};
    juce::Rectangle<float> cachedBounds;
    float cachedAmount = 1.0f, cachedOffset = 0.0f;
    /** The pixel scale the stroke was built for; 0 builds it anew. */
    float strokeScale = 0.0f;
    bool valid = false;

    /** Brings the paths up to date for `points` in `bounds` at `amount` and `offset`: the curve (with an exact
        corner where it meets the limit the offset pushes it to), its fill to the centre line and its
        outline stroked for `scale` physical pixels per unit. */
    void updatePath (const std::array<float, 128>& points, juce::Rectangle<float> bounds, float scale,
                     float amount, float offset);
};

/** The loop handle under a point: 1 the start, 2 the end (a tie picks the start), 0 none. */
int hitTestAdvancedLfoArea (const ModuleRecord& module, juce::Point<float> point);

/** The seven preset buttons' icons, built once per process on first use. */
const std::array<juce::Path, 7>& buildAdvancedLfoShapeIcons();

/** The whole display. `patchedInputs` has bit k set while input k is patched; `beingDrawn` shows the raw
    curve (amount 1, offset 0) so that points land under the pointer. `cache` may be null. */
void paintAdvancedLfoFace (juce::Graphics& g, const ModuleRecord& module,
                           const ModuleDisplaySnapshot& snapshot, AdvancedLfoDisplay* cache,
                           uint32_t patchedInputs, bool beingDrawn);
} // namespace nodewharf
