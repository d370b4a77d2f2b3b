#pragma once

#include "assets/SampleData.h"
#include "faces/KindFace.h"
#include "faces/model/GranularFaceLayout.h"

namespace nodewharf
{
// The Granular Oscillator's face: its source (the sample's overview or the built-in sine) with the position
// and scatter range, and below it the live grains over the pan axis, the spread bar and the count of sounding
// grains. The still parts are painted once into an image at the display's pixel scale. Panel units; message
// thread.
namespace sampleFaces
{
extern const KindFace granularOscillator;
} // namespace sampleFaces

/** What the canvas keeps per granular module: its last grains and the Granular Oscillator's cached source
    picture with what it was drawn for, and the count text. */
struct GranularFaceState
{
    GrainSnapshot grains;
    juce::Image sourceImage;
    SampleDataPtr imageSample;
    juce::String imagePath;
    float imageScale = 0.0f;
    bool imageHasSample = false;
    int activeCount = -1;
    juce::String activeText;
};

/** A tail colour and a dot colour of a grain. */
struct GrainColours
{
    juce::Colour tail, dot;
};

/** The 129 grain colours from full left (0) to full right (128), built once. */
const std::array<GrainColours, 129>& initGrainColours();

/** The Granular Oscillator's face. `state` may be null (nothing cached: the still parts are painted
    directly); `position` is the live or set position 0..1, `hover` a `granularMarker` code; `detailed` draws
    up to 64 grains with halos, else 24 without. */
void paintGranularOscillatorFace (GranularFaceState* state, juce::Graphics& g, const ModuleRecord& module,
                                  float position, bool live, juce::Point<float> pointer, int hover,
                                  bool detailed);

/** The still parts: the source's name, the grid, its waveform, the pan guides and the axis labels. */
void paintGranularSourceStrip (juce::Graphics& g, const GranularFaceLayout& layout,
                               const ModuleRecord& module, juce::Colour colour, bool builtInSine,
                               bool sourceAvailable);

/** The grains of `grains` on the lower plot. */
void paintGrainDots (const GrainSnapshot& grains, juce::Graphics& g, const GranularFaceLayout& layout,
                     bool builtInSine, bool detailed);

/** The x of position `value` 0..1 on the upper plot. */
float granularPlotX (const GranularFaceLayout& layout, float value);

/** The face can edit its position and scatter: neither minimized nor bypassed, with a source to play. */
bool isGranularSourceEditable (const ModuleRecord& module);
} // namespace nodewharf
