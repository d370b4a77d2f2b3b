#pragma once

#include "faces/VisualizerState.h"

namespace nodewharf
{
// The Particles mode: each input a swarm of particles circling the plot, each with a seeded orbit, drawn
// as glow sprites with trails over a faint nebula, their sizes and brightness following the input's level,
// bass and treble. Display units; message thread.

/** Places input `input`'s particles (and outside economy its trails) over `area` for the state's phase:
    (detail x 10) + 32 of them, at most 160 or 56 in economy, sorted by seed. */
void buildVisualizerParticles (VisualizerState& state, int input, juce::Rectangle<float> area, float gain,
                               float detail, float glow, float level, float bass, float treble, bool economy);

/** Draws input `input`'s particles in `colour`: outside economy its nebula, trails and sprites, always a
    dot per particle and the sparkles of the brightest. */
void paintVisualizerParticles (juce::Graphics& g, juce::Rectangle<float> area, VisualizerState& state,
                               int input, juce::Colour colour, float glow, float level, float treble,
                               bool economy);
} // namespace nodewharf
