#pragma once

#include "document/ModuleRecord.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
// The Granular Oscillator face's fixed layout, its scatter handles and what a point on its plots means: what
// the face draws and what a press or the hover takes. Panel units; pure; message thread.

struct GranularFaceLayout
{
    juce::Rectangle<float> area, sourceStrip, countBox;
    /** The upper plot (the source with its scatter range) and the lower one (the grains over the pan axis),
        with the axis labels' strip under both. */
    juce::Rectangle<float> waveformA, axisStrip, waveformB;
    /** The drawn plots inside the two waveform areas. */
    juce::Rectangle<float> plotA, plotB;
};

/** The layout from the Granular Oscillator's display rectangle. */
GranularFaceLayout computeGranularFaceLayout();

/** The layout, computed once. */
const GranularFaceLayout& getGranularFaceLayout();

/** `waveformA` or `waveformB` when the point lies in it, else an empty rectangle. */
juce::Rectangle<float> hitTestGranularWaveform (const GranularFaceLayout& layout, juce::Point<float> point);

/** The 12 × 14 start or end handle of the scatter range `width` around `centre` on `plotA`; with `wrap` (the
    built-in sine) an end outside 0..1 wraps round. The end handle drops to the bottom while the two ends
    are less than 24 apart. */
juce::Rectangle<float> getGranularMarkerBounds (const GranularFaceLayout& layout, float centre, float width,
                                                bool wrap, bool isStart);

/** Hit codes of `hitTestGranularMarker`; they are the granular drag modes too. */
namespace granularMarker
{
constexpr int none = 0;
constexpr int position = 1;
constexpr int scatterStart = 2;
constexpr int scatterEnd = 3;
constexpr int spread = 4;
} // namespace granularMarker

/** What the point hits with the position at `centre`: the spread bar (the lower plot's leftmost 26 units),
    a scatter handle on the upper plot (either grown by 6 across and 4 up and down; of two, the one whose
    centre is nearer, the start on a tie), the position (anywhere else on either plot), or none. */
int hitTestGranularMarker (const GranularFaceLayout& layout, juce::Point<float> point, float centre,
                           const ModuleRecord& module);
} // namespace nodewharf
