#pragma once

namespace nodewharf
{
// Phase modulation and hard sync shared by every oscillator with a PM input (the oscillator, the simple
// oscillator, the wavetable and the complex oscillator). Audio thread; nothing allocates.

/** One voice's memory of its PM input. Plain and copyable; the engine keeps one beside each voice. */
struct PhaseModulatorState
{
    /** The previous phase offset in cycles: PM value x 0.5. */
    double lastOffset = 0.0;
    /** The carrier increment of the previous call in cycles per sample, signed. */
    double lastIncrement = 0.0;
    /** False until the first call after a reset. */
    bool started = false;
};

/** Where a phase-modulated oscillator reads this sample, and how fast that read position moved. */
struct PhaseModulation
{
    /** Cycles, 0 <= phase < 1. */
    double phase = 0.0;
    /** Effective increment in cycles per sample, 0..0.45 while the offset moves; what the waveform must stay
        band-limited for. */
    double increment = 0.0;
};

/** Audio thread. The read position for `phase` (cycles, 0..1) shifted by half a cycle per unit of `pm`,
    with offsets beyond one cycle reduced to their fraction (a non-finite `pm` counts as 0). The effective
    increment is |increment| while the offset holds still, else the carrier's previous increment plus the
    offset's change, at most 0.45. `reset` (a sync edge) keeps the phase jump from counting as motion. The
    caller advances its own phase without the offset. */
PhaseModulation phaseModulate (PhaseModulatorState& state, double phase, double increment, float pm,
                               bool reset) noexcept;

/** Audio thread. Forgets the previous offset, so a newly patched PM cable starts without a step. The engine
    calls it once per block for each voice whose PM input has no cable. */
void resetPhaseModulator (PhaseModulatorState& state) noexcept;

/** Audio thread. Hard sync of one voice: whether the SYNC input rose above 0 this sample (never while
    unpatched). `syncHigh` is the voice's flag for the previous sample and is updated. */
bool oscillatorSyncRises (bool& syncHigh, bool syncPatched, float sync) noexcept;
} // namespace nodewharf
