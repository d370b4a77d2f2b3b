#pragma once

#include "dsp/Pow10Smoother.h"
#include "dsp/SvfCoefficients.h"

#include <array>
#include <cstdint>
#include <limits>
#include <utility>

namespace nodewharf
{
/** Three cascaded one-pole low-passes on each of two channels, with the coefficient cached against its
    cut-off. Stage values below 1e-24 are flushed to 0. */
struct StereoOnePole
{
    /** Channel a's three stages, then channel b's. */
    std::array<double, 6> states {};
    double lastCutoff = -1.0;
    double coefficient = 0.0;

    /** Audio thread. Sets the coefficient for `cutoff` Hz at `sampleRate` when the cut-off changed. */
    void setCutoff (double cutoff, double sampleRate) noexcept;

    /** Audio thread. One sample of each channel through its three stages. */
    std::pair<double, double> process (double a, double b) noexcept;
};

/** State of one Wave Analyzer 3581A voice: a heterodyne selective filter (tracking oscillator, I and Q
    low-passed to the bandwidth, mixed back up) swept over a span, with AFC, envelope, cycle pulse and relay
    ping. Plain and copyable; no heap. */
struct WaveAnalyzer3581State
{
    /** The analysis frequency after AFC in Hz, readout and display value. */
    double frequency = 440.0;
    double meanSquare = 0.0;
    /** 0..1 along the span. */
    double sweepPosition = 0.0;
    bool sweeping = false;
    bool afcOn = false;
    bool afcLocked = false;
    double sampleRate = 48000.0;
    double trackingPhase = 0.0;
    double lastSmoothingTime = -1.0;
    double smoothingCoefficient = 0.0;
    /** Hz, within +-800. */
    double afcOffset = 0.0;
    double afcError = 0.0;
    /** `afcError` averaged over a quarter second, which the lock lamp reads. */
    double lockError = 0.0;
    double previousMagnitude = 0.0;
    double relayEnvelope = 0.0;
    double relayPhase = 0.0;
    double relayDecay = 0.0;
    int32_t lastSweepMode = -1;
    int32_t holdCounter = 0;
    int32_t pulseCounter = 0;
    int32_t afcCounter = 0;
    bool previousTrig = false;
    bool previousReset = false;
    bool previousAfcOn = false;
    bool previousAfcGate = false;
    bool sweepHeld = false;
    double previousI = 0.0;
    double previousQ = 0.0;
    StereoOnePole ifLowpass;
    StereoOnePole afcLowpass;
    SvfCoefficients ifSection;
    SvfState ifStatesI;
    SvfState ifStatesQ;
    Pow10Smoother frequencySmoother, bandwidthSmoother, rangeGain, levelGain, trackingSmoother, relaySmoother;
    double lastOctaveOffset = std::numeric_limits<double>::quiet_NaN();
    double octaveFactor = 1.0;
};

/** The six outputs in socket order. */
struct WaveAnalyzer3581Outputs
{
    float band, track, envelope, sweep, cycle, relay;
};

/** Per-sample gates and inputs of the analyzer besides IN. */
struct WaveAnalyzer3581Gates
{
    bool trigger = false;
    bool triggerPatched = false;
    bool reset = false;
    bool afc = false;
};

/** Any thread. The defaults. */
void waveAnalyzer3581Init (WaveAnalyzer3581State& state) noexcept;

/** Message thread. Rebuilds the state from the defaults for `sampleRate` (not finite or not above 0:
    44100): smoothers timed, relay decay set. */
void waveAnalyzer3581Prepare (WaveAnalyzer3581State& state, double sampleRate) noexcept;

/** Audio thread; never allocates, locks or throws. One sample. `note` is PITCH as a note number (60
    unpatched), `fm` the FM input, `gates` TRIG, RESET and AFC (> 0.5) and whether TRIG is patched;
    `parameters` in hp3581aModule::Param order. */
WaveAnalyzer3581Outputs waveAnalyzer3581Tick (WaveAnalyzer3581State& state, float input, float note, float fm,
                                              const float* parameters,
                                              const WaveAnalyzer3581Gates& gates) noexcept;

/** Audio thread. `n` samples with the parameters and TRIG's patched flag held; gate arrays hold 0/1 values
    already compared with 0.5. The same, bit for bit, as `n` ticks. `out` holds six arrays in output order. */
void waveAnalyzer3581ProcessBlock (WaveAnalyzer3581State& state, const float* input, const float* note,
                                   const float* fm, const float* parameters, const bool* trigger,
                                   bool triggerPatched, const bool* reset, const bool* afc, float* const* out,
                                   int n) noexcept;
} // namespace nodewharf
