#pragma once

namespace nodewharf
{
// Named sockets, parameters and display values of the reverbs, the resonator and the stereo tools (see
// ReverbEntries.cpp). A socket is its index in the descriptor's list and a parameter its value slot, so every
// number here is stored in patches; never change one. A display value is shown on the control that the input
// of the same index modulates; a readout is one of the eight values a face reads besides them.

/** Diffuser (kind 21). */
namespace diffuserModule
{
enum Input
{
    left,
    right,
    sizeCv,
    decayCv,
    freezeIn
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
    size,
    decay,
    damping,
    width,
    mix,
    freeze
};
constexpr int paramCount = 6;

enum Display
{
    sizeShown = sizeCv,
    decayShown = decayCv,
    freezeShown = freezeIn
};
constexpr int displayCount = 5;
} // namespace diffuserModule

/** Resonator (kind 41). */
namespace resonatorModule
{
enum Input
{
    left,
    right,
    sizeCv,
    densityCv,
    brightnessCv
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
    size,
    density,
    brightness,
    mix,
    material,
    level,
    transient,
    chorus
};
constexpr int paramCount = 8;

enum Display
{
    sizeShown = sizeCv,
    densityShown = densityCv,
    brightnessShown = brightnessCv
};
constexpr int displayCount = 5;

/** Size, density and brightness with their CVs. */
enum Readout
{
    sizeReadout,
    densityReadout,
    brightnessReadout
};
constexpr int readoutCount = 3;
} // namespace resonatorModule

/** Spring Reverb (kind 43). */
namespace springReverbModule
{
enum Input
{
    left,
    right,
    dispersionCv,
    dampingCv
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
    springs,
    length,
    dispersion,
    damping,
    mix,
    noise,
    noiseEnvelope
};
constexpr int paramCount = 7;

enum Display
{
    dispersionShown = dispersionCv,
    dampingShown = dampingCv
};
constexpr int displayCount = 4;
} // namespace springReverbModule

/** Room Reverb (kind 70). */
namespace roomReverbModule
{
enum Input
{
    left,
    right,
    mixCv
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
    size,
    shape,
    height,
    decay,
    damping,
    mix
};
constexpr int paramCount = 6;

enum Display
{
    mixShown = mixCv
};
constexpr int displayCount = 3;
} // namespace roomReverbModule

/** Bass Mono (kind 98, id "imager"). */
namespace imagerModule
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
    cutoff
};
constexpr int paramCount = 1;
} // namespace imagerModule

/** Hall Reverb (kind 104). */
namespace hallReverbModule
{
enum Input
{
    left,
    right,
    mixCv,
    reverseIn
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
    size,
    decay,
    damping,
    modulation,
    preDelay,
    reverseTime,
    mix,
    direction
};
constexpr int paramCount = 8;

/** The mix with its CV, and 1 while the reverb plays reversed. */
enum Display
{
    mixShown = mixCv,
    reverseShown = reverseIn
};
constexpr int displayCount = 4;
} // namespace hallReverbModule
} // namespace nodewharf
