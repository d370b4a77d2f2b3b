#pragma once

#include <array>
#include <cstdint>

namespace nodewharf
{
/** Points of a preset waveform, as many as an advanced LFO's drawn curve. */
constexpr int shapeTablePoints = 128;

/** The advanced LFO's preset waveforms. Stored in patches as the module's preset index; never change. */
namespace shape
{
constexpr uint32_t sine = 0;
constexpr uint32_t triangle = 1;
constexpr uint32_t rampUp = 2;
constexpr uint32_t rampDown = 3;
constexpr uint32_t square = 4;
constexpr uint32_t eightSteps = 5;
constexpr uint32_t randomSteps = 6;
} // namespace shape

/** Any thread; deterministic. Fills all 128 points of a preset waveform, each -1..1, with point i at phase
    i / 127: sine, triangle (-1 at both ends), ramps, square, eight fixed steps, or eight seeded random
    steps of which steps 2 and 6 are held at 1 and steps 4 and 8 at -1. Any other shape gives the sine. */
void fillShapeTable (std::array<float, shapeTablePoints>& points, uint32_t shape);
} // namespace nodewharf
