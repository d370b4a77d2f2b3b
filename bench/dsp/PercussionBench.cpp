/*
 * Drives drum voices, a geiger counter and a pin sequencer with steady triggers or settings so
 * that they keep working while they are timed. The drums are measured both by single ticks and by
 * blocks, with one hit per 4800 samples in either form. Parameters reach the kernels as plain
 * arrays or structs filled before the loop, and each voice keeps its state across iterations. Item
 * counts are in samples throughout, whatever one iteration covers.
 */
#include "catalogue/entries/SequencerIndexes.h"
#include "catalogue/entries/TestEquipmentIndexes.h"
#include "dsp/GeigerCounter.h"
#include "dsp/PercussionVoice.h"
#include "dsp/PinSequencer.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

using namespace nodewharf;

// Per-sample cost of the percussion kernels, one module voice each, at 48 kHz while they sound: the drums
// hit every 100 ms with their default settings, the geiger counter at its defaults and busy, the DIGITIMER
// plays a voice on every lane.
namespace
{
constexpr double fs = 48000.0;
constexpr int hitSpacing = 4800;

const PercussionParameters& drumDefaults (Kind k)
{
    // The slots are positional and their scale depends on the kind: the first is 180 for the snare
    // but 0.07 for tinware, so a set only suits its own kind.
    static const PercussionParameters kick { 52.0f, 0.5f, 3.0f, 0.25f, 0.15f, 0.75f };
    static const PercussionParameters snare { 180.0f, 0.24f, 0.65f, 0.65f, 0.65f, 0.75f };
    static const PercussionParameters tinware { 0.07f, 0.7f, 35.0f, 0.75f, 0.2f, 0.75f };
    static const PercussionParameters clapper { 1300.0f, 0.3f, 3.0f, 12.0f, 0.65f, 0.75f };
    // A kind that is none of the three tested falls through to the kick's set.
    return k == kind::snare ? snare : (k == kind::tinware ? tinware : (k == kind::clapper ? clapper : kick));
}

void BM_DrumVoice (benchmark::State& state)
{
    const auto k = (Kind) state.range (0);
    PercussionState voice;
    percussionPrepare (voice, fs, k, 3571);
    const auto& p = drumDefaults (k);
    int n = 0;
    for (auto _ : state)
    {
        // The counter is raised before the test, so the first hit falls on the 4800th tick and the
        // 4799 before it run on a voice that has not been struck.
        const bool hit = ++n == hitSpacing;
        if (hit)
            n = 0;
        // The hi-hat rings with its open time.
        const bool closed = hit && k != kind::tinware;
        benchmark::DoNotOptimize (
            percussionTick (voice, closed, hit, false, 1.0f, p, percussionFaceTrigger::none));
    }
    state.SetItemsProcessed (state.iterations());
}

void BM_DrumVoiceBlock (benchmark::State& state)
{
    const auto k = (Kind) state.range (0);
    PercussionState voice;
    percussionPrepare (voice, fs, k, 3571);
    constexpr int blockSize = 480;
    std::vector<float> trigger (blockSize, 0.0f), silence (blockSize, 0.0f), out (blockSize),
        envelope (blockSize);
    // Only the first sample is high, so the trigger is low again well before the next hit and each
    // hit brings a fresh rising edge.
    trigger[0] = 1.0f;
    for (auto _ : state)
    {
        // A hit every ten blocks: sounding throughout.
        for (int b = 0; b < 10; ++b)
            percussionProcessBlock (voice, drumDefaults (k), percussionFaceTrigger::none,
                                    b == 0 && k != kind::tinware ? trigger.data() : silence.data(),
                                    b == 0 ? trigger.data() : silence.data(), nullptr, nullptr, out.data(),
                                    envelope.data(), blockSize);
        benchmark::DoNotOptimize (out.data());
    }
    state.SetItemsProcessed (state.iterations() * 10 * blockSize);
}

// Argument 0: the defaults (Natural at 8 Hz, Decay 8 ms); 1: bursts at 40 Hz with 50 ms ticks, which keep
// most of the 24 voices sounding.
void BM_GeigerCounter (benchmark::State& state)
{
    using P = geigerCounterModule::Param;
    const bool busy = state.range (0) != 0;
    std::array<float, geigerCounterModule::paramCount> p {};
    p[P::rate] = busy ? 40.0f : 8.0f;
    p[P::activity] = busy ? 1.0f : 0.65f;
    p[P::style] = (float) (busy ? geigerStyle::burst : geigerStyle::natural);
    p[P::tone] = 1800.0f;
    p[P::decay] = busy ? 0.05f : 0.008f;
    p[P::chaos] = 1.0f;
    p[P::level] = 0.7f;
    p[P::run] = 1.0f;
    auto geiger = std::make_unique<GeigerCounter>();
    geigerCounterPrepare (*geiger, fs, 0);
    GeigerBlockSettings block;
    // The rate goes in twice, in the parameter array and in the block settings; copying it from p
    // keeps the two equal.
    block.rateHz = p[P::rate];
    const GeigerInputs in;
    for (auto _ : state)
        benchmark::DoNotOptimize (geigerCounterTick (*geiger, p.data(), block, in, nullptr));
    state.SetItemsProcessed (state.iterations());
}

void BM_PinSequencer (benchmark::State& state)
{
    namespace pins = pinSequencer4030Module;
    const bool voices = state.range (0) != 0;
    std::array<float, pins::paramCount> p {};
    p[pins::run] = 1.0f;
    p[pins::width] = 0.5f;
    for (int lane = 0; lane < pins::laneCount; ++lane)
    {
        // Lane times differ, 125 for lane 0, 175 for lane 1 and so on, so the lanes do not all
        // step together.
        p[(size_t) pins::timeParam (lane)] = 125.0f + 50.0f * (float) lane;
        p[(size_t) pins::levelParam (lane)] = 1.0f;
        // With argument 1 the lanes cycle through three consecutive pulse values starting at
        // sinePing; with 0 they cycle through values 0 to 3.
        p[(size_t) pins::pulseParam (lane)] =
            voices ? (float) (pinPulse::sinePing + lane % 3) : (float) (lane % 4);
        // Sets every other pin, 0, 2, 4 and so on, so lanes alternate between active and empty
        // steps.
        for (int step = 0; step < pins::pinsPerLane; step += 2)
            p[(size_t) pins::pinParam (lane, step)] = 1.0f;
    }
    PinSequencerState sequencer;
    pinSequencerPrepare (sequencer, fs, 4030u);
    // Takes the parameter array as well as the tempo, so it has to come after the lane values
    // above are filled in.
    sequencer.setTempo (p.data(), 120.0);
    for (auto _ : state)
        benchmark::DoNotOptimize (pinSequencerTick (sequencer, p.data(), false, false, false));
    state.SetItemsProcessed (state.iterations());
}
} // namespace

// The kind travels as the integer argument and is cast back to Kind inside the benchmark, giving
// one run per drum.
BENCHMARK (BM_DrumVoice)->Arg (kind::kick)->Arg (kind::snare)->Arg (kind::tinware)->Arg (kind::clapper);
BENCHMARK (BM_DrumVoiceBlock)->Arg (kind::kick)->Arg (kind::snare)->Arg (kind::tinware)->Arg (kind::clapper);
BENCHMARK (BM_GeigerCounter)->Arg (0)->Arg (1);
BENCHMARK (BM_PinSequencer)->Arg (0)->Arg (1);
