#pragma once

namespace nodewharf
{
// Named sockets, parameters and display values of the modulation, pitch, distortion and dynamics effects
// (see EffectEntries.cpp). A socket is its index in the descriptor's list and a parameter its value slot, so
// every number here is stored in patches; never change one. A display value is shown on the control that the
// input of the same index modulates; a readout is one of the eight values a face reads besides them.

/** Waveshaper (kind 16). */
namespace waveshaperModule
{
enum Input
{
    left,
    right,
    driveCv,
    foldCv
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
    drive,
    fold,
    tone,
    mix,
    asymmetric,
    level
};
constexpr int paramCount = 6;

enum Display
{
    driveShown = driveCv,
    foldShown = foldCv
};
constexpr int displayCount = 4;

/** Drive and fold with their CVs. */
enum Readout
{
    driveReadout,
    foldReadout
};
constexpr int readoutCount = 2;
} // namespace waveshaperModule

/** Phaser (kind 17). */
namespace phaserModule
{
enum Input
{
    left,
    right,
    rateCv,
    depthCv,
    feedbackCv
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
    rate,
    depth,
    feedback,
    mix,
    stages,
    level,
    sync,
    division
};
constexpr int paramCount = 8;

/** The rate in Hz (or the division index while synced), the depth and the feedback. */
enum Display
{
    rateShown = rateCv,
    depthShown = depthCv,
    feedbackShown = feedbackCv
};
constexpr int displayCount = 5;

/** The rate in Hz, the depth and the feedback with their CVs. */
enum Readout
{
    rateReadout,
    depthReadout,
    feedbackReadout
};
constexpr int readoutCount = 3;
} // namespace phaserModule

/** Decimator (kind 20). */
namespace decimatorModule
{
enum Input
{
    left,
    right,
    rateCv,
    bitsCv,
    jitterCv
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
    rate,
    bits,
    jitter,
    tone,
    mix,
    level,
    sync,
    division
};
constexpr int paramCount = 8;

/** The rate in Hz (or the division index while synced), the bits and the jitter. */
enum Display
{
    rateShown = rateCv,
    bitsShown = bitsCv,
    jitterShown = jitterCv
};
constexpr int displayCount = 5;
} // namespace decimatorModule

/** Ring Modulator (kind 22). */
namespace ringModulatorModule
{
enum Input
{
    left,
    right,
    rateCv,
    biasCv,
    carrier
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
    rate,
    bias,
    shape,
    stereo,
    mix,
    level,
    sync,
    division
};
constexpr int paramCount = 8;

enum Display
{
    biasShown = biasCv
};
constexpr int displayCount = 4;

/** 1 while CARRIER is patched. */
enum Readout
{
    carrierPatchedReadout = 6
};
constexpr int readoutCount = 7;
} // namespace ringModulatorModule

/** Diode (kind 65). */
namespace diodeModule
{
enum Input
{
    left,
    right,
    driveCv
};
constexpr int inputCount = 3;

enum Output
{
    leftOut,
    rightOut
};
constexpr int outputCount = 2;

enum Param
{
    drive,
    diodeType,
    cutoff
};
constexpr int paramCount = 3;

/** The drive in dB with its CV. */
enum Display
{
    driveShown = driveCv
};
constexpr int displayCount = 3;
} // namespace diodeModule

/** Chorus (kind 67). */
namespace chorusModule
{
enum Input
{
    left,
    right,
    rateCv,
    mixCv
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
    rate,
    mode,
    model,
    noise,
    mix
};
constexpr int paramCount = 5;

enum Display
{
    rateShown = rateCv,
    mixShown = mixCv
};
constexpr int displayCount = 4;
} // namespace chorusModule

/** Flanger (kind 42). */
namespace flangerModule
{
enum Input
{
    left,
    right,
    rateCv,
    depthCv,
    regenCv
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
    rate,
    depth,
    feedback,
    mix,
    center,
    level,
    width,
    tone,
    curve,
    sync,
    division
};
constexpr int paramCount = 11;

/** The rate in Hz (or the division index while synced), the depth and the regeneration. */
enum Display
{
    rateShown = rateCv,
    depthShown = depthCv,
    regenShown = regenCv
};
constexpr int displayCount = 5;
} // namespace flangerModule

/** Frequency Shifter (kind 80). */
namespace frequencyShifterModule
{
enum Input
{
    left,
    right,
    shiftCv,
    regenCv,
    mixCv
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
    shift,
    feedback,
    mix
};
constexpr int paramCount = 3;

enum Display
{
    shiftShown = shiftCv,
    regenShown = regenCv,
    mixShown = mixCv
};
constexpr int displayCount = 5;

/** The shift in Hz with its CV. */
enum Readout
{
    shiftReadout
};
constexpr int readoutCount = 1;
} // namespace frequencyShifterModule

/** Pitch Shifter (kind 81). */
namespace pitchShifterModule
{
enum Input
{
    left,
    right,
    transposeCv,
    mixCv,
    shiftCv,
    fineCv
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
    transpose,
    fine,
    formantMode,
    mix,
    mode,
    formantShift
};
constexpr int paramCount = 6;

/** The semitones, the mix, the formant shift and the fine tune, each with its CV. */
enum Display
{
    transposeShown = transposeCv,
    mixShown = mixCv,
    formantShiftShown = shiftCv,
    fineShown = fineCv
};
constexpr int displayCount = 6;

/** The pitch in semitones, and the latency in ms. */
enum Readout
{
    pitchReadout,
    latencyReadout
};
constexpr int readoutCount = 2;
} // namespace pitchShifterModule

/** Limiter (kind 96). */
namespace limiterModule
{
enum Input
{
    left,
    right
};
constexpr int inputCount = 2;

enum Output
{
    leftOut,
    rightOut
};
constexpr int outputCount = 2;

enum Param
{
    input,
    ceiling,
    release
};
constexpr int paramCount = 3;
} // namespace limiterModule

/** Cassette (kind 105): its CV inputs follow neither the parameter order nor each other. */
namespace cassetteModule
{
enum Input
{
    left,
    right,
    wobbleCv,
    mixCv,
    noiseCv,
    driveCv,
    rateCv
};
constexpr int inputCount = 7;

enum Output
{
    leftOut,
    rightOut
};
constexpr int outputCount = 2;

enum Param
{
    tape,
    wobble,
    drive,
    noise,
    mix,
    wobbleRate
};
constexpr int paramCount = 6;

enum Display
{
    wobbleShown = wobbleCv,
    mixShown = mixCv,
    noiseShown = noiseCv,
    driveShown = driveCv,
    rateShown = rateCv
};
constexpr int displayCount = 7;
} // namespace cassetteModule
} // namespace nodewharf
