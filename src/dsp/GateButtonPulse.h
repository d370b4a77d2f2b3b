#pragma once

#include <atomic>
#include <cstdint>

namespace nodewharf
{
/** The gate-buttons module's "mode" choices per button. */
namespace gateButtonMode
{
constexpr int momentary = 0;
constexpr int toggle = 1;
constexpr int trigger = 2;
} // namespace gateButtonMode

/** What one button of a gate-buttons module (kind 71) remembers between samples: the toggled state or the
    running trigger pulse. It lives in the button's shared state, so it survives recompiles while the
    button's mode is unchanged. Plain. */
struct GateButtonPulse
{
    /** Toggle: the toggled state; Trigger: a pulse is running. */
    bool on = false;
    /** Samples left of a Trigger pulse. */
    int32_t countdown = 0;
};

/** Any thread. Samples of a button's trigger pulse: max(1, lround(0.005 x rate)); an invalid rate counts
    as 44100 Hz. */
int32_t gateButtonTriggerSamples (double sampleRate) noexcept;

/** Audio thread; never allocates, locks or waits. The gate of one button for one sample, `mode` as
    `gateButtonMode`, `held` the posted state, `pendingPresses` the presses the interface posted and the
    audio thread has not taken (it takes them here, one at a time, except that a held momentary button
    discards them). A momentary click shorter than a sample still gives a one-sample gate; a Trigger press
    gives `triggerSamples` high samples, then at least one low. */
bool gateButtonsTick (GateButtonPulse& pulse, int mode, int32_t triggerSamples, bool held,
                      std::atomic<int32_t>& pendingPresses) noexcept;
} // namespace nodewharf
