/*
 * Measures the cost per stereo frame of several filters, each in a variant that ticks one frame
 * per call and one that processes 64. Each benchmark prepares its filter and settings, then hands
 * runFrames a lambda that adapts the filter's own interface to a common one of two inputs, two
 * outputs and a frame count. runFrames owns the timed loop, walks through cached noise and counts
 * frames, which makes the two variants directly comparable. Filter state lives in the benchmark
 * function and is captured by reference, so it carries on from call to call.
 */
#include "dsp/AllPassFilter.h"
#include "dsp/CombResonator.h"
#include "dsp/DropsVcf.h"
#include "dsp/IronVcf.h"
#include "dsp/LadderFilter.h"
#include "dsp/QuadPeakFilter.h"
#include "dsp/WavetableFilter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

using namespace nodewharf;

// The filters of the tone family per frame, on noise: mono (R following L, as with R unpatched) and stereo,
// tick by tick and through the block entry point.
namespace
{
constexpr double rate = 48000.0;
// Also sizes the local scratch arrays of the block variants, so it must be a constant, and no call
// may pass more frames than this.
constexpr int block = 64;

// Generates each noise buffer once and returns a reference that stays valid for the whole program.
// The slot is the seed modulo 2, so seed 1 uses slot 1 and seed 2 uses slot 0. Seeds of equal
// parity would share a buffer, so callers keep to these two.
const std::vector<float>& noise (unsigned seed)
{
    static std::vector<float> samples[2];
    auto& v = samples[seed % 2];
    if (v.empty())
    {
        std::mt19937 random (seed);
        std::uniform_real_distribution<float> values (-1.0f, 1.0f);
        v.resize (4096);
        for (auto& x : v)
            x = values (random);
    }
    return v;
}

/** Runs `process (inL, inR, outL, outR, n)` over the noise, `n` frames at a time. */
template <typename Process>
void runFrames (benchmark::State& state, bool stereo, int n, Process process)
{
    const auto& left = noise (1);
    // Both branches are lvalues of the same type, so this binds a reference without copying. In
    // mono, both input pointers then address the same samples.
    const auto& right = stereo ? noise (2) : left;
    std::vector<float> outL ((size_t) n), outR ((size_t) n);
    size_t i = 0;
    for (auto _ : state)
    {
        process (&left[i], &right[i], outL.data(), outR.data(), n);
        benchmark::DoNotOptimize (outL[0]);
        // The modulus keeps i + n below the buffer's length, so a call never reads past the end.
        // With 64 frames it is 4096 - 64 = 4032: i runs 0, 64, up to 3968, and then returns to 0.
        i = (i + (size_t) n) % (left.size() - (size_t) n);
    }
    // An item is one stereo frame, not one sample per channel, whatever the call size.
    state.SetItemsProcessed (n * state.iterations());
}

// The first argument selects mono or stereo, the second is a setting in hundredths because
// benchmark arguments are integers: 35 becomes 0.35 and 100 becomes 1.0.
void BM_LadderFilter (benchmark::State& state)
{
    LadderFilter filter;
    ladderFilterPrepare (filter, rate);
    const LadderFilterSettings settings { 1200.0f, (float) state.range (1) / 100.0f, 0.15f };
    const bool stereo = state.range (0) != 0;
    runFrames (state, stereo, 1,
               [&] (const float* l, const float* r, float* oL, float* oR, int)
               {
                   // runFrames is given a count of 1, so the lambda can ignore it and handle just
                   // the first frame.
                   const auto out = ladderFilterTick (filter, *l, *r, settings);
                   *oL = out.left;
                   *oR = out.right;
               });
}

// Uses the same settings as the tick variant's 35 case, so those two results show the gain or loss
// from block processing.
void BM_LadderFilterBlock (benchmark::State& state)
{
    LadderFilter filter;
    ladderFilterPrepare (filter, rate);
    const LadderFilterSettings settings { 1200.0f, 0.35f, 0.15f };
    runFrames (state, state.range (0) != 0, block,
               [&] (const float* l, const float* r, float* oL, float* oR, int n)
               { ladderFilterProcessBlock (filter, settings, l, r, oL, oR, n); });
}
/** Two channels, as the module runs them. */
void BM_DropsVcf (benchmark::State& state)
{
    DropsVcfChannel left, right;
    // Iterates over pointers so that the real channels are prepared; a list of the objects
    // themselves would hold copies.
    for (auto* channel : { &left, &right })
    {
        wakeFilterPrepare (*channel, rate);
        wakeFilterSetParameters (*channel, { 1200.0f, 0.26f, 1.0f, 0.25f, 1.0f, 1.0f });
    }
    const DropsVcfModulation modulation;
    runFrames (state, true, 1,
               [&] (const float* l, const float* r, float* oL, float* oR, int)
               {
                   *oL = wakeFilterTick (left, *l, modulation).lowPass;
                   *oR = wakeFilterTick (right, *r, modulation).lowPass;
               });
}

// Repeats the tick variant's settings, but runs the whole left block before the right one instead
// of alternating frame by frame.
void BM_DropsVcfBlock (benchmark::State& state)
{
    DropsVcfChannel left, right;
    for (auto* channel : { &left, &right })
    {
        wakeFilterPrepare (*channel, rate);
        wakeFilterSetParameters (*channel, { 1200.0f, 0.26f, 1.0f, 0.25f, 1.0f, 1.0f });
    }
    const DropsVcfModulation modulation;
    // Scratch for outputs that are not used here. Both channels can share it because the second
    // call may overwrite what the first one left.
    float bandPass[block], highPass[block];
    runFrames (state, true, block,
               [&] (const float* l, const float* r, float* oL, float* oR, int n)
               {
                   wakeFilterProcessBlock (left, modulation, l, oL, bandPass, highPass, n);
                   wakeFilterProcessBlock (right, modulation, r, oR, bandPass, highPass, n);
               });
}
// The stereo flag is used twice: it selects the right-hand noise in runFrames and tells the filter
// pair whether the right input differs from the left. The two uses must agree.
void BM_IronVcf (benchmark::State& state)
{
    IronVcfPair pair;
    ironFilterPairPrepare (pair, rate, 0x4723AB19u);
    const IronVcfSettings settings;
    const bool stereo = state.range (0) != 0;
    runFrames (state, stereo, 1,
               [&] (const float* l, const float* r, float* oL, float* oR, int)
               {
                   const auto out = ironFilterPairTick (pair, *l, *r, stereo, false, settings);
                   *oL = out.lowPassLeft;
                   *oR = out.lowPassRight;
               });
}

void BM_IronVcfBlock (benchmark::State& state)
{
    IronVcfPair pair;
    ironFilterPairPrepare (pair, rate, 0x4723AB19u);
    const IronVcfSettings settings;
    const bool stereo = state.range (0) != 0;
    // The block call writes band outputs for both sides at once, so each side needs its own
    // buffer, unlike scratch shared by successive calls.
    float bandL[block], bandR[block];
    runFrames (state, stereo, block,
               [&] (const float* l, const float* r, float* oL, float* oR, int n) {
                   ironFilterPairProcessBlock (pair, settings, stereo, false, l, r, oL, bandL, oR, bandR, n);
               });
}
void BM_QuadPeakFilter (benchmark::State& state)
{
    QuadPeakState filter;
    quadPeakFilterPrepare (filter, rate);
    const QuadPeakSettings settings;
    runFrames (state, true, 1,
               [&] (const float* l, const float* r, float* oL, float* oR, int)
               {
                   const auto out = quadPeakFilterTick (filter, *l, *r, settings);
                   *oL = out.left;
                   *oR = out.right;
               });
}

// Same default settings and stereo noise as the tick variant, so only the call size and entry
// point differ.
void BM_QuadPeakFilterBlock (benchmark::State& state)
{
    QuadPeakState filter;
    quadPeakFilterPrepare (filter, rate);
    const QuadPeakSettings settings;
    runFrames (state, true, block,
               [&] (const float* l, const float* r, float* oL, float* oR, int n)
               { quadPeakFilterProcessBlock (filter, settings, l, r, oL, oR, n); });
}

/** Two channels, as the module runs them. */
void BM_CombResonator (benchmark::State& state)
{
    CombChannel left, right;
    combResonatorPrepare (left, rate);
    combResonatorPrepare (right, rate);
    // One constant settings object serves both channels, while each channel keeps its own state.
    const CombSettings settings;
    runFrames (state, true, 1,
               [&] (const float* l, const float* r, float* oL, float* oR, int)
               {
                   *oL = combResonatorTick (left, *l, false, settings).out;
                   *oR = combResonatorTick (right, *r, false, settings).out;
               });
}

void BM_CombResonatorBlock (benchmark::State& state)
{
    CombChannel left, right;
    combResonatorPrepare (left, rate);
    combResonatorPrepare (right, rate);
    const CombSettings settings;
    // Receives the second output of each call and is overwritten by the next channel; only the
    // main output goes back to runFrames.
    float wet[block];
    runFrames (state, true, block,
               [&] (const float* l, const float* r, float* oL, float* oR, int n)
               {
                   combResonatorProcessBlock (left, settings, false, l, oL, wet, n);
                   combResonatorProcessBlock (right, settings, false, r, oR, wet, n);
               });
}

void BM_AllPassFilter (benchmark::State& state)
{
    AllPassFilterState filter (rate);
    // The delay is in samples: 0.007 s at 48000 Hz gives about 336. It is computed once, outside
    // the timed loop.
    const double delay = 0.007 * rate;
    runFrames (state, true, 1,
               [&] (const float* l, const float* r, float* oL, float* oR, int)
               {
                   const auto out = allPassFilterTick (filter, *l, *r, delay, 0.6f);
                   *oL = out.left;
                   *oR = out.right;
               });
}

void BM_AllPassFilterBlock (benchmark::State& state)
{
    AllPassFilterState filter (rate);
    const double delay = 0.007 * rate;
    runFrames (state, true, block,
               [&] (const float* l, const float* r, float* oL, float* oR, int n)
               { allPassFilterProcessBlock (filter, delay, 0.6f, l, r, oL, oR, n); });
}
/** A table of eight frames of decaying harmonics, each frame with a different slope. */
const Wavetable& benchTable()
{
    // Built by the lambda on the first call and shared afterwards. Callers fetch it before
    // entering runFrames, so the cost of summing sines is never timed.
    static const Wavetable table = []
    {
        // The vector starts at zero, which the += below relies on to add up the harmonics.
        std::vector<float> samples (8 * (size_t) wavetableFrameSize);
        // Harmonic h has amplitude 1 / h^(0.5 + 0.25 f), so later frames are duller. For h = 4
        // that is 0.5 in frame 0 and about 0.044 in frame 7, where the exponent is 2.25.
        for (size_t f = 0; f < 8; ++f)
            for (size_t i = 0; i < (size_t) wavetableFrameSize; ++i)
                for (int h = 1; h <= 16; ++h)
                    samples[f * (size_t) wavetableFrameSize + i] +=
                        (float) (std::sin (6.283185307179586 * h * (double) i / wavetableFrameSize)
                                 / std::pow (h, 0.5 + 0.25 * (double) f));
        return Wavetable ("bench", std::move (samples));
    }();
    return table;
}

void BM_WavetableFilter (benchmark::State& state)
{
    WavetableFilter filter;
    wavetableFilterPrepare (filter, rate);
    // Loading happens once, ahead of the timed loop, so the result covers filtering only and not
    // the cost of changing frames.
    WavetableFilter::loadFrame (filter, benchTable(), { 3, 0.5f });
    runFrames (state, true, 1,
               [&] (const float* l, const float* r, float* oL, float* oR, int)
               {
                   const auto out = wavetableFilterTick (filter, *l, *r, 1200.0f, 1.0f);
                   *oL = out.left;
                   *oR = out.right;
               });
}

void BM_WavetableFilterBlock (benchmark::State& state)
{
    WavetableFilter filter;
    wavetableFilterPrepare (filter, rate);
    WavetableFilter::loadFrame (filter, benchTable(), { 3, 0.5f });
    // The cutoff and the value after it match the tick variant's, so the two can be compared frame
    // for frame.
    runFrames (state, true, block,
               [&] (const float* l, const float* r, float* oL, float* oR, int n)
               { wavetableFilterProcessBlock (filter, 1200.0f, 1.0f, l, r, oL, oR, n); });
}
} // namespace

// The product gives four runs: mono and stereo, each with 35 and 100.
BENCHMARK (BM_LadderFilter)->ArgsProduct ({ { 0, 1 }, { 35, 100 } });
BENCHMARK (BM_LadderFilterBlock)->Arg (0)->Arg (1);
// Registered without an argument because the function always runs in stereo and never reads
// state.range.
BENCHMARK (BM_DropsVcf);
BENCHMARK (BM_DropsVcfBlock);
BENCHMARK (BM_IronVcf)->Arg (0)->Arg (1);
BENCHMARK (BM_IronVcfBlock)->Arg (0)->Arg (1);
BENCHMARK (BM_QuadPeakFilter);
BENCHMARK (BM_QuadPeakFilterBlock);
BENCHMARK (BM_CombResonator);
BENCHMARK (BM_CombResonatorBlock);
BENCHMARK (BM_AllPassFilter);
BENCHMARK (BM_AllPassFilterBlock);
BENCHMARK (BM_WavetableFilter);
BENCHMARK (BM_WavetableFilterBlock);
