#pragma once

#include "document/ModuleRecord.h"
#include "faces/model/DisplaySnapshot.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace nodewharf
{
// The displays of the Pitch Relay (the input's and the echoes' level bars) and the Granular FX (its capture
// buffer with the grain window, the input's peaks and the sounding grains). Panel units; message thread.

/** The Pitch Relay's "IN" and "ECHO" lanes in `area`; bars only while `live`. */
void paintPitchRelayFace (juce::Graphics& g, juce::Rectangle<float> area,
                          const ModuleDisplaySnapshot& snapshot, bool live);

/** One lane: its label, mid line and, while `live`, a bar per level of the 48 (0..1, oldest first). */
void paintRelayEchoes (juce::Graphics& g, juce::Rectangle<float> lane, const juce::String& label,
                       const std::array<float, 48>& levels, juce::Colour colour, bool live);

/** The Granular FX in `area`: from the grains when given, else its window as its settings place it. */
void paintGranularFxFace (juce::Graphics& g, juce::Rectangle<float> area, const ModuleRecord& module,
                          const GrainSnapshot* grains);

/** The time the Granular FX's buffer shows without live grains: the first of 250, 500 and 1000 ms that holds
    the lookback, the scatter, the grain and a grain's size, else 2000 ms. */
float granularFxSpanMs (const ModuleRecord& module);
} // namespace nodewharf
