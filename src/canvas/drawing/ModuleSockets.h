#pragma once

#include "faces/ModulePaintState.h"

namespace nodewharf
{
/** The colour of a socket's jack by its signal kind, at half alpha on a bypassed module. */
juce::Colour socketColour (int signal, bool bypassed);

/** Message thread. The module's input or output jacks in port order, each with its caption; the hovered
    socket is drawn highlighted. Returns the number of ports of that side. */
int paintModuleSockets (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state,
                        bool isOutput);
} // namespace nodewharf
