#pragma once

namespace nodewharf
{
/** A linear ramp of floats that steps bit for bit as `juce::SmoothedValue<float, Linear>` does (the sounds
    recorded with that one stay as they are), with its state in plain members so that a span loop can keep it
    in registers and take a new target without the class's checks. Plain value; audio thread. */
struct LinearGlide
{
    float current = 0.0f;
    float target = 0.0f;
    /** Steps left to the target; 0 at rest. */
    int countdown = 0;
    float step = 0.0f;
    /** Steps from one target to the next. */
    int steps = 0;

    bool isSmoothing() const noexcept { return countdown > 0; }
    float getCurrentValue() const noexcept { return current; }
    float getTargetValue() const noexcept { return target; }

    void setCurrentAndTargetValue (float value) noexcept
    {
        target = current = value;
        countdown = 0;
    }

    /** A new ramp length in steps; the glide comes to rest at its target. */
    void reset (int numSteps) noexcept
    {
        steps = numSteps;
        setCurrentAndTargetValue (target);
    }

    void setTargetValue (float value) noexcept
    {
        if (value == target)
            return;
        if (steps <= 0)
        {
            setCurrentAndTargetValue (value);
            return;
        }
        startTowards (value);
    }

    /** `setTargetValue` for a value other than the target while `steps` is above 0. */
    void startTowards (float value) noexcept
    {
        target = value;
        countdown = steps;
        step = (target - current) / (float) countdown;
    }

    float getNextValue() noexcept
    {
        if (countdown <= 0)
            return target;
        --countdown;
        if (countdown > 0)
            current += step;
        else
            current = target;
        return current;
    }
};
} // namespace nodewharf
