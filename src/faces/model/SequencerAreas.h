#pragma once

#include "catalogue/Kind.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
// The step columns of Tap Echo and Pattern, the cells of the Step Sequencer, the Euclidean ring and the
// transport row of the modules with a run switch. Panel units; pure; any thread.

/** Steps, taps and columns of the sixteen-column displays. */
constexpr int sixteenColumnCount = 16;

/** Tap Echo's tap column i (0..15), shorter by its toggle row when `withToggles`. */
juce::Rectangle<float> getTapColumnBounds (int tap, bool withToggles);

/** The toggle under Tap Echo's tap column i. */
juce::Rectangle<float> getTapToggleBounds (int tap);

/** Pattern's step column i (0..15). */
juce::Rectangle<float> getPatternStepBounds (int step);

/** The Pattern step 0..15 under x; left of the display 0, right of it 15. */
int patternXToStep (float x);

/** The value bar of Pattern step i, between its header and its footer. */
juce::Rectangle<float> getPatternBarBounds (int step);

/** The footer of Pattern step i, where its value is written. */
juce::Rectangle<float> getPatternFooterBounds (int step);

/** The pitch cell of Step Sequencer step n (8 per row). */
juce::Rectangle<float> getStepCellBounds (int step);

/** The gate toggle at the top right of Step Sequencer step n's cell. */
juce::Rectangle<float> getStepGateToggleBounds (int step);

/** The marker of Euclidean step n on its ring; empty when n is not below `stepCount`. */
juce::Rectangle<float> getEuclideanStepBounds (int step, int stepCount);

/** The run button of a kind with a run switch; empty for the others. */
juce::Rectangle<float> getTransportButtonBounds (Kind kind);

/** The reset button right of the run button; empty with it. */
juce::Rectangle<float> getResetButtonBounds (Kind kind);

/** The clock-source selector right of the reset button, for kinds with both a run and a clock-source switch. */
juce::Rectangle<float> getClockSourceSelectorBounds (Kind kind);

/** The button at the top right of the Step and Euclidean Sequencers; empty for other kinds. */
juce::Rectangle<float> getSequencerCornerButtonBounds (Kind kind);

/** True for the clock-source (Free/Host) parameter of a kind with a run switch. */
bool isClockSourceParam (Kind kind, int param);

/** True for the run parameter, and for the clock-source parameter of a kind with a run switch. */
bool isTransportParam (Kind kind, int param);
} // namespace nodewharf
