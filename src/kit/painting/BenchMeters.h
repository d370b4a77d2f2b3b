#pragma once

#include "document/PerformanceRecords.h"

#include <juce_graphics/juce_graphics.h>

/** The round VU, screen and bench meter families, drawn from two linear levels like every meter painter:
    a stereo meter shows `left` as "L" and `right` as "R", a mono one the larger as "M". Only `uiColour` of
    `appearance` is read. Message thread. */
namespace nodewharf::ui
{
/** One round VU dial per channel, each a 160-unit design square fitted into its half. */
void paintRoundVuMeter (juce::Graphics& g, juce::Rectangle<float> bounds, float left, float right,
                        bool stereo, const PerformanceAppearance& appearance);

/** An LCD (bars of cells) or dot-matrix (columns of four dots) screen, one row per channel. */
void paintScreenMeter (juce::Graphics& g, juce::Rectangle<float> bounds, float left, float right, bool stereo,
                       bool dotMatrix, const PerformanceAppearance& appearance);

/** Laboratory meters: analog channels side by side on the cached cream needle face, or digital channels
    stacked as seven-segment readouts. */
void paintBenchMeter (juce::Graphics& g, juce::Rectangle<float> bounds, float left, float right, bool stereo,
                      bool digital, const PerformanceAppearance& appearance);
} // namespace nodewharf::ui
