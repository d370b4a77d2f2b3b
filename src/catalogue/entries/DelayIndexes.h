#pragma once

namespace nodewharf
{
// Named sockets, parameters and display values of the delays and echoes (see DelayEntries.cpp). A socket is
// its index in the descriptor's list and a parameter its value slot, so every number here is stored in
// patches; never change one. A display value is shown on the control that the input of the same index
// modulates; a readout is one of the eight values a face reads besides them.

/** Tape Echo (kind 8, id "echo"). */
namespace tapeEchoModule
{
enum Input
{
    left,
    timeCv,
    right,
    feedbackCv,
    feedbackCutoffCv,
    mixCv,
    flutterCv,
    noiseCv
};
constexpr int inputCount = 8;

enum Output
{
    leftOut,
    rightOut
};
constexpr int outputCount = 2;

enum Param
{
    time,
    feedback,
    mix,
    flutter,
    sync,
    division,
    noise,
    feedbackCutoff
};
constexpr int paramCount = 8;

/** The delay in seconds (or the division index while synced) and the other settings, each with its CV. */
enum Display
{
    timeShown = timeCv,
    feedbackShown = feedbackCv,
    feedbackCutoffShown = feedbackCutoffCv,
    mixShown = mixCv,
    flutterShown = flutterCv,
    noiseShown = noiseCv
};
constexpr int displayCount = 8;

/** The delay the tape plays now, in seconds. */
enum Readout
{
    delayReadout
};
constexpr int readoutCount = 1;
} // namespace tapeEchoModule

/** BBD Echo (kind 66). */
namespace bbdEchoModule
{
enum Input
{
    left,
    right,
    timeCv,
    feedbackCv,
    modCv
};
constexpr int inputCount = 5;

enum Output
{
    leftOut,
    rightOut
};
constexpr int outputCount = 2;

enum Param
{
    time,
    feedback,
    tone,
    mix,
    modRate,
    modDepth,
    sync,
    division
};
constexpr int paramCount = 8;

/** The time in ms (or the division index while synced), the feedback and the modulation depth. */
enum Display
{
    timeShown = timeCv,
    feedbackShown = feedbackCv,
    modDepthShown = modCv
};
constexpr int displayCount = 5;
} // namespace bbdEchoModule

/** Feedback Delay (kind 76): the engine writes L and R into its history after every module ran. */
namespace feedbackDelayModule
{
enum Input
{
    left,
    right,
    timeCv,
    levelCv
};
constexpr int inputCount = 4;

enum Output
{
    leftOut,
    rightOut
};
constexpr int outputCount = 2;

enum Param
{
    time,
    level,
    timeSamples,
    timeUnit
};
constexpr int paramCount = 4;

/** The delay in seconds and the feedback level, each with its CV. */
enum Display
{
    timeShown = timeCv,
    levelShown = levelCv
};
constexpr int displayCount = 4;

/** The delay now, in seconds and in samples. */
enum Readout
{
    secondsReadout,
    samplesReadout
};
constexpr int readoutCount = 2;
} // namespace feedbackDelayModule

/** Pitch Relay (kind 83). */
namespace pitchRelayModule
{
enum Input
{
    left,
    right,
    timeCv,
    shiftCv,
    regenCv,
    mixCv
};
constexpr int inputCount = 6;

enum Output
{
    leftOut,
    rightOut
};
constexpr int outputCount = 2;

enum Param
{
    time,
    transpose,
    fine,
    drift,
    feedback,
    mix,
    direction,
    sync,
    division
};
constexpr int paramCount = 9;

/** The time in seconds (or the division index while synced), the transpose, the regeneration and the mix. */
enum Display
{
    timeShown = timeCv,
    transposeShown = shiftCv,
    regenShown = regenCv,
    mixShown = mixCv
};
constexpr int displayCount = 6;

/** The time in seconds, the kernel's level and the regeneration. */
enum Readout
{
    timeReadout,
    levelReadout,
    regenReadout = 4
};
constexpr int readoutCount = 5;
} // namespace pitchRelayModule

/** Digital Delay (kind 90). */
namespace digitalDelayModule
{
enum Input
{
    left,
    right,
    timeCv,
    feedbackCv,
    mixCv,
    panCv
};
constexpr int inputCount = 6;

enum Output
{
    leftOut,
    rightOut
};
constexpr int outputCount = 2;

enum Param
{
    time,
    feedback,
    mix,
    pan,
    sync,
    division
};
constexpr int paramCount = 6;

/** The delay in seconds (or the division index while synced), the feedback, the mix and the pan. */
enum Display
{
    timeShown = timeCv,
    feedbackShown = feedbackCv,
    mixShown = mixCv,
    panShown = panCv
};
constexpr int displayCount = 6;
} // namespace digitalDelayModule

/** Granular FX (kind 97). */
namespace granularFxModule
{
enum Input
{
    left,
    right,
    timeCv,
    sizeCv,
    densityCv,
    tuneCv,
    mixCv,
    freezeIn
};
constexpr int inputCount = 8;

enum Output
{
    leftOut,
    rightOut
};
constexpr int outputCount = 2;

enum Param
{
    lookback,
    size,
    density,
    tune,
    freeze,
    jitter,
    scatter,
    spread,
    mix
};
constexpr int paramCount = 9;

/** The settings with their CVs; the grain window is worked out from the lookback, size, density and freeze.
 */
enum Display
{
    lookbackShown = timeCv,
    sizeShown = sizeCv,
    densityShown = densityCv,
    tuneShown = tuneCv,
    mixShown = mixCv,
    freezeShown = freezeIn
};
constexpr int displayCount = 8;
} // namespace granularFxModule
} // namespace nodewharf
