#pragma once

namespace nodewharf
{
// Named sockets, parameters and display values of the pads, the motion controllers and the CV Shaper (see
// PadsMotionEntries.cpp). A socket is its index in the descriptor's list and a parameter its value slot, so
// every number here is stored in patches; never change one. Pads and points count from 0.

/** The layout the three pad types share: the shared NOTE, GATE and TRIG, then one note output per pad,
    then one trigger output per pad; pad n's note is parameter n. */
namespace padsLayout
{
enum Output
{
    note,
    gate,
    trigger,
    firstPadNote
};
constexpr int padNoteOutput (int pad)
{
    return firstPadNote + pad;
}
constexpr int padTriggerOutput (int pad, int padCount)
{
    return firstPadNote + padCount + pad;
}
constexpr int outputCountFor (int padCount)
{
    return firstPadNote + 2 * padCount;
}

constexpr int noteParam (int pad)
{
    return pad;
}
} // namespace padsLayout

/** Pads (kind 58), sixteen of them. */
namespace padsModule
{
using namespace padsLayout;
constexpr int padCount = 16;
constexpr int inputCount = 0;
constexpr int outputCount = outputCountFor (padCount);
constexpr int paramCount = padCount;
} // namespace padsModule

/** Pads (kind 68), four of them. */
namespace pads4Module
{
using namespace padsLayout;
constexpr int padCount = 4;
constexpr int inputCount = 0;
constexpr int outputCount = outputCountFor (padCount);
constexpr int paramCount = padCount;
} // namespace pads4Module

/** Pads (kind 69), eight of them. */
namespace pads8Module
{
using namespace padsLayout;
constexpr int padCount = 8;
constexpr int inputCount = 0;
constexpr int outputCount = outputCountFor (padCount);
constexpr int paramCount = padCount;
} // namespace pads8Module

/** Tilt (kind 93): one output per axis and the value it takes while Source is "Manual". */
namespace tiltModule
{
constexpr int inputCount = 0;

enum Output
{
    xOut,
    yOut,
    zOut
};
constexpr int outputCount = 3;

enum Param
{
    source,
    depth,
    smoothing,
    x,
    y,
    z
};
/** The manual value of `output`. */
constexpr int manualParam (int output)
{
    return x + output;
}
constexpr int paramCount = 6;
} // namespace tiltModule

/** Motion (kind 94): one output per axis and the value it takes while Source is "Manual". */
namespace motionModule
{
constexpr int inputCount = 0;

enum Output
{
    accelXOut,
    accelYOut,
    accelZOut,
    gyroXOut,
    gyroYOut,
    gyroZOut
};
constexpr int outputCount = 6;

enum Param
{
    source,
    depth,
    smoothing,
    accelX,
    accelY,
    accelZ,
    gyroX,
    gyroY,
    gyroZ
};
/** The manual value of `output`. */
constexpr int manualParam (int output)
{
    return accelX + output;
}
constexpr int paramCount = 9;
} // namespace motionModule

/** CV Shaper (kind 103): the curve's points, each an input and an output value, after three settings. */
namespace cvShaperModule
{
enum Input
{
    input
};
constexpr int inputCount = 1;

enum Output
{
    out
};
constexpr int outputCount = 1;

constexpr int maxPoints = 9;
enum Param
{
    range,
    preset,
    pointCount,
    firstPoint
};
constexpr int pointXParam (int point)
{
    return firstPoint + 2 * point;
}
constexpr int pointYParam (int point)
{
    return firstPoint + 2 * point + 1;
}
constexpr int paramCount = firstPoint + 2 * maxPoints;

/** The value at IN. */
enum Display
{
    inputShown = input
};
constexpr int displayCount = 1;
} // namespace cvShaperModule
} // namespace nodewharf
