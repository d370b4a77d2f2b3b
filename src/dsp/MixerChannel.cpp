/*
 * Works out a mixer channel's level and pan gains one sample at a time, with mixerChannelPan
 * running mixerChannelLevel itself, so a channel calls just one of the two per sample.
 */
#include "dsp/MixerChannel.h"

#include "dsp/SineTable.h"
#include "dsp/Smoothing.h"

#include <algorithm>

namespace nodewharf
{
void mixerPrepare (MixerState& state, double sampleRate)
{
    state.k = onePoleCoefficient (sampleRate, 0.005);
    state.master = -1.0f;
    state.channels.fill ({});
    sharedSineTable();
}

float mixerChannelLevel (MixerChannelState& c, float level, float levelCv, float k) noexcept
{
    c.level = c.level < 0.0f ? level : smoothTowardWithSnap (c.level, level, k);
    c.gain = c.level * std::clamp (levelCv, 0.0f, 1.0f);
    return c.gain;
}

float mixerChannelPan (MixerChannelState& c, float level, float pan, float levelCv, float panCv, float k,
                       bool linearBalance) noexcept
{
    mixerChannelLevel (c, level, levelCv, k);

    const bool first = ! c.panInitialised;
    c.panSmoothed = first ? pan : smoothTowardWithSnap (c.panSmoothed, pan, k);
    c.panInitialised = true;

    const float p = std::clamp (c.panSmoothed + panCv, -1.0f, 1.0f);
    // On the first sample the gains must be worked out even at pan 0, since they start at 1 and
    // equal power needs about 0.707.
    if (p == c.pan && ! first)
        return c.gain;
    c.pan = p;

    if (linearBalance)
    {
        // At p = 0.5 the left gain is 0.5 and the right stays 1.
        c.leftGain = 1.0f - std::max (p, 0.0f);
        c.rightGain = 1.0f + std::min (p, 0.0f);
    }
    else
    {
        // The table's sine of half a cycle is a hair above 0; hard right must silence the left side.
        c.leftGain = p == 1.0f ? 0.0f : sineLookup ((p + 1.0) / 8.0 + 0.25);
        c.rightGain = sineLookup ((p + 1.0) / 8.0);
    }
    return c.gain;
}
} // namespace nodewharf
