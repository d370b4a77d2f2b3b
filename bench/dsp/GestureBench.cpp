/*
 * Times five kernels by calling each one's tick once per benchmark iteration, so the items per
 * second reported are samples per second. State and fixed inputs are built before the timed loop,
 * and the state then carries over from one iteration to the next. Where presses occur, a counter
 * inside the loop triggers them, so that small cost is part of the figure.
 */
#include "catalogue/entries/PadsMotionIndexes.h"
#include "dsp/BouncePad.h"
#include "dsp/GateButtonPulse.h"
#include "dsp/MidiOutNotes.h"
#include "dsp/MotionSensor.h"
#include "dsp/PadPulses.h"
#include "engine/graph/GateButton.h"
#include "engine/graph/MidiNoteTracker.h"
#include "engine/graph/PadEventRing.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>

using namespace nodewharf;

// Per-sample cost of the gesture and MIDI output kernels, one module voice each, at 48 kHz: presses every
// 10 ms, a puck under force that keeps bouncing, six gliding motion outputs and four MIDI Out voices.
namespace
{
constexpr double fs = 48000.0;
constexpr int pressSpacing = 480;

void BM_Pads (benchmark::State& state)
{
    auto ring = std::make_unique<PadEventRing> (16);
    PadPulses pads;
    padPulsesPrepare (pads, fs, 16);
    int n = 0, pad = 0;
    for (auto _ : state)
    {
        if (++n == pressSpacing)
        {
            n = 0;
            // Steps of 5 modulo 16 reach all 16 pads before one repeats, as 5 and 16 share no
            // factor: 5, 10, 15, 4, 9 and so on.
            pad = (pad + 5) % 16;
            // Press and release both come before the next padsTick, so no sample passes between
            // them.
            ring->setGate (pad, true, 36.0f + (float) pad);
            ring->setGate (pad, false, 0.0f);
        }
        benchmark::DoNotOptimize (padsTick<PadEvent> (pads, *ring));
    }
    state.SetItemsProcessed (state.iterations());
}

void BM_GateButtons (benchmark::State& state)
{
    // Eight buttons, two of each mode and two held momentary ones.
    std::array<std::unique_ptr<GateButton>, 8> buttons;
    std::array<GateButtonPulse, 8> pulses {};
    for (size_t b = 0; b < buttons.size(); ++b)
    {
        buttons[b] = std::make_unique<GateButton>();
        buttons[b]->mode = (int) (b % 3);
        buttons[b]->holdLength = gateButtonTriggerSamples (fs);
    }
    // Button 6 has mode 6 % 3 = 0 and is never released, because the press loop below stops at
    // button 5.
    buttons[6]->setGate (true);
    int n = 0;
    for (auto _ : state)
    {
        if (++n == pressSpacing)
        {
            n = 0;
            for (size_t b = 0; b < 6; ++b)
            {
                buttons[b]->setGate (true);
                buttons[b]->setGate (false);
            }
        }
        // The sum depends on all eight ticks, so keeping this one value alive stops the compiler
        // from dropping any of them.
        int lit = 0;
        for (size_t b = 0; b < buttons.size(); ++b)
            lit += gateButtonsTick (pulses[b], buttons[b]->mode, buttons[b]->holdLength,
                                    buttons[b]->gate.load(), buttons[b]->pressCount)
                       ? 1
                       : 0;
        benchmark::DoNotOptimize (lit);
    }
    state.SetItemsProcessed (state.iterations());
}

void BM_BouncePad (benchmark::State& state)
{
    BouncePad pad;
    bouncePadPrepare (pad, fs);
    pad.applyGesture (0.5f, 0.5f, 3.0f, -2.5f, 0);
    // About 0.999971 per sample; 48000 such factors multiply to exp(-1.4), about 0.25. Worked out
    // here so that the exp stays outside the timing.
    const double friction = std::exp (-7.0 * 0.2 / fs);
    for (auto _ : state)
        benchmark::DoNotOptimize (pad.tick (0.4f, -0.3f, friction, 0.85f));
    state.SetItemsProcessed (state.iterations());
}

void BM_Motion (benchmark::State& state)
{
    std::array<float, motionModule::paramCount> p {};
    p[motionModule::source] = 1.0f;
    p[motionModule::depth] = 1.0f;
    for (int k = 0; k < motionModule::outputCount; ++k)
        p[(size_t) motionModule::manualParam (k)] = 0.1f * (float) (k + 1);
    // The targets are read once, from manual values of 0.1 upwards, so only the smoothing from
    // zero towards them is timed.
    const auto targets = readMotionSensorOutputs (kind::motion, p.data(), MotionReadings {});
    std::array<double, 6> values {};
    for (auto _ : state)
    {
        motionSmoothingStep (values, targets, motionModule::outputCount, 1.0e-4);
        benchmark::DoNotOptimize (values.data());
    }
    state.SetItemsProcessed (state.iterations());
}

void BM_MidiOut (benchmark::State& state)
{
    MidiNoteTracker tracker;
    tracker.resetBudget();
    const float gates[] = { 1.0f, 1.0f, 0.0f, 1.0f };
    const float velocities[] = { 0.8f, 0.5f, 1.0f, 0.3f };
    // Voices 0 and 3 share note 60 at different velocities and voice 2 has a low gate, so three
    // open gates name only two pitches.
    const float pitches[] = { 60.0f, 64.0f, 67.0f, 60.0f };
    for (auto _ : state)
    {
        tracker.clearWanted();
        benchmark::DoNotOptimize (midiOutTick (tracker, 1.0f, gates, velocities, pitches, 4));
    }
    state.SetItemsProcessed (state.iterations());
}
} // namespace

BENCHMARK (BM_Pads);
BENCHMARK (BM_GateButtons);
BENCHMARK (BM_BouncePad);
BENCHMARK (BM_Motion);
BENCHMARK (BM_MidiOut);
