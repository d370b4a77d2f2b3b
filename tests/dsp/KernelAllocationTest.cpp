/*
 * Runs the audio kernels through thousands of ticks under an allocation counter and expects a
 * count of 0. The tests share one shape: for three sample rates, states, parameter arrays and
 * heap-held objects are made first, the counter is constructed after them, and one loop then ticks
 * the kernels with changing gates, triggers and optional pointers to reach their different
 * branches. Set-up that may allocate therefore belongs above the counter. What the kernels compute
 * is not compared with expected values here.
 */
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/PadsMotionIndexes.h"
#include "catalogue/entries/SequencerIndexes.h"
#include "dsp/AdsrEnvelope.h"
#include "dsp/AdvancedLfo.h"
#include "dsp/Arpeggiator.h"
#include "dsp/ClockUtility.h"
#include "dsp/CvMixer.h"
#include "dsp/CvShaper.h"
#include "dsp/DahdEnvelope.h"
#include "dsp/GranularFx.h"
#include "dsp/GranularOscillator.h"
#include "dsp/LogicComparator.h"
#include "dsp/MidiRange.h"
#include "dsp/MixerChannel.h"
#include "dsp/MultimodeFilter.h"
#include "dsp/PatternBuilder.h"
#include "dsp/Quantizer.h"
#include "dsp/RandomModule.h"
#include "dsp/RandomNotes.h"
#include "dsp/SampleHold.h"
#include "dsp/SamplePlayer.h"
#include "dsp/SequentialSwitch.h"
#include "dsp/SineTable.h"
#include "dsp/Slew.h"
#include "dsp/SlopePair.h"
#include "dsp/SnapshotSwitch.h"
#include "dsp/StepSequencer.h"
#include "dsp/XyMixer.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

using namespace nodewharf;

// The kernels run on the audio thread: once prepared, ticking them must never reach the heap.
TEST (KernelAllocation, PreparedKernelsTickWithoutAllocating)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        MultimodeFilterPair filter;
        multimodeFilterPairPrepare (filter, rate);
        AdsrState adsr;
        adsrPrepare (adsr, rate);
        adsrSetParameters (adsr, 0.001f, 0.01f, 0.5f, 0.01f);
        DahdState dahd;
        dahdPrepare (dahd, rate);
        dahdSetTimes (dahd, 0.001f, 0.001f, 0.01f, 0.001f);
        fennick::EnvelopeCurveSet curves;
        fennick::envelopeCurveSetShape (curves[0], 0.5f);
        MixerState mixer;
        mixerPrepare (mixer, rate);
        CvMixerState cvMixer;
        cvMixerPrepare (cvMixer, rate);
        XyMixerState xyMixer;
        xyMixerPrepare (xyMixer, rate);

        const float bends[] = { -0.3f, 0.2f, 0.1f };
        const float cvParameters[] = { 1.0f, -1.0f, 0.5f, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f };
        const float xyParameters[] = { 0.3f, 0.6f, 0.75f, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f };
        const float inputs[] = { 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f };

        // The place of this line matters: set-up above it may use the heap, and from here to the
        // check below only the ticks run.
        test::AllocationCounter allocations;
        float outL = 0.0f, outR = 0.0f;
        for (int i = 0; i < 4096; ++i)
        {
            MultimodeFilterSettings settings;
            // Evaluated from left to right: the quarter of the loop times 3, then the remainder.
            // For i = 2048 that is 2 * 3 = 6, modulo the count of modes.
            settings.mode = (i / 1024) * 3 % multimodeResponse::count;
            // Rises by 20 Hz per tick from 200 to 10420 Hz and falls back after 512 ticks, so the
            // filter meets a new cutoff at each tick, large jumps included.
            settings.cutoff = 200.0f + (float) (i % 512) * 20.0f;
            settings.resonance = 0.95f;
            multimodeFilterPairTick (filter, inputs[i % 8], -inputs[i % 8], i > 2000, settings, outL, outR);

            const bool gate = (i / 300) % 2 == 0;
            // The caller finds the edges for the ADSR: on and off are called only when the gate
            // differs from gateWasHigh, which is updated afterwards. Updating it first would hide
            // the edge. The DAHD is given the gate level in its tick instead.
            if (gate != adsr.gateWasHigh)
                gate ? adsrGateOn (adsr) : adsrGateOff (adsr);
            adsr.gateWasHigh = gate;
            // Even ticks pass the bends and odd ticks null, so the envelope runs both with and
            // without them.
            adsrTick (adsr, &curves, i % 2 == 0 ? bends : nullptr);
            dahdTick (dahd, gate, i % 1000 == 0, &curves, bends);

            mixerChannelPan (mixer.channels[(size_t) (i % 8)], 0.5f, sineLookup (i * 0.001), 1.0f, 0.0f,
                             mixer.k, i % 2 == 0);
            // 2 + i % 7 runs from 2 to 8, so it stays within the eight entries of inputs.
            cvMixerInputs (cvMixer, inputs, cvParameters, 0b101, 2 + i % 7, true);
            cvMixerApplyGains (cvMixer, inputs, true);
            xyMixerSettings (xyMixer, { monoCableSample (outL), monoCableSample (outR), {}, {} },
                             inputs[i % 8], 0.0f, xyParameters);
        }
        EXPECT_EQ (allocations.count(), 0u);
    }
}

// The modulators, sequencers, clocks and note and logic tools: the heap-held states (arpeggiator, clock
// utility) are made first, as the compile step makes them; then no tick reaches the heap, MIDI, pattern
// fills and restarts included.
TEST (KernelAllocation, ModulatorsSequencersAndToolsTickWithoutAllocating)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        RandomModuleState random;
        RandomModuleSettings randomSettings;
        // The loop lasts 4096 ticks, which is only 43 ms at 96 kHz. At 40 Hz a period is 25 ms, so
        // one still fits; at a slow rate the loop could end before anything steps. The other rates
        // of 30 to 50 Hz below serve the same end.
        randomSettings.rate = 40.0f;
        randomSettings.loop = 4;
        randomSettings.mutation = 0.5f;
        AdvancedLfoVoice lfo;
        advancedLfoVoicePrepare (lfo, rate, 7);
        std::array<float, AdvancedLfo::pointCount> points {};
        points[3] = 1.0f;
        AdvancedLfoVoiceSettings lfoSettings;
        lfoSettings.rateHz = 30.0;
        lfoSettings.randomShape = true;
        // A raw pointer into the local array, so points has to live as long as these settings are
        // in use.
        lfoSettings.points = points.data();
        lfoSettings.delaySeconds = 0.01f;
        SlopePairState slopes;
        slopePairPrepare (slopes, rate);
        std::array<float, slopePairModule::paramCount> slopeParameters {};
        slopeParameters[slopePairModule::rate] = 50.0f;
        slopeParameters[slopePairModule::ratioB] = 2.0f;
        slopeParameters[slopePairModule::link] = 1.0f;
        SlewState slew;
        slewInit (slew, rate);
        std::array<float, cvShaperModule::paramCount> shaperParameters {};
        shaperParameters[cvShaperModule::preset] = 3.0f;
        const auto curve = buildCvShaperCurve (shaperParameters.data());

        StepSequencerVoice sequencer;
        StepSequencerSettings sequencerSettings;
        sequencerSettings.sampleRate = rate;
        sequencerSettings.rateHz = 40.0;
        sequencerSettings.randomPatched = true;
        uint32_t moduleRandom = 1;
        PatternBuilderState pattern;
        patternBuilderSyncHold (pattern, 20);
        PatternBuilderSettings patternSettings;
        // The increment is per sample: 40 a second at 48 kHz gives 40 / 48000 = 0.00083.
        patternSettings.increment = 40.0 / rate;
        auto clockUtility = std::make_unique<ClockUtilityState>();
        auto arpeggiator = std::make_unique<ArpeggiatorState>();
        ArpeggiatorSettings arpeggiatorSettings;
        arpeggiatorSettings.sampleRate = rate;
        arpeggiatorSettings.rateHz = 40.0;
        arpeggiatorSettings.order = arpeggiatorOrder::play;

        QuantizerState quantizer;
        QuantizerSettings quantizerSettings;
        quantizerSettings.sampleRate = rate;
        std::array<float, randomNotesModule::paramCount> noteParameters {};
        noteParameters[randomNotesModule::noteMin] = 40.0f;
        noteParameters[randomNotesModule::noteMax] = 80.0f;
        noteParameters[randomNotesModule::velocityMax] = 127.0f;
        noteParameters[randomNotesModule::width] = 0.5f;
        noteParameters[randomNotesModule::silence] = 0.2f;
        MidiRangeState midiRange;
        RandomNotesState randomNotes;
        LogicState logic;
        SampleHoldState sampleHold;
        SwitchState sequentialSwitch;
        SnapshotSwitchState snapshotSwitch;

        test::AllocationCounter allocations;
        for (int i = 0; i < 4096; ++i)
        {
            // 50 ticks high and 50 low, starting high, so a rising edge comes once in 100 ticks.
            // The resets at 0, 1500 and 3000 fall on such edges, which puts a clock and a reset
            // into the same tick.
            const bool clock = (i / 50) % 2 == 0;
            const bool reset = i % 1500 == 0;
            const auto x = sineLookup (i * 0.0007);
            const auto position = clockPositionAt (i * 0.001, 0.25, true, false);

            randomModuleTick (random, rate, randomSettings, i > 2000, clock, reset, false, nullptr);
            advancedLfoVoiceTick (lfo, lfoSettings, clock, reset, nullptr, 0.0);
            slopePairTick (slopes, slopeParameters.data(), monoCableSample (x), {}, reset, false, false,
                           nullptr);
            slewTick (slew, x, 0.01f, 0.02f);
            cvShaperTick (curve, false, true, x);

            stepSequencerTick (sequencer, moduleRandom, sequencerSettings,
                               { false, reset, clock, 0.0f, 0.0f, nullptr });
            stepSequencerOutputs (sequencer, 0.0f);
            // The fill comes before the tick, which is handed the same pattern, so a new fill is
            // already in place when the tick reads it.
            pattern.pattern.randomizeCvOnTrigger (clock, moduleRandom, 16);
            patternBuilderTick (pattern, pattern.pattern, patternSettings, false, reset, &position,
                                i % 64 == 0);
            clockUtilityTick (*clockUtility, rate, 30.0, 7, 0.3f, 0.8f, 0.001f, 0.002f, false, false, reset,
                              true, nullptr);
            // 0x90 is a note-on. For multiples of 300, i % 40 is 0 or 20, so the notes alternate
            // between 40 and 60. No note-off is sent; notes end by the message below.
            if (i % 300 == 0)
                arpeggiator->handleMidi (0x90, (uint8_t) (40 + i % 40), 100);
            // Controller 123 is MIDI's all notes off. At ticks 0 and 2100 it directly follows a
            // note-on.
            if (i % 700 == 0)
                arpeggiator->handleMidi (0xB0, 123, 0);
            arpeggiatorTick (*arpeggiator, arpeggiatorSettings, false, reset, nullptr, 0.0);

            // For x from -1 to 1 the pitch covers notes 36 to 84.
            quantizerTick (quantizer, quantizerSettings, 60.0f + 24.0f * x, true);
            // The pointer starts at noteMin within the random notes' array, so the range module
            // sees the entries from there on. Reordering those indices would change its parameters
            // too.
            midiRangeModuleTick (midiRange, noteParameters.data() + randomNotesModule::noteMin, 0xAB5,
                                 { 60.0f + 24.0f * x, 1.0f, 0.5f });
            randomNotesTick (randomNotes, rate, 40.0, noteParameters.data(), 0xFFF, false, false, reset, true,
                             nullptr, 1, nullptr);
            logicComparatorTick (logic, x, 0.2f, logicOperation::xorGate, 0.1f, 0.05f, rate);
            sampleHoldTick (sampleHold, monoCableSample (x), clock, reset, sampleHoldMode::sample, 0.0f,
                            false, rate);
            sequentialSwitchTick (sequentialSwitch, clock, reset, false, 0.0f, 8, playDirection::pendulum,
                                  rate);
            // The two masks share no bit: bits 0 and 2 rise when the clock goes high and bit 1
            // when it goes low, so both clock edges bring a new trigger.
            snapshotSwitchRisingTriggers (snapshotSwitch, clock ? 0b101u : 0b010u);
        }
        EXPECT_EQ (allocations.count(), 0u);
    }
}

// The sample and grain kernels, with grains starting and ending at the cap of 48 and the sample read
// through every path of the resampler.
TEST (KernelAllocation, SampleAndGrainKernelsTickWithoutAllocating)
{
    SampleData sample;
    sample.sampleRate = 44100.0;
    sample.audio.setSize (2, 20000);
    for (int n = 0; n < 20000; ++n)
        for (int c = 0; c < 2; ++c)
            sample.audio.setSample (c, n, std::sin (0.01f * (float) (n + 100 * c)));
    // Done once, after the audio is filled and before the first counter exists; the kernels at the
    // three rates then read the same sample.
    buildSampleOctaves (sample);

    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        SamplePlayerState player;
        GranularOscillator withSample (rate, 1, 0), sine (rate, 1, 1);
        GranularFx fx (rate, 2, 0);
        const auto longest =
            granularOscillatorParameters (12.0f, 0.5f, 200.0f, 1.0f, 1.0f, 72.0f, 0.0f, 0.0f);
        // Used both for the grains started by hand and for the ticks. With the cap of 48, the loop
        // below starts 46 and leaves two places for the ticks to fill.
        const auto fxLongest = granularFxParameters (500.0f, 200.0f, 24.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);

        // The effect's density alone never fills it: its first grains are started by hand.
        for (int g = 0; g < maxLiveGrains - 2; ++g)
            fx.spawnGrain (fxLongest);

        // Keeps the highest live count seen in the three granular kernels, so that the test cannot
        // pass with loads that stay below the cap.
        int most = 0;
        test::AllocationCounter allocations;
        for (int i = 0; i < 48000; ++i)
        {
            // i / 4000 runs from 0 to 11, so the pitch climbs in steps of 7 from -20 to 77 - 20 =
            // 57 semitones. As speed ratios that is about 0.31 to 27, which covers slow and fast
            // reading.
            const auto semitones = (float) ((i / 4000) * 7 % 80) - 20.0f;
            samplePlayerTick (player, sample, rate, semitones, 0.8f, 0.1f, i > 24000, true,
                              (i / 5000) % 2 == 0, 0.9f, 0.0f, true);
            // Set after the player's tick, so a seek is waiting when the next tick begins. It
            // happens seven times in the loop.
            if (i % 7000 == 0)
                player.pendingSeek = 0.5f;
            const bool gate = (i / 20000) % 2 == 0;
            // The callback returns the longest grains, and the last flag is true once in 50 ticks,
            // so grains overlap and pile up towards the cap. The gate also goes low for 20000
            // ticks, so both of its levels are covered.
            withSample.scheduleGrains (&sample, 100.0f, 0.0f, 0.6f, gate, i % 50 == 0,
                                       [&] { return longest; });
            sine.scheduleGrains (nullptr, 100.0f, 0.35f, 0.6f, gate, i % 50 == 0, [&] { return longest; });
            granularFxTick (fx, std::sin (0.01f * (float) i), 0.0f, 100.0f, 0.0f, 0.5f, (i / 10000) % 2 == 1,
                            fxLongest);
            most = std::max ({ most, withSample.grainCount, sine.grainCount, fx.grainCount });
        }
        EXPECT_EQ (allocations.count(), 0u);
        EXPECT_EQ (most, maxLiveGrains) << "grains started and ended at the cap";
    }
}
