#pragma once

#include "catalogue/ModuleDescriptor.h"
#include "document/ModuleRecord.h"

#include <optional>

namespace nodewharf
{
// The text of the inline value editor: what it opens with and what a typed entry stands for. A typed number
// takes the unit it is written with, or the one the editor opened with. Pure; message thread; allocates.

/** The control's parameter as the editor limits it: the Feedback Delay's time in samples reaches two seconds
    at `sampleRate`. An index outside the module's parameters gives an empty parameter. */
ParameterSpec effectiveParameterSpec (const ModuleRecord& module, int control, double sampleRate);

/** The text the editor opens with for `value`. */
juce::String formatParameterForEditor (const ModuleRecord& module, int control, float value);

/** The value `typed` stands for, or none when it is no number or has a unit the parameter cannot take. A
    missing unit is the `openingText`'s; "%", "kHz", "ms", "us" convert to the parameter's own unit, and with
    `gainInDecibels` a decibel entry becomes a gain factor, at most the parameter's maximum. */
std::optional<double> parseParameterEntry (const juce::String& typed, const juce::String& openingText,
                                           const ParameterSpec& spec, bool gainInDecibels);
} // namespace nodewharf
