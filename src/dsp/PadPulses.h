#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>

namespace nodewharf
{
/** Pads a pads module can have. */
constexpr int maxPadCount = 16;

/** The shared outputs of one sample of a pads module. */
struct PadsFrame
{
    /** The note of the press taken last (60 before the first). */
    float note = 60.0f;
    /** 1 during a press's pulse and while any pad is held. */
    float gate = 0.0f;
    /** 1 during a press's pulse. */
    float trigger = 0.0f;
};

/** The pulse timing of one voice of a pads module (kinds 58, 68, 69): the shared pulse of the presses in the
    order they came, and one pulse per pad. The presses themselves wait in the module's press ring, which
    the interface fills; the tick takes them. Plain and copyable; no heap. */
struct PadPulses
{
    /** The per-pad part ran on this sample: the per-pad outputs need refreshing. */
    bool changed = false;
    /** Pad of the press taken last, -1 before the first. */
    int32_t lastPad = -1;
    /** Per pad: 1 while its own pulse runs, else 0. */
    std::array<float, maxPadCount> padTriggers {};
    /** Pads in use, 0..16. */
    int32_t padCount = maxPadCount;
    /** Pulse length in samples: max(1, lround(0.005 x rate)). */
    int32_t triggerSamples = 1;
    std::array<int32_t, maxPadCount> padCountdowns {};
    /** Each pad's pulse ran on the last pass. */
    std::array<bool, maxPadCount> padHigh {};
    float note = 60.0f;
    int32_t sharedCountdown = 0;
    /** The shared pulse ran on the last sample. */
    bool sharedActive = false;
    /** Some pad's pulse ran on the last pass. */
    bool padsActive = false;
};

/** Message thread (compile step). A new voice's pulses for `padCount` pads (limited to 0..16) at
    `sampleRate` (an invalid rate counts as 44100). */
void padPulsesPrepare (PadPulses& pads, double sampleRate, int padCount) noexcept;

/** Audio thread; never allocates, locks or waits. One sample: takes the presses `ring` holds and returns
    the shared outputs; updates `padTriggers` and `changed`. Each pulse lasts `triggerSamples` samples and
    is followed by at least one low sample before the next press of the same output starts.

    `PressRing` is the engine's press ring of the module: `isEmpty()` and `pop (Event&)` (an event with
    `pad` and `value`, the note) for the queue in press order, `pressCount[pad]` (`std::atomic<int32_t>`)
    for the presses of each pad not yet turned into its own pulse, and `heldMask` (`std::atomic<int32_t>`)
    with bit n set while pad n is held. The audio thread is the ring's only reader. */
template <typename Event, typename PressRing>
PadsFrame padsTick (PadPulses& pads, PressRing& ring) noexcept
{
    pads.changed = pads.padsActive || ! ring.isEmpty();
    if (pads.changed)
    {
        pads.padsActive = false;
        for (size_t i = 0; i < (size_t) pads.padCount; ++i)
        {
            auto& countdown = pads.padCountdowns[i];
            if (countdown == 0 && ! pads.padHigh[i])
            {
                // Only this thread takes presses, so one seen stays there until taken.
                auto& pending = ring.pressCount[i];
                if (pending.load (std::memory_order_acquire) > 0)
                {
                    pending.fetch_sub (1, std::memory_order_acq_rel);
                    countdown = pads.triggerSamples;
                }
            }
            const bool was = pads.padHigh[i];
            pads.padHigh[i] = countdown > 0;
            pads.padTriggers[i] = pads.padHigh[i] ? 1.0f : 0.0f;
            pads.padsActive = pads.padsActive || was || pads.padHigh[i];
            if (countdown > 0)
                --countdown;
        }
    }

    if (pads.sharedCountdown == 0 && ! pads.sharedActive)
    {
        Event press {};
        if (ring.pop (press))
        {
            pads.lastPad = press.pad;
            pads.note = press.value;
            pads.sharedCountdown = pads.triggerSamples;
        }
    }

    PadsFrame frame;
    frame.note = pads.note;
    if (pads.sharedCountdown > 0)
    {
        --pads.sharedCountdown;
        pads.sharedActive = true;
        frame.gate = frame.trigger = 1.0f;
        return frame;
    }
    pads.sharedActive = false;
    frame.gate = ring.heldMask.load (std::memory_order_acquire) != 0 ? 1.0f : 0.0f;
    return frame;
}
} // namespace nodewharf
