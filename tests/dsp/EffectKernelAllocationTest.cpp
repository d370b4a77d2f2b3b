/*
 * Ticks eight effect kernels side by side for 4096 samples at three sample rates and requires a
 * heap allocation count of 0. Their states are built and prepared first, then the counter is
 * created, then the loop runs with moving settings, so that code reached by a change of value is
 * covered as well as the steady path.
 */
#include "dsp/BbdEcho.h"
#include "dsp/Chorus.h"
#include "dsp/Decimator.h"
#include "dsp/EnvelopeFollower.h"
#include "dsp/Flanger.h"
#include "dsp/Phaser.h"
#include "dsp/RingModulator.h"
#include "dsp/Waveshaper.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace nodewharf;

// The delay, modulation and distortion kernels run on the audio thread: once prepared, ticking them, with
// their settings moving, must never reach the heap.
TEST (EffectKernelAllocation, PreparedKernelsTickWithoutAllocating)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        DecimatorState decimator;
        decimatorPrepare (decimator, rate);
        RingModulatorState ring;
        ringModulatorPrepare (ring, rate);
        EnvelopeFollowerState follower;
        envelopeFollowerPrepare (follower, rate);
        WaveshaperState shaper;
        waveshaperPrepare (shaper, rate);
        PhaserState phaser;
        phaserPrepare (phaser, rate);
        auto flanger = std::make_unique<FlangerState>();
        flangerInit (*flanger);
        flangerPrepare (*flanger, rate);
        auto echo = std::make_unique<BbdEchoState> (rate);
        auto chorus = std::make_unique<ChorusState> (rate, 11);

        // The counter has to come after the set-up: make_unique allocates, and building the trace
        // message may too, and neither belongs to the ticks.
        test::AllocationCounter allocations;
        for (int i = 0; i < 4096; ++i)
        {
            const float x = 0.5f * std::sin (0.01f * (float) i);
            // A sawtooth from 0 to 511/512 that falls back every 512 samples, so settings see both
            // gradual motion and sudden steps. The comparisons of i below switch flags, modes and
            // the clock pointer part-way through the run.
            const float moving = (float) (i % 512) / 512.0f;
            const auto clock = clockPositionAt (i / 1000.0, 0.25, true, false);
            decimatorTick (decimator, x, -x,
                           { 2000.0f + 4000.0f * moving, 4.0f + 8.0f * moving, moving, 0.5f, 1.0f, 0.0f },
                           i > 2000 ? &clock : nullptr);
            ringModulatorTick (ring, x, x, x, i > 3000,
                               { 100.0f + 500.0f * moving, moving, 0.5f, 0.3f, 0.7f, 0.0f });
            envelopeFollowerTick (follower, x, x,
                                  { 0.01f, 0.1f, 6.0f * moving, -18.0f, 1.0f, (float) (i / 2048) });
            float l = x, r = -x;
            waveshaperTick (shaper, l, r, { moving, 1.0f - moving, moving, 0.5f, i > 2048 }, i < 1000);
            // 1 + i % 16 takes the values 1 to 16 in turn, so this setting changes on each tick.
            phaserTick (phaser, l, r, { 0.5f + moving, moving, 0.5f, 0.5f, 1 + i % 16, true });
            FlangerSettings flangerSettings;
            flangerSettings.centre = moving;
            flangerSettings.sweep = 1.0f - moving;
            flangerTick (*flanger, &l, &r, 1, flangerSettings, i > 3000 ? moving : -1.0);
            bbdEchoTick (*echo, l, r, { 50.0f + 500.0f * moving, 0.5f, moving, 0.5f, 1.0f, 0.3f });
            chorusTick (*chorus, l, r, i / 1400, i > 2000, 1.0f + moving, 0.2f, 0.5f);
        }
        EXPECT_EQ (allocations.count(), 0u);
    }
}
