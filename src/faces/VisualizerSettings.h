#pragma once

#include "document/ModuleRecord.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
/** The Visualizer's modes, in the order of its Mode parameter. */
namespace visualizerMode
{
constexpr int scope = 0, orbit = 1, kaleidoscope = 2, terrain = 3, spectrum = 4, spectrogram = 5, aurora = 6,
              tunnel = 7, flower = 8, particles = 9, count = 10;
} // namespace visualizerMode

/** The Visualizer's parameters as its display reads them. */
struct VisualizerSettings
{
    int mode = 0, palette = 0;
    /** Linear display gain, 0 at -100 dB and below. */
    float gain = 1.0f;
    /** 1..12: layers of Kaleidoscope, petals of Flower, particles of Particles. */
    float detail = 6.0f;
    float glow = 0.65f, motion = 0.5f;
    bool hold = false, dotMatrix = false;
};

/** The settings of the Visualizer `module`. */
VisualizerSettings readVisualizerSettings (const ModuleRecord& module);

/** The opaque colour of input `input` (0 for "A" .. 5 for "F") in palette `palette` (0 "Default", 1 "Prism",
    2 "Ember", 3 "Ice"; others are limited to that range). */
juce::Colour getVisualizerInputColour (int input, int palette);

/** The decibels of a linear level, floored at -84 (also for a level that is not positive). */
float visualizerLevelDb (float level);

/** 0 at the -84 dB floor to 1 at 0 dB. */
inline float visualizerLevelHeight (float level)
{
    return juce::jlimit (0.0f, 1.0f, (visualizerLevelDb (level) + 84.0f) / 84.0f);
}
} // namespace nodewharf
