#pragma once

#include "dsp/ChannelSmoother.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace nodewharf
{
/** A topology-preserving state-variable filter whose type sets the (glided) weights of its low-, band- and
    high-pass outputs: the flanger's emphasis and de-emphasis shelves. */
struct MultimodeSvf
{
    enum Type
    {
        lowPass,
        bandPass,
        highPass,
        bell,
        lowShelf,
        highShelf,
        notch,
        allPass,
        tilt
    };

    /** The smallest gain taken: at 0 or below the bell, shelf and tilt weights have no finite value. */
    static constexpr float minGain = 1.0e-6f;

    float g = 0.0f, damping = 0.0f, gPlusDamping = 0.0f, h = 0.0f;
    std::vector<float> state1 { 0.0f }, state2 { 0.0f };
    ChannelSmoother lowMix, bandMix, highMix;
    double sampleRate = 44100.0;
    int32_t type = lowPass;
    float cutoff = 1000.0f;
    float q = 0.70710677f;
    /** Linear. */
    float gain = 1.0f;

    /** Message thread; allocates. `channels` states. */
    void setChannels (int channels);
    /** Any thread once sized. Coefficients now, weights glide to the type's (a type outside 0..8: silent). */
    void update() noexcept;
    /** Message thread; allocates when the channel count changed. Clears the states, resets the weights. */
    void reset();
    /** Audio thread. One sample of `channel`. */
    float process (int channel, float x) noexcept;
};

inline float MultimodeSvf::process (int channel, float x) noexcept
{
    float& s1 = state1[(size_t) channel];
    float& s2 = state2[(size_t) channel];
    const float hp = (x - gPlusDamping * s1 - s2) * h;
    const float bp = g * hp + s1;
    s1 = bp + g * hp;
    const float lp = g * bp + s2;
    s2 = g * bp + lp;
    return lowMix.next (channel) * lp + bandMix.next (channel) * bp + highMix.next (channel) * hp;
}
} // namespace nodewharf
