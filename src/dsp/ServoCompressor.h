#pragma once

#include "dsp/Pow10Smoother.h"

namespace nodewharf
{
/** The generators' level servo: a 10 ms rectified level follower drives a gain reduction of 0..80 dB toward
    a reference at one of seven speeds (off, 3 .. 1000 dB per second), full speed once the level lies 6 dB
    or more away. Plain and copyable; no heap. */
struct ServoCompressor
{
    double gainReductionDb = 0.0;
    double level = 0.0;
    double levelCoefficient = 0.0;
    double sampleRate = 48000.0;
    Pow10Smoother gainSmoother;

    /** Message thread. Resets the servo for `rate` (valid): no reduction, level 0, smoothers re-timed. */
    void prepare (double rate) noexcept;

    /** Audio thread. One step on `sidechain` toward `referenceDb` at speed `speedIndex` (limited to 0..6);
        returns the smoothed gain factor. */
    double next (double sidechain, double referenceDb, int speedIndex) noexcept;
};
} // namespace nodewharf
