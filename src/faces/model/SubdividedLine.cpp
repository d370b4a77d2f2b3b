#include "faces/model/SubdividedLine.h"

#include <cmath>

namespace nodewharf
{
namespace
{
// The steepest straight piece, in units of vertical travel.
constexpr float largestRise = 4.0f;
} // namespace

void addSubdividedLineTo (juce::Path& path, juce::Point<float> end)
{
    const auto start = path.getCurrentPosition();
    const auto pieces = std::max (1, (int) std::ceil (std::abs (end.y - start.y) / largestRise));
    for (int i = 1; i < pieces; ++i)
        path.lineTo (start + (end - start) * ((float) i / (float) pieces));
    path.lineTo (end);
}
} // namespace nodewharf
