/*
 * Turns the step, euclidean and pattern builder sequencers' settings into the fields their
 * renderers read for each sample. The compile step captures steps, length, direction and gate mask
 * into the record, and the rate set-up adds the pattern builder's timing. Each block start then
 * brings the pattern into the voice's state and combines record, cables and transport into one
 * settings struct. Reporting and publishing read back the live pattern and position for the face.
 */
#include "engine/kinds/SequencerKinds.h"

#include "catalogue/entries/SequencerIndexes.h"
#include "dsp/Rounding.h"
#include "engine/kinds/OutputPairs.h"
#include "engine/runtime/ModuleRuntime.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
// The three sequencers keep their clock, reset and random inputs, and their length, at the same index.
static_assert ((int) euclideanModule::clock == stepSequencerModule::clock
               && (int) patternBuilderModule::clock == stepSequencerModule::clock
               && (int) euclideanModule::reset == stepSequencerModule::reset
               && (int) patternBuilderModule::reset == stepSequencerModule::reset
               && (int) euclideanModule::random == stepSequencerModule::random
               && (int) patternBuilderModule::random == stepSequencerModule::random);

/** Block start: the steps sit on the tempo's grid while synced with CLOCK open; they run while Run is on
    and, when they follow the host, the host plays (or says nothing of its transport). */
bool takeClockSettings (RuntimeModule& module, const BlockRenderPass& pass, int sync, int host, int run)
{
    // `sync`, `host` and `run` are indexes into the values, not the settings themselves, since
    // each kind keeps them at its own places.
    const auto& v = module.values;
    auto& fields = module.sequencers;
    const bool clockPatched = hasCables (module, stepSequencerModule::clock);
    // This and followHost are side effects the renderer depends on: sequencerPosition reads both
    // for every sample, so this function must run before the block is rendered.
    fields.usePosition = ! clockPatched && v[(size_t) sync] > 0.5f;
    fields.followHost = v[(size_t) host] > 0.5f;
    // A patched CLOCK overrides the transport: with Run and host following on and the host
    // stopped, the sequencer still runs from its cable. Without the cable it stops, even when Sync
    // is off.
    return v[(size_t) run] > 0.5f && (! fields.followHost || clockPatched || pass.transport.isPlaying);
}

void adoptPattern (StepPattern& pattern, const StepBlock& steps) noexcept
{
    // This is called at every block start, so the copy has to depend on the revision; copying
    // unconditionally would overwrite a RANDOM fill one block after it was made.
    copySequencePatternIfChanged (pattern, steps.stepRevision, steps.steps, steps.stepLocks);
}
} // namespace

void applySequencerSettings (RuntimeModule& module, const KindSetup& setup)
{
    using stepSequencerModule::length, stepSequencerModule::direction;
    static_assert ((int) euclideanModule::length == length && (int) patternBuilderModule::length == length
                   && (int) patternBuilderModule::direction == direction);

    const auto& record = setup.record;
    const auto& v = record.values;
    auto& sequencer = module.sequencers;
    sequencer.sequencerSteps = captureSequencerSteps (record);
    // The length is only rounded here. The block functions clamp it before a tick uses it.
    sequencer.stepCount = roundedValue (v[length]);
    // The euclidean sequencer has no direction setting, so its record is fixed to forward and that
    // index is not read.
    sequencer.stepDirection = record.kind == kind::euclidean ? 0 : roundedValue (v[direction]);
    // Bits are only ever added, so the mask must start at 0, as it does in new fields. Gates on at
    // steps 0 and 2 give 1 + 4 = 5. The 32-bit mask limits step indexes to 31.
    if (record.kind == kind::stepSequencer)
        for (int k = 0; k < stepSequencerModule::stepCount; ++k)
            if (v[(size_t) stepSequencerModule::gateParam (k)] > 0.5f)
                sequencer.stepGateMask |= 1u << k;
    // This mask comes from the knobs alone. With HITS or OFFSET patched, the knob values also go
    // into the block settings, beside the CV the renderer reads for each sample.
    if (record.kind == kind::euclidean)
    {
        const auto hits = roundedValue (v[euclideanModule::hits]);
        const auto rotation = roundedValue (v[euclideanModule::rotate]);
        for (int k = 0; k < euclideanModule::stepCount; ++k)
            if (euclideanHit (k, sequencer.stepCount, hits, rotation))
                sequencer.stepGateMask |= 1u << k;
    }
}

void updatePatternBuilderForSampleRate (RuntimeModule& module, double fs, double) noexcept
{
    const auto& v = module.values;
    // Both results depend on the sample rate and must be worked out again when it changes. At
    // 48000 Hz, a rate of 4 gives 1/12000 of a step per sample, and a glide of 0.1 s gives 4800
    // samples.
    module.sequencers.patternStep = (double) v[patternBuilderModule::rate] / fs;
    module.sequencers.patternGlideLength = std::llrint ((double) v[patternBuilderModule::glide] * fs);
}

void prepareStepSequencerBlock (RuntimeModule& module, const BlockRenderPass& pass) noexcept
{
    auto* state = module.processingState.get();
    // A bypassed module keeps its old settings and pattern; the renderer doesn't read them then,
    // but clears the clock and writes zeros.
    if (state == nullptr || module.bypassed)
        return;
    const bool euclidean = module.kind == kind::euclidean;
    auto& fields = module.sequencers;
    auto& voice = state->sequencers.stepSequencer;
    adoptPattern (voice.pattern, fields.sequencerSteps);
    voice.evaluateAgain = true;

    const auto& v = module.values;
    auto& s = fields.stepSettings;
    // The two branches look alike, but `sync`, `host`, `run` and `width` resolve to a different
    // index in each namespace, so they can't be merged as written.
    if (euclidean)
    {
        using namespace euclideanModule;
        s.running = takeClockSettings (module, pass, sync, host, run);
        s.gateWidth = v[width];
        // One cable is enough to turn on CV reading; the unpatched one of the pair then reads as
        // 0.
        s.hitsRotatePatched = hasCables (module, hitsCv) || hasCables (module, rotateCv);
        s.hitsKnob = v[hits];
        s.rotateKnob = v[rotate];
    }
    else
    {
        using namespace stepSequencerModule;
        s.running = takeClockSettings (module, pass, sync, host, run);
        s.gateWidth = v[width];
    }
    s.sampleRate = state->sampleRate;
    s.rateHz = module.syncedRate;
    // A length of 0 becomes 1, so the sequencer has at least one step to play, and the upper bound
    // keeps it within the pattern's storage.
    s.steps = std::clamp (fields.stepCount, 1, maxPatternSteps);
    s.direction = std::clamp (fields.stepDirection, 0, 2);
    // This is the same cable test as in takeClockSettings, so an external clock and the tempo grid
    // are never both in use.
    s.external = hasCables (module, stepSequencerModule::clock);
    s.randomPatched = hasCables (module, stepSequencerModule::random);
    s.stepMask = fields.stepGateMask;
    s.euclidean = euclidean;
}

void preparePatternBuilderBlock (RuntimeModule& module, const BlockRenderPass& pass) noexcept
{
    using namespace patternBuilderModule;
    auto* state = module.processingState.get();
    if (state == nullptr || module.bypassed)
        return;
    auto& fields = module.sequencers;
    auto& builder = state->sequencers.patternBuilder;
    // The renderer hands the first voice's pattern to every voice, so a copy in the other voices
    // would go unused.
    if (module.voiceIndex == 0)
        adoptPattern (builder.pattern, fields.sequencerSteps);
    patternBuilderSyncHold (builder, fields.patternGlideLength);

    auto& s = fields.patternSettings;
    // The increment comes from updatePatternBuilderForSampleRate, which therefore has to run
    // before the first block.
    s.increment = fields.patternStep;
    s.steps = std::clamp (fields.stepCount, 1, stepCount);
    s.direction = std::clamp (fields.stepDirection, 0, 2);
    s.running = takeClockSettings (module, pass, sync, host, run);
    s.external = hasCables (module, clock);
    s.offset = module.values[offset];
}

void reportSequencerSteps (const RuntimeModule& module, ValueReport& report) noexcept
{
    report.moduleId = module.moduleId;
    const auto* state = module.processingState.get();
    // The state's pattern is preferred because RANDOM fills change only that copy. For a pattern
    // builder they are in the first voice's state, so the caller should pass that voice's record
    // to report them.
    const auto* pattern = state == nullptr                      ? nullptr
                          : module.kind == kind::patternBuilder ? &state->sequencers.patternBuilder.pattern
                                                                : &state->sequencers.stepSequencer.pattern;
    if (pattern != nullptr && pattern->valid)
    {
        report.patternId = pattern->patternKey;
        report.patternVersion = pattern->randomSerial;
        for (size_t s = 0; s < 32; ++s)
            report.values[s] = pattern->values[s];
        return;
    }
    // Without a valid live pattern the captured steps are reported, with the two revision words in
    // place of the pattern's key and fill serial. As above, all 32 values are sent whatever the
    // length.
    const auto& steps = module.sequencers.sequencerSteps;
    report.patternId = steps.stepRevision[0];
    report.patternVersion = steps.stepRevision[1];
    for (size_t s = 0; s < 32; ++s)
        report.values[s] = steps.steps[s];
}

void publishSequencerSlot (SlotPublisher& p) noexcept
{
    if (! p.facePublished())
        return;
    publishStandardWords (p);
    // The note is set by the step and euclidean renderer when it publishes; the pattern builder's
    // renderer doesn't write it.
    p.slot.noteValue = p.state->render.note;
}
} // namespace nodewharf
