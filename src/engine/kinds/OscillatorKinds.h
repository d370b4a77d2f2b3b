#pragma once

#include "engine/kinds/KindSetup.h"
#include "engine/kinds/SlotPublisher.h"

namespace nodewharf
{
// The oscillators' and the noise source's code beside their render arms (in OscillatorArms.h): compile-step
// set-up, rate and block pushes, resets and display publishing, as far as they need any. Compile-step
// functions run on the message thread and may allocate where they say so; the others run on the audio thread
// and never allocate.

/** Compile step: the oscillator's patched inputs. */
void applyOscillatorSettings (RuntimeModule& module, const KindSetup& setup);
/** Compile step: the simple and complex oscillators' patched inputs and outputs. */
void applySimpleOscillatorSettings (RuntimeModule& module, const KindSetup& setup);
void applyComplexOscillatorSettings (RuntimeModule& module, const KindSetup& setup);
/** Compile step: the wavetable oscillator's patched inputs and its increment cache, prepared from its values. */
void applyWavetableOscillatorSettings (RuntimeModule& module, const KindSetup& setup);

/** Compile step, a new processing state: the noise generators at `sampleRate`. */
void setUpNoiseState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
/** Compile step, a new processing state: the complex oscillator's kernel, while not bypassed. Allocates. */
void setUpComplexOscillatorState (GraphEngine::Runtime& state, const RuntimeModule& module,
                                  double sampleRate);

/** Rate set-up: the complex oscillator's settings from its values. */
void updateComplexOscillatorForSampleRate (RuntimeModule& module, double sampleRate, double bpm) noexcept;

/** Display: the oscillator's, the simple oscillator's and the noise's display phase with the standard words. */
void publishOscillatorSlot (SlotPublisher& p) noexcept;
} // namespace nodewharf
