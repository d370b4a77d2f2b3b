/*
 * Checks an LFO that reads its output from a table of points, first alone and then inside a voice
 * that adds delay, restarts and clock sync. The helpers supply one sine cycle, full-amount
 * settings that refer to it and a voice prepared the same way for each use. The voice tests tick
 * sample by sample, passing gate, reset and a clock position or null. Phase, delay and edge
 * detection carry over between ticks, so their order matters.
 */
#include "dsp/AdvancedLfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace nodewharf;

namespace
{
constexpr double fs = 48000.0;

std::array<float, AdvancedLfo::pointCount> sinePoints()
{
    // Dividing by 127, the last index, closes the cycle: the last point lies at 2 pi, where the
    // sine is back at the value of point 0, so the wrap has no jump.
    std::array<float, AdvancedLfo::pointCount> p {};
    for (int i = 0; i < AdvancedLfo::pointCount; ++i)
        p[(size_t) i] = (float) std::sin (2.0 * M_PI * i / 127.0);
    return p;
}

AdvancedLfoVoiceSettings settingsFor (const float* points, double rate)
{
    AdvancedLfoVoiceSettings s;
    s.rateHz = rate;
    s.amount = 1.0f;
    // The settings refer to the caller's table, so that array has to stay alive while they are in
    // use.
    s.points = points;
    return s;
}

AdvancedLfoVoice preparedVoice()
{
    AdvancedLfoVoice v;
    advancedLfoVoicePrepare (v, fs, 12345);
    return v;
}
} // namespace

TEST (AdvancedLfo, EvaluatesTheCurveBetweenItsLoopPoints)
{
    AdvancedLfo lfo;
    std::array<float, AdvancedLfo::pointCount> p {};
    for (int i = 0; i < AdvancedLfo::pointCount; ++i)
        p[(size_t) i] = (float) i / 127.0f;
    lfo.loopStart = 10;
    lfo.loopEnd = 11;
    EXPECT_FLOAT_EQ (lfo.evaluate (p.data(), 0.0), 10.0f / 127.0f);
    EXPECT_FLOAT_EQ (lfo.evaluate (p.data(), 0.5), 10.5f / 127.0f)
        << "a one-point loop ramps between neighbours";
    EXPECT_FLOAT_EQ (lfo.evaluate (p.data(), 1.0), 11.0f / 127.0f);
    EXPECT_FLOAT_EQ (advancedLfoPointIndex (lfo, 0.5), 10.5f / 127.0f);

    lfo.loopStart = 0;
    lfo.loopEnd = 127;
    p[0] = 3.0f;
    EXPECT_EQ (lfo.evaluate (p.data(), 0.0), 1.0f) << "limited to -1..1";

    // The window from the parameters: start below 127, end past it.
    AdvancedLfo window;
    advancedLfoInit (window, 0);
    EXPECT_EQ (window.rng, 0x6D2B79F5u) << "seed 0 is replaced";
    // A start of 200 is held at 126, and the end of 50, now below the start, moves to 127, so the
    // window keeps one interval.
    window.updateSegment (p.data(), 200, 50, 1.0, 1.0f, false);
    EXPECT_EQ (window.loopStart, 126);
    EXPECT_EQ (window.loopEnd, 127);
}

TEST (AdvancedLfo, RampsSegmentsAlongTheCurve)
{
    const auto points = sinePoints();
    for (const double rate : { 5.0, 150.0 })
    {
        SCOPED_TRACE (rate);
        auto v = preparedVoice();
        const auto s = settingsFor (points.data(), rate);
        double worst = 0.0;
        for (int i = 0; i < 20000; ++i)
        {
            // The tick reads the curve at the phase it finds and advances it afterwards, so the
            // matching phase has to be taken before the call.
            const auto phase = v.lfo.phase;
            const auto mix = advancedLfoVoiceTick (v, s, false, false, nullptr, 0.0);
            worst = std::max (worst, (double) std::abs (mix - v.lfo.evaluate (points.data(), phase)));
        }
        // Above 100 Hz every sample is a point of the curve; below, ramps of eight samples stay close to it.
        if (rate > 100.0)
            EXPECT_EQ (worst, 0.0);
        else
            EXPECT_LT (worst, 1e-4);
    }
}

TEST (AdvancedLfo, RandomShapesSpanTheRangeAndChangeEveryCycle)
{
    auto v = preparedVoice();
    // 48 Hz at 48 kHz makes a cycle of exactly 1000 samples, so 3500 ticks contain three wraps.
    // The table may be null because the shape comes from randomPoints.
    auto s = settingsFor (nullptr, fs / 1000.0);
    s.randomShape = true;
    std::vector<std::array<float, AdvancedLfo::pointCount>> shapes;
    for (int i = 0; i < 3500; ++i)
    {
        advancedLfoVoiceTick (v, s, false, false, nullptr, 0.0);
        if (shapes.empty() || shapes.back() != v.lfo.randomPoints)
            shapes.push_back (v.lfo.randomPoints);
    }
    EXPECT_EQ (shapes.size(), 4u) << "the first shape, then a new one every 1000-sample cycle";
    for (const auto& shape : shapes)
    {
        int top = 0, bottom = 0;
        for (int step = 0; step < 8; ++step)
        {
            for (int k = 1; k < 16; ++k)
                ASSERT_EQ (shape[(size_t) (step * 16 + k)], shape[(size_t) (step * 16)]);
            top += shape[(size_t) (step * 16)] == 1.0f;
            bottom += shape[(size_t) (step * 16)] == -1.0f;
        }
        EXPECT_GE (top, 2);
        EXPECT_GE (bottom, 2);
    }
}

TEST (AdvancedLfo, DelayAfterARestart)
{
    const auto points = sinePoints();
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        AdvancedLfoVoice v;
        advancedLfoVoicePrepare (v, rate, 1);
        auto s = settingsFor (points.data(), 3.0);
        s.delaySeconds = 1.0f;
        // Without the offset the sine's first value would be 0 too, and the end of the delay could
        // not be told from silence.
        s.offset = 0.25f;
        for (int i = 0; i < 1000; ++i)
            advancedLfoVoiceTick (v, s, false, false, nullptr, 0.0);
        int silent = 0;
        float mix = 0.0f;
        for (int i = 0; i < (int) rate + 10; ++i)
        {
            // Reset stays high for five samples but counts once, at its rising edge: restarting on
            // all five would end the delay four samples later.
            mix = advancedLfoVoiceTick (v, s, false, i < 5, nullptr, 0.0);
            if (i < (int) rate)
                silent += mix == 0.0f;
            else if (i == (int) rate)
            {
                EXPECT_NEAR (mix, points[0] + 0.25f, 1e-6f) << "then it starts at phase 0";
            }
        }
        EXPECT_EQ (silent, (int) rate) << "MIX is 0 for one second";
    }

    // A rising gate restarts only with key reset.
    auto v = preparedVoice();
    auto s = settingsFor (points.data(), 3.0);
    s.keyReset = false;
    advancedLfoVoiceTick (v, s, true, false, nullptr, 0.0);
    EXPECT_EQ (v.restarts, 0u);
    s.keyReset = true;
    // The gate has to fall first, or the next high sample would be no rising edge.
    advancedLfoVoiceTick (v, s, false, false, nullptr, 0.0);
    advancedLfoVoiceTick (v, s, true, false, nullptr, 0.0);
    EXPECT_EQ (v.restarts, 1u);
}

TEST (AdvancedLfo, SyncedPhaseFollowsThePosition)
{
    const auto points = sinePoints();
    auto v = preparedVoice();
    auto s = settingsFor (points.data(), 2.0);
    s.synced = true;
    s.ratio = 0.5;
    // On the engine's own clock the position sets the phase on every sample, before it advances by 2 Hz.
    for (int i = 0; i < 60; ++i)
    {
        // At i = 0 the position 1.3 gives phase 0.3 plus one sample's advance; at i = 59 it gives
        // 0.89, still in the same cycle.
        const auto p = clockPositionAt (1.3 + i * 0.01, 1.0, true, false);
        advancedLfoVoiceTick (v, s, false, false, &p, 0.0);
        ASSERT_NEAR (v.lfo.phase, 0.3 + i * 0.01 + 2.0 / fs, 1e-9) << i;
    }
    // A restart makes the position's present cycle the LFO's start.
    const auto p = clockPositionAt (7.7, 1.0, true, false);
    advancedLfoVoiceTick (v, s, false, true, &p, 0.0);
    const auto next = clockPositionAt (7.8, 1.0, true, false);
    // Reset is still high but no longer rising, so the start stays at 7.7 and position 7.8 gives
    // phase 0.1.
    advancedLfoVoiceTick (v, s, false, true, &next, 0.0);
    EXPECT_NEAR (v.lfo.phase, 0.1 + 2.0 / fs, 1e-9);
}

TEST (AdvancedLfo, BlockEqualsSamples)
{
    const auto points = sinePoints();
    std::vector<float> gate (900), reset (900), mix (900);
    for (size_t i = 0; i < gate.size(); ++i)
    {
        gate[i] = (i / 200) % 2 ? 1.0f : 0.0f;
        reset[i] = i == 333 ? 1.0f : 0.0f;
    }
    auto s = settingsFor (points.data(), 40.0);
    // 0.001 s is 48 samples, so the compared run covers a delay, gates rising at 200 and 600 and a
    // reset at 333.
    s.delaySeconds = 0.001f;
    auto block = preparedVoice();
    auto single = preparedVoice();
    advancedLfoProcessBlock (block, s, gate.data(), reset.data(), mix.data(), (int) gate.size());
    for (size_t i = 0; i < gate.size(); ++i)
        ASSERT_EQ (mix[i], advancedLfoVoiceTick (single, s, gate[i] > 0.5f, reset[i] > 0.5f, nullptr, 0.0));
}
