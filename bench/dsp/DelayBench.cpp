/*
 * Times delay kernels on one short sine block. Each benchmark builds its state once before the
 * loop, so echoes carry over from block to block while the run goes on. The bare line and the
 * feedback delay are read first and then written with the input plus what was read. The tape echo
 * runs both frame by frame and in spans with matching settings, so the two times can be compared.
 * An item is one frame, both channels together.
 */
#include "dsp/DigitalDelay.h"
#include "dsp/FeedbackDelay.h"
#include "dsp/StereoDelayLine.h"
#include "dsp/TapeEcho.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

// Per-sample cost of the delay kernels at 48 kHz, against a bare fractional read and write of the shared
// line as the reference. Each iteration is one block of 512 samples.
namespace
{
using namespace nodewharf;

constexpr double rate = 48000.0;
constexpr int blockSize = 512;

std::vector<float> testSignal()
{
    std::vector<float> signal (blockSize);
    // 0.05 radians per sample is about 382 Hz at 48 kHz. The block holds 512 * 0.05 / (2 pi) =
    // 4.07 periods, so the phase jumps a little where the block is replayed.
    for (int n = 0; n < blockSize; ++n)
        signal[(size_t) n] = 0.5f * (float) std::sin (0.05 * n);
    return signal;
}

void BM_StereoDelayLineReadAndPush (benchmark::State& state)
{
    StereoDelayLine line (2.0 * rate);
    const auto signal = testSignal();
    for (auto _ : state)
    {
        for (const float x : signal)
        {
            // 18000.25 samples is 375 ms plus a quarter of a sample, so the read falls between two
            // samples. It comes before the push because the pushed frame contains half of what was
            // read.
            const auto frame = line.read (18000.25);
            line.push (x + 0.5f * frame.left, x + 0.5f * frame.right);
            benchmark::DoNotOptimize (frame);
        }
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (BM_StereoDelayLineReadAndPush);

void BM_DigitalDelayTick (benchmark::State& state)
{
    DigitalDelayState delay (rate);
    const auto signal = testSignal();
    // Argument 0 gives a pan of 0, argument 1 a pan of 0.5.
    const float pan = (float) state.range (0) * 0.5f;
    for (auto _ : state)
    {
        for (const float x : signal)
            benchmark::DoNotOptimize (digitalDelayTick (delay, x, x, 18000.25, 0.5f, 0.3f, pan, 0.0f));
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (BM_DigitalDelayTick)->Arg (0)->Arg (1);

void BM_FeedbackDelayTickAndWrite (benchmark::State& state)
{
    const std::array<float, 4> values { 0.375f, 0.8f, 1.0f, 0.0f };
    FeedbackDelayState delay (rate, values.data(), true, true);
    const auto signal = testSignal();
    for (auto _ : state)
    {
        for (const float x : signal)
        {
            // The tick has to come first, since its output is added to the input that write takes.
            const auto out = feedbackDelayTick (delay, 0.25f, 1.0f);
            FeedbackDelay::write (delay, x + out.left, x + out.right);
            benchmark::DoNotOptimize (out);
        }
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (BM_FeedbackDelayTickAndWrite);

/** Argument: flutter and hiss off (0) or on (1). */
void BM_TapeEchoTick (benchmark::State& state)
{
    TapeEchoState tape;
    tapeEchoInit (tape, rate, 1);
    const auto signal = testSignal();
    const float amount = (float) state.range (0) * 0.5f;
    for (auto _ : state)
    {
        for (const float x : signal)
            benchmark::DoNotOptimize (tapeEchoTick (tape, x, x, 0.375, 0.6f, 0.3f, amount, amount, 8000.0f));
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (BM_TapeEchoTick)->Arg (0)->Arg (1);

/** The same frames as BM_TapeEchoTick through the block entry point, in the engine's 64-frame spans; with
    `mix` ramping from frame to frame when given. */
void runTapeEchoBlocks (benchmark::State& state, const std::vector<float>& mix)
{
    TapeEchoState tape;
    tapeEchoInit (tape, rate, 1);
    const auto signal = testSignal();
    const float amount = (float) state.range (0) * 0.5f;
    const std::vector<double> delay (blockSize, 0.375);
    const std::vector<float> feedback (blockSize, 0.6f), wobble (blockSize, amount),
        cutoff (blockSize, 8000.0f);
    std::vector<float> outL (blockSize), outR (blockSize);
    // 64 divides 512, which gives 8 spans per block; with a span that did not, the last one would
    // run past the end of the buffers. The caller's mix needs blockSize values for the same
    // reason.
    constexpr int span = 64;
    for (auto _ : state)
    {
        for (int start = 0; start < blockSize; start += span)
        {
            const auto at = (size_t) start;
            // The values follow the argument order of tapeEchoTick, and the wobble buffer is
            // passed twice, as amount is there.
            const TapeEchoBlockInputs in { signal.data() + at,   signal.data() + at, delay.data() + at,
                                           feedback.data() + at, mix.data() + at,    wobble.data() + at,
                                           wobble.data() + at,   cutoff.data() + at };
            tapeEchoProcessBlock (tape, in, outL.data() + at, outR.data() + at, span);
        }
        benchmark::DoNotOptimize (outL.data());
        benchmark::DoNotOptimize (outR.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}

void BM_TapeEchoProcessBlock (benchmark::State& state)
{
    runTapeEchoBlocks (state, std::vector<float> (blockSize, 0.3f));
}
BENCHMARK (BM_TapeEchoProcessBlock)->Arg (0)->Arg (1);

/** As BM_TapeEchoProcessBlock with the mix gliding over the block as a knob's ramp does, the rest held. */
void BM_TapeEchoProcessBlockMovingMix (benchmark::State& state)
{
    std::vector<float> mix (blockSize);
    // Rises from 0.3 to 0.3 + 0.2 * 511 / 512 = 0.4996, then drops back to 0.3 when the next
    // iteration starts the block again.
    for (int n = 0; n < blockSize; ++n)
        mix[(size_t) n] = 0.3f + 0.2f * (float) n / (float) blockSize;
    runTapeEchoBlocks (state, mix);
}
BENCHMARK (BM_TapeEchoProcessBlockMovingMix)->Arg (0)->Arg (1);
} // namespace
