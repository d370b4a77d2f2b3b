#pragma once

#include "document/ModuleRecord.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
struct CompensationStatus;

/** Message thread. The Host module's face body in panel units: a dark panel with the hosted plug-in's name
    and status, or, without a plug-in, an invitation to load one and what can be loaded. */
void paintHostFace (juce::Graphics& g, const ModuleRecord& module);

/** Any thread. The Host's plug-in offers inputs beyond its stereo pair: sockets 4, 5 and 14 upwards. */
bool hostOffersExtraInputs (const ModuleRecord& module);

/** The Host's latency line: what the patch's latency compensation is doing, and whether that deserves a
    warning. */
struct HostLatencyStatus
{
    juce::String text;
    bool warning = false;
};

/** Any thread; allocates. The latency line of a Host module from the engine's compensation status, the
    sample rate and the patch's compensation switch; times in milliseconds. */
HostLatencyStatus formatHostLatencyStatus (const ModuleRecord& module, const CompensationStatus& status,
                                           double sampleRate, bool compensationOn);

/** Message thread. The latency line at its place in the Host's footer, when that place meets the clip. */
void paintHostLatencyLine (juce::Graphics& g, const ModuleRecord& module, const HostLatencyStatus& status);

/** Message thread. The Host's footer: the separator, the INPUTS and OUTPUTS captions over its socket rows
    (the inputs spanning the extra inputs when the plug-in offers them) and the caption over the parameter
    CV inputs in `labelStyle`. */
void paintHostSocketPanel (juce::Graphics& g, const ModuleRecord& module, int labelStyle);
} // namespace nodewharf
