#pragma once

#include "engine/kinds/KindSetup.h"

namespace nodewharf
{
// The VCA's and the mixers' set-up, pushes and display publishing; their render arms are in MixerArms.h.

/** Compile step: a mixer's channel layouts. Allocates. */
void applyMixerSettings (RuntimeModule& module, const KindSetup& setup);
/** Compile step: the CV mixer's input count. */
void applyCvMixerSettings (RuntimeModule& module, const KindSetup& setup);
/** Compile step: the XY mixer's patched inputs. */
void applyXyMixerSettings (RuntimeModule& module, const KindSetup& setup);
/** Compile step: the passive mixer's patched inputs. Allocates. */
void applyPassiveMixerSettings (RuntimeModule& module, const KindSetup& setup);

/** Compile step, a new processing state: the mixers' smoothing at `sampleRate`, while not bypassed. */
void setUpMixerState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
void setUpCvMixerState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
void setUpXyMixerState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
} // namespace nodewharf
