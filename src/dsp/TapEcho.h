#pragma once

#include "dsp/DelayHistory.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>

namespace nodewharf
{
/** Taps of the Tap Echo. */
constexpr int tapEchoTaps = 16;

/** Settings kept by the engine in the module's runtime record and handed to every tick. */
struct TapEchoSettings
{
    /** Tap levels 0..1. */
    std::array<float, tapEchoTaps> levels {};
    /** 1 where the tap's side is flipped. */
    std::array<uint8_t, tapEchoTaps> panFlip {};
    /** Echo time in seconds. */
    float time = 0.375f;
    /** 0 while TIME is unpatched, else the time without the TIME input's contribution. */
    float timeBase = 0.0f;
    float tone = 0.68f, mix = 0.36f, tail = 0.3f;
    int32_t count = 16;
    uint8_t pingPong = 1, pendulum = 0, active = 1;
};

/** State of one Tap Echo: sixteen taps a quarter of the echo time apart on a history in the shared block
    pool, a tail feeding the pattern back (reversed every other pass in pendulum mode), crossfaded or
    gliding time changes and a tone lowpass. Not copyable (the history is registered with the pool). */
struct TapEchoState
{
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    Ramp activity;
    bool activityStarted = false;
    fennick::DelayHistory history;
    /** Frames in the ring, and the longest delay any read may use. */
    int32_t ringLength = 0;
    float reach = 0.0f;
    bool displayActive = false;
    bool nonRealtime = false;
    /** The clamped time last used to size the history. */
    float lastTime = -1.0f;
    double maxTime = 32.0;
    std::array<Ramp, tapEchoTaps> levelRamps, sideRamps;
    Ramp toneRamp, mixRamp, tailRamp;
    /** 0 .. 1 over about 25 ms between the old and the new tap positions. */
    Ramp crossfade;
    float wetLeft = 0.0f, wetRight = 0.0f;
    /** Per-tap display values, cleared at every block start. */
    std::array<float, tapEchoTaps> tapActivity {};
    bool patternPending = true, levelsRamping = true, routingPending = true, sidesRamping = true;
    std::array<float, tapEchoTaps> lastLevels {};
    std::array<uint8_t, tapEchoTaps> lastPanFlip {};
    std::array<float, tapEchoTaps> currentLevels {};
    std::array<float, tapEchoTaps> currentSides {};
    std::array<int32_t, tapEchoTaps> activeTaps {};
    int32_t activeCount = 0;
    int32_t lastCount = -1;
    double sampleRate = 44100.0;
    double currentTime = 1.0, targetTime = 1.0, newTime = 1.0;
    float lastTimeBase = 0.0f;
    bool crossfadePending = false;
    double glideCoeff = 0.0, glideLimit = 0.0;
    float lastTone = -1.0f, toneCoeff = 1.0f;
    float normaliser = 1.0f;
    int32_t writePos = 0, validFrames = 0;
    bool stereoSeen = false;
    int32_t silentFrames = 0;
    bool initialized = false;
};

/** Message thread; allocates the history's first blocks (32 MiB or more). Sizes the history for 280 s at
    `sampleRate` (not finite or not above 0: 44100) and resets. Without memory the echo passes its input. */
void tapEchoPrepare (TapEchoState& state, double sampleRate, const TapEchoSettings& settings);

namespace TapEcho
{
/** Audio thread, at the start of every block: publishes the blocks the pool has made since, and has the tap
    pattern examined again at the next process call. */
void beginBlock (TapEchoState& state, bool displayActive, bool nonRealtime) noexcept;
} // namespace TapEcho

/** Audio thread; never allocates in real-time rendering. `numFrames` frames of up to two channels in place.
    `blockConst` (no morph, TIME and TAIL unpatched) lets the settings be examined once per block. */
void tapEchoProcess (TapEchoState& state, float* const* channels, int numChannels, int numFrames,
                     const TapEchoSettings& settings, bool blockConst) noexcept;

/** Audio thread. One stereo frame in place. */
void tapEchoTick (TapEchoState& state, float& left, float& right, const TapEchoSettings& settings,
                  bool blockConst) noexcept;

/** Message thread, while nothing renders: frees the history; the echo then passes its input until the next
    prepare. */
void tapEchoRelease (TapEchoState& state);
} // namespace nodewharf
