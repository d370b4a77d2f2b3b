#pragma once

#include <cmath>

namespace nodewharf
{
/** Decibels as a linear gain: 10^(dB / 20) above -100 dB, exactly 0 at or below. Any thread. */
inline float gainAboveFloor (float db) noexcept
{
    return db > -100.0f ? std::pow (10.0f, 0.05f * db) : 0.0f;
}
} // namespace nodewharf
