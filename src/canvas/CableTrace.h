#pragma once

#include "canvas/DirtyBandGrid.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <utility>
#include <vector>

namespace nodewharf
{
// A cable's path flattened once into straight segments and cut, for the view at hand, into the pieces that
// show (not under a module drawn above it, not at its plugs): what the signal-flow dots travel along and the
// screen bands they dirty. Canvas units throughout. Message thread.

/** One straight line of the flattened path. */
struct TraceSegment
{
    float x = 0.0f, y = 0.0f;
    /** Unit direction. */
    float dx = 0.0f, dy = 0.0f;
    /** 1 / dx and 1 / dy; 0 where the component is 0. */
    float inverseDx = 0.0f, inverseDy = 0.0f;
    /** Arc length of the segment's start from the cable's start. */
    float start = 0.0f;
    /** Above 0. */
    float length = 0.0f;

    juce::Point<float> pointAt (float t) const noexcept { return { x + t * dx, y + t * dy }; }
};

/** A module drawn above the cable near it. */
struct TraceOccluder
{
    juce::Rectangle<float> bounds;
    /** 8 x the module's drawing scale. */
    float cornerSize = 0.0f;
    /** Even-odd: a rectangle larger than the module and the cable with the module's outline inside it, so
        that clipping to it removes the module's area. */
    juce::Path outline;
};

/** The one module a cable is kept inside. */
struct TraceConfine
{
    juce::Rectangle<float> bounds;
    float margin = 0.0f;
    /** Non-zero winding: the module's rounded outline. */
    juce::Path outline;
};

/** A visible part [t0, t1] of one segment. */
struct TracePiece
{
    int64_t segment = 0;
    float t0 = 0.0f, t1 = 0.0f;
    juce::Rectangle<float> bounds;
    /** Its dots may meet a module drawn above or leave the confining module: they are clipped. */
    bool occluded = false;
};

/** The flattened cable with its visible pieces for the last view. */
struct CableTrace
{
    std::vector<TraceSegment> segments;
    std::vector<TraceOccluder> occluders;
    std::optional<TraceConfine> confine;
    float totalLength = 0.0f;
    /** Set by `updateVisiblePieces`: the dots' half reach, the plugs' length and the dots' spacing. */
    float widthMargin = 0.0f, endMargin = 0.0f, spacing = 0.0f;
    /** Empty when nothing shows. */
    juce::Rectangle<float> visibleBounds;
    std::vector<TracePiece> pieces;

    /** Recomputes the pieces inside `view` at `zoom` (screen = canvas x zoom + `screenOffset`) and marks their
        screen spans, `marginPixels` wide, in `grid`. Only clips the stored segments. */
    void updateVisiblePieces (juce::Rectangle<float> view, float zoom, juce::Point<float> screenOffset,
                              DirtyBandGrid& grid, float marginPixels);
};

/** The trace of `cablePath` (flattened at tolerance 0.6) with the shapes that hide or confine it; no pieces
    until the first `updateVisiblePieces`. */
CableTrace rebuildCableGeometry (const juce::Path& cablePath, std::vector<TraceOccluder> occluders,
                                 std::optional<TraceConfine> confine);

/** The part of [t0, t1] in which `segment` lies inside `r` (slab method); (0, 0) when that is empty or a
    single point. */
std::pair<float, float> clipSegmentRange (const TraceSegment& segment, float t0, float t1,
                                          juce::Rectangle<float> r);
} // namespace nodewharf
