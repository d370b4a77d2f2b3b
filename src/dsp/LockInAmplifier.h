#pragma once

#include "dsp/BandLimitedSquare.h"
#include "dsp/PolyphaseHalfband8.h"
#include "dsp/Pow10Smoother.h"
#include "dsp/SvfCoefficients.h"

#include <array>
#include <cstdint>
#include <limits>

namespace nodewharf
{
/** One sample of the lock-in's history: the gained input, the reference phase plus the detector phase (cycles),
    the reference increment (cycles per sample) and whether a reference was there. */
struct LockInHistoryEntry
{
    double input = 0.0;
    double phase = 0.0;
    double increment = 0.0;
    bool locked = false;
};

/** State of one Lock-In 124A voice: a saturating tuned amplifier and a switching-reference mixer at twice the
    rate (from a 32-tap interpolation of the history), a one- or two-pole detector into DC, and an internal
    reference or a tracker of an external one's rising crossings. Plain and copyable; no heap. */
struct LockIn124State
{
    static constexpr int historySize = 32;
    /** The doubled-rate work runs this many samples behind the input. */
    static constexpr int historyDelay = 16;

    /** The smoothed tuning in Hz, also the internal reference; readout and display value. */
    double frequency = 440.0;
    double detectorOutput = 0.0;
    /** A reference is available. */
    bool locked = false;
    bool overload = false;
    double sampleRate = 48000.0;
    double internalPhase = 0.0;
    double referencePhase = 0.0;
    double samplesSinceCrossing = 0.0;
    /** Samples per reference cycle; 0 while none is known. */
    double period = 0.0;
    double detectorStage1 = 0.0;
    double detectorStage2 = 0.0;
    float previousReference = 0.0f;
    bool lastRefPatched = false;
    bool hadCrossing = false;
    bool crossingBlocked = false;
    std::array<LockInHistoryEntry, historySize> history {};
    int64_t historyIndex = 0;
    PolyphaseHalfband8 ampDownsampler;
    PolyphaseHalfband8 mixDownsampler;
    const BlepTable* blepTable = nullptr;
    double ampState1 = 0.0;
    double ampState2 = 0.0;
    SvfCoefficients ampSection;
    Pow10Smoother frequencySmoother, inputGain, qSmoother, modeSmoother, phaseSmoother, levelGain,
        slopeSmoother;
    float lastFmOctaves = std::numeric_limits<float>::quiet_NaN();
    float fmFactor = 1.0f;
    double lastTimeConstant = std::numeric_limits<double>::quiet_NaN();
    double detectorCoefficient = 0.0;
};

/** MON, MIX, DC and REF. */
struct LockIn124Outputs
{
    float monitor, mix, dc, reference;
};

/** Any thread. The defaults: history, filters and smoothers cleared. */
void lockInAmplifierInit (LockIn124State& state) noexcept;

/** Message thread. The compile step's set-up: initialises, then sets the rate (not finite or not above 0:
    44100), the shared step table (built on first use) and the smoothers (0.5 ms tuning, 5 ms the rest). */
void lockInAmplifierPrepare (LockIn124State& state, double sampleRate);

/** Audio thread; never allocates, locks or throws. One sample. `reference` is the REF input and
    `referencePatched` whether it has a cable (else the tuning is the reference), `freq` the FREQ input
    (+1 = four octaves up, at most +-16); `parameters` in par124aModule::Param order. MON, MIX and DC run
    16 samples plus the half-band delay behind the input. */
LockIn124Outputs lockInAmplifierTick (LockIn124State& state, float input, float reference,
                                      bool referencePatched, float freq, const float* parameters) noexcept;

/** Audio thread. `n` samples with the parameters and the patched flag held: the same, bit for bit, as `n`
    ticks. */
void lockInAmplifierProcessBlock (LockIn124State& state, const float* input, const float* reference,
                                  bool referencePatched, const float* freq, const float* parameters,
                                  float* monitor, float* mix, float* dc, float* referenceOut, int n) noexcept;
} // namespace nodewharf
