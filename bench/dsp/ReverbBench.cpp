/*
 * Times reverb kernels by feeding one precomputed stereo block to a kernel over and over while its
 * state carries on from iteration to iteration. Set-up, signal generation and buffer allocation
 * come before the timed loop; parameter calls placed inside a loop are part of the measured cost.
 * The diffuser, room and hall are run both sample by sample and by the block with the same
 * starting values, so the two entry points can be compared. Results are kept alive through
 * DoNotOptimize, and the item count turns iterations into samples.
 */
#include "catalogue/entries/ReverbIndexes.h"
#include "dsp/ChirpSection.h"
#include "dsp/Diffuser.h"
#include "dsp/HallReverb.h"
#include "dsp/RoomReverb.h"
#include "dsp/SpringReverb.h"
#include "dsp/SpringReverbOutput.h"
#include "dsp/TapeEcho.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

// Per-sample cost of the reverb kernels at 48 kHz with a sounding tail (a steady stereo input, so no kernel
// idles), against the tape echo's tick in the same run as the reference. Each iteration is one block of 512.
namespace
{
using namespace nodewharf;

constexpr double rate = 48000.0;
constexpr int blockSize = 512;

// The two channels of one input block, filled once by stereoSignal and only read by the kernels
// afterwards.
struct Signal
{
    std::vector<float> left, right;
};

// Builds a sine of a different frequency for each channel plus a little noise. The seed is fixed,
// so each benchmark gets identical input and runs can be compared.
Signal stereoSignal()
{
    Signal s { std::vector<float> (blockSize), std::vector<float> (blockSize) };
    uint32_t seed = 12345;
    for (int n = 0; n < blockSize; ++n)
    {
        // The unsigned product wraps modulo 2 to the 32nd, which the generator relies on. From
        // 12345 the first new seed is 87628868.
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly and scale to the range from -0.5 up to but not
        // including 0.5. The first seed gives 342300 / 16777216 - 0.5, about -0.48.
        const float noise = (float) (seed >> 8) * 0x1p-24f - 0.5f;
        s.left[(size_t) n] = 0.3f * (float) std::sin (0.05 * n) + 0.1f * noise;
        // The noise enters with the opposite sign, so the channels differ even at n = 0, where
        // both sines are 0: about -0.048 on the left and 0.048 on the right.
        s.right[(size_t) n] = 0.3f * (float) std::sin (0.031 * n) - 0.1f * noise;
    }
    return s;
}

void perSample (benchmark::State& state)
{
    // A stereo pair counts as one item: 1000 iterations report 512000 samples, not twice that.
    state.SetItemsProcessed (state.iterations() * blockSize);
}

void BM_ReverbReferenceTapeEcho (benchmark::State& state)
{
    TapeEchoState tape;
    tapeEchoInit (tape, rate, 1);
    const auto signal = stereoSignal();
    for (auto _ : state)
        for (int n = 0; n < blockSize; ++n)
            benchmark::DoNotOptimize (tapeEchoTick (tape, signal.left[(size_t) n], signal.right[(size_t) n],
                                                    0.375, 0.6f, 0.3f, 0.5f, 0.5f, 8000.0f));
    perSample (state);
}
BENCHMARK (BM_ReverbReferenceTapeEcho);

// Shared by the tick and block benchmarks so that both time the same settings. The values are
// positional and must follow the member order of DiffuserValues.
DiffuserValues diffuserDefaults()
{
    return { 0.6f, 3.0f, 0.45f, 1.0f, 0.3f, 0.0f };
}

void BM_DiffuserTick (benchmark::State& state)
{
    // The state lives on the heap, which keeps its size off the benchmark's stack.
    auto diffuser = std::make_unique<DiffuserState>();
    diffuserPrepare (*diffuser, rate);
    const auto values = diffuserDefaults();
    const auto signal = stereoSignal();
    for (auto _ : state)
        for (int n = 0; n < blockSize; ++n)
            benchmark::DoNotOptimize (
                diffuserTick (*diffuser, signal.left[(size_t) n], signal.right[(size_t) n], values));
    perSample (state);
}
BENCHMARK (BM_DiffuserTick);

void BM_DiffuserBlock (benchmark::State& state)
{
    auto diffuser = std::make_unique<DiffuserState>();
    diffuserPrepare (*diffuser, rate);
    const auto values = diffuserDefaults();
    const auto signal = stereoSignal();
    std::vector<float> outL (blockSize), outR (blockSize);
    for (auto _ : state)
    {
        diffuserProcessBlock (*diffuser, values, nullptr, nullptr, nullptr, signal.left.data(),
                              signal.right.data(), outL.data(), outR.data(), blockSize);
        // Handing over the pointer makes the buffer visible to the outside, so the writes into it
        // cannot be optimised away.
        benchmark::DoNotOptimize (outL.data());
    }
    perSample (state);
}
BENCHMARK (BM_DiffuserBlock);

// Element 0 is the Size that the moving case of the block benchmark changes; the other four values
// stay as they are here.
RoomReverbParameters roomDefaults()
{
    return { 7.0f, 1.0f, 3.2f, 0.95f, 0.42f };
}

/** Argument: steady parameters (0), or Size moving every block so that every sample crossfades (1). */
void BM_RoomReverbBlock (benchmark::State& state)
{
    auto room = std::make_unique<RoomReverbState>();
    auto parameters = roomDefaults();
    roomReverbPrepare (*room, rate, parameters, 0.25f);
    const auto signal = stereoSignal();
    std::vector<float> outL (blockSize), outR (blockSize);
    const bool moving = state.range (0) != 0;
    int block = 0;
    for (auto _ : state)
    {
        if (moving)
        {
            // The counter is raised first, so the blocks get 7, 6, 7, 6 and so on. The first block
            // repeats the prepared 7, and the first real change arrives with the second.
            parameters[0] = 6.0f + (float) (++block % 2);
            // Inside the timed loop, so the moving case also pays for one parameter update per 512
            // samples.
            roomReverbSetParameters (*room, parameters, 0.25f);
        }
        roomReverbProcessBlock (*room, signal.left.data(), signal.right.data(), nullptr, outL.data(),
                                outR.data(), blockSize);
        benchmark::DoNotOptimize (outL.data());
    }
    perSample (state);
}
BENCHMARK (BM_RoomReverbBlock)->Arg (0)->Arg (1);

// The per-sample counterpart of the block benchmark with argument 0: same defaults, and no
// parameter calls once prepared.
void BM_RoomReverbTick (benchmark::State& state)
{
    auto room = std::make_unique<RoomReverbState>();
    roomReverbPrepare (*room, rate, roomDefaults(), 0.25f);
    const auto signal = stereoSignal();
    for (auto _ : state)
        for (int n = 0; n < blockSize; ++n)
            benchmark::DoNotOptimize (
                roomReverbTick (*room, signal.left[(size_t) n], signal.right[(size_t) n], 0.0f));
    perSample (state);
}
BENCHMARK (BM_RoomReverbTick);

/** Argument: forward (0) or reversed (1). */
void BM_HallReverbBlock (benchmark::State& state)
{
    auto hall = std::make_unique<HallReverbState>();
    HallReverbSettings settings;
    settings.reverse = state.range (0) != 0;
    hallReverbInit (*hall, rate, settings);
    const auto signal = stereoSignal();
    std::vector<float> outL (blockSize), outR (blockSize);
    for (auto _ : state)
    {
        // The settings never change here, but handing them over once per block is part of the
        // measured time. The tick benchmark below makes no such call, so the two figures differ by
        // that as well.
        hallReverbSetParameters (*hall, settings);
        hallReverbProcessBlock (*hall, signal.left.data(), signal.right.data(), nullptr, nullptr, outL.data(),
                                outR.data(), blockSize);
        benchmark::DoNotOptimize (outL.data());
    }
    perSample (state);
}
BENCHMARK (BM_HallReverbBlock)->Arg (0)->Arg (1);

void BM_HallReverbTick (benchmark::State& state)
{
    auto hall = std::make_unique<HallReverbState>();
    // Default settings, the same starting point as the block benchmark before it sets the
    // direction.
    hallReverbInit (*hall, rate, HallReverbSettings {});
    const auto signal = stereoSignal();
    for (auto _ : state)
        for (int n = 0; n < blockSize; ++n)
            benchmark::DoNotOptimize (
                hallReverbTick (*hall, signal.left[(size_t) n], signal.right[(size_t) n], 0.0f, false));
    perSample (state);
}
BENCHMARK (BM_HallReverbTick);

/** A Spring Reverb module's settings at its defaults but for the number of springs. */
SpringSettings springModuleSettings (float springs)
{
    // Zero-initialised, so a parameter that is not assigned below goes into the conversion as 0.
    float values[springReverbModule::paramCount] {};
    using P = springReverbModule::Param;
    values[P::springs] = springs;
    values[P::length] = 28.0f;
    values[P::dispersion] = 0.7f;
    values[P::damping] = 0.25f;
    values[P::mix] = 0.5f;
    values[P::noiseEnvelope] = 1.0f;
    return springReverbSettingsFromParameters (values);
}

/** The tank with a stereo input; argument: the number of springs. */
void BM_SpringReverbBlock (benchmark::State& state)
{
    auto spring = std::make_unique<SpringReverbState>();
    springReverbPrepare (*spring, rate);
    springReverbSetParameters (*spring, springModuleSettings ((float) state.range (0)));
    // Started after the parameters are in place, so the request for a design follows the chosen
    // number of springs, and before the loop, so the call itself is not timed.
    springReverbStartDesign (*spring);
    const auto signal = stereoSignal();
    std::vector<float> outL (blockSize), outR (blockSize);
    for (auto _ : state)
    {
        springReverbProcessBlock (*spring, signal.left.data(), signal.right.data(), nullptr, nullptr,
                                  outL.data(), outR.data(), blockSize);
        benchmark::DoNotOptimize (outL.data());
    }
    perSample (state);
}
// Six runs, with 1, 2, 3, 4, 5 and 6 springs, which shows how the cost grows with each one added.
BENCHMARK (BM_SpringReverbBlock)->DenseRange (1, 6);

/** The whole module's sound: three springs and the noise stage with hum and hiss. */
void BM_SpringReverbWithNoiseBlock (benchmark::State& state)
{
    auto spring = std::make_unique<SpringReverbState>();
    springReverbPrepare (*spring, rate);
    springReverbSetParameters (*spring, springModuleSettings (3.0f));
    springReverbStartDesign (*spring);
    SpringReverbOutput output;
    // Prepared with the same 0.5 and true that each block passes later, so the stage is not given
    // a change of setting on its first block.
    output.prepare (rate, 0.5f, true);
    const auto signal = stereoSignal();
    std::vector<float> outL (blockSize), outR (blockSize), noise (blockSize);
    for (auto _ : state)
    {
        springReverbProcessBlock (*spring, signal.left.data(), signal.right.data(), nullptr, nullptr,
                                  outL.data(), outR.data(), blockSize);
        // Takes the buffers the tank has just filled, so it has to come after the tank within each
        // iteration.
        output.processBlock (outL.data(), outR.data(), 0.5f, true, noise.data(), blockSize);
        benchmark::DoNotOptimize (noise.data());
    }
    perSample (state);
}
BENCHMARK (BM_SpringReverbWithNoiseBlock);

/** One low chirp section alone (argument 0) or two at once (1), per section and sample. */
void BM_LowChirpSection (benchmark::State& state)
{
    ChirpSection a, b;
    // 48000 / 6800, about 7.06. The second section gets 3 % more, about 7.27, so the two are not
    // identical.
    const double stretch = rate / (2.0 * 3400.0);
    prepareLowSection (a, 9000, stretch, rate);
    prepareLowSection (b, 9000, stretch * 1.03, rate);
    const auto signal = stereoSignal();
    const bool pair = state.range (0) != 0;
    for (auto _ : state)
        for (int n = 0; n < blockSize; ++n)
        {
            // The reflection is read before the section is processed, so what is fed back is the
            // value left by the previous sample.
            const ChirpInput in { signal.left[(size_t) n] + a.reflection, 2400.0f, 0.62f, 0.9f, 0.5f, 0.2f };
            const ChirpInput inB {
                signal.right[(size_t) n] + b.reflection, 2500.0f, 0.62f, 0.9f, 0.5f, 0.2f
            };
            // Both branches advance both sections by one sample; they differ only in whether that
            // takes one joint call or two separate ones.
            if (pair)
                benchmark::DoNotOptimize (processLowSectionPair (a, in, b, inB));
            else
            {
                benchmark::DoNotOptimize (processLowSection (a, in));
                benchmark::DoNotOptimize (processLowSection (b, inB));
            }
        }
    // Two sections per sample, whichever branch ran, so 1024 items per iteration. This keeps the
    // two arguments comparable per section.
    state.SetItemsProcessed (state.iterations() * blockSize * 2);
}
BENCHMARK (BM_LowChirpSection)->Arg (0)->Arg (1);
} // namespace
