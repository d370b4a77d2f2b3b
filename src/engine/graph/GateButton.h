#pragma once

#include "dsp/GateButtonPulse.h"

#include <atomic>
#include <cstdint>

namespace nodewharf
{
/** State of one button of a gate-buttons module (kind 71), held by shared pointer from the runtime module
    and shared between compiled programs while its mode is unchanged. The message thread posts presses and
    releases under the engine mutex; the audio thread takes the presses and reads the gate. */
struct GateButton
{
    /** Presses that may wait unconsumed. */
    static constexpr int32_t maximumPendingPresses = 127;

    /** 0 momentary, 1 toggle, 2 trigger. */
    int32_t mode = 0;
    /** Minimum length of a gate in samples, at least 1. */
    int32_t holdLength = 1;
    /** Presses posted and not yet taken by the audio thread. */
    std::atomic<int32_t> pressCount { 0 };
    /** The button is down, as the audio thread sees it. */
    std::atomic<bool> gate { false };
    /** Message thread only: the last state posted. */
    bool uiState = false;
    /** Audio thread only: the toggled state or the running trigger pulse. */
    GateButtonPulse pulse;

    /** Message thread, under the engine mutex. A post equal to the last one is accepted and changes nothing.
        A press is refused (false) while 127 presses wait; otherwise it is counted. The posted state then
        becomes the gate. */
    bool setGate (bool pressed) noexcept;
};
} // namespace nodewharf
