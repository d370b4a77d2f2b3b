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
        table[(size_t) i] = (float) std::sin (juce::MathConstants<double>::twoPi * i / sineTableSize);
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
} // namespace nodewharf
