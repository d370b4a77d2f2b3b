#pragma once

#include "document/PerformanceRecords.h"

#include <juce_graphics/juce_graphics.h>

/** The painters of the performance view's elements: panels, sides, labels, lights and (through the meter
    painters of the kit) meters. Pure functions of the kind, the bounds, two levels, the appearance and the
    text; the only image they keep is the shared brushed-metal texture. Message thread (paint calls). */
namespace nodewharf::ui
{
/** One element of any kind into `bounds` (caller's coordinates, clipped to them). `leftLevel` and
    `rightLevel` are the element's meter source as linear amplitudes (1 = 0 dBFS); lights show the larger.
    Reads `uiColour` and `uiBackgroundColour` (0 = the kind's default) and `showLabel` of `appearance`; the
    label kinds draw `text`. An empty rectangle or a value that is no kind draws nothing. */
void paintPerformanceElement (juce::Graphics& g, PerformanceElementKind kind, juce::Rectangle<float> bounds,
                              float leftLevel, float rightLevel, const PerformanceAppearance& appearance,
                              const juce::String& text);

/** Any thread. The kind's name for people: its palette row's name, "Rubber side" for the rubber side (which
    no row offers), empty for a value that is no kind. */
juce::String performanceElementDisplayName (PerformanceElementKind kind);

/** Any thread. The sides: walnut, oak, maple, rosewood, ebony, aluminium, black metal and rubber. */
bool isPerformanceSideKind (PerformanceElementKind kind);

/** Any thread. The twenty meter kinds, which `paintPerformanceMeter` draws. */
bool isPerformanceMeterKind (PerformanceElementKind kind);

/** The panel kinds (graphite, vintage, brushed, modern, bakelite and the plain ones), screws included. */
void paintPerformancePanel (juce::Graphics& g, PerformanceElementKind kind, juce::Rectangle<float> bounds,
                            const PerformanceAppearance& appearance);

/** The side kinds: the woods, aluminium, black metal and rubber. */
void paintPerformanceSide (juce::Graphics& g, PerformanceElementKind kind, juce::Rectangle<float> bounds,
                           const PerformanceAppearance& appearance);

/** The lights (round and rectangular LED, LED strip, pilot lamp) at `level` (linear); fully lit from
    -6 dBFS, unlit at or below -60 dBFS. */
void paintPerformanceLight (juce::Graphics& g, PerformanceElementKind kind, juce::Rectangle<float> bounds,
                            float level, const PerformanceAppearance& appearance);

/** A small slotted screw head centred on `centre`: light metal when `bright`, else dark. */
void drawPanelScrew (juce::Graphics& g, juce::Point<float> centre, bool bright);

/** The seamless 512 x 128 brushed-metal tile (white and black streaks of varying alpha), made once on first
    use and kept until exit. Any thread. */
const juce::Image& brushedMetalTexture();
} // namespace nodewharf::ui
