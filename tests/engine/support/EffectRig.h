#pragma once

#include "engine/support/ArmRig.h"
#include "engine/support/SignalChecks.h"

#include <vector>

namespace nodewharf::test
{
/** One effect of kind `k` in a patch at 48 kHz, its L input fed by a sine LFO at `hz` scaled by `amount`
    (nothing when `hz` is 0); values and further cables are set on `patch` before `start`. */
struct EffectRig : ArmRig
{
    int32_t effect = 0, source = -1;

    EffectRig (Kind k, float hz, float amount = 1.0f)
    {
        effect = patch.add (k);
        if (hz > 0.0f)
        {
            source = addLfo (hz);
            patch.module (source).values[lfoModule::depth] = amount;
            patch.connect (source, lfoModule::mix, effect, 0);
        }
    }

    float& param (int index) { return patch.module (effect).values[(size_t) index]; }

    /** Output `port` of the effect over `samples` samples, after `settle` samples not kept. */
    std::vector<float> render (int samples, int port = 0, int settle = 0)
    {
        run (settle);
        return output (effect, port, samples);
    }
};

/** The sum of the amplitudes of harmonics 2 to 6 of `hz` in `signal`, over the amplitude at `hz`. */
inline double harmonicShare (const std::vector<float>& signal, double hz, double rate = 48000.0)
{
    double harmonics = 0.0;
    for (int h = 2; h <= 6; ++h)
        harmonics += amplitudeAt (signal, signal.size(), hz * h, rate);
    return harmonics / amplitudeAt (signal, signal.size(), hz, rate);
}
} // namespace nodewharf::test
