#include "dsp/SineTable.h"

#include <cmath>

namespace nodewharf
{
namespace
{
std::array<float, sineTableSize + 1> buildSineTable()
{
    std::array<float, sineTableSize + 1> table {};
    for (int i = 0; i <= sineTableSize; ++i)
        table[(size_t) i] = (float) std::sin (6.283185307179586476925286766559 * i / sineTableSize);
    // sin(2 pi) in double is not exactly 0; the guard must equal the first entry.
    table[sineTableSize] = table[0];
    return table;
}
} // namespace

const std::array<float, sineTableSize + 1>& sharedSineTable()
{
    static const auto table = buildSineTable();
    return table;
}

float sineLookup (double phase) noexcept
{
    const auto& table = sharedSineTable();
    double position = (phase - std::floor (phase)) * sineTableSize;

    // A fraction that rounds up to 1 would index the guard point's neighbour; NaN fails the test too.
    if (! (position < (double) sineTableSize))
        position = 0.0;

    const auto i = (int) position;
    const auto w = (float) (position - i);
    return table[(size_t) i] + w * (table[(size_t) i + 1] - table[(size_t) i]);
}
} // namespace nodewharf
