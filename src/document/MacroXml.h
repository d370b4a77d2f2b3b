#pragma once

#include "document/Patch.h"

#include <set>

namespace nodewharf
{
/** Any thread. The parameter index a macro target stores in the file: the CV mixer's and quad mixers' file
    numbering of their first parameters, unchanged for every other kind. */
int macroTargetFileIndex (Kind kind, int parameterIndex);

/** Any thread. The inverse of `macroTargetFileIndex`. */
int macroTargetModuleIndex (Kind kind, int fileIndex);

/** Any thread. Writes "module", "parameter", "inverted", "bipolarAmount", the value list and the alternate
    list onto `element`; a "TARGET" gets its range from the caller. */
void writeMacroTarget (const Patch& patch, juce::XmlElement& element, const MacroTarget& target);

/** Any thread. Appends the target read from a "TARGET" or compact "MACRO" element; false, appending nothing,
    when a value list is malformed. The parameter stays in file numbering. */
bool readMacroTarget (const juce::XmlElement& element, std::vector<MacroTarget>& targets);

/** Any thread. Writes the list's ranges, entries and mode onto `element`. */
void writeMacroValueList (juce::XmlElement& element, const MacroValueList& list);

/** Any thread. Reads a list written by `writeMacroValueList`; false when malformed. */
bool readMacroValueList (const juce::XmlElement& element, MacroValueList& list);

/** Any thread. Writes the appearance's attributes that differ from the defaults. */
void writePerformanceAppearance (juce::XmlElement& element, const PerformanceAppearance& appearance);

/** Any thread. Reads an appearance; false when an attribute is malformed or the result is out of range. */
bool readPerformanceAppearance (const juce::XmlElement& element, PerformanceAppearance& appearance);

/** Any thread. Appends the "MACRO" element of one slot. */
void writeMacroElement (juce::XmlElement& graph, const Patch& patch, int slot);

/** Any thread. Reads one "MACRO" element into `patch`; `slotsRead` collects the slots of this graph.
    "" or the refusal message. */
juce::String readMacroElement (const juce::XmlElement& element, Patch& patch, std::set<int>& slotsRead);

/** Any thread. Appends the "UI_ELEMENT" of one performance element. */
void writePerformanceElement (juce::XmlElement& graph, const PerformanceElement& element);

/** Any thread. Reads one "UI_ELEMENT" into `patch`; "" or the refusal message. */
juce::String readPerformanceElement (const juce::XmlElement& element, Patch& patch);
} // namespace nodewharf
