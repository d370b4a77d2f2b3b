#pragma once

#include "catalogue/entries/PadsMotionIndexes.h"

#include <array>
#include <cstdint>

namespace nodewharf
{
/** A CV Shaper's curve as its face hands it over: up to nine points, input `x` and output `y`, each 0..1. */
struct CvShaperPoints
{
    /** Most points a CV Shaper holds. */
    static constexpr int maxPoints = cvShaperModule::maxPoints;

    struct Point
    {
        float x = 0.0f, y = 0.0f;
    };

    /** Only the first `count` are used. */
    std::array<Point, maxPoints> points {};
    /** 2..9 */
    int32_t count = 0;
};
} // namespace nodewharf
