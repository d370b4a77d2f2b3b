#pragma once

#include "dsp/BucketBrigadeLine.h"
#include "dsp/ChannelSmoother.h"
#include "dsp/Compander.h"
#include "dsp/MultimodeSvf.h"
#include "dsp/SweepLfo.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace nodewharf
{
/** Settings from the render arm: rate Hz, depth 0..1, regeneration -1..1, mix, centre, width, tone and
    sweep 0..1 (each limited again here). */
struct FlangerSettings
{
    float rate = 0.4f, depth = 0.5f, regeneration = 0.25f, mix = 0.5f, centre = 0.5f, width = 0.5f,
          tone = 0.5f, sweep = 0.0f;
};

/** State of one Flanger: per channel a 256-bucket line whose clock a triangle LFO sweeps (0.1 .. 11.9 ms),
    inside a compander and a pair of 410 Hz emphasis shelves, with saturated regeneration. Built by
    `flangerInit` and `flangerPrepare` on the message thread; no allocation afterwards. */
struct FlangerState
{
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    SweepLfo lfo;
    ChannelSmoother feedbackSmoother;
    ChannelSmoother centreSmoother;
    BucketBrigadeLine line { 44100 };
    MultimodeSvf emphasis;
    MultimodeSvf deEmphasis;
    Compander compressor;
    Compander expander;
    int32_t clockStages = 512;
    float width = 0.0f;
    float sweepCurve = 0.5f;
    bool companderOn = true;
    /** The centre the clock bounds below were computed for. */
    float cachedCentre = -1.0f;
    double minClock = 0.0, maxClock = 0.0, logMinClock = 0.0, logClockRange = 0.0;
    double preparedRate = 44100.0;
    int32_t preparedChannels = -1;
    Ramp mixRamp, widthRamp, toneRamp, curveRamp, rateRamp;
    double sampleRate = 44100.0;
    /** LFO phase in cycles, for the face. */
    double displayPhase = 0.0;
    /** The values last applied; -2 for the regeneration because -1 is a valid one. */
    float lastWidth = -1.0f, lastTone = -1.0f, lastDepth = -1.0f, lastFeedback = -2.0f, lastCentre = -1.0f,
          lastRate = -1.0f, lastCurve = -1.0f;
    bool started = false;
};

/** Message thread; allocates. Builds the members with their construction values. */
void flangerInit (FlangerState& state);

/** Message thread; allocates. Prepares every member for `sampleRate` (not above 0: 44100) and two channels. */
void flangerPrepare (FlangerState& state, double sampleRate);

/** Audio thread. Clears the signal state. */
void flangerReset (FlangerState& state) noexcept;

/** Audio thread; never allocates. `n` stereo frames in place (the engine passes one); `syncedPhase` the
    musical position in cycles at the first frame, or negative while free-running. */
void flangerTick (FlangerState& state, float* left, float* right, int n, const FlangerSettings& settings,
                  double syncedPhase) noexcept;

/** Audio thread. One sample of `channel` through the wet path; returns the wet sample. */
float flangerProcessChannel (FlangerState& state, int channel, float x) noexcept;

/** Audio thread. Sets the emphasis pair for tone `t` (0 cuts the treble 20 dB before the line and lifts it
    after; 0.5 flat). */
void flangerSetTone (FlangerState& state, float t) noexcept;

/** Audio thread. The LFO phase in cycles, for the face. */
float flangerDisplayPhase (const FlangerState& state) noexcept;
} // namespace nodewharf
