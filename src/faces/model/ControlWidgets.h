#pragma once

#include "catalogue/Kind.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
// The parts of a control around its rectangle: the widget strip a switch, selector or button group is drawn
// and clicked in, the value box under it and its caption. Panel units; pure; any thread.

/** The widget rectangle of a control; the canvas also writes a control's value text into it. The counts are
    those of `getControlBounds`, so the widget moves with its control. */
juce::Rectangle<float> getControlInteractionBounds (Kind kind, int param, int buttonCount = 4,
                                                    int channelCount = 0);

/** The control rectangle grown to enclose every option caption around it. */
juce::Rectangle<float> getControlBoundsWithLabels (Kind kind, int param, int stepCount = 32,
                                                   int buttonCount = 4, int channelCount = 0);

/** The 20-high value readout under a control (Pattern steps: the step's footer), for the counts of
    `getControlBounds`, so that a mixer's master readout stays under its knob. */
juce::Rectangle<float> getControlValueBoxBounds (Kind kind, int param, int stepCount = 32,
                                                 int buttonCount = 4, int channelCount = 0);

/** DIGITIMER's value boxes inside a control cell. */
juce::Rectangle<float> getDigitimerValueBounds (int param, juce::Rectangle<float> cell);

/** The caption strip of a control; empty for controls without a caption. */
juce::Rectangle<float> getControlCaptionBounds (Kind kind, int param, int stepCount = 32,
                                                int channelCount = 0);

/** The Sample Player's play button under its mode switch. */
juce::Rectangle<float> getSamplePlayButtonBounds();
} // namespace nodewharf
