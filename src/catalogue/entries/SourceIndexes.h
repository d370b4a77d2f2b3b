#pragma once

namespace nodewharf
{
// Named sockets, parameters and display values of the sources (see SourceEntries.cpp). A socket is its index
// in the descriptor's list and a parameter its value slot, so every number here is stored in patches; never
// change one. A display value is shown on the control that the input of the same index modulates.

/** Oscillator (kind 1). */
namespace oscillatorModule
{
enum Input
{
    pitch,
    fm,
    pwm,
    sync,
    pm
};
constexpr int inputCount = 5;

enum Output
{
    out
};
constexpr int outputCount = 1;

enum Param
{
    wave,
    tune,
    fine,
    width,
    pwmDepth
};
constexpr int paramCount = 5;

/** The tune as PITCH and FM move it, and the width as PWM moves it. */
enum Display
{
    pitchShown = pitch,
    fmShown = fm,
    widthShown = pwm
};
constexpr int displayCount = 3;
} // namespace oscillatorModule

/** Noise (kind 6). */
namespace noiseModule
{
enum Input
{
    levelCv
};
constexpr int inputCount = 1;

enum Output
{
    out
};
constexpr int outputCount = 1;

enum Param
{
    colour,
    level
};
constexpr int paramCount = 2;

enum Display
{
    levelShown = levelCv
};
constexpr int displayCount = 1;
} // namespace noiseModule

/** Sample Player (kind 12). */
namespace samplePlayerModule
{
enum Input
{
    trigger,
    pitch,
    position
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
    tune,
    level,
    mode,
    start,
    end
};
constexpr int paramCount = 5;

enum Display
{
    tuneShown = pitch
};
constexpr int displayCount = 2;
} // namespace samplePlayerModule

/** Simple Oscillator (kind 34): one phase, one output per shape. */
namespace simpleOscillatorModule
{
enum Input
{
    pitch,
    sync,
    pm
};
constexpr int inputCount = 3;

/** In the order of the shapes of `lfoWaveSample`. */
enum Output
{
    sine,
    triangle,
    saw,
    square
};
constexpr int outputCount = 4;
constexpr int shapeCount = outputCount;

enum Param
{
    tune,
    fine
};
constexpr int paramCount = 2;

enum Display
{
    pitchShown = pitch
};
constexpr int displayCount = 1;
} // namespace simpleOscillatorModule

/** Granular Oscillator (kind 72). */
namespace granularOscillatorModule
{
enum Input
{
    pitch,
    gate,
    positionCv,
    sizeCv,
    densityCv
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
    position,
    size,
    density,
    jitter,
    scatter,
    tune,
    spread,
    level
};
constexpr int paramCount = 8;

/** The grain parameters a grain would start with now: tune, position and size; and the density. */
enum Display
{
    tuneShown = pitch,
    positionShown = positionCv,
    sizeShown = sizeCv,
    densityShown = densityCv
};
constexpr int displayCount = 5;
} // namespace granularOscillatorModule

/** Wavetable Oscillator (kind 73). */
namespace wavetableOscillatorModule
{
enum Input
{
    pitch,
    positionCv,
    fm,
    sync,
    pm
};
constexpr int inputCount = 5;

enum Output
{
    out
};
constexpr int outputCount = 1;

enum Param
{
    position,
    tune,
    fine
};
constexpr int paramCount = 3;

/** The tune as PITCH and FM move it, and the position as POS moves it. */
enum Display
{
    pitchShown = pitch,
    positionShown = positionCv,
    fmShown = fm
};
constexpr int displayCount = 3;
} // namespace wavetableOscillatorModule

/** Complex Oscillator (kind 84). */
namespace complexOscillatorModule
{
enum Input
{
    pitch,
    modPitch,
    fm,
    foldCv,
    symmetryCv,
    orderCv,
    indexCv,
    sync,
    pm
};
constexpr int inputCount = 9;

enum Output
{
    out,
    sine,
    square,
    mod,
    cvMod
};
constexpr int outputCount = 5;

enum Param
{
    tune,
    timbre,
    symmetry,
    order,
    modTune,
    modWave,
    range,
    index,
    fmDepth,
    timbreDepth,
    amDepth,
    externalFm
};
constexpr int paramCount = 12;

/** The carrier and modulator pitches (semitones from C4), the fold amount, symmetry, order and index. */
enum Display
{
    pitchShown = pitch,
    modPitchShown = modPitch,
    foldShown = foldCv,
    symmetryShown = symmetryCv,
    orderShown = orderCv,
    indexShown = indexCv
};
constexpr int displayCount = 7;
} // namespace complexOscillatorModule
} // namespace nodewharf
