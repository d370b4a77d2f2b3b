#pragma once

#include "catalogue/ModuleDescriptor.h"
#include "document/ModuleRecord.h"
#include "faces/model/DisplaySnapshot.h"

#include <juce_graphics/juce_graphics.h>

/** The rotary controls of the test instruments, each drawn complete with its scale into its knob rectangle,
    and the frequency an instrument shows. Angles run clockwise from twelve o'clock. Panel units; message
    thread. */
namespace nodewharf
{
/** Knobs wider than this are the large dials, with a scale disc and, where the kind has one, a live readout. */
constexpr float largeInstrumentKnobWidth = 100.0f;

/** The Trio Generator's octave factor: 1, 2, 4 or 8 for "Octave" 0 to +3. */
double trioOctaveFactor (const ModuleRecord& module);

/** The frequency an instrument shows: its live readout when there is one above 0, else the dial times its
    octave factor, kept within 0.1 Hz and the lower of 20 kHz and 0.45 of `sampleRate`. */
float getInstrumentFrequency (const ModuleRecord& module, const ModuleDisplaySnapshot* snapshot, bool live,
                              double sampleRate);

/** How many of the kind's first parameters a large dial may show as a live readout. */
int getInstrumentReadoutCount (Kind kind);

/** The Trio Generator's frequency dial: the scale turns under a fixed cursor at twelve o'clock. */
void paintTrioFrequencyDial (juce::Graphics& g, juce::Rectangle<float> rect, const ParameterSpec& spec,
                             float value, bool hovered);

/** The cream logarithmic frequency dial of the Analyzer 2107 and the Sine-Random 1024, with its octave ring
    and fluted knob. */
void paintLogFrequencyDial (juce::Graphics& g, juce::Rectangle<float> rect, const ParameterSpec& spec,
                            float value, bool hovered);

/** The Filter 3550's frequency dials. */
void paintFilter3550Dial (juce::Graphics& g, juce::Rectangle<float> rect, const ParameterSpec& spec,
                          float value, bool hovered);

/** The Lock-In 124A's knobs; parameter 0 turns its scale under a fixed index, the others point. */
void paintLockInKnob (juce::Graphics& g, juce::Rectangle<float> rect, const ParameterSpec& spec, float value,
                      int parameter, bool hovered);

/** The Trio Generator's bar-knob attenuator, placed from its own control rectangle. */
void paintTrioAttenuator (juce::Graphics& g, const ParameterSpec& spec, float value, bool hovered);

/** A stepped pointer knob, fluted dark or knurled metal (`metalStyle`). */
void paintSteppedInstrumentKnob (juce::Graphics& g, juce::Rectangle<float> rect, const ParameterSpec& spec,
                                 float value, bool hovered, bool metalStyle);

/** A pointer knob sweeping `halfSweep` of a half turn either side of twelve o'clock; a knob wider than 100
    gets a scale disc, frequency labels and a red index. `liveValue` places the modulation dot. */
void paintInstrumentKnob (juce::Graphics& g, juce::Rectangle<float> rect, const ParameterSpec& spec,
                          float value, bool hovered, bool modulated, float liveValue, bool lightInk,
                          float halfSweep);
} // namespace nodewharf
