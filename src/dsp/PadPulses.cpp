/*
 * Clears a module's pulse state and sets its pad count and pulse length, 240 samples at 48000 Hz.
 */
#include "dsp/PadPulses.h"

#include "dsp/SampleRate.h"

#include <cmath>

namespace nodewharf
{
void padPulsesPrepare (PadPulses& pads, double sampleRate, int padCount) noexcept
{
    pads = {};
    pads.padCount = std::clamp (padCount, 0, maxPadCount);
    pads.triggerSamples = std::max (1, (int) std::lround (0.005 * validSampleRate (sampleRate)));
}
} // namespace nodewharf
