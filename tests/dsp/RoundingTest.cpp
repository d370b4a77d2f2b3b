/*
 * Checks how roundedValue() treats ties, huge values and non-finite values.
 */
#include "dsp/Rounding.h"

#include <gtest/gtest.h>

#include <limits>

namespace nodewharf
{
namespace
{
TEST (Rounding, ParameterValuesBecomeWholeNumbersWithoutUndefinedConversions)
{
    constexpr auto inf = std::numeric_limits<float>::infinity();
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. An infinity gives 0, not the
    // limit of 1000000000 that 1e20 reaches.
    const struct
    {
        float value;
        int expected;
    } cases[] = {
        { 2.5f, 2 },
        { 3.5f, 4 },
        { -2.5f, -2 },
        { 0.49f, 0 },
        { 1.0e20f, 1000000000 },
        { -1.0e20f, -1000000000 },
        { std::numeric_limits<float>::quiet_NaN(), 0 },
        { inf, 0 },
        { -inf, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (roundedValue (c.value), c.expected) << c.value;
}
} // namespace
} // namespace nodewharf
