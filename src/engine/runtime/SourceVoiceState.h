#pragma once

#include "dsp/ComplexOscillator.h"
#include "dsp/PhaseModulator.h"
#include "dsp/PinkNoiseFilter.h"

#include <cstdint>

namespace nodewharf
{
// What the processing state of a source or note module voice keeps for its render arm. Plain values,
// filled by the compile step and then used only by the audio thread.

/** Oscillator, simple, wavetable and complex oscillators (kinds 1, 34, 73, 84): the main phase (the complex
    oscillator keeps its own), the sync latch and the phase-modulation memory. */
struct OscillatorVoiceState
{
    /** Cycles, 0..1. */
    double phase = 0.0;
    /** The SYNC input was high on the previous sample. */
    bool syncHigh = false;
    PhaseModulatorState phaseModulator;
};

/** Complex oscillator (kind 84) voice: its kernel state and its note-keyed increment caches. */
struct ComplexOscillatorVoice
{
    ComplexOscillatorState core;
    ComplexOscillatorCaches caches;
};

/** Noise (kind 6): the white generator, the pink filter and the brown leak. */
struct NoiseState
{
    /** 32-bit xorshift state; never 0. */
    uint32_t generator = 0x12345678u;
    PinkNoiseFilter pink;
    /** Brown: brown = white x gain + leak x brown, a 20 Hz leaky integrator. */
    float brown = 0.0f;
    float leak = 0.0f;
    float gain = 0.0f;
};

/** MIDI In (kind 0): what its gate and trigger logic remembers between samples. */
struct MidiInRenderState
{
    /** Key, channel and note serial of the note last seen held; -1 and 0 before the first. */
    int32_t seenNote = -1;
    int32_t seenChannel = -1;
    uint64_t seenOrder = 0;
    /** A trigger is owed: the output was still high when a new one was wanted. */
    bool triggerPending = false;
};
} // namespace nodewharf
