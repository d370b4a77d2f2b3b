/*
 * Times two pairs of lookups, one lookup per iteration, where both benchmarks of a pair step
 * through the same sequence of arguments so that their item rates compare directly.
 */
#include "dsp/CurveControlPoints.h"
#include "dsp/EnvelopeCurve.h"
#include "dsp/SineTable.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace nodewharf;

// The shared sine table against std::sin, and the envelope curve table against solving the segment
// directly (which the envelopes do only while live curvatures glide).
namespace
{
void BM_SineLookup (benchmark::State& state)
{
    // Called once before the loop so that work done on a first call falls outside the timing.
    sharedSineTable();
    double phase = 0.0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (sineLookup (phase));
        phase += 0.0123;
    }
    state.SetItemsProcessed (state.iterations());
}

void BM_StdSinReference (benchmark::State& state)
{
    double phase = 0.0;
    for (auto _ : state)
    {
        // The phase counts in turns, hence the factor of 2 pi: a phase of 0.25 gives a sine of 1.
        benchmark::DoNotOptimize ((float) std::sin (6.283185307179586 * phase));
        phase += 0.0123;
    }
    state.SetItemsProcessed (state.iterations());
}

void BM_EnvelopeCurveTable (benchmark::State& state)
{
    fennick::EnvelopeCurve curve;
    fennick::envelopeCurveSetShape (curve, 0.6f);
    float x = 0.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (fennick::envelopeCurveLookup (curve, x));
        // x climbs by 0.001 and goes back to 0 only after a lookup at 1 or just past it, so the
        // end of the segment is covered too.
        x = x < 1.0f ? x + 0.001f : 0.0f;
    }
    state.SetItemsProcessed (state.iterations());
}

void BM_EnvelopeCurveDirectSolve (benchmark::State& state)
{
    fennick::EnvelopeCurve curve;
    fennick::envelopeCurveSetShape (curve, 0.6f);
    float x = 0.0f;
    for (auto _ : state)
    {
        // The curvature asked for, 0.61, differs from the 0.6 the curve was shaped with.
        benchmark::DoNotOptimize (fennick::envelopeCurveBentLookup (curve, x, 0.61f));
        x = x < 1.0f ? x + 0.001f : 0.0f;
    }
    state.SetItemsProcessed (state.iterations());
}
} // namespace

BENCHMARK (BM_StdSinReference);
BENCHMARK (BM_SineLookup);
BENCHMARK (BM_EnvelopeCurveTable);
BENCHMARK (BM_EnvelopeCurveDirectSolve);
