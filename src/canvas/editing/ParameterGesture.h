#pragma once

#include <cstdint>

namespace nodewharf
{
/** The canvas's open parameter gesture, whose many small changes of one parameter are one undo step, and
    its value flash, which shows one parameter's value for a moment. Times are milliseconds of the canvas
    clock. */
struct ParameterGestureState
{
    /** A gesture ends this long after its last change. */
    static constexpr double idleMs = 250.0;
    static constexpr double flashMs = 1200.0;

    /** 0 and -1 when no gesture is open. */
    int32_t gestureModule = 0;
    int32_t gestureParameter = -1;
    /** 0 when no gesture is open. */
    double gestureExpiry = 0.0;

    /** 0 when nothing is flashed. */
    int32_t flashModule = 0;
    int32_t flashParameter = -1;
    double flashUntil = 0.0;
};
} // namespace nodewharf
