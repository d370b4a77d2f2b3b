#pragma once

#include "dsp/ClockPosition.h"

#include <array>
#include <cstdint>
#include <limits>

namespace nodewharf
{
/** The geiger counter's "style" choices. */
namespace geigerStyle
{
constexpr int natural = 0;
constexpr int burst = 1;
} // namespace geigerStyle

/** The needle of the geiger counter's count-rate meter, with automatic range switching (1, 10 or 100). */
struct CountRateMeter
{
    /** Needle 0..1. */
    double position = 0.0;
    double velocity = 0.0;
    int32_t range = 1;
    /** Seconds per sample. */
    double dt = 1.0 / 48000.0;
    /** exp(-18 dt): the follower's pole. */
    double damping = 0.99962507;
    /** Seconds a pending range change has lasted. */
    double dwell = 0.0;
    /** +1 up, -1 down, 0 none. */
    int32_t pendingDirection = 0;

    /** Audio thread. Moves the needle toward `countLevel` / (5 x range) and switches the range after it
        stayed above full scale for 0.18 s or below 0.065 of it for 2 s. A non-finite level reads 0. */
    void update (double countLevel) noexcept;
};

/** One of the 24 tick voices: three decaying two-pole resonators and a burst of differentiated noise. */
struct TickVoice
{
    struct Partial
    {
        double a1 = 0.0, a2 = 0.0, y1 = 0.0, y2 = 0.0;
    };
    std::array<Partial, 3> partials {};
    double level = 0.0;
    double levelDecay = 0.0;
    double noiseLevel = 0.0;
    double noiseDecay = 0.0;
    double lastNoise = 0.0;
};

/** The four outputs of one sample. */
struct GeigerFrame
{
    float trigger = 0.0f;
    float envelope = 0.0f;
    float velocity = 0.0f;
    float out = 0.0f;
};

/** What the render arm reads from the module's inputs for one sample. */
struct GeigerInputs
{
    bool clockHigh = false, trigHigh = false, resetHigh = false;
    /** ACT and TONE (0 unpatched) and ACC (1 unpatched). */
    float activity = 0.0f, toneCv = 0.0f, accent = 1.0f;
};

/** Settings that hold for a whole block. */
struct GeigerBlockSettings
{
    /** The module's rate in Hz (synced or the free Clock parameter). */
    double rateHz = 8.0;
    bool clockPatched = false;
    /** False only while the transport follows a host that is not playing and CLOCK has no cable. */
    bool running = true;
};

/** State of one voice of a geiger-counter module (kind 57): the event source, 24 tick voices, the output
    filter and the count-rate meter of the face. Plain and copyable; no heap (about 4 kB). */
struct GeigerCounter
{
    float countLevel = 0.0f;
    float lampLevel = 0.0f;
    /** Effective hit probability, 0..1, and tone in Hz; display values. */
    float activity = 0.0f;
    float tone = 1800.0f;
    CountRateMeter meter;
    float toneModulation = 0.0f;
    double toneRatio = 1.0;
    std::array<TickVoice, 24> voices {};
    double sampleRate = 48000.0;
    double countDecay = 0.0;
    double lampDecay = 0.0;
    double dcPole = 0.0;
    double levelCoefficient = 1.0;
    /** Natural style: periods since the last event, and the current interval in periods. */
    double naturalAccumulator = 0.0;
    double nextInterval = 1.0;
    double burstPhase = 0.0;
    double samplesSinceClock = 0.0;
    /** Event period in samples. */
    double clockPeriod = 6000.0;
    double ratchetCountdown = 0.0;
    double ratchetSpacing = 0.0;
    double dcInput = 0.0;
    double dcOutput = 0.0;
    double smoothedLevel = 0.7;
    int32_t seed = 0;
    uint32_t tickRandom = 1;
    uint32_t noiseRandom = 2;
    int32_t holdoff = 0;
    int32_t triggerCountdown = 0;
    int32_t ratchetsLeft = 0;
    int32_t lastStyle = -1;
    int64_t lastPositionStep = std::numeric_limits<int64_t>::min();
    float velocity = 0.0f;
    bool lastClock = false, lastTrigger = false, lastReset = false;
    bool lastExternal = false;
    bool hadPosition = false;
    bool periodValid = false;
    bool burstStarted = false;
    /** Bit v set while voice v sounds (`level` at least 1e-7), so silent voices cost nothing. */
    uint32_t soundingMask = 0;

    /** Audio thread. Restarts the random streams from `seed` and clears the voices, counters, meter and
        event source; the next tick sets the event source up again, so the ticks after a reset repeat. */
    void reset() noexcept;

    /** Audio thread. The next Natural interval in periods: regular at `chaos` 0, exponential at 1. */
    double nextIntervalFor (double chaos) noexcept;

    /** Audio thread. Starts a tick of `velocity` in the quietest voice, its timbre from Sound, Tone and
        Decay of `parameters` (12 values). */
    void strike (const float* parameters, float velocity) noexcept;
};

/** Any thread. The defaults of every field. */
void geigerCounterInit (GeigerCounter& state) noexcept;

/** Message thread (compile step). Fresh defaults for `sampleRate` (an invalid rate counts as 44100) and the
    voice's seed (voice index x 7919), then `reset`. */
void geigerCounterPrepare (GeigerCounter& state, double sampleRate, int voiceIndex) noexcept;

/** Audio thread; never allocates, locks or throws. One sample: `parameters` are the module's 12 values,
    `position` the musical position when Sync is on, else null. */
GeigerFrame geigerCounterTick (GeigerCounter& state, const float* parameters,
                               const GeigerBlockSettings& block, const GeigerInputs& inputs,
                               const ClockPosition* position) noexcept;

/** Input columns of a block; a null column reads its unpatched value (0, or 1 for `accent`). Gate columns
    count as high above 0.5. `positions` holds one position per sample when Sync is on, else null. */
struct GeigerInputBlock
{
    const float* clock = nullptr;
    const float* trigger = nullptr;
    const float* reset = nullptr;
    const float* activity = nullptr;
    const float* toneCv = nullptr;
    const float* accent = nullptr;
    const ClockPosition* positions = nullptr;
};

/** Audio thread. `geigerCounterTick` over `n` samples, the outputs into the four columns (TRIG, ENV, VEL,
    OUT); a reset request from the face goes into the first sample's `reset` by the caller. Bit for bit the
    ticks run `n` times. */
void geigerCounterProcessBlock (GeigerCounter& state, const float* parameters,
                                const GeigerBlockSettings& block, const GeigerInputBlock& in, float* trigger,
                                float* envelope, float* velocity, float* out, int n) noexcept;
} // namespace nodewharf
