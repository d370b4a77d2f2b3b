#pragma once

#include "engine/graph/EngineDisplayExchange.h"
#include "engine/kinds/KindSetup.h"
#include "engine/kinds/SlotPublisher.h"

namespace nodewharf
{
// The sequencers' code beside their render arms (in SequencerArms.h): compile-step set-up, rate and block
// pushes, resets and display publishing, as far as they need any. Compile-step functions run on the message
// thread and may allocate where they say so; the others run on the audio thread and never allocate.

/** Compile step: the step, euclidean and pattern sequencers' captured steps, length and direction, and the
    step and euclidean sequencers' mask of sounding steps. Allocates. */
void applySequencerSettings (RuntimeModule& module, const KindSetup& setup);

/** Rate set-up: the pattern builder's rate as a step per sample and its glide in samples at `sampleRate`. */
void updatePatternBuilderForSampleRate (RuntimeModule& module, double sampleRate, double bpm) noexcept;

/** Audio thread, block start: a step or euclidean sequencer voice adopts the edited pattern, evaluates its
    note again and takes the block's clock settings. */
void prepareStepSequencerBlock (RuntimeModule& module, const BlockRenderPass& pass) noexcept;
/** Audio thread, block start: a pattern builder voice takes a new glide length and the block's clock
    settings; the first voice adopts the edited pattern. */
void preparePatternBuilderBlock (RuntimeModule& module, const BlockRenderPass& pass) noexcept;

/** Audio thread, display: a sequencer's steps in use (the first voice's, random fills included) and their
    two pattern words for the canvas's value report; the captured steps before the first block. */
void reportSequencerSteps (const RuntimeModule& module, ValueReport& report) noexcept;

/** Display: the sequencers' current step as the status, the note they play and the progress through the
    step. */
void publishSequencerSlot (SlotPublisher& p) noexcept;
} // namespace nodewharf
