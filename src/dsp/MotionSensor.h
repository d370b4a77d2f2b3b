#pragma once

#include "catalogue/Kind.h"

#include <array>

namespace nodewharf
{
/** Device motion readings: gravity x, y, z, acceleration x, y, z and rotation rates x, y, z (radians per
    second). */
using MotionReadings = std::array<float, 9>;

/** The output targets of a tilt (first three used) or motion module. */
using MotionTargets = std::array<float, 6>;

/** Tilt and motion's "source" choices. */
namespace motionSource
{
constexpr int device = 0;
constexpr int manual = 1;
} // namespace motionSource

/** Any thread. The target of each output of a tilt (kind 93) or motion (kind 94) module from its parameter
    values: with the source "Device" the readings (tilt: gravity; motion: acceleration and the rotation
    rates divided by pi), with "Manual" the manual values; each times Depth and limited to -1..1, a value
    that is not finite giving 0. The engine works them out once per block. */
MotionTargets readMotionSensorOutputs (Kind kind, const float* parameters,
                                       const MotionReadings& readings) noexcept;

/** Audio thread. One sample of the outputs' glide: each of the first `count` values moves toward its
    target by (target - value) x `coefficient` (1 - exp(-1 / (smoothing x rate)), 1 for no smoothing). */
void motionSmoothingStep (std::array<double, 6>& values, const MotionTargets& targets, int count,
                          double coefficient) noexcept;

/** Audio thread. `motionSmoothingStep` over `n` samples, output k's values into `outputs[k]`. Bit for bit
    the steps run `n` times. */
void motionSmoothingBlock (std::array<double, 6>& values, const MotionTargets& targets, int count,
                           double coefficient, float* const* outputs, int n) noexcept;
} // namespace nodewharf
