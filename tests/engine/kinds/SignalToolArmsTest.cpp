#include "catalogue/entries/SignalToolIndexes.h"
#include "engine/support/ArmRig.h"
#include "engine/support/SignalChecks.h"

namespace nodewharf
{
namespace
{
using test::ArmRig;

TEST (SignalToolArms, SignalMathOperations)
{
    struct MathCase
    {
        const char* what;
        float operation, a, b, attenuator;
        bool bPatched;
        float expected;
    };
    const MathCase cases[] = {
        { "multiply", 0.0f, 3.0f, -0.5f, 1.0f, true, -1.5f },
        { "add", 1.0f, 3.0f, -0.5f, 1.0f, true, 2.5f },
        { "subtract", 2.0f, 3.0f, -0.5f, 1.0f, true, 3.5f },
        { "divide", 3.0f, 3.0f, -0.5f, 1.0f, true, -6.0f },
        { "divide by 0 gives 0", 3.0f, 3.0f, 0.0f, 1.0f, true, 0.0f },
        { "minimum", 4.0f, 3.0f, -0.5f, 1.0f, true, -0.5f },
        { "maximum", 5.0f, 3.0f, -0.5f, 1.0f, true, 3.0f },
        { "the attenuator scales and inverts a patched B", 1.0f, 3.0f, 2.0f, -0.5f, true, 2.0f },
        { "an open B is the constant, not attenuated", 0.0f, 3.0f, 2.0f, 0.25f, false, 6.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ArmRig rig;
        const auto math = rig.patch.add (kind::signalMath);
        auto& v = rig.patch.module (math).values;
        v[signalMathModule::operation] = c.operation;
        v[signalMathModule::constant] = c.b;
        v[signalMathModule::attenuator] = c.attenuator;
        rig.patch.connect (rig.addConstant (c.a), signalMathModule::out, math, signalMathModule::a);
        if (c.bPatched)
            rig.patch.connect (rig.addConstant (c.b), signalMathModule::out, math, signalMathModule::b);
        rig.start();
        rig.run (2);
        EXPECT_FLOAT_EQ (rig.value (math), c.expected);
    }
}

TEST (SignalToolArms, RectifierModes)
{
    struct RectifierCase
    {
        const char* what;
        float mode, in, expected;
    };
    const RectifierCase cases[] = {
        { "full wave", 0.0f, -0.6f, 0.6f },
        { "positive half drops the negative", 1.0f, -0.6f, 0.0f },
        { "positive half keeps the positive", 1.0f, 0.6f, 0.6f },
        { "negative half drops the positive", 2.0f, 0.6f, 0.0f },
        { "invert", 3.0f, 0.6f, -0.6f },
        { "to unipolar", 4.0f, -1.0f, 0.0f },
        { "to bipolar maps 0 to -1", 5.0f, 0.0f, -1.0f },
        { "to bipolar maps 1 to +1", 5.0f, 1.0f, 1.0f },
        { "to bipolar maps a negative input to -1", 5.0f, -0.5f, -1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ArmRig rig;
        const auto rectifier = rig.patch.add (kind::rectifier);
        rig.patch.module (rectifier).values[rectifierModule::mode] = c.mode;
        rig.patch.connect (rig.addConstant (c.in), signalMathModule::out, rectifier, rectifierModule::input);
        rig.start();
        rig.run (2);
        EXPECT_FLOAT_EQ (rig.value (rectifier), c.expected);
    }

    for (int mode = 0; mode < 6; ++mode)
    {
        SCOPED_TRACE ("IN unpatched, mode " + juce::String (mode));
        ArmRig rig;
        const auto rectifier = rig.patch.add (kind::rectifier);
        rig.patch.module (rectifier).values[rectifierModule::mode] = (float) mode;
        rig.start();
        rig.run (2);
        EXPECT_EQ (rig.value (rectifier), 0.0f);
    }
}
} // namespace
} // namespace nodewharf
