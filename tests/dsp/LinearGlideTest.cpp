/*
 * Drives a LinearGlide and a JUCE SmoothedValue with one random sequence of operations and
 * requires identical bits after each step. Both objects get the same call with the same argument,
 * so the first mismatch points at the operation that caused it.
 */
#include "dsp/LinearGlide.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <random>

using namespace nodewharf;

// The glide must step as JUCE's linear SmoothedValue does, which the recorded sounds were made with: the two
// run the same random mix of ramp lengths, new targets (some the same, some a rounding apart) and steps.
TEST (LinearGlide, StepsBitForBitAsJuceSmoothedValue)
{
    // Compares the bytes, since == would accept 0.0 for -0.0 and would reject two equal NaNs.
    const auto same = [] (float a, float b) { return std::memcmp (&a, &b, sizeof a) == 0; };
    // The fixed seed repeats the same sequence on each run, so an operation number in a failure
    // can be found again.
    std::mt19937 random (3);
    std::uniform_real_distribution<float> values (-20.0f, 20.0f);
    std::uniform_int_distribution<int> choice (0, 99);
    const int lengths[] = { 0, 1, 2, 7, 661, 720 };

    LinearGlide glide;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> smoothed;
    for (int operation = 0; operation < 200000; ++operation)
    {
        // Of 100 picks, 2 reset the length, 2 jump to a value, 26 set a target and 70 take a step,
        // so ramps are often interrupted midway but also get time to move.
        const int pick = choice (random);
        if (pick < 2)
        {
            const int length = lengths[(size_t) choice (random) % std::size (lengths)];
            glide.reset (length);
            smoothed.reset (length);
        }
        else if (pick < 4)
        {
            const float value = values (random);
            glide.setCurrentAndTargetValue (value);
            smoothed.setCurrentAndTargetValue (value);
        }
        else if (pick < 30)
        {
            const float target = smoothed.getTargetValue();
            // Picks 4 to 9 repeat the current target, 10 to 14 move it up by the smallest float
            // step, and the rest draw a new one. The near-equal targets show whether both sides
            // decide alike that a target has changed.
            const float value = pick < 10   ? target
                                : pick < 15 ? std::nextafter (target, 100.0f)
                                            : values (random);
            glide.setTargetValue (value);
            smoothed.setTargetValue (value);
        }
        else
        {
            ASSERT_TRUE (same (glide.getNextValue(), smoothed.getNextValue())) << "operation " << operation;
        }
        ASSERT_TRUE (same (glide.getCurrentValue(), smoothed.getCurrentValue())) << "operation " << operation;
        ASSERT_TRUE (same (glide.getTargetValue(), smoothed.getTargetValue())) << "operation " << operation;
        ASSERT_EQ (glide.isSmoothing(), smoothed.isSmoothing()) << "operation " << operation;
    }
}
