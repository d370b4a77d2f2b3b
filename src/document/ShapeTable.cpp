/*
 * Fills the preset waveform tables of the advanced LFO. The two stepped shapes expand eight levels
 * into equal runs of points, and the others are computed point by point from the phase. Nothing is
 * cached, so each call rewrites the caller's whole array.
 */
#include "document/ShapeTable.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace nodewharf
{
namespace
{
constexpr int pointsPerStep = 16;
// 128 / 16 = 8 steps; the fixed level lists and the held step indexes rely on this count.
constexpr int stepCount = shapeTablePoints / pointsPerStep;
constexpr int lastPoint = shapeTablePoints - 1;

using StepLevels = std::array<float, stepCount>;

StepLevels randomStepLevels()
{
    StepLevels levels;
    // The fixed seed makes every call give the same levels, so a patch can store the shape index
    // alone. Changing it or the constants below alters how saved patches sound.
    uint32_t seed = 1831565813u;
    for (auto& level : levels)
    {
        seed = seed * 1664525u + 1013904223u;
        // Takes 16 bits, 0..65535, and maps them to 0..2 before shifting to -1..1.
        level = (float) ((seed >> 8) & 0xffffu) / 32767.5f - 1.0f;
    }

    // Counted from 1, steps 2 and 6 are held high and 4 and 8 low; they still draw, so the other steps keep
    // their values.
    levels[1] = levels[5] = 1.0f;
    levels[3] = levels[7] = -1.0f;
    return levels;
}

void fillSteps (std::array<float, shapeTablePoints>& points, const StepLevels& levels)
{
    for (int i = 0; i < shapeTablePoints; ++i)
        points[(size_t) i] = levels[(size_t) (i / pointsPerStep)];
}
} // namespace

void fillShapeTable (std::array<float, shapeTablePoints>& points, uint32_t shape)
{
    if (shape == shape::eightSteps)
        return fillSteps (points, { 1.0f, -1.0f, 0.45f, 1.0f, -1.0f, 0.2f, 1.0f, -1.0f });
    if (shape == shape::randomSteps)
        return fillSteps (points, randomStepLevels());

    for (int i = 0; i < shapeTablePoints; ++i)
    {
        // Dividing by 127 puts the last point at phase 1 exactly. The square therefore flips
        // between point 63 (0.496) and point 64 (0.504).
        const auto t = (double) i / lastPoint;
        double value;
        // clang-format off
        switch (shape)
        {
            case shape::triangle: value = 1.0 - 4.0 * std::abs (t - 0.5); break;
            case shape::rampUp:   value = 2.0 * t - 1.0; break;
            case shape::rampDown: value = 1.0 - 2.0 * t; break;
            case shape::square:   value = t < 0.5 ? 1.0 : -1.0; break;
            default:              value = std::sin (juce::MathConstants<double>::twoPi * i / lastPoint); break;
        }
        // clang-format on
        points[(size_t) i] = (float) value;
    }
}
} // namespace nodewharf
