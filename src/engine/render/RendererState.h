#pragma once

#include "engine/graph/EngineDisplayExchange.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace nodewharf
{
/** Host buses the renderer writes: bus 0 the main output, buses 1 to 8 the auxiliary outputs 2 to 9. */
constexpr int renderBusCount = 9;

/** Device motion values for the tilt and motion modules (gravity x, y, z, acceleration x, y, z, rotation
    rates x, y, z) behind a spin lock: the writer takes the lock, stores and releases it; the renderer only
    tries it once per block and keeps its previous copy when it is busy. */
struct SensorFrame
{
    /** 0 free, 1 taken. */
    std::atomic<int32_t> lock { 0 };
    std::array<float, 9> values {};

    /** Any thread but the audio thread; spins while the renderer copies (nine floats). */
    void store (const std::array<float, 9>& frame) noexcept;

    /** Audio thread; never waits. Copies the values into `destination` unless the lock is busy. */
    bool tryCopy (std::array<float, 9>& destination) noexcept;

    /** Any thread. Whether a device stored readings since the engine was made. */
    bool hasReadings() const noexcept { return stored.load (std::memory_order_acquire); }

    std::atomic<bool> stored { false };
};

/** What the renderer keeps from one block to the next in the engine. Audio thread only, except where a
    member says otherwise; the engine's `prepare` puts it back to its defaults while audio is stopped. */
struct RendererState
{
    // Snapshot morph of the marked parameters
    uint64_t lastTransition = 0;
    double morphStart = 0.0;
    int64_t morphLength = 0;
    int64_t morphRemaining = 0;

    // Latency-change fade of the host outputs
    std::array<std::array<float, 2>, renderBusCount> heldSamples {};
    std::array<std::array<float, 2>, renderBusCount> fadeFrom {};
    int32_t fadePosition = 0;
    int32_t fadeLength = 0;
    int32_t fadeDelay = 0;
    bool heldSamplesValid = false;

    // Free-running beat clock (compensated sum) and host-position jump detection
    double beatClock = 0.0;
    double beatClockCompensation = 0.0;
    double predictedPosition = 0.0;
    bool hostPositionWasValid = false;
    bool wasPlaying = false;

    // Displays
    const EngineDisplayExchange* lastExchange = nullptr;
    std::array<VisibleModule, EngineDisplayExchange::slotCount> visibleModules {};
    int32_t visibleSequence = 0;
    bool displaysWereOn = false;
    bool stepPatternsDirty = true;

    /** Spring reverb and display rates: 0, 1 or 2. */
    int renderQuality = 1;
    /** The block's copy of the engine's sensor frame. */
    std::array<float, 9> sensorValues {};
    /** The block has live device readings: the program asks for them, the render is not offline and the
        device has stored readings. */
    bool sensorsLive = false;
};
} // namespace nodewharf
