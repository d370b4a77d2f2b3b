#pragma once

#include "document/ModuleRecord.h"

#include <juce_graphics/juce_graphics.h>

/** The controls of the test instruments, each with its caption and its readout or option captions: dials and
    knobs, lit push-button groups, lever switches, the 3550's function selector, toggle buttons and value
    boxes, on the geometry the canvas hit-tests. Panel units; message thread. */
namespace nodewharf
{
/** Control `n` of `module`. `displayValue` is what a large dial shows (the live readout or the value), or for
    a small knob its modulated value; `frequency` the Trio Generator's shown frequency (0 for the others). */
void paintInstrumentControl (juce::Graphics& g, const ModuleRecord& module, int n, bool hovered,
                             bool modulated, float displayValue, float frequency, bool pressed);

/** The captions of a selector's options, the selected one in amber. */
void paintInstrumentOptionLabels (juce::Graphics& g, const ModuleRecord& module, int n);

/** A column of lit push buttons, one per option, or the Trio Generator's lamp column. */
void paintInstrumentButtonGroup (juce::Graphics& g, const ModuleRecord& module, int n, bool hovered);
} // namespace nodewharf
