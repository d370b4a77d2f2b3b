/*
 * Simulates a puck sliding between walls, one sample at a time. A gesture overwrites position and
 * velocity; while the puck is free, each tick integrates force and friction on both axes and
 * handles wall contact. A bounce on either axis starts a shared pulse counter, which runs down
 * even while the puck is held. Preparing the pad must come first, since the time step and pulse
 * length depend on the rate.
 */
#include "dsp/BouncePad.h"

#include "dsp/Rounding.h"
#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr double maxSpeed = 6.0;
constexpr double restSpeed = 0.005;
constexpr double stickSpeed = 0.08;
constexpr double forceScale = 8.0;

double limited (double v, double lo, double hi) noexcept
{
    return std::min (std::max (v, lo), hi);
}
} // namespace

void bouncePadPrepare (BouncePad& pad, double sampleRate) noexcept
{
    const double rate = validSampleRate (sampleRate);
    pad = {};
    pad.dt = 1.0 / rate;
    // At 48000 Hz this is 240 samples. The floor of 1 keeps a pulse alive at very low rates.
    pad.triggerSamples = std::max (1, (int) roundHalfEven (0.005 * rate));
}

void BouncePad::applyGesture (float gestureX, float gestureY, float gestureVelocityX, float gestureVelocityY,
                              int32_t held) noexcept
{
    auto position = [] (float v) { return std::isfinite (v) ? limited (v, 0.0, 1.0) : 0.5; };
    auto speed = [] (float v) { return std::isfinite (v) ? limited (v, -maxSpeed, maxSpeed) : 0.0; };
    x = position (gestureX);
    y = position (gestureY);
    velocityX = speed (gestureVelocityX);
    velocityY = speed (gestureVelocityY);
    grabbed = held;
}

bool bouncePadAxisStep (BouncePad& pad, BouncePad::Axis axis, float force, double frictionFactor,
                        float bounce) noexcept
{
    auto& p = axis == BouncePad::xAxis ? pad.x : pad.y;
    auto& v = axis == BouncePad::xAxis ? pad.velocityX : pad.velocityY;
    const double f = std::isfinite (force) ? limited (force, -1.0, 1.0) : 0.0;
    // Friction only shrinks the velocity by a factor, so without this cutoff the puck would creep
    // on for a long time.
    if (f == 0.0 && std::abs (v) < restSpeed)
    {
        v = 0.0;
        return false;
    }

    // Velocity is updated before position, so the move already uses the new speed. Friction scales
    // this sample's push as well.
    v = limited ((f * forceScale * pad.dt + v) * frictionFactor, -maxSpeed, maxSpeed);
    p += v * pad.dt;
    if (p > 0.0 && p < 1.0)
        return false;

    const double wall = p > 0.0 ? 1.0 : 0.0;
    if (std::abs (v) >= stickSpeed)
    {
        // The overshoot is mirrored and scaled like the speed: with bounce 0.5, a puck at 1.01
        // moving at 2 lands at 0.995 moving at -1.
        p = limited (wall - (p - wall) * bounce, 0.0, 1.0);
        v = -v * bounce;
        return true;
    }
    // A steady push against the wall ends here: full force adds 8 / 44100 = 0.00018 per sample,
    // far below the sticking speed, so it does not retrigger the pulse.
    p = wall;
    v = 0.0;
    return false;
}

BouncePadFrame BouncePad::tick (float forceX, float forceY, double frictionFactor, float bounce) noexcept
{
    if (grabbed == 0)
    {
        // Both axes are stepped before the results are combined; calling them inside the || would
        // skip the second axis after a bounce on the first.
        const bool bouncedX = bouncePadAxisStep (*this, xAxis, forceX, frictionFactor, bounce);
        const bool bouncedY = bouncePadAxisStep (*this, yAxis, forceY, frictionFactor, bounce);
        // A bounce during a running pulse does not extend it.
        if ((bouncedX || bouncedY) && triggerRemaining == 0)
            triggerRemaining = triggerSamples;
    }

    BouncePadFrame frame;
    if (triggerRemaining > 0)
    {
        --triggerRemaining;
        frame.bounce = 1.0f;
    }
    frame.x = (float) x;
    frame.y = (float) y;
    return frame;
}
} // namespace nodewharf
