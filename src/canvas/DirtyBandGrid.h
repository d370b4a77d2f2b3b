#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace nodewharf
{
/** Collects the dirty screen rectangles of one update: one rectangle per horizontal band of the area (at most
    16 bands) that the segments widen, plus up to 16 whole rectangles; then hands out the cheaper of the two
    lists. A value on the stack of the update that uses it. Message thread. */
struct DirtyBandGrid
{
    static constexpr int maximumBands = 16, maximumRegions = 16;
    /** The band list stands when the whole rectangles would cost more: area plus this per rectangle. */
    static constexpr int64_t costPerRectangle = 1024;

    /** The screen or image area that may be dirty; its top is row 0. */
    juce::Rectangle<int> area;
    /** max(48, ceil(area height / 16)). */
    int bandHeight = 48;
    /** 0..17; 17 means more than 16 regions were offered. */
    int regionCount = 0;
    /** Band b covers the rows b x band height to (b + 1) x band height; empty when nothing marked it. */
    std::array<juce::Rectangle<int>, maximumBands> bands {};
    std::array<juce::Rectangle<int>, maximumRegions> regions {};

    /** Widens the rectangle of every band the segment from `a` to `b` crosses by the segment's extent there,
        grown by `margin` pixels. */
    void markSegmentTiles (juce::Point<float> a, juce::Point<float> b, float margin);
    /** Keeps `r` clipped to the area as a whole rectangle; a 17th marks the list as too long. */
    void addClippedRegion (juce::Rectangle<int> r);
    /** The final dirty rectangles: the bands merged where they line up, or the whole rectangles when there
        are 1 to 16 of them and they cost less. */
    void mergeDirtyRegions (juce::RectangleList<int>& out) const;
};

/** A grid over `area` with nothing marked. */
DirtyBandGrid initDirtyTileGrid (juce::Rectangle<int> area);
} // namespace nodewharf
