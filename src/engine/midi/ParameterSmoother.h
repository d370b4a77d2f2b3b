#pragma once

#include "engine/runtime/VoiceRenderState.h"

namespace nodewharf
{
/** Audio thread. A module value through its linear ramp: the first call, a call while a snapshot morph
    moves the value (`morphing`), or a ramp length of 0 jumps to `value`; a new target starts a ramp over
    `rampLength` calls, each call advances one step and the last one lands exactly on the target. */
inline float smoothedParameter (ParameterRamp& ramp, float value, int32_t rampLength, bool morphing) noexcept
{
    if (! ramp.initialised || morphing || rampLength <= 0)
    {
        ramp = { value, value, 0.0f, 0, true };
        return value;
    }

    if (value != ramp.target)
    {
        ramp.target = value;
        ramp.stepsLeft = rampLength;
        ramp.step = (value - ramp.current) / (float) rampLength;
    }

    if (ramp.stepsLeft > 0)
        ramp.current = --ramp.stepsLeft == 0 ? ramp.target : ramp.current + ramp.step;
    return ramp.current;
}
} // namespace nodewharf
