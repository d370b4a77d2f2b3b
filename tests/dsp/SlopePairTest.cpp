/*
 * Runs a pair of rise-and-fall slopes, A and B, through their modes, links and combinations and
 * checks the times, levels and end pulses. Tests start from a shared parameter set and a freshly
 * prepared state, change a few values, and either collect the outputs over many ticks or tick by
 * hand where they need a clock position or a last value. The state keeps the slopes' progress
 * between calls, so a second run on it continues the first. Timings follow from the sample rate
 * given at preparation, 48 kHz unless a test sets its own.
 */
#include "catalogue/entries/ModulationIndexes.h"
#include "dsp/SlopePair.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

using namespace nodewharf;

namespace
{
constexpr double fs = 48000.0;
using Parameters = std::array<float, slopePairModule::paramCount>;

// A takes 48000 / 100 = 480 samples per cycle and rises for 120 of them; B at half the rate takes
// 960 and rises for 480. The values left at 0 make both slopes cycle unlinked, with the combined
// output at half their sum.
Parameters defaults()
{
    using namespace slopePairModule;
    Parameters v {};
    v[rate] = 100.0f;
    v[riseA] = 0.25f;
    v[levelA] = 1.0f;
    v[ratioB] = 0.5f;
    v[riseB] = 0.5f;
    v[levelB] = 1.0f;
    return v;
}

// One entry per tick, left channel only; a test of the stereo flag or the right channel reads the
// outputs of the tick directly.
struct Run
{
    std::vector<float> a, b, comb, endB;
};

// A null trigger or hold reads as low throughout; a given one must hold at least as many entries
// as samples. B's trigger stays low and no clock position is passed, so the slopes run at their
// own rate here.
Run run (SlopePairState& s, const Parameters& v, int samples, const std::vector<bool>* triggerA = nullptr,
         const std::vector<bool>* hold = nullptr, const CableSample& inA = {}, const CableSample& inB = {})
{
    Run r;
    for (int i = 0; i < samples; ++i)
    {
        const bool trig = triggerA != nullptr && (*triggerA)[(size_t) i];
        const bool held = hold != nullptr && (*hold)[(size_t) i];
        const auto out = slopePairTick (s, v.data(), inA, inB, trig, false, held, nullptr);
        r.a.push_back (out.a.left);
        r.b.push_back (out.b.left);
        r.comb.push_back (out.comb.left);
        r.endB.push_back (out.endB);
    }
    return r;
}

/** Samples at which `x` rises from 0 (a slope starting). */
std::vector<int> starts (const std::vector<float>& x)
{
    std::vector<int> at;
    // Begins at 1 because a start needs a sample of exactly 0 before it; a slope already above 0
    // at sample 0 is not counted.
    for (size_t i = 1; i < x.size(); ++i)
        if (x[i] > 0.0f && x[i - 1] == 0.0f)
            at.push_back ((int) i);
    return at;
}

SlopePairState prepared()
{
    SlopePairState s;
    slopePairPrepare (s, fs);
    return s;
}
} // namespace

TEST (SlopePair, ParallelCyclesAtTheirRates)
{
    auto s = prepared();
    const auto r = run (s, defaults(), 4800);
    // A at 100 Hz rises for a quarter of its 480 samples; B at half the rate.
    const auto a = starts (r.a);
    // Two periods are measured below, which takes three starts; ASSERT ends the test before a
    // missing one is indexed.
    ASSERT_GE (a.size(), 3u);
    EXPECT_NEAR (a[1] - a[0], 480, 1);
    EXPECT_NEAR (a[2] - a[1], 480, 1);
    // The search stays between two starts, so it finds the peak of a single cycle, expected 0.25 *
    // 480 = 120 samples in.
    const auto peak = std::max_element (r.a.begin() + a[0], r.a.begin() + a[1]) - r.a.begin();
    EXPECT_NEAR (peak - a[0], 120, 2);
    EXPECT_FLOAT_EQ (r.a[(size_t) peak], 1.0f);
    const auto b = starts (r.b);
    ASSERT_GE (b.size(), 2u);
    EXPECT_NEAR (b[1] - b[0], 960, 1);
    for (size_t i = 0; i < r.a.size(); ++i)
        ASSERT_FLOAT_EQ (r.comb[i], (r.a[i] + r.b[i]) * 0.5f) << i;
}

TEST (SlopePair, CascadeStartsBAfterEachEndOfA)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        SlopePairState s;
        slopePairPrepare (s, rate);
        auto v = defaults();
        v[slopePairModule::link] = (float) slopeLink::cascade;
        // B now takes 2.5 ms against the 10 ms of A, so it is back at 0 before A ends again and
        // can start at the next end too.
        v[slopePairModule::ratioB] = 4.0f;
        const auto r = run (s, v, (int) (rate * 0.05));
        // A cycles and restarts at each end; B starts only there, since it waits for A's ends.
        const auto a = starts (r.a);
        const auto b = starts (r.b);
        ASSERT_GE (b.size(), 3u);
        // A cycles, so its end and its next start fall on the same sample; that is why B's starts
        // can be looked up among those of A.
        for (const auto t : b)
            EXPECT_NE (std::find (a.begin(), a.end(), t), a.end()) << t;
        // END B: a one-millisecond pulse after every fall of B.
        int pulses = 0, high = 0;
        for (size_t i = 0; i < r.endB.size(); ++i)
        {
            high += r.endB[i] > 0.0f;
            pulses += r.endB[i] > 0.0f && (i == 0 || r.endB[i - 1] == 0.0f);
        }
        // Every start of B but the last must have been followed by its fall and a pulse. The last
        // counts only if B is back at 0 when the run stops: four starts give four pulses then,
        // otherwise three.
        EXPECT_EQ (pulses, (int) b.size() - 1 + (r.b.back() == 0.0f ? 1 : 0));
        // The pulse length is rounded to whole samples: 44 at 44.1 kHz, 48 at 48 kHz and 96 at 96
        // kHz.
        EXPECT_EQ (high, pulses * (int) std::lround (rate * 0.001));
    }
}

TEST (SlopePair, CascadeOfATriggeredA)
{
    auto v = defaults();
    v[slopePairModule::link] = (float) slopeLink::cascade;
    v[slopePairModule::modeA] = (float) slopeMode::trigger;
    v[slopePairModule::modeB] = (float) slopeMode::trigger;
    std::vector<bool> trigger (6000, false);
    trigger[100] = true;
    auto s = prepared();
    const auto r = run (s, v, 6000, &trigger);
    const auto a = starts (r.a);
    const auto b = starts (r.b);
    ASSERT_EQ (a.size(), 1u);
    ASSERT_EQ (b.size(), 1u) << "one trigger of A, one rise of B after its end";
    // A must have reached 0 before B rises. Its rise and fall take 480 samples, so the 400 below
    // is a loose bound that rules out a B started by the trigger itself or by A's peak.
    EXPECT_EQ (r.a[(size_t) b[0] - 1], 0.0f);
    EXPECT_GT (b[0], a[0] + 400);
}

TEST (SlopePair, AlternateTakesTurns)
{
    auto s = prepared();
    auto v = defaults();
    v[slopePairModule::link] = (float) slopeLink::alternate;
    // With equal rates each turn lasts 480 samples, so 4000 samples leave room for about four
    // turns of each slope.
    v[slopePairModule::ratioB] = 1.0f;
    const auto r = run (s, v, 4000);
    for (size_t i = 0; i < r.a.size(); ++i)
        ASSERT_FALSE (r.a[i] > 0.0f && r.b[i] > 0.0f) << "never both at once: " << i;
    EXPECT_GE (starts (r.a).size(), 3u);
    EXPECT_GE (starts (r.b).size(), 3u);
}

TEST (SlopePair, TriggerAndGateModes)
{
    auto v = defaults();
    v[slopePairModule::modeA] = (float) slopeMode::trigger;
    std::vector<bool> trigger (3000, false);
    // High for two samples, yet this must start one slope only. It lasts 480 samples, so A is at
    // rest again well before sample 2000.
    trigger[1000] = trigger[1001] = true;
    auto triggered = prepared();
    const auto t = run (triggered, v, 3000, &trigger);
    EXPECT_EQ (t.a[999], 0.0f) << "a trigger slope waits";
    EXPECT_GT (t.a[1050], 0.0f);
    EXPECT_EQ (t.a[2000], 0.0f) << "and plays one rise and fall";

    v[slopePairModule::modeA] = (float) slopeMode::gate;
    std::vector<bool> gate (3000, false);
    // The gate stays high for 1000 samples while the rise needs 120, so A waits at the top until
    // the gate falls and then takes 360 samples down.
    for (int i = 500; i < 1500; ++i)
        gate[(size_t) i] = true;
    auto gated = prepared();
    const auto g = run (gated, v, 3000, &gate);
    EXPECT_EQ (g.a[1400], 1.0f) << "holds at the top while the gate is high";
    EXPECT_EQ (gated.display.stageA, slopeStage::idle);
    EXPECT_LT (g.a[1600], 1.0f);
    EXPECT_EQ (g.a[2999], 0.0f);
}

TEST (SlopePair, SlewFollowsItsInput)
{
    auto v = defaults();
    v[slopePairModule::modeA] = (float) slopeMode::slew;
    v[slopePairModule::curveA] = 0.0f;
    auto s = prepared();
    // Rise time 0.25 / 100 Hz = 2.5 ms: the unit step takes 120 samples.
    const auto r = run (s, v, 300, nullptr, nullptr, monoCableSample (1.0f));
    // Index 59 is the 60th sample of 120, half way up.
    EXPECT_NEAR (r.a[59], 0.5f, 0.02f);
    EXPECT_FLOAT_EQ (r.a[200], 1.0f);

    // A note input is followed with its companion value, and A carries it as a note pair.
    auto notes = prepared();
    const auto note = makeCableSample (64.0f, 64.0f / 127.0f, true);
    SlopePairOutputs out;
    // Just over a second, long enough for both the note value and its companion to settle.
    for (int i = 0; i < 50000; ++i)
        out = slopePairTick (notes, v.data(), note, {}, false, false, false, nullptr);
    EXPECT_NEAR (out.a.left, 64.0f, 1e-3f);
    EXPECT_NEAR (out.a.right, 64.0f / 127.0f, 1e-3f);
    EXPECT_TRUE (out.a.stereo);
    // The combined output is marked as a pair because A is one, though B, which still cycles
    // without an input, is not.
    EXPECT_TRUE (out.comb.stereo);
    EXPECT_FALSE (out.b.stereo);
}

TEST (SlopePair, HoldFreezesAndLevelsScale)
{
    auto v = defaults();
    std::vector<bool> hold (2000, false);
    for (int i = 100; i < 1000; ++i)
        hold[(size_t) i] = true;
    auto s = prepared();
    const auto r = run (s, v, 2000, nullptr, &hold);
    // Sample 100 is the first one held, so the following ones are compared with it; the slope must
    // neither move nor fall back to 0.
    for (int i = 101; i < 1000; ++i)
        ASSERT_EQ (r.a[(size_t) i], r.a[100]);
    EXPECT_NE (r.a[1100], r.a[100]);

    v[slopePairModule::levelA] = -0.5f;
    auto scaled = prepared();
    const auto half = run (scaled, v, 200);
    auto plain = prepared();
    const auto full = run (plain, defaults(), 200);
    // A negative level turns the slope over. It is set before the first tick and so applies from
    // sample 0, whereas a change on a running state glides.
    for (size_t i = 0; i < 200; ++i)
        ASSERT_FLOAT_EQ (half.a[i], -0.5f * full.a[i]);
}

TEST (SlopePair, CombinePicks)
{
    using namespace slopeCombine;
    struct Case
    {
        int combine;
        float expect;
    };
    // A at 0.8 and B at 0.2 through their levels.
    const Case cases[] = { { blend, 0.5f },   { sum, 1.0f },     { difference, 0.3f },
                           { maximum, 0.8f }, { minimum, 0.2f }, { multiply, 0.16f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.combine);
        auto v = defaults();
        v[slopePairModule::modeA] = v[slopePairModule::modeB] = (float) slopeMode::slew;
        v[slopePairModule::combine] = (float) c.combine;
        v[slopePairModule::levelA] = 0.8f;
        v[slopePairModule::levelB] = 0.2f;
        auto s = prepared();
        SlopePairOutputs out;
        // Both slopes slew to a steady input of 1; the slower rise, that of B, takes 480 samples,
        // so after 2000 the outputs stand at their levels.
        for (int i = 0; i < 2000; ++i)
            out = slopePairTick (s, v.data(), monoCableSample (1.0f), monoCableSample (1.0f), false, false,
                                 false, nullptr);
        EXPECT_FLOAT_EQ (out.comb.left, c.expect);
    }
}

TEST (SlopePair, SyncedCyclesFollowThePosition)
{
    auto v = defaults();
    v[slopePairModule::riseA] = 0.5f;
    auto s = prepared();
    struct Case
    {
        double position;
        float a;
    };
    // With a clock the slope is read from the fraction of the position: 3.25 is half way through a
    // rise of 0.5 and gives 0.5, and 3.75 is half way down. No time needs to pass between the
    // ticks.
    const Case cases[] = { { 3.0, 0.0f }, { 3.25, 0.5f }, { 3.5, 1.0f }, { 3.75, 0.5f }, { 4.0, 0.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.position);
        const auto p = clockPositionAt (c.position, 1.0, true, false);
        const auto out = slopePairTick (s, v.data(), {}, {}, false, false, false, &p);
        EXPECT_NEAR (out.a.left, c.a, 1e-6f);
    }
    // B runs at half the rate, so position 4.0 is 2.0 of its cycles where 3.75 was 1.875; the step
    // from cycle 1 to 2 counts as an end and starts the pulse.
    EXPECT_GT (s.endPulseSamples, 0) << "B's cycle index moved with the position";
}

TEST (SlopePair, BlockEqualsSamples)
{
    using namespace slopePairModule;
    constexpr int n = 3000;
    std::vector<CableSample> inA (n), inB (n);
    std::vector<float> trigA (n), trigB (n), hold (n);
    std::vector<ClockPosition> positions;
    for (int i = 0; i < n; ++i)
    {
        inA[(size_t) i] = monoCableSample ((float) std::sin (i * 0.003) * 2.0f);
        // A note that climbs by 7 every 500 samples, with its companion value, so the right
        // channel and the stereo flag are compared as well.
        inB[(size_t) i] = { (float) (i / 500) * 7.0f, (float) (i / 500) * 7.0f / 127.0f, true };
        trigA[(size_t) i] = (i / 240) % 2 ? 1.0f : 0.0f;
        trigB[(size_t) i] = (i / 700) % 2 ? 1.0f : 0.0f;
        // The hold falls in the middle of running slopes, from sample 2001 to 2099, and both forms
        // must freeze and resume on the same samples.
        hold[(size_t) i] = i > 2000 && i < 2100 ? 1.0f : 0.0f;
        positions.push_back (clockPositionAt (i * 0.0011, 1.0, true, i == 0));
    }

    struct Case
    {
        const char* what;
        int modeA, modeB, link;
        bool synced;
    };
    const Case cases[] = {
        { "cycles in cascade", slopeMode::cycle, slopeMode::cycle, slopeLink::cascade, false },
        { "trigger and slew", slopeMode::trigger, slopeMode::slew, slopeLink::parallel, false },
        { "gate and cycle in turns", slopeMode::gate, slopeMode::cycle, slopeLink::alternate, false },
        { "synced in turns", slopeMode::cycle, slopeMode::cycle, slopeLink::alternate, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto v = defaults();
        v[modeA] = (float) c.modeA;
        v[modeB] = (float) c.modeB;
        // The qualified name keeps the parameter apart from the POSIX function link, which would
        // make the bare name ambiguous wherever its header is included.
        v[slopePairModule::link] = (float) c.link;
        v[curveA] = 0.4f;
        v[combine] = (float) slopeCombine::maximum;
        auto block = prepared();
        auto single = prepared();
        std::vector<SlopePairOutputs> out (n);
        slopePairProcessBlock (block, v.data(), inA.data(), inB.data(), trigA.data(), trigB.data(),
                               hold.data(), c.synced ? positions.data() : nullptr, out.data(), n);
        for (int i = 0; i < n; ++i)
        {
            // The block form takes its triggers and hold as floats; the tick takes booleans, so
            // the threshold of 0.5 is applied here.
            const auto o =
                slopePairTick (single, v.data(), inA[(size_t) i], inB[(size_t) i], trigA[(size_t) i] > 0.5f,
                               trigB[(size_t) i] > 0.5f, hold[(size_t) i] > 0.5f,
                               c.synced ? &positions[(size_t) i] : nullptr);
            const auto& b = out[(size_t) i];
            ASSERT_EQ (b.a.left, o.a.left) << i;
            ASSERT_EQ (b.a.right, o.a.right) << i;
            ASSERT_EQ (b.b.left, o.b.left) << i;
            ASSERT_EQ (b.b.right, o.b.right) << i;
            ASSERT_EQ (b.b.stereo, o.b.stereo) << i;
            ASSERT_EQ (b.comb.left, o.comb.left) << i;
            ASSERT_EQ (b.endB, o.endB) << i;
        }
    }
}

TEST (SlopePair, AParameterChangeTakesEffectOnTheNextSample)
{
    // The settings are derived again only when a value changes; a change must still be seen at once.
    using namespace slopePairModule;
    auto v = defaults();
    auto s = prepared();
    // These ticks leave the state with settings derived from the old values, which is what the
    // change below must replace.
    run (s, v, 100);
    v[combine] = (float) slopeCombine::sum;
    const auto summed = slopePairTick (s, v.data(), {}, {}, false, false, false, nullptr);
    EXPECT_EQ (summed.comb.left, summed.a.left + summed.b.left);
    v[levelA] = 0.0f;
    // A level change glides, so it gets one second; the comparison with exactly 0 also needs the
    // glide to land on its target and not just come near.
    run (s, v, (int) fs);
    EXPECT_EQ (slopePairTick (s, v.data(), {}, {}, false, false, false, nullptr).a.left, 0.0f)
        << "level A glided to 0";
}
