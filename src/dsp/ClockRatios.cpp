/*
 * Turns a knob and a control voltage into a tempo division, then into a rate or a period. Both
 * synced functions go through the same index and table and differ in the sign of the control.
 */
#include "dsp/ClockRatios.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
// Strictly descending, so a higher index always means a shorter cycle.
constexpr double beatsPerCycle[clockRatioCount] = {
    32.0,       // "8/1"
    16.0,       // "4/1"
    8.0,        // "2/1"
    4.0,        // "1/1"
    3.0,        // "1/2D"
    2.0,        // "1/2"
    1.5,        // "1/4D"
    4.0 / 3.0,  // "1/2T"
    1.0,        // "1/4"
    0.75,       // "1/8D"
    2.0 / 3.0,  // "1/4T"
    0.5,        // "1/8"
    0.375,      // "1/16D"
    1.0 / 3.0,  // "1/8T"
    0.25,       // "1/16"
    0.1875,     // "1/32D"
    1.0 / 6.0,  // "1/16T"
    0.125,      // "1/32"
    0.09375,    // "1/64D"
    1.0 / 12.0, // "1/32T"
    0.0625,     // "1/64"
};
} // namespace

double clockRatioForIndex (int index) noexcept
{
    return beatsPerCycle[std::clamp (index, 0, clockRatioCount - 1)];
}

int clockRatioIndex (float knob, float control, bool invert) noexcept
{
    const float v = invert ? knob - 10.0f * control : knob + 10.0f * control;
    // NaN would pass through the clamp, and converting it to int is undefined.
    if (std::isnan (v))
        return 0;
    // Limited before the cast so that huge or infinite values fit an int. Knob 8 with control 0.26
    // gives 10.6, hence index 11, or 4 Hz at 120 BPM.
    const auto rounded = (int) std::round (std::clamp (v, 0.0f, (float) (clockRatioCount - 1)));
    return std::clamp (rounded, 0, clockRatioCount - 1);
}

double syncedRateHz (double tempo, float knob, float control) noexcept
{
    return tempo / (60.0 * clockRatioForIndex (clockRatioIndex (knob, control, false)));
}

double syncedPeriodSeconds (double tempo, float knob, float control) noexcept
{
    // Knob 8 with control 0.26 gives 5.4, hence index 5 and 2 beats: 1 second at 120 BPM.
    return 60.0 * clockRatioForIndex (clockRatioIndex (knob, control, true)) / tempo;
}
} // namespace nodewharf
