/*
 * Applies arithmetic and rectifier operations to single values and to cable samples. The cable
 * versions build on the scalar ones, adding the choice between mono and stereo results.
 */
#include "dsp/SignalMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nodewharf
{
namespace
{
// A product such as 1e30 * 1e30 overflows to infinity; the clamp turns it into the largest finite
// float.
float withinFloatRange (float v)
{
    constexpr float largest = std::numeric_limits<float>::max();
    return std::clamp (v, -largest, largest);
}
} // namespace

float signalMathOp (float a, float b, int operation) noexcept
{
    using namespace signalMathOps;
    // clang-format off
    switch (operation)
    {
        case multiply: return withinFloatRange (a * b);
        case add:      return withinFloatRange (a + b);
        case subtract: return withinFloatRange (a - b);
        // Divisors smaller in size than 1e-12 give 0, which also covers division by zero.
        case divide:   return std::abs (b) >= 1.0e-12f ? withinFloatRange (a / b) : 0.0f;
        case minimum:  return std::min (a, b);
        case maximum:  return std::max (a, b);
        default:       return 0.0f;
    }
    // clang-format on
}

float rectifierOp (float x, int mode) noexcept
{
    using namespace rectifierModes;
    // clang-format off
    switch (mode)
    {
        case fullWave:     return std::abs (x);
        case positiveHalf: return x >= 0.0f ? x : 0.0f;
        case negativeHalf: return x <= 0.0f ? x : 0.0f;
        case invert:       return -x;
        case toUnipolar:   return std::clamp (x, -1.0f, 1.0f) * 0.5f + 0.5f;
        case toBipolar:    return std::clamp (x, 0.0f, 1.0f) * 2.0f - 1.0f;
        default:           return 0.0f;
    }
    // clang-format on
}

CableSample signalMathTick (const CableSample& a, const CableSample& b, int operation) noexcept
{
    // Stereo minimum and maximum pass one whole cable, chosen by its right channel, so left and
    // right never come from different inputs. On a tie a wins.
    const bool stereo = a.stereo || b.stereo;
    if (stereo && operation == signalMathOps::minimum)
        return b.right < a.right ? b : a;
    if (stereo && operation == signalMathOps::maximum)
        return b.right > a.right ? b : a;

    const float left = signalMathOp (a.left, b.left, operation);
    // With two mono inputs the left result is copied to the right instead of being computed twice.
    return { left, stereo ? signalMathOp (a.right, b.right, operation) : left, stereo };
}

CableSample rectifierTick (const CableSample& in, int mode) noexcept
{
    // The range conversions read the right channel alone and return mono, even for stereo input.
    if (mode == rectifierModes::toUnipolar || mode == rectifierModes::toBipolar)
        return monoCableSample (rectifierOp (in.right, mode));
    return { rectifierOp (in.left, mode), rectifierOp (in.right, mode), in.stereo };
}
} // namespace nodewharf
