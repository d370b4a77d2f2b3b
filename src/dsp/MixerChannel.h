#pragma once

#include <array>

namespace nodewharf
{
/** Most channels of a mixer. */
constexpr int maxMixerChannels = 8;

/** One channel of a mixer (Mixer, Advanced Mixer and their stereo forms), per voice. */
struct MixerChannelState
{
    /** The effective gain: level x clamp(level CV, 0, 1). */
    float gain = 0.0f;
    /** The last effective pan (or balance), -1..1. */
    float pan = 0.0f;
    /** Gains of the pan law. */
    float leftGain = 1.0f;
    float rightGain = 1.0f;
    /** The smoothed level; negative until the first sample, which takes the target directly. */
    float level = -1.0f;
    float panSmoothed = 0.0f;
    bool panInitialised = false;
};

/** One voice of a mixer: the channels, the smoothed master of the Advanced Mixers (negative until the first
    sample) and the 5 ms smoothing coefficient. */
struct MixerState
{
    float k = 1.0f;
    float master = -1.0f;
    std::array<MixerChannelState, maxMixerChannels> channels {};
};

/** Message thread (compile step). Sets the 5 ms coefficient for the rate and marks every level, pan and the
    master as unset, so the first sample starts at the targets. */
void mixerPrepare (MixerState& state, double sampleRate);

/** Audio thread. Smooths the channel's level toward `level` with k and returns its effective gain
    level x clamp(levelCv, 0, 1); an unpatched level CV reads 1. Mixers without pan keep gains (1, 1). */
float mixerChannelLevel (MixerChannelState& channel, float level, float levelCv, float k) noexcept;

/** Audio thread. As `mixerChannelLevel`, then the pan law of the Advanced Mixers on the smoothed pan plus
    its CV (limited to -1..1): equal power from the shared sine table, or with `linearBalance` (the stereo
    Advanced Mixer) a balance that only turns one side down. The gains are recomputed only when the
    effective pan moved. Returns the effective gain. */
float mixerChannelPan (MixerChannelState& channel, float level, float pan, float levelCv, float panCv,
                       float k, bool linearBalance) noexcept;
} // namespace nodewharf
