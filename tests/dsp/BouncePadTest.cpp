/*
 * Checks a puck that moves on a unit square, bounces off its walls, slows by friction and can be
 * held by a gesture. Each test prepares a pad for a sample rate, places the puck with applyGesture
 * and then advances it with tick, or with a single axis step for the wall cases. Positions run
 * from 0 to 1 and speeds are in pad widths per second, so one tick moves the puck by velocity /
 * rate.
 */
#include "dsp/BouncePad.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace nodewharf;

namespace
{
constexpr double rates[] = { 44100.0, 48000.0, 96000.0 };

// The factor by which the speed is multiplied per tick. Friction 0 gives exactly 1; friction 1
// multiplies to exp(-1) over rate / 7 ticks.
double frictionFactor (double friction, double rate)
{
    return std::exp (-7.0 * friction / rate);
}
} // namespace

TEST (BouncePad, PuckComesBackFromTheWallWithTheBounceFactor)
{
    for (const double rate : rates)
    {
        SCOPED_TRACE (rate);
        BouncePad pad;
        bouncePadPrepare (pad, rate);
        // From 0.9 at speed 2 the wall at 1 is reached after 0.05 s. The puck then returns at 2 *
        // 0.85 = 1.7 and covers about 0.77 in the remaining 0.45 s, so it never reaches the left
        // wall and only one trigger is counted.
        pad.applyGesture (0.9f, 0.5f, 2.0f, 0.0f, 0);
        int bounceSamples = 0;
        bool bounced = false;
        for (int i = 0; i < (int) (0.5 * rate); ++i)
        {
            const auto frame = pad.tick (0.0f, 0.0f, 1.0, 0.85f);
            if (frame.bounce > 0.0f)
            {
                bounced = true;
                ++bounceSamples;
            }
            // True only on the tick of the bounce itself, because the trigger stays high and the
            // count goes on to 2 with the next tick.
            if (bounced && bounceSamples == 1)
            {
                EXPECT_NEAR (pad.velocityX, -1.7, 1.0e-6);
            }
            EXPECT_GE (frame.x, 0.0f);
            EXPECT_LE (frame.x, 1.0f);
        }
        EXPECT_EQ (bounceSamples, (int) std::nearbyint (0.005 * rate)) << "BOUNCE high for 5 ms";
        EXPECT_EQ (pad.y, 0.5);
    }
}

TEST (BouncePad, WallCases)
{
    struct Case
    {
        const char* what;
        float x, velocity, bounce;
        bool bounces;
        double endX, endVelocity;
    };
    // An endX of -1 is no position but asks for the reflected one to be computed below. In that
    // row a step of -3 / 48000 takes the puck from 0.00001 to -0.0000525, and bounce 0.5 puts it
    // at +0.00002625. Sticking reports no bounce, while a fast hit with bounce 0 does, although
    // both end at speed 0.
    const Case cases[] = {
        { "slow puck sticks to the right wall", 0.9999999f, 0.07f, 0.85f, false, 1.0, 0.0 },
        { "slow puck sticks to the left wall", 0.0000001f, -0.07f, 0.85f, false, 0.0, 0.0 },
        { "fast puck bounces off the left wall", 0.00001f, -3.0f, 0.5f, true, -1.0, 1.5 },
        { "bounce 0 stops it dead at the wall", 0.99999f, 3.0f, 0.0f, true, 1.0, 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        BouncePad pad;
        bouncePadPrepare (pad, 48000.0);
        pad.applyGesture (c.x, 0.5f, c.velocity, 0.0f, 0);
        // Read before the step, which overwrites x, and from the pad so that the float to double
        // conversion is the same.
        const double before = pad.x;
        EXPECT_EQ (bouncePadAxisStep (pad, BouncePad::xAxis, 0.0f, 1.0, c.bounce), c.bounces);
        EXPECT_NEAR (pad.velocityX, c.endVelocity, 1.0e-6);
        // Reflected: as far inside as it overshot, scaled by the bounce.
        const double expectedX =
            c.endX >= 0.0 ? c.endX : -(before + (double) c.velocity / 48000.0) * c.bounce;
        EXPECT_NEAR (pad.x, expectedX, 1.0e-9);
    }
}

TEST (BouncePad, FrictionAndRest)
{
    const double rate = 48000.0;
    BouncePad pad;
    bouncePadPrepare (pad, rate);
    pad.applyGesture (0.5f, 0.5f, 0.1f, 0.0f, 0);
    for (int i = 0; i < 1000; ++i)
        pad.tick (0.0f, 0.0f, frictionFactor (0.0, rate), 0.85f);
    EXPECT_DOUBLE_EQ (pad.velocityX, (double) 0.1f) << "friction 0 keeps the speed";

    pad.applyGesture (0.5f, 0.5f, 0.1f, 0.0f, 0);
    // 48000 / 7 rounds to 6857 ticks. The puck drifts less than 0.01 in that time, so no wall
    // disturbs the speed.
    for (int i = 0; i < (int) std::lround (rate / 7.0); ++i)
        pad.tick (0.0f, 0.0f, frictionFactor (1.0, rate), 0.85f);
    EXPECT_NEAR (pad.velocityX / (double) 0.1f, std::exp (-1.0), 1.0e-3)
        << "friction 1: a factor e per 1/7 s";

    pad.applyGesture (0.5f, 0.5f, 0.004f, 0.0f, 0);
    pad.tick (0.0f, 0.0f, 1.0, 0.85f);
    EXPECT_EQ (pad.velocityX, 0.0) << "slower than 0.005 without force: at rest";
    EXPECT_EQ (pad.x, 0.5);

    // 8 / 48000 is far below the rest speed of 0.005, so this also shows that a force keeps a slow
    // puck from being stopped.
    pad.tick (1.0f, 0.0f, 1.0, 0.85f);
    EXPECT_NEAR (pad.velocityX, 8.0 / rate, 1.0e-15)
        << "force 1 accelerates by 8 pad widths per second squared";
    pad.tick (NAN, 0.0f, 1.0, 0.85f);
    EXPECT_EQ (pad.velocityX, 0.0) << "a NaN force counts as 0, and the slow puck rests";
    // One more tick of force would give about 6.00017 at most, so the result must be cut to
    // exactly 6.
    pad.velocityX = 5.9999;
    pad.tick (1.0f, 0.0f, 1.0, 0.85f);
    EXPECT_EQ (pad.velocityX, 6.0);
}

TEST (BouncePad, GesturesAreLimitedAndHoldThePuck)
{
    struct Case
    {
        const char* what;
        float x, y, vx, vy;
        double ex, ey, evx, evy;
    };
    // Finite values are clamped to 0 .. 1 and -6 .. 6. Infinity is not clamped to the nearest
    // limit: like NaN it becomes the centre 0.5 or speed 0.
    const Case cases[] = {
        { "in range", 0.25f, 0.75f, 1.0f, -1.0f, 0.25, 0.75, 1.0, -1.0 },
        { "limited", -2.0f, 3.0f, 40.0f, -40.0f, 0.0, 1.0, 6.0, -6.0 },
        { "non-finite", NAN, INFINITY, NAN, -INFINITY, 0.5, 0.5, 0.0, 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        BouncePad pad;
        bouncePadPrepare (pad, 48000.0);
        pad.applyGesture (c.x, c.y, c.vx, c.vy, 1);
        EXPECT_DOUBLE_EQ (pad.x, c.ex);
        EXPECT_DOUBLE_EQ (pad.y, c.ey);
        EXPECT_DOUBLE_EQ (pad.velocityX, c.evx);
        EXPECT_DOUBLE_EQ (pad.velocityY, c.evy);
        // The last gesture argument was 1, so the puck is held, and full force on both axes must
        // neither move it nor trigger a bounce.
        const auto frame = pad.tick (1.0f, 1.0f, 1.0, 0.85f);
        EXPECT_EQ (frame.x, (float) c.ex) << "held: the puck does not move";
        EXPECT_EQ (frame.bounce, 0.0f);
    }
}

TEST (BouncePad, PrepareGuardsTheRate)
{
    // The trigger lasts 5 ms: 0.005 * 48000 = 240 samples. Rates of 0 and NaN give the 44.1 kHz
    // count, and at 10 Hz the 0.05 samples become 1, so the trigger does not vanish.
    const struct
    {
        double rate;
        int samples;
    } cases[] = { { 44100.0, 220 }, { 48000.0, 240 }, { 96000.0, 480 },
                  { 0.0, 220 },     { NAN, 220 },     { 10.0, 1 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        BouncePad pad;
        bouncePadPrepare (pad, c.rate);
        EXPECT_EQ (pad.triggerSamples, c.samples) << "ties to even: 220.5 gives 220";
        EXPECT_EQ (pad.x, 0.5);
        EXPECT_EQ (pad.velocityX, 0.0);
    }
}
