#pragma once

#include "dsp/BandLimitedSquare.h"
#include "dsp/Pow10Smoother.h"

#include <limits>

namespace nodewharf
{
/** State of one Trio Generator 203 voice: a sine and band-limited square at dial x 2^range x the pitch
    offset, gated phase restart, stepped attenuator. Plain and copyable; no heap (the step table is shared). */
struct TrioGeneratorState
{
    /** Cycles in [0, 1). */
    double phase = 0.0;
    /** The smoothed output frequency in Hz, the module's frequency readout. */
    double frequency = 440.0;
    double sampleRate = 48000.0;
    bool previousGate = false;
    const BlepTable* blepTable = nullptr;
    Pow10Smoother frequencySmoother;
    Pow10Smoother amplitudeSmoother;
    /** The square's crossfade weight. */
    Pow10Smoother waveSmoother;
    double lastOctaveOffset = std::numeric_limits<double>::quiet_NaN();
    double octaveFactor = 1.0;
};

/** Message thread. Sets the rate (not finite or not above 0: 44100), times the smoothers (0.5 ms frequency,
    5 ms amplitude and wave), takes the shared step table (building it on first use) and restarts the
    phase. */
void trioGeneratorPrepare (TrioGeneratorState& state, double sampleRate);

/** Audio thread; never allocates, locks or throws. One sample. `parameters` is the module's parameter array
    (trioAg203Module::Param order), `note` the PITCH input as a note number (60 unpatched), `fm` the FM input
    in octaves / 4, `gate` GATE > 0.5 (a rising gate restarts the phase). */
float trioGeneratorTick (TrioGeneratorState& state, const float* parameters, float note, float fm,
                         bool gate) noexcept;

/** Audio thread. `n` samples with the parameters held: the same output, bit for bit, as `n` ticks. `gate`
    holds 0/1 values already compared with 0.5. */
void trioGeneratorProcessBlock (TrioGeneratorState& state, const float* parameters, const float* note,
                                const float* fm, const bool* gate, float* out, int n) noexcept;

/** Any thread. The frequency the dial alone gives (the readout without its octave factor), as the face shows
    it: `frequency` / 2^clamp(round(range), 0, 3). */
double trioGeneratorDialFrequency (double frequency, float range) noexcept;
} // namespace nodewharf
