/*
 * Checks the two-input math and the rectifier, first on plain floats and then on cable samples.
 * The float functions fix the arithmetic, its limits and the result for unknown modes. The cable
 * tests add what depends on the pair of values: arithmetic works on each side, while minimum and
 * maximum pick one whole operand.
 */
#include "dsp/SignalMath.h"

#include <gtest/gtest.h>

#include <limits>

using namespace nodewharf;

TEST (SignalMath, Operations)
{
    using namespace signalMathOps;
    constexpr float largest = std::numeric_limits<float>::max();
    struct Case
    {
        const char* what;
        float a, b;
        int operation;
        float expected;
    };
    // The guard on division lies between 1e-13 and 1e-12: the smaller divisor gives 0, the larger
    // still divides. A sum such as largest + largest would be infinite in float and is limited to
    // the largest finite value, with the sign kept.
    const Case cases[] = {
        { "multiply", 3.0f, -2.0f, multiply, -6.0f },
        { "add", 3.0f, -2.0f, add, 1.0f },
        { "subtract", 3.0f, -2.0f, subtract, 5.0f },
        { "divide", 3.0f, -2.0f, divide, -1.5f },
        { "divide by 0 gives 0", 3.0f, 0.0f, divide, 0.0f },
        { "divide by a tiny value gives 0", 3.0f, 1e-13f, divide, 0.0f },
        { "divide just above the guard", 1e-12f, 1e-12f, divide, 1.0f },
        { "minimum", 3.0f, -2.0f, minimum, -2.0f },
        { "maximum", 3.0f, -2.0f, maximum, 3.0f },
        { "overflow is limited", largest, largest, add, largest },
        { "negative overflow is limited", -largest, 4.0f, multiply, -largest },
        { "unknown operation", 3.0f, 2.0f, 9, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (signalMathOp (c.a, c.b, c.operation), c.expected);
    }
}

TEST (SignalMath, StereoAndNoteOperands)
{
    using namespace signalMathOps;
    // The note cable carries 60 on the left and its companion 60 / 127, about 0.47, on the right.
    const auto note = makeCableSample (60.0f, 60.0f / 127.0f, true);

    EXPECT_EQ (signalMathTick (note, monoCableSample (0.2f), minimum), monoCableSample (0.2f))
        << "the note's companion 0.47 is above 0.2";
    // The comparison uses the companion, so 0.47 against 1.0 makes the note the smaller one,
    // although its left value is 60. The winner is returned whole, with both of its values.
    EXPECT_EQ (signalMathTick (note, monoCableSample (1.0f), minimum), note);
    EXPECT_EQ (signalMathTick (note, monoCableSample (1.0f), maximum), monoCableSample (1.0f));
    EXPECT_EQ (signalMathTick (note, monoCableSample (60.0f / 127.0f), maximum), note) << "A on a tie";

    // The mono operand applies to both sides: 1 x 3 and 2 x 3. Two mono operands give a mono
    // result.
    EXPECT_EQ (signalMathTick (makeCableSample (1.0f, 2.0f, true), monoCableSample (3.0f), multiply),
               makeCableSample (3.0f, 6.0f, true));
    EXPECT_EQ (signalMathTick (monoCableSample (1.0f), monoCableSample (3.0f), subtract),
               monoCableSample (-2.0f));
    EXPECT_EQ (signalMathTick (monoCableSample (4.0f), monoCableSample (3.0f), minimum),
               monoCableSample (3.0f));
}

TEST (SignalMath, RectifierModes)
{
    using namespace rectifierModes;
    struct Case
    {
        const char* what;
        float x;
        int mode;
        float expected;
    };
    // To unipolar is (x + 1) / 2 limited to 0 to 1, so 3 gives 2 and is held at 1. To bipolar is
    // 2x - 1 with a floor of -1, so -0.4 gives -1.8 and is held at -1.
    const Case cases[] = {
        { "full wave", -0.5f, fullWave, 0.5f },
        { "positive half passes", 0.5f, positiveHalf, 0.5f },
        { "positive half blocks", -0.5f, positiveHalf, 0.0f },
        { "negative half passes", -0.5f, negativeHalf, -0.5f },
        { "negative half blocks", 0.5f, negativeHalf, 0.0f },
        { "invert", 0.5f, invert, -0.5f },
        { "to unipolar", -1.0f, toUnipolar, 0.0f },
        { "to unipolar limits", 3.0f, toUnipolar, 1.0f },
        { "to bipolar from 0", 0.0f, toBipolar, -1.0f },
        { "to bipolar from 1", 1.0f, toBipolar, 1.0f },
        { "to bipolar from a negative", -0.4f, toBipolar, -1.0f },
        { "unknown", 0.5f, 6, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (rectifierOp (c.x, c.mode), c.expected);
    }

    const auto stereo = makeCableSample (-0.5f, 0.25f, true);
    EXPECT_EQ (rectifierTick (stereo, fullWave), makeCableSample (0.5f, 0.25f, true));
    // The right side gives 2 x 0.25 - 1 = -0.5. The left side would have given -1, so the result
    // shows which one was read.
    EXPECT_EQ (rectifierTick (stereo, toBipolar), monoCableSample (-0.5f))
        << "reads the right side, mono out";
    EXPECT_EQ (rectifierTick (makeCableSample (127.0f, 1.0f, true), toUnipolar), monoCableSample (1.0f))
        << "a note cable converts its companion value";
}
