#pragma once

#include "faces/KindFace.h"

#include <array>

namespace nodewharf
{
// The faces of the mixing kinds: the VCA's level with its trace and gain meter, the eight-segment level meters
// of the Mixer, Quad Mixer, Stereo Mixer, Stereo Quad Mixer and Passive Mixer, and the strips of the CV Mixer
// and the pad of the XY Mixer. Panel units; message thread.

/** The VCA's trace: its last 48 output levels across an area, with the playhead running along it. */
struct LevelTracePainter
{
    /** The trace through `trace` (oldest first) over a faint centre line, filled down to it; while `live` and
        `level` is above 0.0001, a dot at `playhead` (0..1 of the width) and three fading ones behind it. */
    static void paint (juce::Graphics& g, juce::Rectangle<float> area, const std::array<float, 48>& trace,
                       juce::Colour accent, float level, float playhead, bool live);
};

/** Where the trace passes at `x` (0..47, clamped, between two levels interpolated): a level of 0.5 and above
    reaches 0.43 of the height above the centre. */
juce::Point<float> tracePointAt (juce::Rectangle<float> area, const std::array<float, 48>& trace, float x);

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
extern const KindFace vca;
extern const KindFace mixer;
extern const KindFace cvMixer;
extern const KindFace xyMixer;
} // namespace mixerFaces
} // namespace nodewharf
