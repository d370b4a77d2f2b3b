/*
 * Turns knob values and modulation inputs into the frequencies, times, ratios and gains the
 * renderer uses. Each conversion passes a lambda to `memoised` with the modulation input, pitch or
 * level as key, so its exponentials run only when that key moves. The lambda also captures the
 * knob, sample rate and sync settings, but these are not compared: a change in them takes effect
 * only once the key differs or is NaN. Most conversions limit the exponent first through `octaves`
 * and then limit the product to the range of the module.
 */
#include "engine/midi/ParameterConversions.h"

#include "dsp/ClockRatios.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
// Limits the exponent rather than the result, so an extreme modulation input still gives a finite
// factor: bounds of -8 and 8 keep it within 1/256 to 256.
double octaves (double x, double lo, double hi) noexcept
{
    return std::exp2 (std::clamp (x, lo, hi));
}

// Equal temperament with pitch 69 at 440 Hz; 12 semitones double the result, so pitch 81 gives 880
// Hz and pitch 60 about 261.6 Hz.
double noteHz (double pitch) noexcept
{
    return 440.0 * std::exp2 ((pitch - 69.0) / 12.0);
}
} // namespace

// One unit of `cv` is four octaves: a knob of 500 with `cv` 0.5 gives 500 x 2^2 = 2000 Hz. Only
// the product is limited here, not the exponent.
double filterCutoffHz (MemoSlot& slot, float knob, float cv, double fs) noexcept
{
    return memoised (
        slot, cv,
        [&] { return std::clamp (knob * std::exp2 (4.0 * cv), 20.0, std::min (0.45 * fs, 20000.0)); });
}

// The exponent limit of 12 octaves is reached at `cv` 3 or -3; a knob of 2 with `cv` 1 gives 32
// Hz.
double lfoRateHz (MemoSlot& slot, float knob, float cv) noexcept
{
    return memoised (slot, cv,
                     [&] { return std::clamp (knob * octaves (4.0 * cv, -12, 12), 0.001, 20000.0); });
}

// A synced time is returned as `syncedPeriodSeconds` gives it, with no limit here. A free time
// doubles per unit of `cv`, so 0.75 s with `cv` 1 becomes 1.5 s and with `cv` 2 stops at 2 s.
double echoTimeSeconds (MemoSlot& slot, float knob, float cv, const SyncSource& sync) noexcept
{
    return memoised (slot, cv,
                     [&]
                     {
                         return sync.synced ? syncedPeriodSeconds (sync.bpm, sync.division, cv)
                                            : std::min (knob * std::exp2 ((double) cv), 2.0);
                     });
}

// The knob is the frequency at pitch 60, so pitch 72 doubles it. Offsets beyond 60 semitones are
// cut, which holds the factor between 1/32 and 32.
double combResonatorHz (MemoSlot& slot, float knob, float pitch) noexcept
{
    return memoised (slot, pitch,
                     [&]
                     {
                         const auto semitones = std::clamp ((double) pitch - 60.0, -60.0, 60.0);
                         return std::clamp (knob * std::exp2 (semitones / 12.0), 20.0, 2000.0);
                     });
}

// The free time moves two octaves per unit of `cv`: 0.5 s with `cv` 0.5 becomes 1 s. The two modes
// have their own upper limits, as a synced period may be much longer.
double tapEchoTime (MemoSlot& slot, float knob, float cv, const SyncSource& sync) noexcept
{
    return memoised (slot, cv,
                     [&]
                     {
                         return sync.synced ? std::clamp (syncedPeriodSeconds (sync.bpm, sync.division, cv),
                                                          0.02, 32.0)
                                            : std::clamp (knob * octaves (2.0 * cv, -8, 8), 0.02, 4.0);
                     });
}

double sweepRateHz (MemoSlot& slot, float knob, float cv, const SyncSource& sync) noexcept
{
    return memoised (slot, cv,
                     [&]
                     {
                         const auto rate = sync.synced ? syncedRateHz (sync.bpm, sync.division, cv)
                                                       : knob * octaves (4.0 * cv, -8, 8);
                         // Shared by both modes, so a synced rate is limited as well.
                         return std::clamp (rate, 0.001, 32.0);
                     });
}

// The limits differ by mode: a slow synced division may go down to 0.001 Hz, while the free rate
// stops at 0.02 Hz.
double randomRateHz (MemoSlot& slot, float knob, float cv, const SyncSource& sync) noexcept
{
    return memoised (slot, cv,
                     [&]
                     {
                         return sync.synced
                                    ? std::clamp (syncedRateHz (sync.bpm, sync.division, cv), 0.001, 100.0)
                                    : std::clamp (knob * octaves (4.0 * cv, -12, 12), 0.02, 40.0);
                     });
}

// When synced, `syncRatio` is the cycle length in beats: 120 bpm with a ratio of 4 gives 120 / 240
// = 0.5 Hz. It must not be 0. `cv` then serves only as the memo key, and `sync.division` is not
// read here.
double advancedLfoRateHz (MemoSlot& slot, float knob, float cv, double fs, double syncRatio,
                          const SyncSource& sync) noexcept
{
    return memoised (slot, cv,
                     [&]
                     {
                         return sync.synced ? sync.bpm / (60.0 * syncRatio)
                                            : std::clamp (knob * octaves (4.0 * cv, -12, 12), 0.001,
                                                          std::min (0.45 * fs, 20000.0));
                     });
}

double modulatorFrequencyHz (MemoSlot& slot, Kind k, float knob, float cv, double fs,
                             const SyncSource& sync) noexcept
{
    return memoised (slot, cv,
                     [&]
                     {
                         const auto hz = sync.synced ? syncedRateHz (sync.bpm, sync.division, cv)
                                                     : knob * octaves (4.0 * cv, -8, 8);
                         // The decimator may run up to the full sample rate, the other kinds only
                         // just below half of it.
                         const auto upper = k == kind::decimator ? fs : 0.45 * fs;
                         // The upper limit is applied last and wins if the two ever cross, a case
                         // in which `std::clamp` would be undefined.
                         return std::min (std::max (hz, 0.001), upper);
                     });
}

// Three octaves per unit of `cv`, with the factor held between 1/16 and 16.
double diffuserRateHz (MemoSlot& slot, float knob, float cv) noexcept
{
    return memoised (slot, cv, [&] { return std::clamp (knob * octaves (3.0 * cv, -4, 4), 0.2, 20.0); });
}

double slopePairRateHz (MemoSlot& slot, float knob, float cv, const SyncSource& sync) noexcept
{
    return memoised (slot, cv,
                     [&]
                     {
                         const auto rate = sync.synced ? syncedRateHz (sync.bpm, sync.division, cv)
                                                       : knob * octaves (4.0 * cv, -8, 8);
                         // Both modes share this range, which reaches into audio rate.
                         return std::clamp (rate, 0.001, 400.0);
                     });
}

// At 44100 Hz the limit is 0.4 x 44100 = 17640 Hz; from 45000 Hz upwards the fixed 18000 Hz takes
// over.
double ironFilterCutoffHz (MemoSlot& slot, float knob, float cv, double fs) noexcept
{
    return memoised (
        slot, cv,
        [&] { return std::clamp (knob * octaves (4.0 * cv, -8, 8), 20.0, std::min (0.4 * fs, 18000.0)); });
}

double quadPeakFrequencyHz (MemoSlot& slot, float knob, float cv) noexcept
{
    return memoised (slot, cv, [&] { return std::clamp (knob * octaves (4.0 * cv, -8, 8), 20.0, 18000.0); });
}

double ladderCutoffHz (MemoSlot& slot, float knob, float cv, double fs) noexcept
{
    return memoised (slot, cv,
                     [&]
                     {
                         // The outer maximum keeps the upper bound at 20 or more at a very low
                         // sample rate, because `std::clamp` needs its bounds in order.
                         const auto top = std::max (20.0, std::min (0.45 * fs, 20000.0));
                         return std::clamp (knob * octaves (4.0 * cv, -8, 8), 20.0, top);
                     });
}

double simpleOscillatorIncrement (MemoSlot& slot, float pitch, double fs, double& shape) noexcept
{
    return memoised (slot, pitch,
                     [&]
                     {
                         // Written inside the lambda, so a memo hit leaves `shape` alone; the
                         // caller must keep it together with the slot. The clamp comes before the
                         // division by `fs`: pitch 60 gives 0.3125 / fs and pitch 84 gives 0.625 /
                         // fs.
                         shape = std::clamp (0.3125 * std::exp2 (((double) pitch - 60.0) / 24.0), 0.0625, 1.0)
                                 / fs;
                         // Cycles per sample: pitch 69 at 44100 Hz gives 440 / 44100, about
                         // 0.00998.
                         return std::clamp (noteHz (pitch) / fs, 1e-6, 0.45);
                     });
}

// 0.05 x dB is dB / 20, so -20 dB gives 0.1. The cut at -100 dB yields a true 0 instead of a tiny
// gain.
double diodeGain (MemoSlot& slot, float db) noexcept
{
    return memoised (slot, db, [&] { return db > -100.0f ? std::pow (10.0, 0.05 * db) : 0.0; });
}

double bbdEchoTimeMs (MemoSlot& slot, float knob, float cv, const SyncSource& sync) noexcept
{
    return memoised (slot, cv,
                     [&]
                     {
                         // The knob is already in milliseconds, while the synced period comes in
                         // seconds and needs the factor 1000.
                         const auto ms = sync.synced
                                             ? syncedPeriodSeconds (sync.bpm, sync.division, cv) * 1000.0
                                             : knob * octaves (2.0 * cv, -8, 8);
                         return std::clamp (ms, 20.0, 1200.0);
                     });
}

double chorusRate (MemoSlot& slot, float knob, float cv) noexcept
{
    return memoised (slot, cv, [&] { return std::clamp (knob * octaves (2.0 * cv, -8, 8), 0.1, 4.0); });
}

// The free ratio moves one octave per unit of `cv` and has no final limit; only the octave factor
// is bounded.
double pitchRelayRatio (MemoSlot& slot, float knob, float cv, bool synced) noexcept
{
    return memoised (slot, cv,
                     [&] {
                         return synced ? clockRatioForIndex (clockRatioIndex (knob, cv, false))
                                       : knob * octaves (cv, -8, 8);
                     });
}

double complexOscillatorIncrement (MemoSlot& slot, float pitch, double fs, double& clamped) noexcept
{
    // The slot stores the unlimited increment, and `clamped` is derived from it on each call, so
    // it is also valid on a memo hit.
    const auto increment = memoised (slot, pitch, [&] { return noteHz (pitch) / fs; });
    clamped = std::clamp (increment, 1e-6, 0.45);
    return increment;
}

double digitalDelaySamples (MemoSlot& slot, float knob, float cv, double fs, const SyncSource& sync) noexcept
{
    return memoised (slot, cv,
                     [&]
                     {
                         const auto t = sync.synced ? syncedPeriodSeconds (sync.bpm, sync.division, cv)
                                                    : knob * octaves (cv, -8, 8);
                         // The delay may be fractional: 0.25 s at 44100 Hz gives 11025 samples,
                         // 0.001 s gives 44.1. The minimum of one sample matters only below 1000
                         // Hz.
                         return std::max (1.0, std::clamp (t, 0.001, 2.0) * fs);
                     });
}

double allPassDelaySamples (MemoSlot& slot, float knob, float cv, double fs) noexcept
{
    return memoised (slot, cv,
                     [&]
                     {
                         const auto t = std::clamp (knob * octaves (cv, -8, 8), 0.00025, 0.1);
                         // Rounded to a whole sample: the shortest time, 0.00025 s, is 11.025
                         // samples at 44100 Hz and becomes 11.
                         return std::max (1.0, std::nearbyint (t * fs));
                     });
}

// With the knob at 1, `cv` 1 and -1 just reach the limits 4 and 0.25.
double cassetteRatio (MemoSlot& slot, float knob, float cv) noexcept
{
    return memoised (slot, cv, [&] { return std::clamp (knob * octaves (2.0 * cv, -8, 8), 0.25, 4.0); });
}
} // namespace nodewharf
