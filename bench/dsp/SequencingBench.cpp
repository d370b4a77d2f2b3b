/*
 * Times sequencing kernels one tick per iteration, so the item rate is ticks per second. Each
 * benchmark builds its voice and settings before the loop and then keeps ticking the same voice,
 * so the figures average the many samples between steps with the few on which a step falls. Where
 * a kernel leaves part of the work to its caller, such as storing the pitch of a new step, the
 * loop does that part too. The clocks are driven by a rate, by a song position or by an external
 * gate.
 */
#include "catalogue/entries/SequencerIndexes.h"
#include "dsp/Arpeggiator.h"
#include "dsp/ClockUtility.h"
#include "dsp/PatternBuilder.h"
#include "dsp/RandomNotes.h"
#include "dsp/SequencerClock.h"
#include "dsp/StepSequencer.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace nodewharf;

// Per-sample cost of the sequencing kernels, one module voice (the arpeggiator: one module) each, at
// 48 kHz with the rates of a busy patch: sixteenths at 120 BPM.
namespace
{
constexpr double fs = 48000.0;
// Four steps per beat at two beats per second; at 48 kHz one step lasts 6000 samples.
constexpr double stepRate = 8.0;

void BM_SequencerClockFree (benchmark::State& state)
{
    SequencerClock clock;
    // The last argument is null, so the clock gets no song position and has only the rate of 8 Hz
    // to go by.
    for (auto _ : state)
        benchmark::DoNotOptimize (
            clock.tick (fs, stepRate, 16, playDirection::forward, 0.5f, true, false, false, false, nullptr));
    state.SetItemsProcessed (state.iterations());
}

void BM_SequencerClockPosition (benchmark::State& state)
{
    SequencerClock clock;
    double beats = 0.0;
    for (auto _ : state)
    {
        // One sample's share of a beat at 120 BPM, 1/24000. A step of 0.25 beats therefore again
        // lasts 6000 samples.
        beats += 120.0 / (60.0 * fs);
        const auto p = clockPositionAt (beats, 0.25, true, false);
        // The rate is 0 here and the position is passed instead, recomputed for each sample, so
        // its cost is part of the figure.
        benchmark::DoNotOptimize (
            clock.tick (fs, 0.0, 16, playDirection::pendulum, 0.5f, true, false, false, false, &p));
    }
    state.SetItemsProcessed (state.iterations());
}

void BM_StepSequencer (benchmark::State& state)
{
    StepSequencerVoice voice;
    for (int i = 0; i < maxPatternSteps; ++i)
        voice.pattern.values[(size_t) i] = (float) (48 + i);
    StepSequencerSettings settings;
    settings.sampleRate = fs;
    settings.rateHz = stepRate;
    // Alternate bits set: of the lowest sixteen, the eight even-numbered ones, so neighbouring
    // steps are treated differently.
    settings.stepMask = 0x5555u;
    uint32_t random = 1;
    const StepSequencerInputs in;
    for (auto _ : state)
    {
        // When the tick returns true, the caller has to supply the pitch before the outputs are
        // read. The held note is copied unchanged, so no tuning cost is included.
        if (stepSequencerTick (voice, random, settings, in))
            voice.tunedPitch = voice.heldNote;
        benchmark::DoNotOptimize (stepSequencerOutputs (voice, 0.0f));
    }
    state.SetItemsProcessed (state.iterations());
}

void BM_EuclideanWithCv (benchmark::State& state)
{
    StepSequencerVoice voice;
    StepSequencerSettings settings;
    settings.sampleRate = fs;
    settings.rateHz = stepRate;
    settings.euclidean = true;
    settings.hitsRotatePatched = true;
    settings.hitsKnob = 5.0f;
    uint32_t random = 1;
    StepSequencerInputs in;
    // A steady CV on top of the knob's 5 hits, with the patched flag set, so the CV input takes
    // part in each tick.
    in.hitsCv = 0.1f;
    for (auto _ : state)
    {
        if (stepSequencerTick (voice, random, settings, in))
            voice.tunedPitch = voice.heldNote;
        benchmark::DoNotOptimize (stepSequencerOutputs (voice, 0.0f));
    }
    state.SetItemsProcessed (state.iterations());
}

void BM_PatternBuilderGlide (benchmark::State& state)
{
    PatternBuilderState voice;
    patternBuilderSyncHold (voice, 480);
    StepPattern pattern;
    // Runs through -0.6, -0.3, 0, 0.3 and 0.6 and starts again, so neighbouring steps always
    // differ and there is a distance to glide.
    for (int i = 0; i < 16; ++i)
        pattern.values[(size_t) i] = (float) (i % 5) * 0.3f - 0.6f;
    PatternBuilderSettings settings;
    // The fraction of a step covered per sample, 8 / 48000 or 1/6000.
    settings.increment = stepRate / fs;
    int i = 0;
    // The last argument is true on the first call and on each 64th after it, so work tied to that
    // flag is spread over 64 samples.
    for (auto _ : state)
        benchmark::DoNotOptimize (
            patternBuilderTick (voice, pattern, settings, false, false, nullptr, (i++ & 63) == 0));
    state.SetItemsProcessed (state.iterations());
}

void BM_ClockUtilitySwungTimes4 (benchmark::State& state)
{
    auto clock = std::make_unique<ClockUtilityState>();
    for (auto _ : state)
        benchmark::DoNotOptimize (clockUtilityTick (*clock, fs, 2.0, 7, 0.3f, 0.8f, 0.01f, 0.01f, false,
                                                    false, false, true, nullptr));
    state.SetItemsProcessed (state.iterations());
}

void BM_ClockUtilityExternalTimes3 (benchmark::State& state)
{
    auto clock = std::make_unique<ClockUtilityState>();
    int i = 0;
    for (auto _ : state)
    {
        // The gate is high for 100 samples in 6000, giving 8 pulses per second. It is already high
        // on the very first sample.
        const bool high = (i++ % 6000) < 100;
        benchmark::DoNotOptimize (
            clockUtilityTick (*clock, fs, 2.0, 6, 0.0f, 1.0f, 0.0f, 0.01f, true, high, false, true, nullptr));
    }
    state.SetItemsProcessed (state.iterations());
}

void BM_ArpeggiatorChordOfFour (benchmark::State& state)
{
    auto arp = std::make_unique<ArpeggiatorState>();
    // 0x90 is a MIDI note-on for the first channel. No note-off follows, so the four keys stay
    // down for the whole run.
    for (const int note : { 60, 64, 67, 71 })
        arp->handleMidi (0x90, (uint8_t) note, 100);
    ArpeggiatorSettings settings;
    settings.sampleRate = fs;
    settings.rateHz = stepRate;
    settings.direction = arpeggiatorDirection::upDown;
    settings.octaves = 2;
    for (auto _ : state)
    {
        // The results are left in the state's outputs, not returned, so the line below reads one
        // of them to keep the work alive.
        arpeggiatorTick (*arp, settings, false, false, nullptr, 0.0);
        benchmark::DoNotOptimize (arp->outputs[0].note);
    }
    state.SetItemsProcessed (state.iterations());
}

void BM_ArpeggiatorPlayOrderRebuilds (benchmark::State& state)
{
    // Every step after a new note: the worst case, a scan of the table and a sort.
    auto arp = std::make_unique<ArpeggiatorState>();
    // 32 held notes, 40 to 71, give the scan and the sort plenty to work on.
    for (int note = 40; note < 72; ++note)
        arp->handleMidi (0x90, (uint8_t) note, 100);
    ArpeggiatorSettings settings;
    settings.sampleRate = fs;
    settings.rateHz = stepRate;
    settings.order = arpeggiatorOrder::play;
    int i = 0;
    for (auto _ : state)
    {
        // Raised by hand once per 6000 samples, the length of a step, which asks for a rebuild
        // without timing a MIDI message.
        if (++i % 6000 == 0)
            arp->notesChanged = true;
        arpeggiatorTick (*arp, settings, false, false, nullptr, 0.0);
        benchmark::DoNotOptimize (arp->outputs[0].note);
    }
    state.SetItemsProcessed (state.iterations());
}

void BM_RandomNotes (benchmark::State& state)
{
    using namespace randomNotesModule;
    std::array<float, paramCount> v {};
    // These names are parameter indexes brought in by the using directive: rate is a slot in v,
    // while the sample rate is fs.
    v[rate] = (float) stepRate;
    v[noteMin] = 48.0f;
    v[noteMax] = 84.0f;
    v[velocityMin] = 64.0f;
    v[velocityMax] = 112.0f;
    v[width] = 0.5f;
    v[seed] = 1.0f;
    v[silence] = 0.2f;
    RandomNotesState voice;
    NoteRangeList list;
    // Built once before the loop, so its cost is not in the figure. The tick gets the same values
    // and the same 0xAB5, which keeps list and settings in agreement.
    MidiRangeState::updateSettings (list, v.data(), 0xAB5);
    for (auto _ : state)
        benchmark::DoNotOptimize (randomNotesTick (voice, fs, stepRate, v.data(), 0xAB5, false, false, false,
                                                   true, nullptr, 0, &list));
    state.SetItemsProcessed (state.iterations());
}
} // namespace

BENCHMARK (BM_SequencerClockFree);
BENCHMARK (BM_SequencerClockPosition);
BENCHMARK (BM_StepSequencer);
BENCHMARK (BM_EuclideanWithCv);
BENCHMARK (BM_PatternBuilderGlide);
BENCHMARK (BM_ClockUtilitySwungTimes4);
BENCHMARK (BM_ClockUtilityExternalTimes3);
BENCHMARK (BM_ArpeggiatorChordOfFour);
BENCHMARK (BM_ArpeggiatorPlayOrderRebuilds);
BENCHMARK (BM_RandomNotes);
