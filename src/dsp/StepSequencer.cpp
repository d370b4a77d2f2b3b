/*
 * Turns clock, reset and RANDOM levels into the notes, gates and pulses of one sequencer voice.
 * `stepSequencerTick` decides the step, whether it sounds and which note is held. The caller then
 * tunes that note and calls `stepSequencerOutputs`, or uses `stepSequencerProcessBlock`, which
 * leaves the tuning and the mapped test to it. Both output paths count down the same cycle pulse,
 * so a sample must go through just one of them.
 */
#include "dsp/StepSequencer.h"

#include "dsp/Rounding.h"

#include <algorithm>

namespace nodewharf
{
bool stepSequencerTick (StepSequencerVoice& v, uint32_t& randomState, const StepSequencerSettings& s,
                        const StepSequencerInputs& in) noexcept
{
    // The fill comes before the clock, so a step reached on this same sample already plays its new
    // value.
    const bool filled =
        s.randomPatched && v.pattern.randomizeOnTrigger (in.randomHigh, randomState, maxPatternSteps);

    const bool stepped = v.clock.tick (s.sampleRate, s.rateHz, s.steps, s.direction, s.gateWidth, s.running,
                                       s.external, in.clockHigh, in.resetHigh, in.position);
    const int step = v.clock.step;
    const int n = std::clamp (s.steps, 1, maxPatternSteps);

    if (s.euclidean && s.hitsRotatePatched)
    {
        // The controls count only at a step, so a moving CV does not rewrite the step being played.
        if (stepped || step < 0)
        {
            v.hitsLatch = in.hitsCv;
            v.rotateLatch = in.rotateCv;
        }
        // A full control value of 1 adds 32 hits: knob 4 with a latched 0.25 gives 12, then
        // limited to the step count.
        v.hitsInUse = roundHalfEvenInRange (s.hitsKnob + 32.0f * v.hitsLatch, 0, n);
        v.rotationInUse = roundHalfEvenInRange (s.rotateKnob + 31.0f * v.rotateLatch, 0, 31);
        v.sounds = step >= 0 && euclideanHit (step, n, v.hitsInUse, v.rotationInUse);
    }
    else
        v.sounds = step >= 0 && step < 32 && ((s.stepMask >> step) & 1u) != 0;

    // A fill counts as a change even on the same step, since it may have rewritten the value being
    // held.
    if (step == v.lastStep && ! filled && ! stepped && ! v.evaluateAgain)
        return false;

    v.lastStep = step;
    v.evaluateAgain = false;
    // A euclidean rest keeps the note of the last hit.
    if (step >= 0 && step < maxPatternSteps && (! s.euclidean || v.sounds))
        v.heldNote = roundHalfEven (v.pattern.values[(size_t) step]);
    return true;
}

StepSequencerOutputs stepSequencerOutputs (StepSequencerVoice& v, float transpose) noexcept
{
    StepSequencerOutputs out;
    out.note = v.tunedPitch + transpose;
    out.gate = v.clock.gate && v.sounds && v.mapped;
    out.clock = v.clock.clockOut;
    // Read before the countdown, so a count of 3 gives three high samples.
    out.cycle = v.clock.cycleTriggerSamples >= 1;
    if (v.clock.cycleTriggerSamples > 0)
        --v.clock.cycleTriggerSamples;
    return out;
}

void stepSequencerProcessBlock (StepSequencerVoice& v, uint32_t& randomState, const StepSequencerSettings& s,
                                const StepSequencerBlockInputs& in, const StepSequencerBlockOutputs& out,
                                int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        StepSequencerInputs sample;
        sample.clockHigh = in.clock[i] > 0.5f;
        sample.resetHigh = in.reset[i] > 0.5f;
        sample.randomHigh = in.random != nullptr && in.random[i] > 0.5f;
        sample.hitsCv = in.hitsCv != nullptr ? in.hitsCv[i] : 0.0f;
        sample.rotateCv = in.rotateCv != nullptr ? in.rotateCv[i] : 0.0f;
        sample.position = in.positions != nullptr ? in.positions + i : nullptr;
        stepSequencerTick (v, randomState, s, sample);

        out.heldNote[i] = v.heldNote;
        // `mapped` plays no part here, because the note is not yet tuned.
        out.gate[i] = v.clock.gate && v.sounds ? 1.0f : 0.0f;
        out.clock[i] = v.clock.clockOut ? 1.0f : 0.0f;
        out.cycle[i] = v.clock.cycleTriggerSamples >= 1 ? 1.0f : 0.0f;
        if (v.clock.cycleTriggerSamples > 0)
            --v.clock.cycleTriggerSamples;
    }
}
} // namespace nodewharf
