#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace nodewharf
{
/** Whether two ramp targets count as the same: their difference is below the smallest normal number or at
    most machine epsilon times the larger magnitude. Any thread. */
template <typename Value>
bool rampTargetsMatch (Value a, Value b) noexcept
{
    const auto difference = std::abs (a - b);
    return difference < std::numeric_limits<Value>::min()
           || difference <= std::numeric_limits<Value>::epsilon() * std::max (std::abs (a), std::abs (b));
}

/** Gives a `juce::SmoothedValue` a new target, unless it matches the present one, so that a setting pushed
    again unchanged never restarts its ramp. Audio thread. */
template <typename Ramp, typename Value>
void setRampTarget (Ramp& ramp, Value target) noexcept
{
    if (! rampTargetsMatch (ramp.getTargetValue(), (decltype (ramp.getTargetValue())) target))
        ramp.setTargetValue (target);
}
} // namespace nodewharf
