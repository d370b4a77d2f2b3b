#pragma once

#include "engine/runtime/RuntimeModule.h"

namespace nodewharf
{
// The renderer's cached conversions from a knob and its modulation input to a frequency, time, ratio or
// gain. Each takes one of the module's memo slots and recomputes only when the key (the modulation input)
// differs from the stored one; a NaN key always recomputes, which is how a snapshot morph and a tempo change
// make the knob part count again. `knob` is the module value the kind's arm passes, `cv` the modulation
// input, `fs` the sample rate in Hz and `bpm` the block tempo. Audio thread; no allocation.

/** Memoises `compute()` on `key`. */
template <typename Compute>
double memoised (MemoSlot& slot, float key, Compute&& compute) noexcept
{
    if (slot.key == key)
        return slot.value;
    slot.key = key;
    slot.value = compute();
    return slot.value;
}

/** Memoises `compute()`, the integer a choice plays, on the choice's value: the rounding runs again only
    when the value moved (an edit or a snapshot morph). */
template <typename Compute>
int32_t memoisedChoice (ChoiceSlot& slot, float value, Compute&& compute) noexcept
{
    if (slot.key != value)
        slot = { value, (int32_t) compute() };
    return slot.value;
}

/** Tempo-sync settings of a synced kind: the switch is on, the division knob, the tempo. */
struct SyncSource
{
    bool synced = false;
    float division = 0.0f;
    double bpm = 120.0;
};

/** Filter (2): cutoff in Hz, 20 .. min(0.45 fs, 20000). */
double filterCutoffHz (MemoSlot& slot, float knob, float cv, double fs) noexcept;
/** LFO (5): rate in Hz, 0.001 .. 20000. */
double lfoRateHz (MemoSlot& slot, float knob, float cv) noexcept;
/** Echo (8): time in seconds; free at most 2 s. */
double echoTimeSeconds (MemoSlot& slot, float knob, float cv, const SyncSource& sync) noexcept;
/** Comb resonator (14): frequency in Hz from a pitch in semitones, 20 .. 2000. */
double combResonatorHz (MemoSlot& slot, float knob, float pitch) noexcept;
/** Tap echo (15): time in seconds, synced 0.02 .. 32, free 0.02 .. 4. */
double tapEchoTime (MemoSlot& slot, float knob, float cv, const SyncSource& sync) noexcept;
/** Phaser (17) and flanger (42): rate in Hz, 0.001 .. 32. */
double sweepRateHz (MemoSlot& slot, float knob, float cv, const SyncSource& sync) noexcept;
/** Random (18): rate in Hz, synced 0.001 .. 100, free 0.02 .. 40. */
double randomRateHz (MemoSlot& slot, float knob, float cv, const SyncSource& sync) noexcept;
/** Advanced LFO (19): rate in Hz; free 0.001 .. min(0.45 fs, 20000). */
double advancedLfoRateHz (MemoSlot& slot, float knob, float cv, double fs, double syncRatio,
                          const SyncSource& sync) noexcept;
/** Decimator (20, at most fs) and ring modulator (22, at most 0.45 fs): frequency in Hz, at least 0.001. */
double modulatorFrequencyHz (MemoSlot& slot, Kind k, float knob, float cv, double fs,
                             const SyncSource& sync) noexcept;
/** Quad peak filter (13): frequency in Hz, 20 .. 18000, four octaves per unit of CV. */
double quadPeakFrequencyHz (MemoSlot& slot, float knob, float cv) noexcept;
/** Diffuser (21): rate in Hz, 0.2 .. 20. */
double diffuserRateHz (MemoSlot& slot, float knob, float cv) noexcept;
/** Slope pair (24): rate in Hz, 0.001 .. 400. */
double slopePairRateHz (MemoSlot& slot, float knob, float cv, const SyncSource& sync) noexcept;
/** Iron filter (25): cutoff in Hz, 20 .. min(0.4 fs, 18000). */
double ironFilterCutoffHz (MemoSlot& slot, float knob, float cv, double fs) noexcept;
/** Simple oscillator (34): phase increment per sample from a pitch, 1e-6 .. 0.45; `shape` receives the
    shape coefficient clamp(0.3125 x 2^((pitch - 60) / 24), 0.0625, 1) / fs when it is recomputed
    and is left alone otherwise, as the oscillator state keeps it. */
double simpleOscillatorIncrement (MemoSlot& slot, float pitch, double fs, double& shape) noexcept;
/** Diode (65): a level in dB as a gain, 0 at or below -100 dB. */
double diodeGain (MemoSlot& slot, float db) noexcept;
/** BBD echo (66): time in ms, 20 .. 1200. */
double bbdEchoTimeMs (MemoSlot& slot, float knob, float cv, const SyncSource& sync) noexcept;
/** Chorus (67): rate, 0.1 .. 4. */
double chorusRate (MemoSlot& slot, float knob, float cv) noexcept;
/** Ladder filter (82): cutoff in Hz, 20 .. max(20, min(0.45 fs, 20000)), four octaves per unit of CV. */
double ladderCutoffHz (MemoSlot& slot, float knob, float cv, double fs) noexcept;
/** Pitch relay (83): the transposition ratio; synced, the clock ratio of the knob and cv. */
double pitchRelayRatio (MemoSlot& slot, float knob, float cv, bool synced) noexcept;
/** Complex oscillator (84): the increment from a pitch, unclamped; `clamped` receives it limited to
    1e-6 .. 0.45. */
double complexOscillatorIncrement (MemoSlot& slot, float pitch, double fs, double& clamped) noexcept;
/** Digital delay (90): delay in samples, at least 1, from a time limited to 0.001 .. 2 s. */
double digitalDelaySamples (MemoSlot& slot, float knob, float cv, double fs, const SyncSource& sync) noexcept;
/** All-pass filter (91): delay in whole samples, at least 1, from a time limited to 0.00025 .. 0.1 s. */
double allPassDelaySamples (MemoSlot& slot, float knob, float cv, double fs) noexcept;
/** Cassette (105): speed ratio, 0.25 .. 4. */
double cassetteRatio (MemoSlot& slot, float knob, float cv) noexcept;
} // namespace nodewharf
