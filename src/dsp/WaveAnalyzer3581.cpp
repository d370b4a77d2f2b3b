/*
 * Isolates the part of a signal around a tuned frequency by mixing it down to zero with a sine and
 * cosine pair, lowpassing both products and mixing them back up with the same pair. A tick settles
 * the sweep position first, since the tuning depends on it, then filters, measures and finally
 * advances the phases and the sweep. The optional AFC watches the mixed-down phasor turn and
 * shifts the tuning of the following sample. Prepare must come before the first tick, and the
 * block form simply repeats the tick.
 */
#include "dsp/WaveAnalyzer3581.h"

#include "catalogue/entries/TestEquipmentIndexes.h"
#include "dsp/FastMath.h"
#include "dsp/Rounding.h"
#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
namespace p = hp3581aModule;

constexpr double pi = juce::MathConstants<double>::pi;
constexpr double twoPi = juce::MathConstants<double>::twoPi;
// Decaying filter states below this are set to zero, which keeps them out of the slow denormal
// range.
constexpr double flushLevel = 1e-24;

// The order matters: the rounded sweep mode parameter is compared with these values directly.
enum SweepMode
{
    off,
    repeat,
    single,
    resetMode,
    manual
};

/** By bandwidth choice: bandwidth in Hz, AFC slew in Hz per second and the hardware retrace hold in s. */
constexpr std::array<double, 5> bandwidths { 3.0, 10.0, 30.0, 100.0, 300.0 };
constexpr std::array<double, 5> afcSlews { 0.4, 4.0, 40.0, 400.0, 400.0 };
constexpr std::array<double, 5> retraceHolds { 2.0, 0.5, 0.2, 0.2, 0.2 };
constexpr std::array<double, 3> smoothingTimes { 0.02, 0.2, 1.0 };
constexpr double maxAfcOffset = 800.0;
/** The lock lamp judges the detector's error averaged over this long (s): at wide bandwidths the mixer's
    image at the sum of the tone and the analysis frequency leaves a ripple of several hertz on the error,
    which averages away while the offset it steers stays put. */
constexpr double lockAveragingTime = 0.25;
// Slightly under 1 because the summed increments round and could otherwise fall just short,
// costing an extra sample.
constexpr double sweepEnd = 0.9999999999;

double limitedFrequency (double f, double fs) noexcept
{
    return f < 2.0 ? 2.0 : std::min ({ f, 0.45 * fs, 20000.0 });
}

void clearAfc (WaveAnalyzer3581State& state) noexcept
{
    // Zeroing the magnitude also keeps the lock off for the first detector step afterwards, as
    // `runAfc` wants two strong phasors in a row.
    state.afcError = 0.0;
    state.lockError = 0.0;
    state.afcLowpass = StereoOnePole {};
    state.afcOffset = 0.0;
    state.afcLocked = false;
    state.afcCounter = 0;
    state.previousI = 0.0;
    state.previousQ = 0.0;
    state.previousMagnitude = 0.0;
}

void stopSweep (WaveAnalyzer3581State& state) noexcept
{
    // Clearing the hold as well lets repeat mode start again without waiting out a retrace. The
    // cycle pulse and the relay ping are left to run on.
    state.sweepPosition = 0.0;
    state.sweeping = false;
    state.sweepHeld = false;
    state.holdCounter = 0;
}

/** Steps the AFC detector every D samples: the phasor's rotation rate pulls the offset at the band's slew. */
void runAfc (WaveAnalyzer3581State& state, int b, double xi, double xq) noexcept
{
    const double fs = state.sampleRate;
    // The pull-in range widens with the band: 15 Hz for the 3 Hz band, 900 for the 300 Hz one.
    const double limit = std::min (5.0 * bandwidths[(size_t) b], 900.0);
    // Three stages together 3 dB down at the limit.
    state.afcLowpass.setCutoff (limit / std::sqrt (std::cbrt (2.0) - 1.0), fs);
    // Filtered on every sample, ahead of the decimation, so the detector picks from a phasor that
    // is already band-limited.
    const auto [ai, aq] = state.afcLowpass.process (xi, xq);

    // About 4000 steps a second: every 12th sample at 48000 Hz.
    const int decimation = std::clamp ((int) std::floor (fs / 4000.0), 1, 32);
    if (++state.afcCounter < decimation)
        return;
    const double dt = decimation / fs;
    const double magnitude = ai * ai + aq * aq;
    // The cross and dot products of the previous and current phasor give the angle turned, in
    // -pi..pi; dividing by 2 pi dt makes it Hz. With dt = 0.25 ms a quarter turn reads 1000 Hz. It
    // is positive when the tone lies above the tuning, so adding it to the offset moves toward the
    // tone.
    const double error =
        std::atan2 (state.previousI * aq - state.previousQ * ai, state.previousQ * aq + state.previousI * ai)
        / (twoPi * dt);
    state.afcError += (1.0 - std::exp (-dt / 0.02)) * (error - state.afcError);
    state.lockError += (1.0 - std::exp (-dt / lockAveragingTime)) * (state.afcError - state.lockError);
    // The angle of a phasor near zero is meaningless, so a weak signal leaves the offset where it
    // was and only drops the lock.
    if (magnitude > 1e-8 && state.previousMagnitude > 1e-8)
    {
        if (std::abs (state.afcError) < limit)
        {
            const double slew = afcSlews[(size_t) b] * dt;
            // In the 3 Hz band at 48000 Hz an error of 1 Hz asks for 0.0015 Hz per step but is
            // held to 0.4 x 0.00025 = 0.0001.
            state.afcOffset =
                std::clamp (state.afcOffset + std::clamp (6.0 * state.afcError * dt, -slew, slew),
                            -maxAfcOffset, maxAfcOffset);
        }
        // The second test refuses a lock while the offset is pinned at its 800 Hz limit.
        state.afcLocked = std::abs (state.lockError) < 1.0 && std::abs (state.afcOffset) < 799.9;
    }
    else
    {
        state.afcLocked = false;
    }
    state.previousI = ai;
    state.previousQ = aq;
    state.previousMagnitude = magnitude;
    state.afcCounter = 0;
}
} // namespace

void StereoOnePole::setCutoff (double cutoff, double sampleRate) noexcept
{
    // The rate is not part of this check, so a new rate needs a fresh filter;
    // `waveAnalyzer3581Prepare` replaces the whole state for that reason among others.
    if (cutoff == lastCutoff)
        return;
    lastCutoff = cutoff;
    coefficient = 1.0 - std::exp (-twoPi * cutoff / sampleRate);
}

std::pair<double, double> StereoOnePole::process (double a, double b) noexcept
{
    // Each input passes three equal one-pole stages in series: states 0 to 2 belong to `a`, 3 to 5
    // to `b`.
    auto stage = [this] (double& s, double x) noexcept
    {
        s += (x - s) * coefficient;
        if (std::abs (s) < flushLevel)
            s = 0.0;
        return s;
    };
    for (int i = 0; i < 3; ++i)
        a = stage (states[(size_t) i], a);
    for (int i = 3; i < 6; ++i)
        b = stage (states[(size_t) i], b);
    return { a, b };
}

void waveAnalyzer3581Init (WaveAnalyzer3581State& state) noexcept
{
    state = WaveAnalyzer3581State {};
}

void waveAnalyzer3581Prepare (WaveAnalyzer3581State& state, double sampleRate) noexcept
{
    const double fs = validSampleRate (sampleRate);
    // Has to come before the settings below, which it would wipe.
    waveAnalyzer3581Init (state);
    state.sampleRate = fs;
    state.frequencySmoother.setTime (0.0005, fs);
    for (auto* smoother : { &state.bandwidthSmoother, &state.rangeGain, &state.levelGain,
                            &state.trackingSmoother, &state.relaySmoother })
        smoother->setTime (0.005, fs);
    // The ping falls to 1/e in 3 ms.
    state.relayDecay = std::exp (-1.0 / (0.003 * fs));
}

WaveAnalyzer3581Outputs waveAnalyzer3581Tick (WaveAnalyzer3581State& state, float input, float note, float fm,
                                              const float* parameters,
                                              const WaveAnalyzer3581Gates& gates) noexcept
{
    const double fs = state.sampleRate;
    const int m = roundHalfEvenInRange (parameters[p::sweepMode], off, manual);
    const int b = roundHalfEvenInRange (parameters[p::bandwidth], 0, (int) bandwidths.size() - 1);
    const bool hardware = parameters[p::retrace] > 0.5f;
    const bool repeatOrSingle = m == repeat || m == single;

    // Sweep control.
    bool start = false;
    // A new mode or the release of reset begins from scratch, and sets off a sweep by itself only
    // when no trigger cable is in charge.
    if (m != state.lastSweepMode || (state.previousReset && ! gates.reset))
    {
        stopSweep (state);
        start = repeatOrSingle && ! gates.triggerPatched;
    }
    if (state.holdCounter > 0)
        --state.holdCounter;
    // With hardware retrace a trigger is ignored during a sweep, at a held end and during the
    // retrace hold; otherwise it restarts the sweep at once.
    if (repeatOrSingle && gates.trigger && ! state.previousTrig
        && (! hardware || (! state.sweeping && ! state.sweepHeld && state.holdCounter == 0)))
        start = true;
    if (m == repeat && ! gates.triggerPatched && ! state.sweeping && state.holdCounter == 0)
        start = true;

    double position = state.sweepPosition;
    // Placed after the start decisions, so reset wins over a trigger in the same sample. In manual
    // mode the vernier still sets the position below.
    if (gates.reset || m == off || m == resetMode)
    {
        stopSweep (state);
        state.pulseCounter = 0;
        start = false;
        position = 0.0;
    }
    if (m == manual)
    {
        state.sweeping = false;
        state.pulseCounter = 0;
        const float vernier = parameters[p::vernier];
        position = vernier < 0.0f ? 0.0 : std::min (1.0, (double) vernier);
        state.sweepPosition = position;
    }
    else if (start)
    {
        // A start also strikes the relay and opens the 1 ms cycle pulse, 48 samples at 48000 Hz.
        state.sweeping = true;
        state.sweepHeld = false;
        state.sweepPosition = 0.0;
        state.relayEnvelope = 1.0;
        state.relayPhase = 0.0;
        state.pulseCounter = std::max (1, (int) roundHalfEven (0.001 * fs));
        position = 0.0;
    }
    state.previousTrig = gates.trigger;
    state.previousReset = gates.reset;
    state.lastSweepMode = m;

    const double sweepTime = std::clamp ((double) parameters[p::sweepTime], 0.1, 2000.0);
    const double span = std::clamp ((double) parameters[p::span], 0.0, 20000.0);

    // Tuning.
    const double offset = std::clamp ((note - 60.0) / 12.0 + 4.0 * fm, -20.0, 20.0);
    if (offset != state.lastOctaveOffset)
    {
        state.lastOctaveOffset = offset;
        state.octaveFactor = std::exp2 (offset);
    }
    // The pitch factor scales the swept sum: position 0.5, span 1000 and frequency 200 give 700
    // Hz, and an octave up 1400.
    const double tuned = state.frequencySmoother.stepToward (
        limitedFrequency ((position * span + parameters[p::frequency]) * state.octaveFactor, fs));

    const bool on = parameters[p::afc] > 0.5f || gates.afc;
    state.afcOn = on;
    // A rising AFC gate forces a new search even if the AFC was already on. Clearing before the
    // offset is added below means that switching off returns to the plain tuning at once.
    if (on != state.previousAfcOn || (gates.afc && ! state.previousAfcGate))
        clearAfc (state);
    state.previousAfcOn = on;
    state.previousAfcGate = gates.afc;
    // Limited again, since the offset can carry the tuning up to 800 Hz past the first limit.
    state.frequency = limitedFrequency (tuned + state.afcOffset, fs);

    // The intermediate-frequency filter.
    const double bandwidth = state.bandwidthSmoother.stepToward (bandwidths[(size_t) b]);
    // 0 up to a 100 Hz band, 1 at 300: the filter's shape blends between two settings as the
    // bandwidth glides. The cutoff is about 130 Hz at 100 and 307 at 300.
    const double wide = std::clamp ((bandwidth - 100.0) / 200.0, 0.0, 1.0);
    const double cutoff = (2.595232568 - 0.5463586130000002 * wide) * bandwidth / 2.0;
    state.ifLowpass.setCutoff (cutoff, fs);
    state.ifSection.update (cutoff, 2.002178797 - 0.592766423 * wide, fs);

    // A quarter cycle ahead makes this the cosine. The same pair mixes down and back up, so the
    // phase may not move until `band` has been formed.
    const double c = fastmath::sin (twoPi * (state.trackingPhase + 0.25));
    const double s = fastmath::sin (twoPi * state.trackingPhase);
    const double g = state.rangeGain.next (-parameters[p::range] / 20.0f);
    // The 2 makes up for the half of the tone that mixing sends to the sum frequency, so a tone at
    // the tuning keeps its amplitude through the filter.
    const double xi = 2.0 * c * g * input;
    const double xq = -2.0 * s * g * input;
    const auto [li, lq] = state.ifLowpass.process (xi, xq);
    const double i = svfStep (state.ifSection, state.ifStatesI, li).low;
    const double q = svfStep (state.ifSection, state.ifStatesQ, lq).low;

    // Fed from before the narrow filter, so that it can see tones lying outside the band.
    if (state.afcOn)
        runAfc (state, b, xi, xq);

    const double band = i * c - q * s;
    const double tau = smoothingTimes[(size_t) roundHalfEvenInRange (parameters[p::smoothing], 0, 2)];
    if (tau != state.lastSmoothingTime)
    {
        state.lastSmoothingTime = tau;
        state.smoothingCoefficient = 1.0 - std::exp (-1.0 / (tau * fs));
    }
    // A follower of the squared band; the output takes its root, so a steady sine of amplitude 1
    // reads about 0.707.
    state.meanSquare += (band * band - state.meanSquare) * state.smoothingCoefficient;

    // Uses the frequency with the AFC offset, so the tracking output follows the locked tone.
    state.trackingPhase += state.frequency / fs;
    state.trackingPhase -= std::floor (state.trackingPhase);

    double cycle = 0.0;
    if (state.pulseCounter > 0)
    {
        cycle = 1.0;
        --state.pulseCounter;
    }

    // The relay ping: two decaying partials at min(fs / 10, 2400) Hz and 1.73 times that.
    double relay = 0.0;
    if (state.relayEnvelope != 0.0)
    {
        relay = state.relayEnvelope
                * (0.45 * fastmath::sin (1.73 * state.relayPhase) + fastmath::sin (state.relayPhase));
        // Wraps at 100 turns, where the 1.73 partial has made exactly 173, so neither partial
        // jumps.
        state.relayPhase =
            std::fmod (state.relayPhase + twoPi * std::min (0.1 * fs, 2400.0) / fs, 628.3185307179587);
        state.relayEnvelope *= state.relayDecay;
        // Reaching exact zero lets later ticks skip the ping.
        if (state.relayEnvelope < 1e-12)
            state.relayEnvelope = 0.0;
    }

    if (state.sweeping)
    {
        // A 0.1 s sweep at 48000 Hz takes 4800 samples.
        state.sweepPosition += 1.0 / (fs * sweepTime);
        if (state.sweepPosition >= sweepEnd)
        {
            state.sweeping = false;
            if (m == single)
            {
                // Stays at the top until a reset, a mode change or an accepted trigger.
                state.sweepPosition = 1.0;
                state.sweepHeld = true;
            }
            else
            {
                state.sweepPosition = 0.0;
                // The relay sounds at the retrace. In hardware mode the position then rests at 0
                // for the hold, 96000 samples for the 3 Hz band at 48000 Hz.
                state.relayEnvelope = 1.0;
                state.relayPhase = 0.0;
                state.holdCounter = hardware ? (int32_t) roundHalfEven (retraceHolds[(size_t) b] * fs) : 0;
            }
        }
    }

    // `position` is the value from before the advance above, so the sweep output matches the
    // tuning used for this sample.
    return { (float) (state.levelGain.next (parameters[p::level] / 20.0) * band),
             (float) (state.trackingSmoother.stepToward (parameters[p::tracking]) * s),
             (float) std::sqrt (std::max (state.meanSquare, 0.0)),
             (float) position,
             (float) cycle,
             (float) (state.relaySmoother.stepToward (parameters[p::relay]) * relay) };
}

void waveAnalyzer3581ProcessBlock (WaveAnalyzer3581State& state, const float* input, const float* note,
                                   const float* fm, const float* parameters, const bool* trigger,
                                   bool triggerPatched, const bool* reset, const bool* afc, float* const* out,
                                   int n) noexcept
{
    for (int k = 0; k < n; ++k)
    {
        const auto o = waveAnalyzer3581Tick (state, input[k], note[k], fm[k], parameters,
                                             { trigger[k], triggerPatched, reset[k], afc[k] });
        // `out` is indexed by the module's output numbers, so it needs a buffer at each index used
        // here.
        out[p::band][k] = o.band;
        out[p::track][k] = o.track;
        out[p::envelope][k] = o.envelope;
        out[p::sweep][k] = o.sweep;
        out[p::cycle][k] = o.cycle;
        out[p::relayOut][k] = o.relay;
    }
}
} // namespace nodewharf
