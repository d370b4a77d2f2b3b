#pragma once

#include "document/ModuleRecord.h"

#include <juce_core/juce_core.h>

namespace nodewharf
{
/** Longest saved state text of a hosted plug-in that a patch may carry: 64 MiB of Base64. A longer text is
    refused before anything is made from it. */
constexpr int maxHostedStateTextLength = 64 * 1024 * 1024;

/** Any thread. Appends "EXTERNAL" with the state's identity, ports, values and state block. */
void writeExternalModule (juce::XmlElement& moduleElement, const ExternalModuleState& state);

/** Any thread. Appends one `tag` child ("INPUT" or "OUTPUT") per port. */
void writeExternalPorts (juce::XmlElement& element, const juce::String& tag,
                         const std::vector<PortSpec>& ports);

/** Any thread; allocates. A new state of the type read from "EXTERNAL", or null when the element is malformed
    or the state is not a valid external module. */
std::shared_ptr<ExternalModuleState> readExternalModule (const juce::String& typeId,
                                                         const juce::XmlElement& element);

/** Message or state thread: takes the plug-in's saved state. Appends "HOSTED_PLUGIN" when the Host module
    holds a plug-in. */
void writeHostedPluginElement (juce::XmlElement& moduleElement, const ModuleRecord& module);

/** Any thread. Reads "HOSTED_PLUGIN" into the Host module: a new, not yet loaded plug-in from its description,
    state and parameter edits, and the CV assignments. "" or the refusal message. */
juce::String readHostedPluginElement (const juce::XmlElement& element, ModuleRecord& module);
} // namespace nodewharf
