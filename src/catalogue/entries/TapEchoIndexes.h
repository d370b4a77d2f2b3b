#pragma once

namespace nodewharf
{
// Named sockets, parameters and display values of the Tap Echo (see TapEchoEntry.cpp). A socket is its index
// in the descriptor's list and a parameter its value slot, so every number here is stored in patches; never
// change one. Taps count from 0. A display value is shown on the control that the input of the same index
// modulates; a readout is one of the eight values a face reads besides them.

/** Tap Echo (kind 15): sixteen taps, each with a level and a pan flip. */
namespace tapEchoModule
{
enum Input
{
    left,
    right,
    timeCv,
    tailCv
};
constexpr int inputCount = 4;

enum Output
{
    leftOut,
    rightOut
};
constexpr int outputCount = 2;

constexpr int tapCount = 16;
enum Param
{
    time,
    tail,
    tone,
    mix,
    length,
    routing,
    repeat,
    level,
    firstTap,
    sync = firstTap + tapCount,
    division,
    firstPanFlip
};
constexpr int tapParam (int tap)
{
    return firstTap + tap;
}
constexpr int panFlipParam (int tap)
{
    return firstPanFlip + tap;
}
constexpr int paramCount = firstPanFlip + tapCount;

/** The time in seconds, or the division index while synced; the tail. */
enum Display
{
    timeShown = timeCv,
    tailShown = tailCv
};
constexpr int displayCount = 4;

/** The time in seconds and the tail, with their CVs. */
enum Readout
{
    timeReadout,
    tailReadout
};
constexpr int readoutCount = 2;
} // namespace tapEchoModule
} // namespace nodewharf
