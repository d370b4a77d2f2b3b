#pragma once

#include <array>

namespace nodewharf
{
/** The six first parameter values of a small effect (decimator, ring modulator, envelope follower), the
    modulated ones already replaced by the render arm. Indexed by the kind's `Param` names. */
using WorkingParameters = std::array<float, 6>;

/** A target and its one-pole glide toward it (Smoothing.h's `smoothTowardWithSnap`). */
struct GlidedValue
{
    float target = 0.0f;
    float value = 0.0f;
};
} // namespace nodewharf
