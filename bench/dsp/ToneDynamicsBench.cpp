#include "dsp/BassMono.h"
#include "dsp/Brevo.h"
#include "dsp/Cassette.h"
#include "dsp/GraphicEq.h"
#include "dsp/Limiter.h"
#include "dsp/ParametricEq.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace nodewharf;

// The equalisers, the limiter and the stereo effects per stereo frame on noise, one frame and 64 frames per
// call of the block entry point, with settings that make each one do its full work.
namespace
{
constexpr double rate = 48000.0;
constexpr int block = 64;

std::vector<float> noise (unsigned seed, float amplitude)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> values (-amplitude, amplitude);
    std::vector<float> v (4096);
    for (auto& x : v)
        x = values (random);
    return v;
}

/** Runs `process (inL, inR, outL, outR, n)` over stereo noise of `amplitude`, `n` frames at a time. */
template <typename Process>
void runFrames (benchmark::State& state, int n, float amplitude, Process process)
{
    const auto left = noise (1, amplitude);
    const auto right = noise (2, amplitude);
    std::vector<float> outL ((size_t) n), outR ((size_t) n);
    size_t i = 0;
    for (auto _ : state)
    {
        process (&left[i], &right[i], outL.data(), outR.data(), n);
        benchmark::DoNotOptimize (outL[0]);
        i = (i + (size_t) n) % (left.size() - (size_t) n);
    }
    state.SetItemsProcessed (n * state.iterations());
}

/** The frames count of a run: one for the tick, `block` for the block entry point. */
int framesOf (const benchmark::State& state)
{
    return state.range (0) != 0 ? block : 1;
}

void BM_Brevo (benchmark::State& state)
{
    BrevoState brevo;
    brevoInit (brevo, rate);
    brevoSetSettings (brevo, { 6.0f, 800.0f, brevoMix, state.range (1) != 0 });
    const std::vector<float> zeros (block, 0.0f);
    runFrames (state, framesOf (state), 0.5f,
               [&] (const float* l, const float* r, float* oL, float* oR, int n)
               { brevoProcessBlock (brevo, l, r, zeros.data(), zeros.data(), oL, oR, n); });
}

void BM_GraphicEq (benchmark::State& state)
{
    GraphicEqState eq;
    graphicEqPrepare (eq, rate);
    GraphicEqSettings settings;
    for (int b = 0; b < graphicEqModule::bandCount; ++b)
    {
        settings.gains[(size_t) b] = b % 2 == 0 ? 6.0f : -6.0f;
        settings.qs[(size_t) b] = 1.4142135f;
    }
    graphicEqSetSettings (eq, settings);
    runFrames (state, framesOf (state), 0.5f,
               [&] (const float* l, const float* r, float* oL, float* oR, int n)
               { graphicEqProcessBlock (eq, l, r, oL, oR, n); });
}

void BM_ParametricEq (benchmark::State& state)
{
    ParametricEqState eq;
    parametricEqInit (eq, rate);
    parametricEqSetParameters (eq, { { { 120.0f, 4.0f, 0.7f, false },
                                       { 500.0f, -3.0f, 1.0f, false },
                                       { 2200.0f, 5.0f, 2.0f, false },
                                       { 10000.0f, -6.0f, 0.7f, false } } });
    const std::array<const float*, parametricEqCvCount> cvs {};
    runFrames (state, framesOf (state), 0.5f,
               [&] (const float* l, const float* r, float* oL, float* oR, int n)
               { parametricEqProcessBlock (eq, l, r, cvs, 0, oL, oR, n); });
}

/** Quiet noise runs only the detector's bound test; loud noise keeps the interpolation armed. */
void BM_Limiter (benchmark::State& state)
{
    LimiterState limiter;
    limiterInit (limiter, rate);
    limiterSetSettings (limiter, { 6.0f, -1.0f, 120.0f });
    runFrames (state, framesOf (state), state.range (1) != 0 ? 1.0f : 0.05f,
               [&] (const float* l, const float* r, float* oL, float* oR, int n)
               { limiterProcessBlock (limiter, l, r, oL, oR, n); });
}

void BM_BassMono (benchmark::State& state)
{
    BassMonoState bass;
    bassMonoInit (bass, rate);
    bassMonoSetCutoff (bass, 120.0f);
    runFrames (state, framesOf (state), 0.5f,
               [&] (const float* l, const float* r, float* oL, float* oR, int n)
               { bassMonoProcessBlock (bass, l, r, oL, oR, n); });
}

void BM_Cassette (benchmark::State& state)
{
    CassetteState cassette;
    cassetteInit (cassette, rate, 1128354643u);
    const CassetteSettings settings { cassetteWorn, 0.6f, 0.2f, 0.25f, 1.0f, 1.0f };
    runFrames (state, framesOf (state), 0.5f,
               [&] (const float* l, const float* r, float* oL, float* oR, int n)
               { cassetteProcessBlock (cassette, settings, l, r, oL, oR, n); });
}
} // namespace

// Argument 0: one frame (0) or 64 (1) per call; for the Brevo argument 1 is soft clip, for the limiter loud noise.
BENCHMARK (BM_Brevo)->ArgsProduct ({ { 0, 1 }, { 0, 1 } });
BENCHMARK (BM_GraphicEq)->Arg (0)->Arg (1);
BENCHMARK (BM_ParametricEq)->Arg (0)->Arg (1);
BENCHMARK (BM_Limiter)->ArgsProduct ({ { 0, 1 }, { 0, 1 } });
BENCHMARK (BM_BassMono)->Arg (0)->Arg (1);
BENCHMARK (BM_Cassette)->Arg (0)->Arg (1);
