#pragma once

#include "catalogue/ModuleDescriptor.h"

#include <initializer_list>

namespace nodewharf
{
/** A note output: a control socket with `isNote` set ("NOTE" of MIDI In, MIDI Transpose, the arpeggiator). */
PortSpec makeControlPortSpec (const juce::String& name);

/** The shared "offset" parameter: "Offset", "%", -1..1, default 0. */
ParameterSpec makeOffsetParameterSpec();

/** The shared tempo-division parameter "division" with its 21 choices from "8/1" to "1/64". */
ParameterSpec makeDivisionParameterSpec (int defaultIndex, const juce::String& name);

/** The shared "sync" parameter with the choices "Free" and "Sync", defaulting to "Sync" when asked. */
ParameterSpec makeSyncParameterSpec (bool syncByDefault);

/** Shorthands that keep the catalogue entries close to their tables. */
namespace spec
{
PortSpec audio (const juce::String& name, int32_t modulatedParameter = -1);
PortSpec control (const juce::String& name, int32_t modulatedParameter = -1);
PortSpec gate (const juce::String& name, int32_t modulatedParameter = -1);

/** A continuous parameter; `logarithmic` selects the logarithmic curve. */
ParameterSpec value (const juce::String& id, const juce::String& name, const juce::String& unit, float min,
                     float max, float defaultValue, bool logarithmic = false);
/** A whole-number parameter. */
ParameterSpec stepped (const juce::String& id, const juce::String& name, const juce::String& unit, float min,
                       float max, float defaultValue);
/** A choice parameter over 0 .. choices - 1. */
ParameterSpec choice (const juce::String& id, const juce::String& name, float defaultValue,
                      std::initializer_list<const char*> choices);
/** A choice parameter whose range differs from its choice count. */
ParameterSpec choice (const juce::String& id, const juce::String& name, float min, float max,
                      float defaultValue, const juce::StringArray& choices, bool isStepped = false);
} // namespace spec

/** Adds the `parameterFace` facts to each of the parameters. */
void markParameters (ModuleDescriptor& d, uint32_t facts, std::initializer_list<int> parameters);

/** Adds the `parameterFace` facts to every parameter from `first` on but `except`. */
void markParametersFrom (ModuleDescriptor& d, uint32_t facts, int first, int except = -1);

/** Adds the `parameterFace` facts to the parameters from `first` up to but not including `end`. */
void markParameterRange (ModuleDescriptor& d, uint32_t facts, int first, int end);

/** The letter of channel j counted from 0: "A", "B", "C" ... */
juce::String channelLetter (int channel);
} // namespace nodewharf
