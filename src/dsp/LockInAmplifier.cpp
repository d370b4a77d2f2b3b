/*
 * Turns one input sample and one reference sample per tick into four outputs. The gained input
 * goes into a 32-entry ring with the reference phase and increment of that moment; the amplifier
 * and mixer then work on the entry 16 samples back and on an interpolated value half a sample
 * newer. Two downsamplers return these pairs to the base rate, and the mixed signal feeds the
 * detector. The reference phase comes from an internal accumulator or from tracked crossings.
 * lockInAmplifierPrepare must run before the first tick, which reads the step table through a
 * pointer that is null by default.
 */
#include "dsp/LockInAmplifier.h"

#include "catalogue/entries/TestEquipmentIndexes.h"
#include "dsp/FastMath.h"
#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
namespace p = par124aModule;

constexpr double pi = juce::MathConstants<double>::pi;
constexpr double twoPi = juce::MathConstants<double>::twoPi;
constexpr float crossingLevel = 1e-4f;
constexpr double flushLevel = 1e-24;
// Masking stands in for a modulo because the history size is a power of two: 32 gives 31, so index
// -2 wraps to 30.
constexpr int historyMask = LockIn124State::historySize - 1;

/** The half-sample interpolator: taps on the pairs around the midpoint between 16 and 15 samples ago. */
constexpr std::array<double, 16> interpolation {
    0.634097728245, 0.204773303214, 0.115277959491, 0.07476631615,  0.051041148919, 0.035375365611,
    0.024417617865, 0.01657499671,  0.010954491398, 0.006980588667, 0.004239695291, 0.002413471537,
    0.001250351045, 0.000553731649, 0.000176656836, 0.000017875552
};

// The ceiling depends on the rate: at 44100 it is 0.45 * 44100 = 19845 Hz, at 48000 the fixed
// 20000 Hz is the lower one.
double limitedFrequency (double f, double fs) noexcept
{
    return f < 2.0 ? 2.0 : std::min ({ f, 0.45 * fs, 20000.0 });
}

// Rounds towards minus infinity, so a negative phase wraps upwards too: -0.25 gives 0.75.
double fractionalPart (double x) noexcept
{
    return x - std::floor (x);
}

/** One step of the tuned amplifier at twice the rate: tanh, the flat or unity-peak band-pass, tanh again. */
double lockInAmplifier (LockIn124State& state, double u, double mode) noexcept
{
    const double t = fastmath::tanh ((float) u);
    SvfState s { state.ampState1, state.ampState2 };
    const double band = svfStep (state.ampSection, s, t).band;
    state.ampState1 = s.s1;
    state.ampState2 = s.s2;
    // Mode 0 leaves t unchanged and mode 1 leaves damping * band; values between crossfade them.
    // The filter runs in either case, so its state is current when the mode moves.
    const double y = t + mode * (state.ampSection.damping * band - t);
    if (std::abs (y) > 1.0)
        state.overload = true;
    return fastmath::tanh ((float) y);
}

/** The switching reference at `theta` cycles: a band-limited square with its third and fifth harmonics
    trimmed, 0 for an entry written without a reference. */
double lockInReference (const BlepTable& table, const LockInHistoryEntry& h, double theta) noexcept
{
    if (! h.locked)
        return 0.0;
    const double f = fractionalPart (theta);
    const double d = h.increment / 2.0;
    // For a square of +-1, pi / 2 makes the fundamental 2, so the product with an in-phase sine of
    // amplitude A averages to A. The third harmonic becomes 2/3 + 1/30 = 0.7 and the fifth 2/5 -
    // 1/10 = 0.3.
    return pi / 2.0 * bandLimitedSquare (table, f, d)
           + 0.033333333333333326 * harmonicTaper (3.0 * d) * fastmath::sin (6.0 * pi * f)
           - 0.10000000000000003 * harmonicTaper (5.0 * d) * fastmath::sin (10.0 * pi * f);
}

// Leaves internalPhase alone, so the internal reference resumes where it stopped once the cable is
// removed.
void restartTracker (LockIn124State& state, bool referencePatched) noexcept
{
    state.hadCrossing = false;
    state.crossingBlocked = false;
    state.locked = false;
    state.referencePhase = 0.0;
    state.samplesSinceCrossing = 0.0;
    state.period = 0.0;
    state.previousReference = 0.0f;
    state.lastRefPatched = referencePatched;
}

/** Follows the rising crossings of an external reference through 1e-4; a period between one sample of the
    highest tuning and half a second locks. */
void trackReference (LockIn124State& state, float b) noexcept
{
    const double fs = state.sampleRate;
    double n = state.samplesSinceCrossing + 1.0;
    state.samplesSinceCrossing = n;
    // Rearms the detector only once the reference is back at 0 or below, so ripple around the
    // crossing level does not count as further cycles.
    if (b <= 0.0f)
        state.crossingBlocked = false;

    if (! state.crossingBlocked && state.previousReference <= crossingLevel && b > crossingLevel)
    {
        // The part of a sample elapsed since the crossing, by linear interpolation: from -0.1 to
        // 0.3 it is 0.2999 / 0.4, about 0.75. The condition above keeps the divisor positive.
        const double frac = ((double) b - 0.0001) / ((double) b - (double) state.previousReference);
        n -= frac;
        // The first crossing merely starts the count; a second one is needed for a period. At
        // 48000 the accepted range is 2.4 to 24000 samples, and an interval outside it unlocks but
        // still starts the next measurement.
        const bool valid = state.hadCrossing && fs / std::min (0.45 * fs, 20000.0) <= n && n <= 0.5 * fs;
        state.period = valid ? n : 0.0;
        state.locked = valid;
        state.samplesSinceCrossing = frac;
        state.hadCrossing = true;
        state.crossingBlocked = true;
        state.referencePhase = state.period > 0.0 ? frac / state.period : 0.0;
        n = frac;
    }
    else if (state.locked)
    {
        state.referencePhase = fractionalPart (state.referencePhase + 1.0 / state.period);
    }

    // With a period of 48 samples at 48000 the reference may stay away for 2400 samples (50 ms),
    // since three periods are just 144; a period of 4800 allows 14400.
    const double timeout = state.period > 0.0 ? std::max (3.0 * state.period, 0.05 * fs) : 0.5 * fs;
    if (n > timeout)
    {
        state.locked = false;
        state.hadCrossing = false;
        state.period = 0.0;
    }
    state.previousReference = b;
}

// Ends the decaying tail of a detector stage at zero before it can reach subnormal numbers, which
// are slow on many processors.
double flushed (double x) noexcept
{
    return std::abs (x) < flushLevel ? 0.0 : x;
}
} // namespace

void lockInAmplifierInit (LockIn124State& state) noexcept
{
    state = LockIn124State {};
}

void lockInAmplifierPrepare (LockIn124State& state, double sampleRate)
{
    const double fs = validSampleRate (sampleRate);
    // Comes first because it overwrites the whole state, including the rate and the table pointer
    // set below.
    lockInAmplifierInit (state);
    state.sampleRate = fs;
    state.blepTable = sharedBlepTable();
    state.frequencySmoother.setTime (0.0005, fs);
    for (auto* smoother : { &state.inputGain, &state.qSmoother, &state.modeSmoother, &state.phaseSmoother,
                            &state.levelGain, &state.slopeSmoother })
        smoother->setTime (0.005, fs);
}

LockIn124Outputs lockInAmplifierTick (LockIn124State& state, float input, float reference,
                                      bool referencePatched, float freq, const float* parameters) noexcept
{
    const double fs = state.sampleRate;
    const float octaves = std::clamp (4.0f * freq, -16.0f, 16.0f);
    // Written as a negated equality so that the initial NaN, which equals nothing, forces the
    // first computation. A freq of 0.25 is one octave, factor 2.
    if (! (octaves == state.lastFmOctaves))
    {
        state.lastFmOctaves = octaves;
        state.fmFactor = std::exp2 (octaves);
    }
    state.frequency =
        state.frequencySmoother.stepToward (limitedFrequency (state.fmFactor * parameters[p::frequency], fs));

    const double in = state.inputGain.next (parameters[p::gain] / 20.0) * input;
    const double q = state.qSmoother.stepToward (parameters[p::q]);
    // The section steps twice per tick, hence the doubled rate.
    state.ampSection.update (state.frequency, 1.0 / q, 2.0 * fs);
    const double mode = state.modeSmoother.stepToward (parameters[p::mode]);

    if (referencePatched != state.lastRefPatched)
        restartTracker (state, referencePatched);
    if (referencePatched)
    {
        trackReference (state, reference);
    }
    else
    {
        // Takes the phase before advancing it, so the stored entry and REF describe this sample
        // and not the next.
        state.referencePhase = state.internalPhase;
        state.internalPhase = fractionalPart (state.internalPhase + state.frequency / fs);
        state.locked = true;
    }

    const double detectorPhase = state.phaseSmoother.stepToward (parameters[p::phase]) / 360.0;
    const double referenceOut = state.locked ? fastmath::sin (twoPi * state.referencePhase) : 0.0;
    double increment = state.frequency / fs;
    if (referencePatched)
        increment = state.period > 0.0 ? 1.0 / state.period : 0.0;

    const auto written = state.historyIndex;
    // Must be stored before the interpolation, whose last pair reads this newest entry. The
    // detector phase is added here but not to REF.
    state.history[(size_t) written] = { in, state.referencePhase + detectorPhase, increment, state.locked };
    auto past = [&state, written] (int k) -> const LockInHistoryEntry&
    { return state.history[(size_t) ((written - k) & historyMask)]; };
    // The pairs run outwards from samples 15 and 16 to 0 and 31, using the whole ring. The taps
    // with their alternating signs sum to 0.5 and each pair counts twice, so a constant input
    // passes at gain 1.
    double mid = 0.0;
    for (int i = 0; i < (int) interpolation.size(); ++i)
    {
        const double pair = past (15 - i).input + past (16 + i).input;
        mid += (i % 2 == 0 ? interpolation[(size_t) i] : -interpolation[(size_t) i]) * pair;
    }
    state.historyIndex = (written + 1) & historyMask;

    // Assigned before the amplifier calls, which can only raise the flag.
    state.overload = std::abs (in) > 1.0;
    const auto& delayed = past (LockIn124State::historyDelay);
    // The older half-sample goes first, as both calls advance the same filter state.
    const double a1 = lockInAmplifier (state, delayed.input, mode);
    const double a2 = lockInAmplifier (state, mid, mode);
    const double monitor = state.ampDownsampler.down (a1, a2);

    // a2 lies half a sample after the delayed entry, so its reference phase moves on by half an
    // increment. p2 is therefore the earlier product and enters the downsampler first.
    const double p1 =
        lockInReference (*state.blepTable, delayed, delayed.phase + delayed.increment / 2.0) * a2;
    const double p2 = lockInReference (*state.blepTable, delayed, delayed.phase) * a1;
    const double mixed = state.mixDownsampler.down (p2, p1);
    // Mutes at once when the lock is lost, although entries still in the history may carry a
    // reference; the downsampler keeps running.
    const double mix = state.locked ? mixed : 0.0;

    const double time = parameters[p::time];
    if (! (time == state.lastTimeConstant))
    {
        state.lastTimeConstant = time;
        // A time of 0.1 s at 48000 gives 1 - exp(-1 / 4800), about 0.000208. The floor of 0.0001 s
        // prevents a division by zero.
        state.detectorCoefficient = 1.0 - std::exp (-1.0 / (std::max (time, 1e-4) * fs));
    }
    state.detectorStage1 =
        flushed (state.detectorStage1 + (mix - state.detectorStage1) * state.detectorCoefficient);
    state.detectorStage2 = flushed (
        state.detectorStage2 + (state.detectorStage1 - state.detectorStage2) * state.detectorCoefficient);
    const double slope = state.slopeSmoother.stepToward (parameters[p::slope]);
    // Slope 0 takes the first pole and 1 the second. The level below does not touch this output.
    state.detectorOutput = state.detectorStage1 + (state.detectorStage2 - state.detectorStage1) * slope;

    const double level = state.levelGain.next (parameters[p::level] / 20.0);
    return { (float) (monitor * level), (float) (mix * level), (float) state.detectorOutput,
             (float) referenceOut };
}

void lockInAmplifierProcessBlock (LockIn124State& state, const float* input, const float* reference,
                                  bool referencePatched, const float* freq, const float* parameters,
                                  float* monitor, float* mix, float* dc, float* referenceOut, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        // Inputs at i are read before outputs at i are written, so an output may share its buffer
        // with an input.
        const auto o =
            lockInAmplifierTick (state, input[i], reference[i], referencePatched, freq[i], parameters);
        monitor[i] = o.monitor;
        mix[i] = o.mix;
        dc[i] = o.dc;
        referenceOut[i] = o.reference;
    }
}
} // namespace nodewharf
