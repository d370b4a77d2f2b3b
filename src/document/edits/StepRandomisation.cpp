/*
 * Draws a whole number by adding a random offset to the truncated minimum: 2 to 5 gives a span of
 * 4 and results from 2 to 5.
 */
#include "document/edits/StepRandomisation.h"

#include <cmath>
#include <limits>

namespace nodewharf
{
std::optional<float> randomWholeNumberIn (const ParameterSpec& spec, juce::Random& random)
{
    const auto lo = std::trunc ((double) spec.min);
    const auto span = std::trunc ((double) spec.max + 1.0) - lo;
    // Written as a negation so that a NaN span is refused too.
    if (! (span >= 1.0 && span <= (double) std::numeric_limits<int>::max()))
        return std::nullopt;
    return (float) (lo + random.nextInt ((int) span));
}
} // namespace nodewharf
