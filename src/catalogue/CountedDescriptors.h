#pragma once

#include "catalogue/ModuleDescriptor.h"

namespace nodewharf
{
// The module types whose sockets and parameters grow with a count set on the canvas. Each table holds one
// complete descriptor per allowed count, built on first use; the smallest form keeps its sockets and
// parameters at fixed indices and every further channel appends its own, so cables and values of a patch
// stay valid when the count changes. Any thread; the pointers live until the program exits, never null.

/** Mixer (Kinds 7, 26, 59, 60) for a channel count clamped to 2..8. Any other kind gives Kind 7's table. */
const ModuleDescriptor* getMixerDescriptor (Kind kind, int channelCount);

/** CV mixer (Kind 27) for a count clamped to 2..8, with the "A+B" and "C+D" submix outputs when asked. */
const ModuleDescriptor* getCvMixerDescriptor (int channelCount, bool withSubmixOutputs);

/** Passive mixer (Kind 87) for an input count clamped to 2..16. */
const ModuleDescriptor* getPassiveMixerDescriptor (int inputCount);

/** Sequential switch (Kind 52) for an input count clamped to 4..16. */
const ModuleDescriptor* getSequentialSwitchDescriptor (int inputCount);

/** Gate buttons (Kind 71) for a button count clamped to 1..8. */
const ModuleDescriptor* getGateButtonsDescriptor (int buttonCount);
} // namespace nodewharf
