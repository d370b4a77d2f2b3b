#pragma once

#include "dsp/StereoDelayLine.h"
#include "dsp/TapeMemory.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

namespace nodewharf
{
/** One channel of the tape: 32 s of tape with room for the flutter, its hiss generator and the filter
    memories of its feedback path. */
struct TapeEchoChannel
{
    TapeMemory buffer;
    /** 48-bit linear congruential generator of the hiss. */
    uint64_t noiseSeed = 0;
    /** Head lowpass (4800 Hz left, 4560 Hz right). */
    float headCoeff = 1.0f;
    float emphasisState = 0.0f;
    float deEmphasisState = 0.0f;
    float headState = 0.0f;
    float dcState = 0.0f;
    float feedbackLowpassState = 0.0f;
};

/** State of one Tape Echo voice: a stereo tape loop whose delay glides like a tape transport, with wow and
    flutter on the read heads and a saturating, band-limited feedback path with optional hiss. Filled by
    `tapeEchoInit`; a state without tape passes its input through. Move-only: it owns its tapes. */
struct TapeEchoState
{
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    double sampleRate = 44100.0;
    /** Per-sample delay glide (50 ms), and the largest change of the delay per sample in seconds. */
    double glideCoeff = 0.0;
    double maxLengthen = 0.0;
    double maxShorten = 0.0;
    /** Seconds; 0 until the first tick. */
    double currentDelay = 0.0;
    /** currentDelay plus each channel's wow and flutter, seconds. */
    double delayLeft = 0.0;
    double delayRight = 0.0;
    uint64_t writePos = 0;

    /** Wow: a smoothed random walk toward targets held for 0.35..0.9 s, plus a 0.63 Hz sine; flutter a
        6.13 Hz sine. Phases in radians. */
    uint64_t wowSeed = 0;
    double wowSmoothCoeff = 0.0;
    double wowIncrement = 0.0;
    double flutterIncrement = 0.0;
    double wowRandom = 0.0;
    double wowTarget = 0.0;
    int32_t holdCountdown = 0;
    double wowPhase = 0.0;
    double flutterPhase = 0.0;

    /** Pre- and de-emphasis around the saturation, and the 28 Hz DC blocker of the feedback path. */
    float emphasisCoeff = 0.0f;
    float emphasisGain = 0.0f;
    float deEmphasisMix = 0.0f;
    float dcCoeff = 0.0f;

    /** Feedback lowpass coefficient (1 = open), hiss level and flutter amount, each over 10 ms. */
    Ramp feedbackLowpass;
    Ramp noise;
    Ramp flutter;
    /** Feedback LP in Hz last applied; 0 before the first tick. */
    float lastCutoff = 0.0f;

    TapeEchoChannel left;
    TapeEchoChannel right;
};

/** Message thread; allocates two 32 s tapes (about 11 MB per voice at 44.1 kHz), faulted in at once unless
    `faultIn` is false (a state that may never play). Fills the state for the rate (not finite or not above
    0: 44100) with the wow and hiss generators seeded from `seed`, so a module and voice wobble alike every
    time their state is made. Returns false, leaving a state that passes its input through, when the memory
    for the tape cannot be had or the tape would pass 2^31 - 1 frames (rates above about 67 MHz). */
bool tapeEchoInit (TapeEchoState& state, double sampleRate, uint64_t seed, bool faultIn = true);

/** Audio thread; never allocates, locks or throws. One frame through the echo: `delay` in seconds (held to
    0.001..32, glided), `feedback` 0..1 (above 0.95 enough to self-oscillate), `mix` 0..1, `flutter` 0..1,
    `noise` 0..1, `cutoff` the feedback lowpass in Hz (20000 and above: unfiltered). The wet signal is the
    raw tape read. */
StereoFrame tapeEchoTick (TapeEchoState& state, float inL, float inR, double delay, float feedback, float mix,
                          float flutter, float noise, float cutoff) noexcept;

/** A span of the echo's inputs and controls, one value per frame, as `tapeEchoTick` takes them. */
struct TapeEchoBlockInputs
{
    const float* left;
    const float* right;
    const double* delay;
    const float* feedback;
    const float* mix;
    const float* flutter;
    const float* noise;
    const float* cutoff;
    /** The caller's word that every control from `delay` to `cutoff` keeps its first value over the call (no
        cable moves it), so that the echo need not look through them for a change. */
    bool controlsHeld = false;
};

/** Audio thread; never allocates, locks or throws. `count` frames through the echo, bit for bit what as many
    `tapeEchoTick` calls give; the saturation runs over the frames whose heads read only tape written before
    them. The outputs may not share memory with the inputs. */
void tapeEchoProcessBlock (TapeEchoState& state, const TapeEchoBlockInputs& in, float* outL, float* outR,
                           int count) noexcept;

/** Audio thread. The left head's delay in seconds after the last tick, wow and flutter included. */
double tapeEchoDelaySeconds (const TapeEchoState& state) noexcept;
} // namespace nodewharf
