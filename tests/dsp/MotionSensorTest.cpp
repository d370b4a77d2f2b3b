/*
 * Checks the two stages behind the tilt and motion outputs. readMotionSensorOutputs picks device
 * readings or manual values, applies the depth and limits the result to -1 to 1.
 * motionSmoothingStep then moves a set of doubles toward those targets by a coefficient, and
 * motionSmoothingBlock must give the same floats and leave the same state as repeated steps.
 */
#include "catalogue/entries/PadsMotionIndexes.h"
#include "dsp/MotionSensor.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

using namespace nodewharf;

namespace
{
// The tilt cases use this array too, so they rely on tiltModule keeping its source and depth at
// the same indexes as motionModule.
std::array<float, motionModule::paramCount> parameters (int source, float depth)
{
    std::array<float, motionModule::paramCount> p {};
    p[motionModule::source] = (float) source;
    p[motionModule::depth] = depth;
    p[motionModule::smoothing] = 30.0f;
    return p;
}
} // namespace

TEST (MotionSensor, TargetsFromDeviceOrManualTimesDepth)
{
    // Three groups of three: gravity, acceleration, then rotation in radians. Divided by pi, the
    // rotation reads 1, -0.5 and, for NaN, 0.
    const MotionReadings readings { 0.6f, -0.2f, 0.1f, 0.3f, 0.4f, -0.5f, 3.14159265f, -1.5707963f, NAN };
    struct Case
    {
        const char* what;
        Kind kind;
        int source;
        float depth;
        std::array<float, 6> manual;
        MotionTargets expected;
    };
    // Limiting follows the depth: 0.6 x 2 = 1.2 becomes 1. Two cases strain the product itself:
    // infinity x 0 would be NaN but has to read 0, and 1e38 x 4 exceeds the range of a float but
    // has to read 1.
    const Case cases[] = {
        { "tilt reads gravity", kind::tilt, motionSource::device, 1.0f, {}, { 0.6f, -0.2f, 0.1f, 0, 0, 0 } },
        { "tilt depth 2 clamps 0.6 to 1",
          kind::tilt,
          motionSource::device,
          2.0f,
          {},
          { 1.0f, -0.4f, 0.2f, 0, 0, 0 } },
        { "motion reads acceleration and rotation / pi",
          kind::motion,
          motionSource::device,
          1.0f,
          {},
          { 0.3f, 0.4f, -0.5f, 1.0f, -0.5f, 0.0f } },
        { "tilt manual",
          kind::tilt,
          motionSource::manual,
          0.5f,
          { 0.8f, -4.0f, NAN, 1, 1, 1 },
          { 0.4f, -1.0f, 0, 0, 0, 0 } },
        { "motion manual",
          kind::motion,
          motionSource::manual,
          1.0f,
          { 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 2.0f },
          { 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 1.0f } },
        { "depth 0",
          kind::motion,
          motionSource::manual,
          0.0f,
          { 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, INFINITY },
          { 0, 0, 0, 0, 0, 0 } },
        { "huge value times depth still clamps",
          kind::tilt,
          motionSource::manual,
          4.0f,
          { 1.0e38f, 0, 0, 0, 0, 0 },
          { 1.0f, 0, 0, 0, 0, 0 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto p = parameters (c.source, c.depth);
        // The position of the manual values depends on the module, so the index comes from the
        // module that the case reads.
        for (int k = 0; k < 6; ++k)
            p[(size_t) (c.kind == kind::tilt ? tiltModule::manualParam (k) : motionModule::manualParam (k))] =
                c.manual[(size_t) k];
        const auto targets = readMotionSensorOutputs (c.kind, p.data(), readings);
        for (size_t k = 0; k < 6; ++k)
            EXPECT_NEAR (targets[k], c.expected[k], 1.0e-6) << k;
    }
}

TEST (MotionSensor, SmoothingGlidesTowardTheTargets)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        const double smoothingMs = 30.0;
        // After n steps the remaining distance is (1 - c) to the power n. With this c that is 1/e
        // after 30 ms at any rate, so the same expectation serves 1323, 1440 and 2880 steps.
        const double c = 1.0 - std::exp (-1.0 / (smoothingMs * 0.001 * rate));
        std::array<double, 6> values {};
        const MotionTargets targets { 1.0f, -0.5f, 0.25f, 0, 0, 0 };
        for (int i = 0; i < (int) std::lround (0.03 * rate); ++i)
            motionSmoothingStep (values, targets, 3, c);
        // One time constant: 1 - 1/e of the way.
        EXPECT_NEAR (values[0], 1.0 - std::exp (-1.0), 1.0e-3);
        EXPECT_NEAR (values[1], -0.5 * (1.0 - std::exp (-1.0)), 1.0e-3);
        EXPECT_EQ (values[3], 0.0) << "beyond the count: untouched";

        std::array<double, 6> jumped {};
        // A coefficient of 1 covers the whole distance in one step.
        motionSmoothingStep (jumped, targets, 3, 1.0);
        EXPECT_EQ (jumped[2], 0.25) << "no smoothing: the target at once";
    }
}

TEST (MotionSensor, BlockEqualsSteps)
{
    constexpr int n = 300;
    const MotionTargets targets { 0.9f, -0.3f, 0.5f, 0.1f, -1.0f, 0.7f };
    std::array<double, 6> a {}, b {};
    std::array<std::vector<float>, 6> outA, outB;
    // The columns get their full length before their addresses are taken below; a later resize
    // could move the storage and leave those pointers dangling.
    for (auto& column : outA)
        column.resize (n);
    for (auto& column : outB)
        column.resize (n);
    for (int i = 0; i < n; ++i)
    {
        motionSmoothingStep (a, targets, 6, 0.01);
        for (size_t k = 0; k < 6; ++k)
            outA[k][(size_t) i] = (float) a[k];
    }
    float* columns[] = { outB[0].data(), outB[1].data(), outB[2].data(),
                         outB[3].data(), outB[4].data(), outB[5].data() };
    motionSmoothingBlock (b, targets, 6, 0.01, columns, n);
    for (size_t k = 0; k < 6; ++k)
        EXPECT_EQ (std::memcmp (outA[k].data(), outB[k].data(), sizeof (float) * n), 0);
    // The doubles must match as well, or the next block would start from another place than the
    // next step.
    EXPECT_EQ (a, b);
}
