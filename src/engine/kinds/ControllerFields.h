#pragma once

#include "dsp/BouncePad.h"
#include "dsp/MotionSensor.h"
#include "dsp/PadPulses.h"
#include "engine/graph/BouncePadGesture.h"
#include "engine/graph/PadEventRing.h"

#include <array>
#include <cstdint>
#include <memory>

namespace nodewharf
{
/** What the compile step, the rate set-up and the block start work out for the pads, gestures, device motion
    and MIDI out modules, kept in their records (`RuntimeModule::controllers`). */
struct ControllerRecordFields
{
    /** Tilt and motion: the block's output targets, the count in use and whether the outputs move this
        block (not bypassed, and the source is "Manual" or the render has live device readings). */
    MotionTargets motionTargets {};
    uint8_t motionOutputCount = 0;
    bool motionActive = false;
    /** Tilt and motion: the per-sample smoothing coefficient, 1 for none. */
    float motionSmoothing = 1.0f;
    /** Bounce pad: the friction as a per-sample factor. */
    double bounceDecay = 1.0;
};

/** The bounce pad's half of its processing state: the slot the face posts puck gestures into, and the puck
    the audio thread moves. */
struct BouncePadState
{
    BouncePadGesture gesture;
    BouncePad puck;
};

/** What a controller voice keeps in its processing state (`GraphEngine::Runtime::controllers`). */
struct ControllerStateFields
{
    /** Pads (kinds 58, 68, 69): the presses on their way from the face, made with every state, so presses
        still queued in a replaced state are dropped with it; and the pulses they make. */
    std::unique_ptr<PadEventRing> padRing;
    PadPulses padPulses;
    /** Pads: the shared note as the tuning gave it on this block, and whether the tuning maps it. */
    float padNote = 60.0f;
    float tunedPadNote = 60.0f;
    bool padNoteMapped = true;
    /** Pads: bit p while the tuning maps pad p's note, worked out with the pad notes. */
    uint32_t mappedPads = 0;
    /** Bounce pad (kind 95), not while bypassed. */
    std::unique_ptr<BouncePadState> bouncePad;
    /** Tilt and motion (kinds 93, 94): the outputs as they glide towards their targets. */
    std::array<double, 6> motionValues {};
};
} // namespace nodewharf
