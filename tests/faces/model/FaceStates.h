#pragma once

#include "document/ModuleRecord.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace nodewharf::test
{
/** One module record per face that looks different: every kind as placed, minimised where that changes it,
    at each count a resizable kind allows, with and without the CV Mixer's submix outputs, and the Euclidean
    Sequencer at a few step counts. */
std::vector<ModuleRecord> everyFaceState();

/** A short name of the state for failure messages. */
std::string describeState (const ModuleRecord& module);

/** The control arguments the canvas takes from the record. */
struct ControlCounts
{
    int steps = 32, buttons = 4, channels = 0;
};
ControlCounts controlCountsOf (const ModuleRecord& module);

/** A socket's rectangle, from the function that places it on the module's face. */
juce::Rectangle<float> socketBoundsOf (const ModuleRecord& module, int port, bool isOutput);

/** The module's panel at its current size, in panel units. */
juce::Rectangle<float> panelOf (const ModuleRecord& module);
} // namespace nodewharf::test
