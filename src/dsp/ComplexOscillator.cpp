/*
 * Produces one voice sample of a sine carrier that a second oscillator can modulate in frequency,
 * fold and level. Each tick first settles sync, notes and increments, then reads the modulator,
 * bends the carrier's increment and phase with it, folds the resulting sine and mixes the outputs.
 * Both phases advance only at the end, so a sync edge is heard at phase 0 on its own sample. The
 * fold keeps its previous input, drive and antiderivative in the voice state and therefore has to
 * run on every sample.
 */
#include "dsp/ComplexOscillator.h"

#include "dsp/Phase.h"
#include "dsp/Rounding.h"
#include "dsp/SampleRate.h"
#include "dsp/Waveforms.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
namespace io = complexOscillatorModule;

constexpr double twoPi = juce::MathConstants<double>::twoPi;

// Where the fold curve's slope changes, and by how much: the identity up to 1, then alternating slopes
// that fold the drive back towards +-1.
struct FoldBreak
{
    double at, slopeChange;
};
// The slope starts at 1 and becomes -1, 1.027, -1.066, 0.878 and -0.334 after the successive
// breaks. The largest drive, at full amount and symmetry, is 11.5, beyond the last break.
constexpr FoldBreak foldBreaks[] = {
    { 1.0, -2.0 }, { 3.0, 2.027027027 }, { 4.99, -2.093203369 }, { 6.8, 1.94426442 }, { 9.1, -1.212366135 },
};

// Odd in u. A drive of 2 gives 2 - 2 x (2 - 1) = 0, and a drive of 3 gives -1.
double foldCurve (double u) noexcept
{
    const double a = std::abs (u);
    double y = a;
    for (const auto& b : foldBreaks)
        y += b.slopeChange * std::max (a - b.at, 0.0);
    return u < 0.0 ? -y : y;
}

// The exact integral of foldCurve from 0, so both must read the same break table. At 2 it is 0.5 x
// (4 - 2) = 1.
double foldAntiderivative (double u) noexcept
{
    const double a = std::abs (u);
    double sum = u * u;
    for (const auto& b : foldBreaks)
    {
        const double over = std::max (a - b.at, 0.0);
        sum += b.slopeChange * over * over;
    }
    return 0.5 * sum;
}

bool isPatched (const ComplexOscillatorInputs& inputs, int input) noexcept
{
    return ((inputs.patched >> input) & 1u) != 0;
}

bool isNeeded (const ComplexOscillatorInputs& inputs, int output) noexcept
{
    return ((inputs.neededOutputs >> output) & 1u) != 0;
}

// The stored setting, or the setting plus its control input when that has a cable.
float controlled (const ComplexOscillatorInputs& inputs, int input, float setting, float lo,
                  float hi) noexcept
{
    // Only the modulated sum is clamped; without a cable the setting passes through as stored.
    return isPatched (inputs, input) ? std::clamp (setting + inputs.values[(size_t) input], lo, hi) : setting;
}
} // namespace

ComplexOscillatorSettings ComplexOscillator::settingsFromModule (const float* parameterValues) noexcept
{
    ComplexOscillatorSettings s;
    s.fold = parameterValues[io::timbre];
    s.symmetry = parameterValues[io::symmetry];
    s.order = parameterValues[io::order];
    s.modWave = roundHalfEvenInRange (parameterValues[io::modWave], 0, 3);
    s.range = roundHalfEvenInRange (parameterValues[io::range], 0, 2);
    s.index = parameterValues[io::index];
    s.fmDepth = parameterValues[io::fmDepth];
    s.timbreDepth = parameterValues[io::timbreDepth];
    s.amDepth = parameterValues[io::amDepth];
    return s;
}

double ComplexOscillator::lockedModulatorIncrement (ComplexOscillatorState& state, double a,
                                                    double b) noexcept
{
    if (a == state.lockCarrierIncrement && b == state.lockModulatorIncrement)
        return state.lockedIncrement;

    state.lockCarrierIncrement = a;
    state.lockModulatorIncrement = b;
    const double r = b / a;

    if (r < 1.0)
    {
        // With a = 0.01 and b = 0.0031 the inverse ratio 3.23 rounds to 3, so the modulator runs
        // at 0.00333.
        const double divisor = std::round (std::clamp (1.0 / r, 1.0, 8.0));
        state.lockedIncrement = a / divisor;
    }
    else
    {
        // With a = 0.1 and b = 0.63 the ratio rounds to 6, but only 4 whole multiples fit below
        // 0.45, giving 0.4.
        const double multiple = std::min (std::floor (0.45 / a), std::round (std::min (r, 8.0)));
        state.lockedIncrement = multiple * a;
    }
    return state.lockedIncrement;
}

float ComplexOscillator::fold (ComplexOscillatorState& state, float x, float amount, float symmetry) noexcept
{
    // With no fold the drive equals the input, so equal stored values mean that the previous
    // sample was unfolded too. The first sample after the amount drops to 0 still takes the full
    // path, which feeds its last fold difference to the DC level.
    if (amount == 0.0f && (! state.foldStarted || state.foldLastDrive == (double) state.foldLastInput))
    {
        state.dcLevel += (0.0f - state.dcLevel) * state.dcCoefficient;
        state.foldLastInput = x;
        state.foldStarted = true;
        state.foldLastDrive = x;
        // The curve is the identity up to 1, so this matches foldAntiderivative and a fold that
        // starts next has valid history.
        state.foldLastAntiderivative = 0.5 * (double) x * (double) x;
        return x;
    }

    // Symmetry shifts the drive off centre, which makes the fold uneven and adds the DC that is
    // removed below.
    const double g = (9.0 * amount + 1.0) * x + 1.5 * amount * symmetry;
    const double antiderivative = foldAntiderivative (g);

    double y;
    float w;
    if (state.foldStarted && std::abs (g - state.foldLastDrive) > 1.0e-6)
    {
        // First-order antiderivative anti-aliasing: the mean of the curve between the last drive and this
        // one.
        y = (antiderivative - state.foldLastAntiderivative) / (g - state.foldLastDrive);
        w = (x + state.foldLastInput) * 0.5f;
    }
    else
    {
        // Too small a step to divide by: the curve at the midpoint, which the mean tends to.
        y = foldCurve (state.foldStarted ? (state.foldLastDrive + g) * 0.5 : g);
        w = state.foldStarted ? (x + state.foldLastInput) * 0.5f : x;
    }

    state.foldStarted = true;
    state.foldLastDrive = g;
    state.foldLastAntiderivative = antiderivative;
    state.foldLastInput = x;

    // The fold lags the input by half a sample, so the difference is taken against the input delayed alike.
    const float d = (float) y - w;
    state.dcLevel += (d - state.dcLevel) * state.dcCoefficient;
    // As the amount nears 0 the fold tends to the averaged input w, so d vanishes and the result
    // runs smoothly into plain x.
    return amount != 0.0f ? d + x - state.dcLevel : x;
}

float complexOscillatorWave (double phase, int shape, double dt) noexcept
{
    // Sine is mapped by name, but the other choices rely on the LFO shapes being numbered one
    // above them.
    return lfoWaveSample (phase, shape == complexOscillatorShape::sine ? lfoShape::sine : shape + 1, dt,
                          0.5f);
}

void complexOscillatorPrepare (ComplexOscillatorState& state, double sampleRate) noexcept
{
    const double rate = validSampleRate (sampleRate);
    state = {};
    // About 0.00057 at 44100 Hz.
    state.dcCoefficient = (float) (1.0 - std::exp (-twoPi * 4.0 / rate));
}

ComplexOscillatorFrame complexOscillatorTick (ComplexOscillatorState& state,
                                              PhaseModulatorState& phaseModulator, bool& syncHigh,
                                              ComplexOscillatorCaches& caches,
                                              const ComplexOscillatorSettings& settings,
                                              const ComplexOscillatorInputs& inputs,
                                              double sampleRate) noexcept
{
    const bool rising = oscillatorSyncRises (syncHigh, isPatched (inputs, io::sync), inputs.values[io::sync]);

    const float pitchNote = isPatched (inputs, io::pitch) ? inputs.values[io::pitch] : 60.0f;
    const float carrierNote = std::clamp (pitchNote + inputs.tune, -60.0f, 160.0f);
    // The modulator follows the tuned carrier unless MOD P has a cable or the low range pins it to
    // 60. With PITCH 67, Tune 2 and Mod Tune -12 the notes are 69 and 57; in the low range the
    // modulator's is 48.
    float modulatorBase = carrierNote;
    if (isPatched (inputs, io::modPitch))
        modulatorBase = inputs.values[io::modPitch];
    else if (settings.range == complexOscillatorRange::low)
        modulatorBase = 60.0f;
    const float modulatorNote = std::clamp (modulatorBase + inputs.modTune, -60.0f, 160.0f);

    const double ci = cachedCarrierIncrement (caches.carrier, carrierNote, sampleRate);
    double mi = cachedModulatorIncrement (caches.modulator, modulatorNote, sampleRate);

    const float fold = controlled (inputs, io::foldCv, settings.fold, 0.0f, 1.0f);
    const float symmetry = controlled (inputs, io::symmetryCv, settings.symmetry, -1.0f, 1.0f);
    const float order = controlled (inputs, io::orderCv, settings.order, 0.0f, 1.0f);
    const float index = controlled (inputs, io::indexCv, settings.index, 0.0f, 1.0f);
    const float ext = isPatched (inputs, io::fm)
                          ? std::clamp (inputs.values[io::fm] * inputs.externalFm, -4.0f, 4.0f)
                          : 0.0f;

    // Must follow the note lookup, as both branches rescale the increment it returned.
    if (settings.range == complexOscillatorRange::low)
        mi *= 0.001953125; // nine octaves down
    else if (settings.range == complexOscillatorRange::ratioLock)
        mi = ComplexOscillator::lockedModulatorIncrement (state, ci, mi);
    const double ms = std::min (0.45, mi);

    if (rising)
    {
        state.carrierPhase = 0.0;
        state.modulatorPhase = 0.0;
        // The phase jump would make the last drive meaningless, so the fold averages nothing
        // across it.
        state.foldStarted = false;
    }
    else if (settings.range == complexOscillatorRange::ratioLock && state.lastRange != settings.range)
    {
        // Entering the lock: start the modulator in step with the carrier.
        state.modulatorPhase = wrapPhase (ms / ci * state.carrierPhase, 1.0);
    }
    state.lastRange = settings.range;

    const float m = complexOscillatorWave (state.modulatorPhase, settings.modWave, ms);
    const float k = index * m;

    // Through zero: a negative increment runs the carrier backwards.
    const double inc = std::clamp ((double) (settings.fmDepth * 2.0f * k + ext + 1.0f) * ci, -0.45, 0.45);

    double p = state.carrierPhase;
    // The wave routines need the size of the phase step, whichever way the carrier runs.
    double dt = std::abs (inc);
    if (isPatched (inputs, io::pm))
    {
        // The modulated phase serves this sample only; the stored carrier phase still advances by
        // `inc`, so phase modulation does not accumulate.
        const auto modulated =
            phaseModulate (phaseModulator, state.carrierPhase, inc, inputs.values[io::pm], rising);
        p = modulated.phase;
        dt = modulated.increment;
    }

    const float effectiveFold = std::clamp (settings.timbreDepth * k + fold, 0.0f, 1.0f);
    const float s = lfoWaveSample (p, lfoShape::sine, dt, 0.5f);

    // The fold fades out as the effective increment rises from 0.05 to 0.35 cycles per sample, where its
    // harmonics would alias. It runs even when OUT is not read, so its history stays continuous.
    const float foldAmount = effectiveFold * (float) std::clamp ((0.35 - dt) / 0.3, 0.0, 1.0);
    const float v = ComplexOscillator::fold (state, s, foldAmount, symmetry);

    ComplexOscillatorFrame frame;
    if (isNeeded (inputs, io::out))
    {
        // The morph is computed only when Order gives it weight and there is some fold; it takes
        // the fold before the fade above.
        const float h = order != 0.0f && effectiveFold != 0.0f
                            ? complexOscillatorMorphSample (p, dt, s, { effectiveFold, symmetry })
                            : s;
        // With depth and index both 1 this equals m, which is ring modulation; when their product
        // is 0.5 the gain swings between 0 and 1.
        const float am = 1.0f + (m - 1.0f) * settings.amDepth * index;
        frame.outputs[io::out] = (v + (h - v) * order) * am * 0.4f;
    }
    if (isNeeded (inputs, io::square) || inputs.displayActive)
        frame.outputs[io::square] = lfoWaveSample (p, lfoShape::pulse, dt, 0.5f) * 0.4f;

    const double next = state.carrierPhase + inc;
    // The increment is never below -0.45, so one added cycle is enough: 0.2 - 0.45 becomes 0.75.
    state.carrierPhase = next < 0.0 ? next + 1.0 : wrapPhase (next, 1.0);
    state.modulatorPhase = wrapPhase (state.modulatorPhase + ms, 1.0);

    frame.outputs[io::sine] = s * 0.4f;
    frame.outputs[io::mod] = m * 0.4f;
    // The control output carries the modulator at full scale, without the 0.4 level of the audio
    // outputs. Index affects neither modulator output.
    frame.outputs[io::cvMod] = m;

    frame.carrierSemitones = carrierNote - 60.0f;
    frame.modulatorSemitones = modulatorNote - 60.0f;
    frame.fold = effectiveFold;
    frame.symmetry = symmetry;
    frame.order = order;
    frame.index = index;
    return frame;
}
} // namespace nodewharf
