/*
 * Drives logicComparatorTick one sample at a time and checks what it returns: the logic gate, the
 * comparison of A with B, and the rise and fall pulses. A LogicState carries the comparators'
 * positions and the running pulses from one call to the next, so a test takes a fresh state where
 * history must not matter and keeps one state where history is the point. The last test holds
 * logicComparatorProcessBlock to the results of the single ticks.
 */
#include "dsp/LogicComparator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace nodewharf;

namespace
{
constexpr double fs = 48000.0;
}

TEST (LogicComparator, OperationsOnTheTwoGates)
{
    using namespace logicOperation;
    struct Case
    {
        const char* what;
        int operation;
        bool ff, ft, tf, tt;
    };
    // The letters give A first, then B: tf is A high with B low. An operation outside the list
    // takes the nearest end of it, so 9 acts as XNOR and -2 as AND.
    const Case cases[] = {
        { "AND", andGate, false, false, false, true },
        { "OR", orGate, false, true, true, true },
        { "XOR", xorGate, false, true, true, false },
        { "NOT A", notA, true, true, false, false },
        { "NAND", nandGate, true, true, true, false },
        { "NOR", norGate, true, false, false, false },
        { "XNOR", xnorGate, true, false, false, true },
        { "beyond the list is XNOR", 9, true, false, false, true },
        { "below the list is AND", -2, false, false, false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const bool expect[] = { c.ff, c.ft, c.tf, c.tt };
        for (int k = 0; k < 4; ++k)
        {
            // A fresh state keeps the hysteresis of the previous row out of this one. Bit 1 of k
            // is A and bit 0 is B, so k = 2 feeds A = 1, B = 0 and is compared with expect[2], the
            // tf column.
            LogicState s;
            const auto out = logicComparatorTick (s, k & 2 ? 1.0f : 0.0f, k & 1 ? 1.0f : 0.0f, c.operation,
                                                  0.5f, 0.01f, fs);
            EXPECT_EQ (out.gate, expect[k] ? 1.0f : 0.0f) << k;
        }
    }
}

TEST (LogicComparator, HysteresisAroundTheThreshold)
{
    // Threshold 0.5, hysteresis 0.2: high above 0.6, low again at 0.4 or below.
    struct Step
    {
        float a;
        float gate;
    };
    // The steps depend on their order: 0.45 reads high only because 0.61 came before it. NaN keeps
    // the last state, so it is tried once while low and once while high.
    const Step walk[] = { { 0.55f, 0 }, { 0.6f, 0 },
                          { 0.61f, 1 }, { 0.45f, 1 },
                          { 0.41f, 1 }, { 0.4f, 0 },
                          { 0.59f, 0 }, { std::numeric_limits<float>::quiet_NaN(), 0 },
                          { 0.7f, 1 },  { std::numeric_limits<float>::quiet_NaN(), 1 } };
    LogicState s;
    for (const auto& step : walk)
    {
        SCOPED_TRACE (step.a);
        // With B held at 1 under AND, the gate shows A's comparator alone.
        EXPECT_EQ (logicComparatorTick (s, step.a, 1.0f, logicOperation::andGate, 0.5f, 0.2f, fs).gate,
                   step.gate);
    }
}

TEST (LogicComparator, CompareAThanB)
{
    LogicState s;
    // The state is shared by these four calls. A lead of 0.05 is too small to switch, a lead of
    // 0.11 switches, and the return to equality then keeps the output high.
    EXPECT_EQ (logicComparatorTick (s, 0.3f, 0.3f, 0, 0.5f, 0.2f, fs).compare, 0.0f) << "A = B stays low";
    EXPECT_EQ (logicComparatorTick (s, 0.35f, 0.3f, 0, 0.5f, 0.2f, fs).compare, 0.0f)
        << "within the hysteresis";
    EXPECT_EQ (logicComparatorTick (s, 0.41f, 0.3f, 0, 0.5f, 0.2f, fs).compare, 1.0f);
    EXPECT_EQ (logicComparatorTick (s, 0.3f, 0.3f, 0, 0.5f, 0.2f, fs).compare, 1.0f) << "A = B stays high";

    LogicState sharp;
    EXPECT_EQ (logicComparatorTick (sharp, 0.30001f, 0.3f, 0, 0.5f, 0.0f, fs).compare, 1.0f)
        << "no hysteresis: high as soon as A > B";
    EXPECT_EQ (logicComparatorTick (sharp, 0.3f, 0.3f, 0, 0.5f, 0.0f, fs).compare, 0.0f)
        << "and low at A <= B";
}

TEST (LogicComparator, RiseAndFallPulses)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        LogicState s;
        int rise = 0, fall = 0;
        for (int i = 0; i < 1000; ++i)
        {
            // The first sample is already a rise, since the state starts low. The 500 samples on
            // each side outlast the longest pulse tested, 96 samples at 96 kHz.
            const auto out = logicComparatorTick (s, i < 500 ? 1.0f : 0.0f, 1.0f, 0, 0.5f, 0.01f, rate);
            rise += out.rise > 0.0f;
            fall += out.fall > 0.0f && i >= 500;
        }
        // One millisecond in whole samples: 44 at 44100 Hz (from 44.1), 48 at 48000 Hz and 96 at
        // 96000 Hz.
        const int pulse = (int) std::lround (rate * 0.001);
        EXPECT_EQ (rise, pulse);
        EXPECT_EQ (fall, pulse);
    }
}

TEST (LogicComparator, BlockEqualsSamples)
{
    // 513 is one more than a power of two, so a loop that works in groups of two, four or eight
    // has a remainder to finish.
    std::vector<float> a (513), b (513);
    for (size_t i = 0; i < a.size(); ++i)
    {
        a[i] = std::sin (0.05f * (float) i);
        b[i] = 0.5f * std::cos (0.031f * (float) i);
    }
    LogicState block, single;
    std::vector<float> g (a.size()), c (a.size()), r (a.size()), f (a.size());
    logicComparatorProcessBlock (block, a.data(), b.data(), logicOperation::xorGate, 0.1f, 0.05f, fs,
                                 g.data(), c.data(), r.data(), f.data(), (int) a.size());
    for (size_t i = 0; i < a.size(); ++i)
    {
        const auto out = logicComparatorTick (single, a[i], b[i], logicOperation::xorGate, 0.1f, 0.05f, fs);
        ASSERT_EQ (g[i], out.gate);
        ASSERT_EQ (c[i], out.compare);
        ASSERT_EQ (r[i], out.rise);
        ASSERT_EQ (f[i], out.fall);
    }
}
