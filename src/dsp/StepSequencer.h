#pragma once

#include "dsp/SequencerClock.h"
#include "dsp/StepPattern.h"

#include <cstdint>

namespace nodewharf
{
/** One voice of a step sequencer or euclidean sequencer: its clock, its copy of the pattern, and the note it
    holds with that note's tuning, which the render arm works out whenever the kernel evaluates the note.
    Plain and copyable; made with the module state, carried over with it. */
struct StepSequencerVoice
{
    SequencerClock clock;
    StepPattern pattern;
    /** The step's note, a whole number; kept while a euclidean step rests. */
    float heldNote = 60.0f;
    /** Set by the render arm from `heldNote`: its tuned pitch, and whether the tuning maps it. */
    float tunedPitch = 60.0f;
    bool mapped = true;
    /** The step whose note was last evaluated; `evaluateAgain` makes the next sample evaluate in any case
        (set by the engine at every block start, so a new tuning reaches the note). */
    int32_t lastStep = -1;
    bool evaluateAgain = true;
    /** The current step sounds. */
    bool sounds = false;
    /** Euclidean with HITS or OFFSET patched: the control values latched at the last step, and the hits and
        rotation they give (for the face). */
    float hitsLatch = 0.0f, rotateLatch = 0.0f;
    int32_t hitsInUse = 0, rotationInUse = 0;
};

/** What the render arm forms per block for a step or euclidean sequencer. */
struct StepSequencerSettings
{
    double sampleRate = 44100.0;
    /** Free rate, or the tempo's step rate while synced. */
    double rateHz = 8.0;
    /** N, and `playDirection` (the euclidean plays forward). */
    int steps = 16;
    int direction = playDirection::forward;
    float gateWidth = 0.5f;
    bool running = true;
    /** CLOCK has a cable. */
    bool external = false;
    bool randomPatched = false;
    /** Bit s when step s sounds (the step sequencer's gates, or the euclidean pattern of the knobs). */
    uint32_t stepMask = 0xFFFFFFFFu;
    /** Euclidean: a rest holds the note; with `hitsRotatePatched` the hits and rotation come from the knobs
        plus the latched controls instead of `stepMask`. */
    bool euclidean = false;
    bool hitsRotatePatched = false;
    float hitsKnob = 0.0f, rotateKnob = 0.0f;
};

/** One sample's inputs: gate levels already compared with 0.5 (clock and reset false while unpatched),
    the HITS and OFFSET control values (0 unpatched), and the position while synced to the tempo. */
struct StepSequencerInputs
{
    bool clockHigh = false, resetHigh = false, randomHigh = false;
    float hitsCv = 0.0f, rotateCv = 0.0f;
    const ClockPosition* position = nullptr;
};

/** The outputs of one sample. */
struct StepSequencerOutputs
{
    float note = 60.0f;
    bool gate = false, clock = false, cycle = false;
};

/** Audio thread; never allocates, locks or throws. Fills the pattern on a RANDOM edge (from the module's
    `randomState`), runs the clock and finds whether the step sounds; returns true when the note was
    evaluated again, after which the arm sets `tunedPitch` and `mapped` from `heldNote`. */
bool stepSequencerTick (StepSequencerVoice& voice, uint32_t& randomState,
                        const StepSequencerSettings& settings, const StepSequencerInputs& in) noexcept;

/** Audio thread, after the arm tuned the note. NOTE = tuned pitch + `transpose` (semitones), GATE = the
    clock's gate on a sounding, mapped step, CLOCK = the clock pulse, CYCLE = the pass-start pulse, which it
    then counts down. */
StepSequencerOutputs stepSequencerOutputs (StepSequencerVoice& voice, float transpose) noexcept;

/** The inputs of a block, one value per sample: gate levels (high above 0.5; zeros while unpatched), the
    HITS and OFFSET controls (null while neither has a cable) and the positions while synced, else null. */
struct StepSequencerBlockInputs
{
    const float* clock = nullptr;
    const float* reset = nullptr;
    const float* random = nullptr;
    const float* hitsCv = nullptr;
    const float* rotateCv = nullptr;
    const ClockPosition* positions = nullptr;
};

/** The outputs of a block before tuning: the held note (a whole number), the gate of a sounding step (1 or
    0), CLOCK and CYCLE. The arm makes NOTE = tuned pitch of the held note + transpose and keeps the gate
    only where the tuning maps the note; the tuning holds for the block, so this is what the ticks give. */
struct StepSequencerBlockOutputs
{
    float* heldNote = nullptr;
    float* gate = nullptr;
    float* clock = nullptr;
    float* cycle = nullptr;
};

/** Audio thread. `stepSequencerTick` and `stepSequencerOutputs` over `n` samples, the note left untuned.
    `randomState` is the voice's own random word; a word that several voices shared would see their fills
    in voice order per block rather than in sample order. */
void stepSequencerProcessBlock (StepSequencerVoice& voice, uint32_t& randomState,
                                const StepSequencerSettings& settings, const StepSequencerBlockInputs& in,
                                const StepSequencerBlockOutputs& out, int n) noexcept;
} // namespace nodewharf
