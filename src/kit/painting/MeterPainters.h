#pragma once

#include "document/PerformanceRecords.h"

#include <juce_graphics/juce_graphics.h>

/** The level meters of the performance view and the instrument faces. Pure functions of the levels they are
    given: no ballistics and no peak hold of their own (the engine's meter data is already smoothed), so a
    meter shows exactly its level. Levels are linear amplitudes, 1 = 0 dBFS; readings are RMS in dBFS with a
    floor of -60 dB. Message thread. */
namespace nodewharf::ui
{
constexpr float meterFloorDb = -60.0f;
/** VU readings sit this far above dBFS: 0 VU = -18 dBFS. */
constexpr float vuReferenceDb = 18.0f;

/** dBFS of `level`, at least the floor; the floor for a level that is not finite or not above 0. */
float meterLevelToDb (float level);

/** The reading as text: minus infinity at or below 0.001, else the compact number of `meterLevelToDb`. */
juce::String formatMeterDb (float level);

/** Red from -6 dB, amber from -18 dB, below that `colour` (ARGB, 0 for green). */
juce::Colour meterZoneColour (float db, uint32_t colour);

/** Where scale value `v` lies along a needle's travel, 0..1: PPM linear in dB over -48..0, VU linear in
    amplitude up to +3 VU. */
float needleMeterPosition (bool ppm, float v);

/** `text` on one line in `box` (an ellipsis when too long), in the default typeface `height` high. */
void drawMeterText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box, float height,
                    bool bold, juce::Colour colour, juce::Justification justification);

/** The meter kinds that show two channels ("L" first, "R" second); the others show the larger level as
    "M". */
bool isStereoMeterKind (PerformanceElementKind kind);

/** One rectangular needle meter: VU on a cream face, PPM on a dark face, or VU on the backlit studio face;
    `channel` is the letter printed on it. Only `uiColour` of `appearance` is read (the needle). */
void paintNeedleMeter (juce::Graphics& g, juce::Rectangle<float> bounds, float level, bool ppm,
                       const juce::String& channel, const PerformanceAppearance& appearance, bool studio);

/** Any of the performance view's meter kinds in `bounds` from the left and right level; other kinds and an
    empty rectangle draw nothing. */
void paintPerformanceMeter (juce::Graphics& g, PerformanceElementKind kind, juce::Rectangle<float> bounds,
                            float left, float right, const PerformanceAppearance& appearance);
} // namespace nodewharf::ui
