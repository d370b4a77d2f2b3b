#pragma once

#include "faces/KindFace.h"

namespace nodewharf
{
// The faces of the mixing kinds: the eight-segment level meters of the Mixer, Quad Mixer, Stereo Mixer,
// Stereo Quad Mixer and Passive Mixer, and the strips of the CV Mixer and the pad of the XY Mixer. Panel units;
// message thread.

/** The CV Mixer's channel strips or the XY Mixer's pad with its corner gains, from the live block while
    `live` and the block holds data, else from the settings. */
void paintCvXyMixerFace (juce::Graphics& g, const ModuleRecord& module, const ModuleDisplaySnapshot& block,
                         bool live);

/** Lit segments of a meter at a linear level: one per 6 dB above -48 dB, 0..8. */
int levelToMeterSegments (float level);

/** One bar of the meters: input `channel`'s, or the master's, the left one or (`rightBar`) the right one. */
juce::Rectangle<float> getMixerMeterAreaBounds (const ModuleRecord& module, int channel, bool master,
                                                bool rightBar);

/** Eight segments from the bottom, lit up to the level. */
void paintMixerMeterBar (juce::Graphics& g, juce::Rectangle<float> area, float level);

/** Every bar of the mixer; the levels of `block` count only while `live` and the block is the module's. */
void paintMixerMeters (juce::Graphics& g, const ModuleRecord& module, const ModuleDisplaySnapshot& block,
                       bool live);

namespace mixerFaces
{
extern const KindFace mixer;
extern const KindFace cvMixer;
extern const KindFace xyMixer;
} // namespace mixerFaces
} // namespace nodewharf
