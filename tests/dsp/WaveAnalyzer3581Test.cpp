/*
 * Drives the analyzer with sine tones, silence and gate patterns, and checks its filter, sweep,
 * frequency control and relay outputs. A helper ticks a state and records three of the outputs per
 * sample, so an index into a recording is a time since that run began. Because the state survives
 * between runs, tests build sequences such as sweep, trigger, reset and trigger again, and their
 * order matters. Internal fields like the current frequency and the lock flag are read straight
 * from the state after a run.
 */
#include "SpectrumMeasure.h"
#include "catalogue/entries/TestEquipmentIndexes.h"
#include "dsp/WaveAnalyzer3581.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

using namespace nodewharf;

namespace
{
namespace p = hp3581aModule;
using Parameters = std::array<float, p::paramCount>;
constexpr double twoPi = 2.0 * 3.14159265358979323846;

// These values are written to the sweep mode parameter as floats, so their order has to follow the
// module's own numbering.
enum SweepMode
{
    off,
    repeat,
    single,
    resetMode,
    manual
};

// Parameters not listed are 0: the sweep is off, the vernier is at its start and the AFC is off.
// Bandwidth is a position, not a frequency: 0 is 3 Hz, 1 is 10 Hz and 3 is 100 Hz.
Parameters defaults()
{
    Parameters v {};
    v[p::frequency] = 440.0f;
    v[p::bandwidth] = 3.0f;
    v[p::smoothing] = 1.0f;
    v[p::tracking] = 0.5f;
    v[p::span] = 1000.0f;
    v[p::sweepTime] = 1.0f;
    v[p::retrace] = 1.0f;
    v[p::relay] = 0.25f;
    return v;
}

struct Trace
{
    std::vector<float> band, sweep, cycle;
};

/** `n` samples of a tone of `hz` (0: silence) with TRIG unpatched and the gates low. */
Trace run (WaveAnalyzer3581State& state, const Parameters& v, int n, double hz = 0.0, double amplitude = 0.5,
           WaveAnalyzer3581Gates gates = {})
{
    Trace t;
    // The clock is shared by all runs and never reset, so a tone continues without a phase jump
    // when a test calls this repeatedly. Restarting at 0 would break the tone in calls of 120
    // samples, which hold about 0.65 of a cycle at 261.63 Hz. The starting phase therefore depends
    // on what ran before.
    static long clock = 0;
    for (int i = 0; i < n; ++i, ++clock)
    {
        // The rate comes from the state, which has to be prepared before this is called.
        const float x =
            hz > 0.0 ? (float) (amplitude * std::sin (twoPi * hz * (double) clock / state.sampleRate)) : 0.0f;
        const auto o = waveAnalyzer3581Tick (state, x, 60.0f, 0.0f, v.data(), gates);
        t.band.push_back (o.band);
        t.sweep.push_back (o.sweep);
        t.cycle.push_back (o.cycle);
    }
    return t;
}

// Counts rising edges, and a recording that is already high at its first sample counts as one,
// since a sweep's pulse starts on that very sample.
int pulses (const std::vector<float>& cycle)
{
    int rising = 0;
    for (size_t i = 0; i < cycle.size(); ++i)
        rising += cycle[i] > 0.5f && (i == 0 || cycle[i - 1] < 0.5f) ? 1 : 0;
    return rising;
}
} // namespace

TEST (WaveAnalyzer3581, SelectsTheToneAtTheAnalysisFrequency)
{
    struct Case
    {
        const char* what;
        float bandwidth;
        double hz, expectDb, toleranceDb;
    };
    const Case cases[] = {
        { "on frequency, 100 Hz", 3.0f, 440.0, 0.0, 0.2 },
        { "on frequency, 10 Hz", 1.0f, 440.0, 0.0, 0.3 },
        { "300 Hz off, 100 Hz wide", 3.0f, 740.0, -40.0, 40.0 },
        { "50 Hz off, 10 Hz wide", 1.0f, 490.0, -60.0, 60.0 },
    };
    for (const double fs : { 44100.0, 48000.0, 96000.0 })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (fs);
            SCOPED_TRACE (c.what);
            WaveAnalyzer3581State state;
            waveAnalyzer3581Prepare (state, fs);
            auto v = defaults();
            v[p::bandwidth] = c.bandwidth;
            const auto t = run (state, v, (int) (1.5 * fs), c.hz);
            // Only the last half second is measured, leaving the narrow filter one second to
            // settle. The reference is the RMS of the input tone, 0.5 / sqrt (2), so 0 dB means it
            // passes unchanged.
            const double db =
                20.0
                * std::log10 (test::rmsOf (t.band, (size_t) fs, t.band.size()) / (0.5 / std::sqrt (2.0)));
            EXPECT_NEAR (db, c.expectDb, c.toleranceDb);
            EXPECT_EQ (t.sweep.back(), 0.0f);
        }
}

TEST (WaveAnalyzer3581, OffHoldsTheFrequencyTimesThePitch)
{
    WaveAnalyzer3581State state;
    waveAnalyzer3581Prepare (state, 48000.0);
    const auto v = defaults();
    for (int i = 0; i < 1000; ++i)
        waveAnalyzer3581Tick (state, 0.0f, 72.0f, 0.0f, v.data(), {});
    // Note 72 is twelve semitones above 60 and doubles the 440 Hz dial.
    EXPECT_NEAR (state.frequency, 880.0, 1e-9);
    EXPECT_FALSE (state.sweeping);
}

TEST (WaveAnalyzer3581, RepeatSweepsWithItsRetrace)
{
    constexpr double fs = 48000.0;
    struct Case
    {
        const char* what;
        float retrace, bandwidth;
        int holdSamples;
    };
    // 0.1 s sweeps: hardware retrace at 3 Hz waits 2 s before the next one, fast retrace none.
    const Case cases[] = { { "hardware, 3 Hz", 1.0f, 0.0f, 96000 },
                           { "hardware, 100 Hz", 1.0f, 3.0f, 9600 },
                           { "fast", 0.0f, 0.0f, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        WaveAnalyzer3581State state;
        waveAnalyzer3581Prepare (state, fs);
        auto v = defaults();
        v[p::sweepMode] = repeat;
        v[p::sweepTime] = 0.1f;
        v[p::retrace] = c.retrace;
        v[p::bandwidth] = c.bandwidth;
        // Covers one sweep of 4800 samples, the wait, half of the next sweep and ten spare
        // samples, so that the read at next + 2400 below stays inside the recording.
        const auto t = run (state, v, 4800 + c.holdSamples + 2400 + 10);
        // SWEEP rises linearly over the sweep time from the first sample.
        EXPECT_EQ (t.sweep[0], 0.0f);
        EXPECT_NEAR (t.sweep[2400], 0.5f, 1e-3f);
        EXPECT_EQ (t.cycle[0], 1.0f);
        EXPECT_EQ (t.cycle[48], 0.0f);
        // After the retrace the next sweep starts with its CYCLE pulse.
        size_t next = 49;
        // The search begins after the first pulse, which has ended by sample 48, 1 ms in.
        while (next < t.cycle.size() && t.cycle[next] < 0.5f)
            ++next;
        EXPECT_NEAR ((double) next, 4800.0 + c.holdSamples + 1.0, 1.0);
        EXPECT_EQ (pulses (t.cycle), 2);
        if (c.holdSamples > 0)
        {
            // SWEEP rests at 0 during the wait. Fast retrace has no wait, and ten samples before
            // its next sweep the value would still be close to 1.
            EXPECT_EQ (t.sweep[next - 10], 0.0f);
        }
        EXPECT_NEAR (t.sweep[next + 2400], 0.5f, 2e-3f);
    }
}

TEST (WaveAnalyzer3581, SingleStopsAtTheEndUntilTrigOrReset)
{
    constexpr double fs = 48000.0;
    for (const float retrace : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (retrace);
        WaveAnalyzer3581State state;
        waveAnalyzer3581Prepare (state, fs);
        auto v = defaults();
        v[p::sweepMode] = single;
        v[p::sweepTime] = 0.1f;
        v[p::retrace] = retrace;
        const auto t = run (state, v, 20000);
        EXPECT_EQ (t.sweep.back(), 1.0f);
        EXPECT_EQ (pulses (t.cycle), 1);
        // The end of the sweep is the dial plus the span: 440 + 1000 Hz.
        EXPECT_NEAR (state.frequency, 1440.0, 1e-6);

        // A TRIG edge starts it again with fast retrace; hardware retrace ignores TRIG while held at the
        // end, until a reset.
        WaveAnalyzer3581Gates gates;
        gates.triggerPatched = true;
        gates.trigger = true;
        const auto triggered = run (state, v, 2400, 0.0, 0.5, gates);
        // With fast retrace, 2400 of 4800 samples bring the new sweep to 0.5; with hardware
        // retrace the output stays at the end value 1.
        EXPECT_NEAR (triggered.sweep.back(), retrace > 0.5f ? 1.0f : 0.5f, 1e-3f);

        // RESET high holds it at 0; its fall starts nothing while TRIG is patched, and the next edge does.
        gates.trigger = false;
        // The trigger is lowered along with this, because a gate left high would offer no new edge
        // later.
        gates.reset = true;
        EXPECT_EQ (run (state, v, 100, 0.0, 0.5, gates).sweep.back(), 0.0f);
        gates.reset = false;
        EXPECT_EQ (run (state, v, 100, 0.0, 0.5, gates).sweep.back(), 0.0f);
        EXPECT_FALSE (state.sweeping);
        gates.trigger = true;
        EXPECT_NEAR (run (state, v, 2400, 0.0, 0.5, gates).sweep.back(), 0.5f, 1e-3f);
    }
}

TEST (WaveAnalyzer3581, ManualFollowsTheVernier)
{
    WaveAnalyzer3581State state;
    waveAnalyzer3581Prepare (state, 48000.0);
    auto v = defaults();
    v[p::sweepMode] = manual;
    v[p::vernier] = 0.5f;
    const auto t = run (state, v, 2000);
    // Half the vernier adds half the 1000 Hz span to the 440 Hz dial, and SWEEP reports the
    // vernier position itself.
    EXPECT_NEAR (state.frequency, 940.0, 1e-6);
    EXPECT_EQ (t.sweep.back(), 0.5f);
    EXPECT_EQ (pulses (t.cycle), 0);
}

TEST (WaveAnalyzer3581, AfcPullsTowardANearbyToneAndReportsLock)
{
    constexpr double fs = 48000.0;
    WaveAnalyzer3581State state;
    waveAnalyzer3581Prepare (state, fs);
    auto v = defaults();
    v[p::bandwidth] = 1.0f;
    v[p::afc] = 1.0f;
    double previous = 0.0;
    bool everLocked = false;
    for (int second = 0; second < 4; ++second)
    {
        // Each round is 12000 samples, a quarter of a second, so a limit of 4 Hz per second allows
        // a change of 1 Hz per round.
        run (state, v, 12000, 445.0);
        // At most 4 Hz per second, toward +5 Hz.
        EXPECT_LE (state.afcOffset - previous, 1.0 + 1e-9);
        // The offset may not move backwards, and the next check allows it at most 0.3 Hz beyond
        // the 5 Hz it aims for.
        EXPECT_GE (state.afcOffset, previous - 1e-9);
        EXPECT_LE (state.afcOffset, 5.3);
        previous = state.afcOffset;
        everLocked = everLocked || state.afcLocked;
    }
    // At 4 Hz per second, 5 Hz takes at least 1.25 s; with this run the tone has lasted 3 s in
    // total.
    run (state, v, 2 * 48000, 445.0);
    EXPECT_NEAR (state.afcOffset, 5.0, 0.3);
    EXPECT_TRUE (state.afcLocked);
    EXPECT_NEAR (state.frequency, 445.0, 0.3);
    EXPECT_LT (std::abs (state.afcError), 1.0);

    // Switching the AFC off clears it.
    v[p::afc] = 0.0f;
    run (state, v, 1);
    EXPECT_EQ (state.afcOffset, 0.0);
    EXPECT_FALSE (state.afcLocked);
}

// At the default 100 Hz bandwidth the detector also passes the mixer's image at the sum of the tone and the
// analysis frequency, which ripples its error by several hertz: once the AFC holds a low tone the lock lamp
// stays lit through it.
TEST (WaveAnalyzer3581, TheLockHoldsAtAWideBandOnALowTone)
{
    WaveAnalyzer3581State state;
    waveAnalyzer3581Prepare (state, 48000.0);
    auto v = defaults();
    v[p::frequency] = 266.0f;
    v[p::afc] = 1.0f;
    // The tone lies 4.37 Hz below the dial, so the AFC has to pull downwards here, which takes
    // more than a second at its limit.
    run (state, v, 4 * 48000, 261.63);
    ASSERT_NEAR (state.frequency, 261.63, 0.1);
    int locked = 0;
    constexpr int checks = 400;
    for (int i = 0; i < checks; ++i)
    {
        // The lamp is looked at every 2.5 ms for one second. The image near 523 Hz has a period of
        // about 1.9 ms, so the checks fall on different points of its ripple.
        run (state, v, 120, 261.63);
        locked += state.afcLocked ? 1 : 0;
    }
    EXPECT_EQ (locked, checks);
    EXPECT_NEAR (state.frequency, 261.63, 0.1);
}

TEST (WaveAnalyzer3581, SilenceLeavesTheAfcWhereItIs)
{
    WaveAnalyzer3581State state;
    waveAnalyzer3581Prepare (state, 48000.0);
    auto v = defaults();
    v[p::afc] = 1.0f;
    run (state, v, 48000);
    // The offset must be exactly 0: with no tone to follow, the AFC is on but neither drifts nor
    // claims a lock.
    EXPECT_EQ (state.afcOffset, 0.0);
    EXPECT_FALSE (state.afcLocked);
    EXPECT_TRUE (state.afcOn);
}

TEST (WaveAnalyzer3581, RelayPingsAtEachSweepStart)
{
    WaveAnalyzer3581State state;
    waveAnalyzer3581Prepare (state, 48000.0);
    auto v = defaults();
    // The default sweep lasts 1 s and this test 0.2 s, so a single sweep start, and a single ping,
    // falls inside it.
    v[p::sweepMode] = single;
    v[p::relay] = 1.0f;
    float peak = 0.0f, late = 0.0f;
    // A 3 ms decay: gone well within 100 ms.
    for (int i = 0; i < 9600; ++i)
    {
        const auto o = waveAnalyzer3581Tick (state, 0.0f, 60.0f, 0.0f, v.data(), {});
        if (i < 480)
            peak = std::max (peak, std::abs (o.relay));
        if (i >= 4800)
            late = std::max (late, std::abs (o.relay));
    }
    EXPECT_GT (peak, 0.5f);
    // Exactly 0 is required, not just a small value, so the tail of the ping has to end rather
    // than fade indefinitely.
    EXPECT_EQ (late, 0.0f);
}

TEST (WaveAnalyzer3581, BlockEqualsTicks)
{
    WaveAnalyzer3581State a, b;
    waveAnalyzer3581Prepare (a, 48000.0);
    waveAnalyzer3581Prepare (b, 48000.0);
    auto v = defaults();
    v[p::sweepMode] = repeat;
    v[p::sweepTime] = 0.1f;
    v[p::afc] = 1.0f;
    constexpr int n = 512;
    std::vector<float> in (n), note (n, 60.0f), fm (n, 0.01f);
    std::array<std::vector<float>, p::outputCount> outs;
    std::array<float*, p::outputCount> outPointers {};
    for (size_t k = 0; k < outs.size(); ++k)
    {
        outs[k].resize (n);
        outPointers[k] = outs[k].data();
    }
    bool trig[n], reset[n], afc[n];
    for (int i = 0; i < n; ++i)
    {
        in[(size_t) i] = std::sin (0.06f * (float) i);
        // The gates overlap in time on purpose: triggers come every 100 samples, RESET is high
        // from 401 to 409 and the AFC gate rises at 201, all inside one block.
        trig[i] = i % 100 < 2;
        reset[i] = i > 400 && i < 410;
        afc[i] = i > 200;
    }
    waveAnalyzer3581ProcessBlock (b, in.data(), note.data(), fm.data(), v.data(), trig, true, reset, afc,
                                  outPointers.data(), n);
    for (int i = 0; i < n; ++i)
    {
        const auto o = waveAnalyzer3581Tick (a, in[(size_t) i], note[(size_t) i], fm[(size_t) i], v.data(),
                                             { trig[i], true, reset[i], afc[i] });
        // The entries must follow the order of the module's outputs and match their number, since
        // the loop below runs to outputCount and would read past a shorter array.
        const float expected[] = { o.band, o.track, o.envelope, o.sweep, o.cycle, o.relay };
        for (size_t k = 0; k < outs.size(); ++k)
            ASSERT_EQ (expected[k], outs[k][(size_t) i]) << i << " " << k;
    }
}
