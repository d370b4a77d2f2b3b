#include "dsp/TapeMemory.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace nodewharf
{
namespace
{
// A tape is read before it is ever written, so every value must start at zero, also where the memory held
// another tape before, and whether its pages were faulted in at once or are on first use.
TEST (TapeMemoryTest, HoldsZerosAfterEveryAllocation)
{
    TapeMemory tape;
    EXPECT_TRUE (tape.empty());
    for (const auto& [count, faultIn] : { std::pair { size_t { 1 }, true },
                                          { size_t { 4096 }, true },
                                          { size_t { 3 } << 20, true },
                                          { size_t { 3 } << 20, false } })
    {
        ASSERT_TRUE (tape.allocate (count, faultIn));
        ASSERT_EQ (tape.size(), count);
        size_t nonZero = 0;
        for (size_t i = 0; i < count; ++i)
            nonZero += tape[i] != 0.0f ? 1 : 0;
        EXPECT_EQ (nonZero, 0u) << count;
        for (size_t i = 0; i < count; ++i)
            tape[i] = 1.0f;
    }
    tape.release();
    EXPECT_TRUE (tape.empty());
    EXPECT_EQ (tape.data(), nullptr);
}

TEST (TapeMemoryTest, MovesItsMemoryAndRefusesWhatCannotBeHad)
{
    TapeMemory tape;
    ASSERT_TRUE (tape.allocate (1000));
    tape[999] = 0.5f;
    auto* values = tape.data();
    TapeMemory moved (std::move (tape));
    EXPECT_TRUE (tape.empty());
    EXPECT_EQ (moved.data(), values);
    EXPECT_EQ (moved[999], 0.5f);
    TapeMemory assigned;
    ASSERT_TRUE (assigned.allocate (10));
    assigned = std::move (moved);
    EXPECT_EQ (assigned.size(), 1000u);
    EXPECT_EQ (assigned[999], 0.5f);

    EXPECT_FALSE (assigned.allocate (std::numeric_limits<size_t>::max() / 2));
    EXPECT_TRUE (assigned.empty());
}
} // namespace
} // namespace nodewharf
