#include "dsp/GranularFx.h"
#include "dsp/GranularOscillator.h"
#include "dsp/SamplePlayer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

// Per-sample cost at 48 kHz of one voice of the sample player (by read path), of the granular oscillator
// and of the granular effect, at their default settings and with the most grains playing. The reference in
// the same run is one bare sinc read at 1.5 frames per sample. Each iteration is one block of 512 samples.
namespace
{
using namespace nodewharf;

constexpr double rate = 48000.0;
constexpr int blockSize = 512;

/** Two seconds of a stereo tone at `fileRate`, with its decimated copies. */
std::shared_ptr<SampleData> stereoTone (double fileRate)
{
    auto sample = std::make_shared<SampleData>();
    sample->sampleRate = fileRate;
    sample->audio.setSize (2, (int) (2.0 * fileRate));
    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < sample->audio.getNumSamples(); ++n)
            sample->audio.setSample (c, n, (float) (0.5 * std::sin (0.02 * n + c)));
    buildSampleOctaves (*sample);
    return sample;
}

void BM_SincResamplerRead (benchmark::State& state)
{
    const auto sample = stereoTone (rate);
    SincResampler resampler;
    resampler.configure (1.5, 1.5);
    const auto* left = sample->audio.getReadPointer (0);
    const auto* right = sample->audio.getReadPointer (1);
    double position = 1000.0;
    for (auto _ : state)
        for (int n = 0; n < blockSize; ++n, position += 1.5)
        {
            benchmark::DoNotOptimize (resampler.read (left, right, position, 0, 96000, -1));
            if (position > 90000.0)
                position = 1000.0;
        }
    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (BM_SincResamplerRead);

/** A looping stereo player whose file rate makes the read speed `ratio` at tune 0: below 1 and at 1 it
    reads linearly; above 1 through the sinc (2 and 4: the unit-speed rows on a copy; 1.005 blended). */
void runSamplePlayer (benchmark::State& state, double ratio, bool filtered)
{
    const auto sample = stereoTone (rate * ratio);
    SamplePlayerState player;
    for (auto _ : state)
        for (int n = 0; n < blockSize; ++n)
            benchmark::DoNotOptimize (samplePlayerTick (player, *sample, rate, 0.0f, 0.8f, 0.0f, true, false,
                                                        false, 1.0f, 0.0f, filtered));
    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK_CAPTURE (runSamplePlayer, linear_44k1_file, 44100.0 / 48000.0, true);
BENCHMARK_CAPTURE (runSamplePlayer, linear_unit_speed, 1.0, true);
BENCHMARK_CAPTURE (runSamplePlayer, sinc_blended_1_005, 1.005, true);
BENCHMARK_CAPTURE (runSamplePlayer, sinc_1_5, 1.5, true);
BENCHMARK_CAPTURE (runSamplePlayer, sinc_1_9, 1.9, true);
BENCHMARK_CAPTURE (runSamplePlayer, sinc_rows_on_copy_2, 2.0, true);
BENCHMARK_CAPTURE (runSamplePlayer, sinc_on_copy_3, 3.0, true);
BENCHMARK_CAPTURE (runSamplePlayer, linear_at_3, 3.0, false);

void BM_SamplePlayerBlockSinc (benchmark::State& state)
{
    const auto sample = stereoTone (rate * 1.5);
    SamplePlayerState player;
    std::vector<float> semitones (blockSize, 0.0f), level (blockSize, 0.8f), trigger (blockSize, 0.0f),
        position (blockSize, 0.0f), outL (blockSize), outR (blockSize);
    const SamplePlayerSettings settings { 0.0f, 1.0f, true, false, true };
    const SamplePlayerInputs inputs { semitones.data(), level.data(), trigger.data(), position.data() };
    for (auto _ : state)
    {
        samplePlayerProcessBlock (player, *sample, rate, settings, inputs, outL.data(), outR.data(),
                                  blockSize);
        benchmark::DoNotOptimize (outL.data());
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (BM_SamplePlayerBlockSinc);

/** The worst case of the sinc path: a 100-frame loop at 100 frames per sample reads as its mean. */
void BM_SamplePlayerShortLoopAverage (benchmark::State& state)
{
    const auto sample = stereoTone (150000.0);
    SamplePlayerState player;
    for (auto _ : state)
        for (int n = 0; n < blockSize; ++n)
            benchmark::DoNotOptimize (samplePlayerTick (player, *sample, rate, 60.0f, 0.8f, 0.5f, true, false,
                                                        false, 0.50034f, 0.0f, true));
    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (BM_SamplePlayerShortLoopAverage);

enum class Source
{
    sine,
    monoAtItsRate,
    stereoAtItsRate,
    stereoFifthUp
};

/** One oscillator voice with its gate held. `crowded`: density 100 and 200 ms grains, a new note every 50
    samples, so 48 grains play; otherwise the defaults (density 32, 65 ms: about two). */
void runGranularOscillator (benchmark::State& state, Source source, bool crowded)
{
    auto sample = source == Source::sine ? nullptr : stereoTone (rate);
    if (source == Source::monoAtItsRate)
        sample->audio.setSize (1, sample->audio.getNumSamples(), true);
    if (sample != nullptr)
        buildSampleOctaves (*sample);
    const float tune = source == Source::stereoFifthUp ? 7.0f : 0.0f;
    const auto p =
        granularOscillatorParameters (tune, 0.5f, crowded ? 200.0f : 65.0f, 0.18f, 0.55f, 60.0f, 0.0f, 0.0f);
    const float density = crowded ? 100.0f : 32.0f;
    GranularOscillator voice (rate, 1, 0);
    int sampleIndex = 0;
    for (auto _ : state)
        for (int n = 0; n < blockSize; ++n, ++sampleIndex)
            benchmark::DoNotOptimize (voice.scheduleGrains (sample.get(), density, 0.35f, 0.6f, true,
                                                            crowded && sampleIndex % 50 == 0,
                                                            [&] { return p; }));
    state.SetItemsProcessed (state.iterations() * blockSize);
    state.counters["grains"] = voice.grainCount;
}
BENCHMARK_CAPTURE (runGranularOscillator, defaults_sine, Source::sine, false);
BENCHMARK_CAPTURE (runGranularOscillator, defaults_mono_sample, Source::monoAtItsRate, false);
BENCHMARK_CAPTURE (runGranularOscillator, defaults_stereo_sample, Source::stereoAtItsRate, false);
BENCHMARK_CAPTURE (runGranularOscillator, defaults_stereo_sinc, Source::stereoFifthUp, false);
BENCHMARK_CAPTURE (runGranularOscillator, most_grains_sine, Source::sine, true);
BENCHMARK_CAPTURE (runGranularOscillator, most_grains_stereo_sample, Source::stereoAtItsRate, true);
BENCHMARK_CAPTURE (runGranularOscillator, most_grains_stereo_sinc, Source::stereoFifthUp, true);

enum class FxLoad
{
    defaults,
    densest,
    atTheCap
};

/** One effect voice on a stereo input: its defaults (about two grains), its densest settings (density 100,
    200 ms: about 20 grains, the most its controls reach) and 48 grains started by hand and kept there. */
void runGranularFx (benchmark::State& state, FxLoad load)
{
    GranularFx fx (rate, 1, 0);
    const bool dense = load != FxLoad::defaults;
    const auto p = granularFxParameters (60.0f, dense ? 200.0f : 65.0f, 0.0f, 0.18f, 0.55f, 0.0f, 0.0f, 0.0f);
    const float density = dense ? 100.0f : 32.0f;
    double phase = 0.0;
    for (auto _ : state)
        for (int n = 0; n < blockSize; ++n, phase += 0.02)
        {
            if (load == FxLoad::atTheCap)
                while (fx.grainCount < maxLiveGrains)
                    fx.spawnGrain (p);
            const auto x = (float) std::sin (phase);
            benchmark::DoNotOptimize (granularFxTick (fx, x, -x, density, 0.35f, 0.5f, false, p));
        }
    state.SetItemsProcessed (state.iterations() * blockSize);
    state.counters["grains"] = fx.grainCount;
}
BENCHMARK_CAPTURE (runGranularFx, defaults, FxLoad::defaults);
BENCHMARK_CAPTURE (runGranularFx, densest, FxLoad::densest);
BENCHMARK_CAPTURE (runGranularFx, at_the_cap, FxLoad::atTheCap);
} // namespace
