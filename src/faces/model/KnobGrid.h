#pragma once

#include "catalogue/Kind.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
// The knob grid most faces lay their controls on: a kind's columns across the panel, cells 114 high and rows
// 126 apart from 18 below the display. Panel units; pure; any thread.

/** Height of a knob cell and the distance between two rows of them. */
constexpr float knobCellHeight = 114.0f;
constexpr float knobRowPitch = 126.0f;

/** Columns of the kind's knob grid. */
int getKnobColumnCount (Kind kind);

/** Knob cell n: column n mod columns, row n div columns. */
juce::Rectangle<float> getKnobCellBounds (Kind kind, int cell);

/** The cell moved so that its bottom sits on the control floor; a cell 100 to 108 high is placed as if 108. */
juce::Rectangle<float> placeCellAtPanelBottom (Kind kind, juce::Rectangle<float> cell);

/** The cell of the kind's first knob (the rate of a tempo-synced kind). */
juce::Rectangle<float> getFirstKnobCellBounds (Kind kind);

/** The square of the knob circle in a control cell, sized by the cell's height. */
juce::Rectangle<float> getKnobDialBounds (juce::Rectangle<float> cell);

/** The 16 x 16 badge at the top right of the first knob's circle (the tempo-sync toggle). */
juce::Rectangle<float> getKnobModBadgeBounds (Kind kind);

/** The same badge on the Spring Reverb's knob in row 1, column 1. */
juce::Rectangle<float> getSpringReverbBadgeBounds();

/** The knob circle of parameter n: the dial of its control, or an instrument knob's own size. */
juce::Rectangle<float> getKnobBounds (Kind kind, int param);
} // namespace nodewharf
