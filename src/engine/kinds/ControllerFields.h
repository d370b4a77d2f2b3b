#pragma once

#include <array>
#include <cstdint>

namespace nodewharf
{
/** What the compile step and the rate set-up work out for the pads, gestures, device motion and MIDI out
    modules, kept in their records (`RuntimeModule::controllers`). */
struct ControllerRecordFields
{
    /** Tilt and motion: output values, the count in use and whether they still move. */
    std::array<float, 6> motionValues {};
    uint8_t motionOutputCount = 0;
    bool motionMoving = false;
    /** Tilt and motion: the per-sample smoothing coefficient, 1 for none. */
    float motionSmoothing = 1.0f;
    /** Bounce pad: the friction as a per-sample factor. */
    double bounceDecay = 1.0;
};
} // namespace nodewharf
