/*
 * Turns button presses posted from another thread into a gate, one sample per call. The mode
 * decides whether a press flips a stored state, starts a timed pulse or follows the held button.
 */
#include "dsp/GateButtonPulse.h"

#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
// The audio thread is the only taker, so a press it sees stays until it takes it.
bool takePress (std::atomic<int32_t>& pending) noexcept
{
    if (pending.load (std::memory_order_acquire) <= 0)
        return false;
    pending.fetch_sub (1, std::memory_order_acq_rel);
    return true;
}
} // namespace

int32_t gateButtonTriggerSamples (double sampleRate) noexcept
{
    return std::max (1, (int) std::lround (0.005 * validSampleRate (sampleRate)));
}

bool gateButtonsTick (GateButtonPulse& pulse, int mode, int32_t triggerSamples, bool held,
                      std::atomic<int32_t>& pendingPresses) noexcept
{
    if (mode == gateButtonMode::toggle)
    {
        if (takePress (pendingPresses))
            pulse.on = ! pulse.on;
        return pulse.on;
    }

    if (mode == gateButtonMode::trigger)
    {
        // Presses arriving during a pulse stay pending and start later pulses, each after the low
        // sample below.
        if (pulse.countdown != 0)
        {
            --pulse.countdown;
            return true;
        }
        if (pulse.on)
        {
            pulse.on = false;
            return false;
        }
        if (! takePress (pendingPresses))
            return false;
        pulse.on = true;
        // This call already returns the first high sample: 240 samples leave 239 to count.
        pulse.countdown = triggerSamples - 1;
        return true;
    }

    if (held)
    {
        // Otherwise the press behind this hold would give another high sample after release.
        pendingPresses.exchange (0, std::memory_order_acq_rel);
        return true;
    }
    return takePress (pendingPresses);
}
} // namespace nodewharf
