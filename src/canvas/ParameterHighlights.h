#pragma once

#include "canvas/CanvasView.h"
#include "document/DocumentState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace nodewharf
{
/** A parameter another panel asked the canvas to point out. */
struct HighlightRef
{
    int32_t moduleId = 0;
    int32_t parameterIndex = 0;

    bool operator== (const HighlightRef& o) const
    {
        return moduleId == o.moduleId && parameterIndex == o.parameterIndex;
    }
};

/** Where the mark of one parameter goes, in canvas component pixels: a box around its control, or, when the
    control cannot be seen, an arrow at the edge of the view (`box` empty) with its tip and unit direction. */
struct HighlightPlacement
{
    juce::Rectangle<float> box;
    juce::Point<float> tip, direction;
    uint32_t colour = 0;
    bool valid = false;
};

/** How long the marks live, and how long of that they animate. */
constexpr double highlightLifetimeMs = 2100.0, highlightPulseMs = 650.0;

/** Message thread. Places the mark of `ref` for a canvas `area` (0, 0, width, height) showing `state`
    through `view`; `reserved` is the window's reserved top-left rectangle, under which a control counts as
    hidden. Not valid for a module that is gone or a parameter it does not have. A target at the view's
    centre, or a view too small to inset the arrow, falls back to the centre and an upward arrow. */
HighlightPlacement placeHighlight (const DocumentState& state, const ViewTransform& view, HighlightRef ref,
                                   juce::Rectangle<float> area, juce::Rectangle<float> reserved);

/** The screen area a mark paints into: 64 x 64 about an arrow's tip, or the box grown by 36 (room for the
    closing arrows); within `area`, rounded outward. */
juce::Rectangle<int> highlightRepaintBounds (const HighlightPlacement& placement,
                                             juce::Rectangle<float> area);

/** A chevron with its tip at `tip` pointing along the unit vector `direction`: a dark halo under a stroke of
    `colour` lightened towards white. */
void drawHighlightArrow (juce::Graphics& g, juce::Point<float> tip, juce::Point<float> direction,
                         uint32_t colour, float alpha);

/** Draws one mark `elapsedMs` after the marks were set: the box with brackets and the two arrows closing
    in while they animate, or the edge arrow settling against the edge. */
void paintHighlightMark (juce::Graphics& g, const HighlightPlacement& placement, double elapsedMs,
                         juce::Rectangle<float> area);
} // namespace nodewharf
