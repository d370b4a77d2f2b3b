#pragma once

#include "document/FeedbackLoops.h"
#include "document/Patch.h"

namespace nodewharf
{
/** Any thread; allocates. Whether a patch may exist: "" when it is valid, else the user-facing message of
    the first check that fails. Nothing is repaired.
    `needsSampleDelay`, when given, becomes true only when the failure is an audio feedback loop (the connect
    operation then offers a Feedback Delay). `delayedCables`, when given, is cleared and, for a valid patch,
    receives the feedback cables and the cables that close control loops: all run one sample late. */
juce::String validatePatch (const Patch& patch, bool* needsSampleDelay = nullptr,
                            DelayedCables* delayedCables = nullptr);

/** Any thread. Poly voice mode is allowed: false for the modules that exist once per patch (audio and multi
    outputs, audio and sidechain inputs, MIDI Out, Tilt, Motion, Bounce Pad, Snapshot Switch). */
bool allowsPolyMode (Kind kind);

/** Any thread. `validatePatch` with the delayed cables, for the engine's compile step. */
juce::String patchValidationError (const Patch& patch, DelayedCables& delayedCables);

/** Any thread. An External Module's saved state is well formed: a valid identity, its own descriptor with
    1..8 outputs, at most 8 inputs and no parameter entries, at most 80 finite parameter values under
    valid keys, and a state block of at most 1 MiB. */
bool validateExternalModuleState (const ExternalModuleState& state);

/** Any thread. "" when the macro's value and every target fit the patch, else the message. */
juce::String validateMacroTargets (const Patch& patch, const Macro& macro);

/** Any thread. The element's id, kind, bounds, appearance, text and source fields are within their limits;
    only meters and lamps may name a source. Whether the source exists is `Patch::isValidMeterSource`. */
bool isValidPerformanceElement (const PerformanceElement& element);
} // namespace nodewharf
