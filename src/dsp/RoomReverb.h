#pragma once

#include "dsp/StereoDelayLine.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>
#include <vector>

namespace nodewharf
{
/** One early reflection: a delay of `delay` + `fraction` samples (1 is the newest sample) and its gain. */
struct RoomReverbTap
{
    int32_t delay = 0;
    float fraction = 0.0f;
    float gain = 0.0f;
};

/** The five room parameters in their order: size (m), shape (width to depth), height (m), decay (s), damping
    0..1. */
using RoomReverbParameters = std::array<float, 5>;

/** Everything derived from the room parameters. A plain value, copied whole; all zero when cleared. */
struct RoomReverbDesign
{
    static constexpr int tapCount = 14;
    static constexpr int lateLineCount = 8;

    /** The geometry the design was made from; the taps change only with these. */
    float size = 0.0f;
    float shape = 0.0f;
    float height = 0.0f;
    /** Left taps, then right. */
    std::array<std::array<RoomReverbTap, tapCount>, 2> taps {};
    /** Samples, not rounded. */
    std::array<float, lateLineCount> lateDelay {};
    std::array<float, lateLineCount> lateGain {};
    /** One-pole coefficients of the early low-pass and of the late lines' low-pass. */
    float earlyDamping = 0.0f;
    float lateDamping = 0.0f;
    /** Share of the low-passed signal inside the loop. */
    float dampingBlend = 0.0f;
};

/** Sets every field of the design to zero. */
void clearRoomReverbDesign (RoomReverbDesign& design) noexcept;

/** A circular buffer of power-of-two length, read back through a mask. */
struct RoomReverbLine
{
    std::vector<float> buffer;
    int32_t writeIndex = 0;
    int32_t mask = 0;
};

/** The eight late lines in one ring, the eight samples of one time step side by side, so that a step is
    written at once. The ring is as long as the longest line needs. */
struct RoomReverbLateLines
{
    static constexpr int lineCount = 8;
    std::vector<float> frames;
    int32_t writeIndex = 0;
    /** Time steps - 1. */
    int32_t mask = 0;
};

/** A diffusing all-pass of `delay` samples. */
struct RoomReverbAllPass
{
    std::vector<float> buffer;
    int32_t writeIndex = 0;
    int32_t mask = 0;
    int32_t delay = 1;
};

/** State of one Room Reverb: a stereo source and listener in a shoebox room, fourteen image-source
    reflections per channel, two short all-pass chains and an eight-line modulated feedback network. Every
    parameter change makes a new design, crossfaded in over 55 ms. Silent and cheap until the first non-zero
    input. */
struct RoomReverbState
{
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;
    static constexpr int lateLineCount = RoomReverbDesign::lateLineCount;
    static constexpr int allPassCount = 3;

    /** The conditioned input, left and right. */
    std::array<RoomReverbLine, 2> inputLine;
    /** Left chain, then right chain, in series order. */
    std::array<std::array<RoomReverbAllPass, allPassCount>, 2> diffusers;
    RoomReverbLateLines lateLines;
    /** Cycles, and cycles per sample. */
    std::array<float, lateLineCount> lfoPhase {};
    std::array<float, lateLineCount> lfoIncrement {};
    std::array<float, lateLineCount> lateFilter {};
    std::array<float, 2> lowCutState {};
    std::array<float, 2> earlyFilter {};
    float sampleRate = 48000.0f;
    float lowCutCoefficient = 0.0f;
    /** Samples. */
    float modulationDepth = 0.0f;
    /** Size, shape, height, decay and damping as last applied. */
    RoomReverbParameters roomParameters {};
    RoomReverbDesign current;
    RoomReverbDesign target;
    RoomReverbDesign pending;
    /** 0 when no crossfade runs. */
    int32_t crossfadeRemaining = 0;
    int32_t crossfadeLength = 1;
    bool pendingDesign = false;
    bool active = false;
    bool tapsChanged = false;
    bool delaysChanged = false;
    Ramp mixRamp;
};

/** Message thread; allocates and clears every buffer for `sampleRate` (not finite or not above 0: 44100),
    and takes the room parameters and the mix (parameter 5) at once. */
void roomReverbPrepare (RoomReverbState& state, double sampleRate, const RoomReverbParameters& room,
                        float mix);

/** Audio thread, once per block. Aims the 15 ms mix ramp at `mix`; when the room parameters differ from the
    ones last applied, computes their design and crossfades to it, at once when no crossfade runs, else after
    the running one (only the newest design waits). */
void roomReverbSetParameters (RoomReverbState& state, const RoomReverbParameters& room, float mix) noexcept;

/** Any thread. The design of the room parameters at the state's sample rate. */
RoomReverbDesign computeRoomReverbDesign (const RoomReverbState& state,
                                          const RoomReverbParameters& room) noexcept;

/** Audio thread. Makes the pending design the target and starts a 55 ms crossfade to it. */
void startRoomReverbCrossfade (RoomReverbState& state) noexcept;

/** Audio thread. One sample of the crossfade; at its end the target becomes the current design and a
    pending one starts at once. */
void advanceRoomReverbCrossfade (RoomReverbState& state) noexcept;

/** Audio thread. Advances the eight modulation phases by one sample. */
void advanceRoomReverbLfos (RoomReverbState& state) noexcept;

/** Audio thread. The left and right sums of one tap set over the input lines as they stand. */
StereoFrame sumEarlyReflections (
    const RoomReverbState& state,
    const std::array<std::array<RoomReverbTap, RoomReverbDesign::tapCount>, 2>& taps) noexcept;

/** Audio thread; never allocates, locks or throws. One frame through the room; `mixOffset` (the MIX input) is
    added to the ramped mix, the sum limited to 0..1. A non-finite input counts as 0. */
StereoFrame roomReverbTick (RoomReverbState& state, float inL, float inR, float mixOffset) noexcept;

/** Audio thread. `count` frames, exactly as `count` ticks; `mixOffset` may be null for an unpatched MIX
    input (0). `out` may be `in`. */
void roomReverbProcessBlock (RoomReverbState& state, const float* inL, const float* inR,
                             const float* mixOffset, float* outL, float* outR, int count) noexcept;
} // namespace nodewharf
