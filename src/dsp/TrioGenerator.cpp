/*
 * Renders a sine that crossfades into a band-limited square of the same phase, scaled by a
 * smoothed stepped level. Each tick turns the controls into a frequency, handles the gate, reads
 * the waveforms at the current phase and only then advances it. Prepare must run first: it sets
 * the smoothers and fetches the step table that the square reads.
 */
#include "dsp/TrioGenerator.h"

#include "catalogue/entries/TestEquipmentIndexes.h"
#include "dsp/FastMath.h"
#include "dsp/Rounding.h"
#include "dsp/SampleRate.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace nodewharf
{
namespace
{
namespace p = trioAg203Module;

constexpr double twoPi = juce::MathConstants<double>::twoPi;
/** The attenuator's six 10 dB steps. */
constexpr std::array<double, 6> attenuatorSteps { 1.0, 0.316227766, 0.1, 0.031622777, 0.01, 0.003162278 };
constexpr int maxRange = 3;

/** The frequency floor, the float 0.1 read as a double. */
constexpr double frequencyFloor = (double) 0.1f;
} // namespace

void trioGeneratorPrepare (TrioGeneratorState& state, double sampleRate)
{
    const double fs = validSampleRate (sampleRate);
    state.sampleRate = fs;
    state.frequencySmoother.setTime (0.0005, fs);
    state.amplitudeSmoother.setTime (0.005, fs);
    state.waveSmoother.setTime (0.005, fs);
    state.blepTable = sharedBlepTable();
    state.phase = 0.0;
    // A gate already high at the first tick counts as rising.
    state.previousGate = false;
}

float trioGeneratorTick (TrioGeneratorState& state, const float* parameters, float note, float fm,
                         bool gate) noexcept
{
    // Twelve semitones make one octave and a unit of `fm` four: note 72 with `fm` 0.25 gives 2
    // octaves, a factor of 4. The power is recomputed only on a change, and the initial NaN equals
    // nothing, so the first tick computes it.
    const double offset = std::clamp ((note - 60.0) / 12.0 + 4.0 * fm, -20.0, 20.0);
    if (offset != state.lastOctaveOffset)
    {
        state.lastOctaveOffset = offset;
        state.octaveFactor = std::exp2 (offset);
    }

    const int range = roundHalfEvenInRange (parameters[p::range], 0, maxRange);
    double f = parameters[p::dial] * std::exp2 ((double) range) * state.octaveFactor;
    const double fs = state.sampleRate;
    // At 44100 Hz the ceiling is 0.45 x 44100 = 19845 Hz; at 48000 Hz the 20000 limit applies.
    f = f < frequencyFloor ? frequencyFloor : std::min ({ f, 0.45 * fs, 20000.0 });
    state.frequency = state.frequencySmoother.stepToward (f);
    const double increment = state.frequency / fs;

    // Done before the waveforms are read, so the sample of the rising edge itself starts at phase
    // 0.
    if (gate && ! state.previousGate)
        state.phase = 0.0;
    state.previousGate = gate;

    const double sine = fastmath::sin (twoPi * state.phase);
    const double w = state.waveSmoother.stepToward (parameters[p::wave]);
    // At weight 0 the sine stands in, which skips the square's cost and cancels the crossfade term
    // below.
    const double square = w != 0.0 ? bandLimitedSquare (*state.blepTable, state.phase, increment) : sine;
    const int step = roundHalfEvenInRange (parameters[p::attenuator], 0, (int) attenuatorSteps.size() - 1);
    const double a =
        state.amplitudeSmoother.stepToward (parameters[p::amplitude] * attenuatorSteps[(size_t) step]);

    state.phase += increment;
    state.phase -= std::floor (state.phase);
    return (float) (((square - sine) * w + sine) * a);
}

void trioGeneratorProcessBlock (TrioGeneratorState& state, const float* parameters, const float* note,
                                const float* fm, const bool* gate, float* out, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        out[i] = trioGeneratorTick (state, parameters, note[i], fm[i], gate[i]);
}

double trioGeneratorDialFrequency (double frequency, float range) noexcept
{
    // 880 Hz at range 1 gives 440.
    return frequency / std::exp2 ((double) roundHalfEvenInRange (range, 0, maxRange));
}
} // namespace nodewharf
