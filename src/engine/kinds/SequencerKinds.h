#pragma once

#include "engine/graph/EngineDisplayExchange.h"
#include "engine/kinds/KindSetup.h"

namespace nodewharf
{
// The sequencers' code beside their render arms (not written yet): compile-step set-up, rate and block
// pushes, resets and display publishing, as far as they need any. Compile-step functions run on the message
// thread and may allocate where they say so; the others run on the audio thread and never allocate.

/** Compile step: the step, euclidean and pattern sequencers' captured steps, length and direction, and the
    step sequencer's gate mask. Allocates. */
void applySequencerSettings (RuntimeModule& module, const KindSetup& setup);

/** Rate set-up: the pattern builder's rate as a step per sample and its glide in samples at `sampleRate`. */
void updatePatternBuilderForSampleRate (RuntimeModule& module, double sampleRate, double bpm) noexcept;

/** Audio thread, display: a sequencer's steps and their revision for the canvas's value report. */
void reportSequencerSteps (const RuntimeModule& module, ValueReport& report) noexcept;
} // namespace nodewharf
