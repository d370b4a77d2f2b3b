/*
 * Checks the arithmetic behind a knob with a ring around it, without building a component. The
 * geometry tests share one centre and one radius and turn ring positions into points, pointers
 * back into positions, and presses into a choice of handle. The last two tests take parameter
 * descriptions instead and check how range positions map to knob positions and how large one step
 * is.
 */
#include "performance/TargetRing.h"

#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/ToneIndexes.h"

#include <gtest/gtest.h>

using namespace nodewharf;
namespace ring = nodewharf::targetring;

namespace
{
// The middle of a 52 by 52 pixel knob, matching the size from which the radius is taken.
const juce::Point<float> centre { 26.0f, 26.0f };
const float radius = ring::ringRadius (52.0f);

ParameterSpec steppedSpec (float min, float max)
{
    // The spec is linear unless the caller sets the logarithmic flag afterwards.
    ParameterSpec spec;
    spec.min = min;
    spec.max = max;
    spec.stepped = true;
    return spec;
}
} // namespace

TEST (TargetRing, PositionsSpanThreeQuartersOfTheRingWithTheGapAtTheBottom)
{
    // Half of 52 is 26, so the ring runs 3.5 pixels inside the edge. That is why its top point
    // below has y 3.5.
    EXPECT_FLOAT_EQ (radius, 22.5f);
    struct Case
    {
        const char* what;
        float position;
        juce::Point<float> expected;
    };
    // Positions cover 270 degrees clockwise from the lower left, so the angle from straight up is
    // -135 + 270 * position. 1/6 gives -90, straight left. 0.7071 is the sine and cosine of 45
    // degrees, and y grows downwards.
    const Case cases[] = {
        { "0 at the lower left", 0.0f, { 26.0f - 22.5f * 0.70710678f, 26.0f + 22.5f * 0.70710678f } },
        { "0.5 at the top", 0.5f, { 26.0f, 3.5f } },
        { "1 at the lower right", 1.0f, { 26.0f + 22.5f * 0.70710678f, 26.0f + 22.5f * 0.70710678f } },
        { "1/6 straight left", 1.0f / 6.0f, { 3.5f, 26.0f } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto p = ring::ringPoint (centre, radius, c.position);
        EXPECT_NEAR (p.x, c.expected.x, 1.0e-4f);
        EXPECT_NEAR (p.y, c.expected.y, 1.0e-4f);
    }
}

TEST (TargetRing, APointerGivesTheRingPositionAtItsAngle)
{
    struct Case
    {
        const char* what;
        juce::Point<float> pointer;
        std::optional<float> expected;
    };
    // The gap reaches 45 degrees to each side of straight down, and a pointer in it takes the
    // nearer end of the ring. { 20, 45 } is 6 left of the centre and 19 below it, about 18 degrees
    // off, so it gives 0. The dead zone includes its edge: exactly 2 pixels away still gives no
    // position.
    const Case cases[] = {
        { "straight up", { 26.0f, 0.0f }, 0.5f },
        { "far out on the ring's start", ring::ringPoint (centre, 200.0f, 0.25f), 0.25f },
        { "straight down, left of centre: the gap clamps to 0", { 25.9f, 50.0f }, 0.0f },
        { "straight down, right of centre: the gap clamps to 1", { 26.1f, 50.0f }, 1.0f },
        { "in the gap's left half", { 20.0f, 45.0f }, 0.0f },
        { "within 2 pixels of the centre: no direction", { 27.5f, 27.0f }, std::nullopt },
        { "on the dead zone's edge", { 28.0f, 26.0f }, std::nullopt },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto p = ring::positionAt (centre, c.pointer);
        // Must stop the test on a mismatch, since both optionals are dereferenced below once the
        // first is known to hold a value.
        ASSERT_EQ (p.has_value(), c.expected.has_value());
        if (p.has_value())
        {
            EXPECT_NEAR (*p, *c.expected, 1.0e-5f);
        }
    }
}

TEST (TargetRing, HandlesArePickedByDistanceAndATieTakesTheStart)
{
    const auto startAt = ring::ringPoint (centre, radius, 0.2f);
    const auto endAt = ring::ringPoint (centre, radius, 0.8f);
    const auto sameAt = ring::ringPoint (centre, radius, 0.5f);
    struct Case
    {
        const char* what;
        float start, end;
        juce::Point<float> point;
        float pickRadius;
        int expected;
    };
    // The two 6-pixel cases press the same point, and the pick radius alone decides: 6 is beyond 5
    // but within 7. The point beside the equal handles is about 2.2 pixels from both, a tie that
    // has to resolve the same way each time. The centre is 22.5 pixels from either handle, out of
    // reach.
    const Case cases[] = {
        { "on the start handle", 0.2f, 0.8f, startAt, 5.0f, ring::startHandle },
        { "on the end handle", 0.2f, 0.8f, endAt, 5.0f, ring::endHandle },
        { "4.9 pixels off the end handle", 0.2f, 0.8f, endAt + juce::Point<float> (4.9f, 0.0f), 5.0f,
          ring::endHandle },
        { "6 pixels off with the mouse", 0.2f, 0.8f, startAt + juce::Point<float> (0.0f, 6.0f), 5.0f,
          ring::noHandle },
        { "6 pixels off with a touch", 0.2f, 0.8f, startAt + juce::Point<float> (0.0f, 6.0f), 7.0f,
          ring::startHandle },
        { "start equal to end", 0.5f, 0.5f, sameAt, 5.0f, ring::startHandle },
        { "start equal to end, pressed beside them", 0.5f, 0.5f, sameAt + juce::Point<float> (2.0f, 1.0f),
          5.0f, ring::startHandle },
        { "the centre", 0.2f, 0.8f, centre, 5.0f, ring::noHandle },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (ring::handleAt (centre, radius, c.start, c.end, c.point, c.pickRadius), c.expected);
    }
}

TEST (TargetRing, RangeValuesAndKnobPositionsConvertThroughBothParameterRanges)
{
    const auto& cutoff = findModuleDescriptor (kind::filter)->parameters[multimodeFilterModule::cutoff];
    const auto& depth = findModuleDescriptor (kind::lfo)->parameters[lfoModule::depth];
    // A copy, so that the range can start at 0 while the knob keeps the full depth from the
    // catalogue.
    auto unipolarDepth = depth;
    unipolarDepth.min = 0.0f;

    struct Case
    {
        const char* what;
        // References, so the specs must outlive the table. Two belong to the catalogue and the
        // third is the local copy above.
        const ParameterSpec& parameter;
        const ParameterSpec& target;
        float rangeValue;
    };
    const Case cases[] = {
        { "a logarithmic parameter", cutoff, cutoff, 0.3f },
        { "an LFO depth swept from 0", depth, unipolarDepth, 0.25f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A range position becomes a value through the target's limits, and that value becomes a
        // knob position through the parameter's own. The way back must return the starting
        // position, or a handle would drift when it is dragged.
        const auto knob = ring::rangeToKnob (c.parameter, c.target, c.rangeValue);
        EXPECT_NEAR (knob, c.parameter.toSliderPosition (c.target.convertFrom0to1 (c.rangeValue)), 1.0e-6f);
        EXPECT_NEAR (ring::knobToRange (c.parameter, c.target, knob), c.rangeValue, 1.0e-4f);
    }
    // Range 0 of a depth swept from 0 sits at the knob's centre, where the bipolar depth is 0.
    EXPECT_NEAR (ring::rangeToKnob (depth, unipolarDepth, 0.0f), depth.toSliderPosition (0.0f), 1.0e-6f);
}

TEST (TargetRing, WholeNumberParametersStepByOneValue)
{
    const auto& wave = findModuleDescriptor (kind::lfo)->parameters[lfoModule::wave];
    const auto& resonance = findModuleDescriptor (kind::filter)->parameters[multimodeFilterModule::resonance];
    auto logarithmicSteps = steppedSpec (1.0f, 100.0f);
    logarithmicSteps.logarithmic = true;
    struct Case
    {
        const char* what;
        ParameterSpec spec;
        double expected;
    };
    // The step is 1 / (max - min) of the travel, so -24 to 24 gives 1/48. The result 0 stands for
    // no fixed step. It covers equal limits, where the division would be by zero, and a
    // logarithmic scale, where whole numbers are not evenly spaced.
    const Case cases[] = {
        { "four choices step by a third", wave, 1.0 / 3.0 },
        { "whole numbers -24..24 step by 1/48", steppedSpec (-24.0f, 24.0f), 1.0 / 48.0 },
        { "a continuous parameter", resonance, 0.0 },
        { "a logarithmic stepped parameter", logarithmicSteps, 0.0 },
        { "a single whole number", steppedSpec (3.0f, 3.0f), 0.0 },
        { "two whole numbers", steppedSpec (0.0f, 1.0f), 1.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_DOUBLE_EQ (ring::controlInterval (c.spec), c.expected);
    }
}
