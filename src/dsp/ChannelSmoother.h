#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace nodewharf
{
/** A linear ramp toward a target, one per channel, over a fixed number of samples. Sized by `reset` on the
    message thread; `setTarget` and `next` run on the audio thread and never allocate. */
struct ChannelSmoother
{
    std::vector<float> current { 0.0f }, target { 0.0f }, step { 0.0f };
    std::vector<int32_t> countdown { 0 };
    int32_t rampSteps = 0;

    /** Message thread; allocates when the channel count changes (every channel then takes the first
        channel's old target). Ramp length floor(rate x seconds); every channel at its target. */
    void reset (double rate, double seconds, int channels);
    /** Audio thread. Every channel ramps to `x` (at once with a ramp length of 0); the same target again
        restarts nothing. */
    void setTarget (float x) noexcept;
    /** Audio thread. The channel's next value. */
    float next (int channel) noexcept;
};

inline float ChannelSmoother::next (int channel) noexcept
{
    const auto c = (size_t) channel;
    if (countdown[c] <= 0)
        return target[c];
    --countdown[c];
    current[c] += step[c];
    return current[c];
}
} // namespace nodewharf
