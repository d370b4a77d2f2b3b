/*
 * Feeds known signals to the scope tick by tick and checks when traces complete and what they
 * hold. A helper runs a stretch of signal and lists the samples at which the finished trace
 * changed, which is how trigger, free run, X-Y and hold timing are measured. Successive calls pass
 * a growing start index, so signal and state continue together. At the default sweep a trace lasts
 * 10 ms, 480 samples at 48 kHz, and most of the expected sample numbers build on that.
 */
#include "catalogue/entries/TestEquipmentIndexes.h"
#include "dsp/VintageScope.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

using namespace nodewharf;

namespace
{
namespace p = vintageScopeModule;
using Parameters = std::array<float, p::paramCount>;
constexpr double twoPi = 2.0 * 3.14159265358979323846;

// Parameters left at 0 select triggered sweeps, AC coupling, trigger level 0 and no hold. Tests
// that compare absolute sample values set coupling to 1, so that no high-pass filter shifts them.
Parameters defaults()
{
    Parameters v {};
    v[p::sweep] = 0.001f;
    v[p::gain] = 1.0f;
    v[p::brilliance] = 0.75f;
    return v;
}

/** Ticks `n` samples of `signal` (sample index to value) into Y, `x` into X, TRIG unpatched; returns the
    sample index at which each trace completed. */
template <typename Signal>
std::vector<int> run (VintageScopeState& state, const Parameters& v, int from, int n, Signal&& signal,
                      float x = 0.0f)
{
    std::vector<int> completed;
    for (int i = from; i < from + n; ++i)
    {
        const bool before = state.hasTrace;
        const auto last = state.traceY;
        vintageScopeTick (state, signal (i), x, false, false, v.data());
        // Completion is inferred from the first trace appearing or from its Y values changing. A
        // new trace identical to the last would go unnoticed, so the signal must differ from one
        // trace to the next wherever completions are counted.
        if (state.hasTrace && (! before || state.traceY != last))
            completed.push_back (i);
    }
    return completed;
}
} // namespace

TEST (VintageScope, OneCycleOfA100HzSineFromItsRisingCrossing)
{
    for (const double fs : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (fs);
        VintageScopeState state;
        vintageScopePrepare (state, fs);
        auto v = defaults();
        v[p::coupling] = 1.0f;
        // Start a little after a crossing so that the first trace starts at the next one.
        const double phase0 = 0.1;
        // Starting at 0.1 of a cycle puts the first rising crossing 9 ms in and the end of its
        // trace near 19 ms, well within the 50 ms that are run.
        auto sine = [fs, phase0] (int i)
        { return (float) (0.8 * std::sin (twoPi * (100.0 * i / fs + phase0))); };
        const auto completed = run (state, v, 0, (int) (0.05 * fs), sine);
        ASSERT_FALSE (completed.empty());
        // The points span the cycle with both ends included: k = 0 and k = 255 both fall on a
        // rising zero crossing, hence the division by 255.
        for (int k = 0; k < VintageScopeState::tracePoints; ++k)
            ASSERT_NEAR (state.traceY[(size_t) k], 0.8 * std::sin (twoPi * k / 255.0), 2e-3 * 0.8 + 1e-3)
                << k;
    }
}

TEST (VintageScope, FreeRunsAfterTwiceTheTraceLength)
{
    constexpr double fs = 48000.0;
    VintageScopeState state;
    vintageScopePrepare (state, fs);
    auto v = defaults();
    // The sine peaks at 0.5 and never reaches this level, so no trigger can start a trace here.
    v[p::triggerLevel] = 0.9f;
    auto quiet = [] (int i) { return (float) (0.5 * std::sin (0.01 * i)); };
    const auto completed = run (state, v, 0, 7000, quiet);
    // 20 ms of waiting and the 10 ms trace: 1440 samples, then every 1441.
    ASSERT_GE (completed.size(), 3u);
    EXPECT_NEAR (completed[0], 1440, 2);
    EXPECT_NEAR (completed[1] - completed[0], 1441, 2);
    EXPECT_NEAR (completed[2] - completed[1], 1441, 2);
}

TEST (VintageScope, TrigGatesAloneStartTracesWhenPatched)
{
    constexpr double fs = 48000.0;
    VintageScopeState state;
    vintageScopePrepare (state, fs);
    auto v = defaults();
    v[p::coupling] = 1.0f;
    // The sine crosses the level many times, but only the gate at sample 300 starts a trace.
    for (int i = 0; i < 1000; ++i)
    {
        // The period is about 126 samples, so rising crossings near 126 and 251 pass before the
        // gate arrives.
        const float y = (float) std::sin (0.05 * i);
        vintageScopeTick (state, y, 0.0f, true, i >= 300 && i < 310, v.data());
        if (i == 300)
        {
            EXPECT_TRUE (state.capturing);
        }
        if (i < 300)
        {
            EXPECT_FALSE (state.capturing) << i;
        }
    }
    ASSERT_TRUE (state.hasTrace);
    // Equality is exact because the trace begins with the very sample on which the gate rose. That
    // trace ends near sample 780, inside the loop, and no second gate follows to replace it.
    EXPECT_EQ (state.traceY[0], (float) std::sin (0.05 * 300));
}

TEST (VintageScope, XyModeCapturesBackToBack)
{
    VintageScopeState state;
    vintageScopePrepare (state, 48000.0);
    auto v = defaults();
    v[p::mode] = 1.0f;
    v[p::coupling] = 1.0f;
    // A slow ramp never crosses the trigger level: the traces come anyway, one about every 481 samples.
    const auto completed = run (
        state, v, 0, 2000, [] (int i) { return 0.001f * (float) i; }, 0.5f);
    ASSERT_GE (completed.size(), 3u);
    EXPECT_NEAR (completed[0], 480, 1);
    EXPECT_NEAR (completed[1] - completed[0], 481, 1);
    EXPECT_EQ (state.traceX[100], 0.5f);
    // The ramp climbs 0.001 per sample, so 480 samples give 0.48 between the first and the last
    // point.
    EXPECT_NEAR (state.traceY[255] - state.traceY[0], 0.48f, 1e-4f);
}

TEST (VintageScope, HoldKeepsTheLastTrace)
{
    VintageScopeState state;
    vintageScopePrepare (state, 48000.0);
    auto v = defaults();
    auto sine = [] (int i) { return (float) std::sin (twoPi * 100.0 * i / 48000.0); };
    run (state, v, 0, 2000, sine);
    ASSERT_TRUE (state.hasTrace);
    const auto held = state.traceY;
    v[p::hold] = 1.0f;
    // Without hold, 5000 samples would be enough for several free-running traces of the constant
    // 0.3, each 1440 samples after the last.
    EXPECT_TRUE (run (state, v, 2000, 5000, [] (int) { return 0.3f; }).empty());
    EXPECT_EQ (state.traceY, held);
    v[p::hold] = 0.0f;
    EXPECT_FALSE (run (state, v, 7000, 3000, sine).empty());
}

TEST (VintageScope, ChangingTheSweepDiscardsTheTrace)
{
    VintageScopeState state;
    vintageScopePrepare (state, 48000.0);
    auto v = defaults();
    auto sine = [] (int i) { return (float) std::sin (twoPi * 100.0 * i / 48000.0); };
    run (state, v, 0, 2000, sine);
    ASSERT_TRUE (state.hasTrace);
    v[p::sweep] = 0.002f;
    // A single tick with the new sweep is enough to drop the trace, which would no longer fit the
    // time scale.
    run (state, v, 2000, 1, sine);
    EXPECT_FALSE (state.hasTrace);
    // Below one sample per trace the scope uses one.
    v[p::sweep] = 0.0f;
    run (state, v, 2001, 10, sine);
    EXPECT_EQ (state.lastSamplesPerTrace, 1.0);
}

TEST (VintageScope, AcCouplingRemovesDc)
{
    VintageScopeState state;
    vintageScopePrepare (state, 48000.0);
    const auto v = defaults();
    auto offsetSine = [] (int i) { return (float) (0.5 + 0.3 * std::sin (twoPi * 100.0 * i / 48000.0)); };
    // Two seconds give the coupling filter time to settle on the 0.5 offset.
    run (state, v, 0, 96000, offsetSine);
    ASSERT_TRUE (state.hasTrace);
    double mean = 0.0;
    for (const float y : state.traceY)
        mean += y / VintageScopeState::tracePoints;
    // The trace covers one whole cycle, so the sine averages out and the mean is the offset that
    // remains; unfiltered it would be 0.5.
    EXPECT_NEAR (mean, 0.0, 0.01);
}

TEST (VintageScope, BlockEqualsTicks)
{
    VintageScopeState a, b;
    vintageScopePrepare (a, 48000.0);
    vintageScopePrepare (b, 48000.0);
    const auto v = defaults();
    constexpr int n = 1024;
    std::vector<float> y (n), x (n);
    bool trig[n];
    for (int i = 0; i < n; ++i)
    {
        y[(size_t) i] = std::sin (0.02f * (float) i);
        x[(size_t) i] = std::cos (0.02f * (float) i);
        // Gates come every 300 samples while a trace takes 480, so some arrive during a capture.
        trig[i] = i % 300 < 3;
    }
    vintageScopeProcessBlock (b, y.data(), x.data(), true, trig, v.data(), n);
    for (int i = 0; i < n; ++i)
        vintageScopeTick (a, y[(size_t) i], x[(size_t) i], true, trig[i], v.data());
    EXPECT_EQ (a.traceY, b.traceY);
    EXPECT_EQ (a.traceX, b.traceX);
    // The capture buffer and its index are compared too, because a difference there would reach
    // the finished trace only later.
    EXPECT_EQ (a.captureY, b.captureY);
    EXPECT_EQ (a.pointIndex, b.pointIndex);
}
