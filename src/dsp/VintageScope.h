#pragma once

#include <array>
#include <cstdint>

namespace nodewharf
{
/** State of one Scope 2 voice: traces of 256 points over ten divisions, started by a rising crossing of the
    trigger level (or a TRIG gate, or after a free-running wait) in time-base mode and taken back to back in
    X-Y mode. Plain and copyable; no heap. */
struct VintageScopeState
{
    static constexpr int tracePoints = 256;
    using Trace = std::array<float, tracePoints>;

    /** The last complete trace, which the face shows. */
    Trace traceX {};
    Trace traceY {};
    bool hasTrace = false;
    double sampleRate = 48000.0;
    /** 2 Hz followers that AC coupling subtracts. */
    double dcY = 0.0;
    double dcX = 0.0;
    double dcCoefficient = 0.0;
    /** The current sample's position along the trace being captured, in samples. */
    double position = 0.0;
    double waitCount = 0.0;
    double lastSamplesPerTrace = -1.0;
    float previousY = 0.0f;
    float previousX = 0.0f;
    float lastCoupling = -1.0f;
    float lastTriggerLevel = 2.0f;
    int32_t pointIndex = 0;
    bool capturing = false;
    bool previousTrig = false;
    bool lastXY = false;
    Trace captureX {};
    Trace captureY {};
};

/** Any thread. The defaults: no trace, nothing captured, every cache set so the first tick starts afresh. */
void vintageScopeInit (VintageScopeState& state) noexcept;

/** Message thread. Initialises and sets the rate (not finite or not above 0: 44100) and the followers. */
void vintageScopePrepare (VintageScopeState& state, double sampleRate) noexcept;

/** Audio thread; never allocates, locks or throws. Captures one sample of the Y and X inputs; `triggerPatched`
    and `triggerHigh` are TRIG's cable and TRIG > 0.5; `parameters` in vintageScopeModule::Param order (gain
    and brilliance are the face's). THRU is the Y input itself and is not the kernel's business. */
void vintageScopeTick (VintageScopeState& state, float y, float x, bool triggerPatched, bool triggerHigh,
                       const float* parameters) noexcept;

/** Audio thread. `n` samples with the parameters and the patched flag held: the same as `n` ticks. */
void vintageScopeProcessBlock (VintageScopeState& state, const float* y, const float* x, bool triggerPatched,
                               const bool* triggerHigh, const float* parameters, int n) noexcept;
} // namespace nodewharf
