#pragma once

#include "dsp/ComplexOscillator.h"
#include "dsp/PhaseModulator.h"
#include "dsp/PinkNoiseFilter.h"
#include "dsp/WavetableOscillator.h"

#include <cstdint>
#include <memory>

namespace nodewharf
{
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

/** What the compile step and the block preparation work out for the oscillators, kept in their records
    (`RuntimeModule::oscillators`). */
struct OscillatorRecordFields
{
    /** Simple and complex oscillators: bit p when output port p has a cable. */
    int32_t patchedOutputMask = 0;
    /** Simple and complex oscillators, renderer: outputs to compute this block. */
    int32_t activeOutputMask = 0;
    /** Complex oscillator: its settings from the module's values. */
    ComplexOscillatorSettings complexOscSettings;
    /** Wavetable oscillator: the increment cache keyed on the note, its level, the frame position and
        whether PITCH or FM has a cable. */
    WavetableOscillatorValues wavetableOscillator;
};

/** What an oscillator voice keeps in its processing state (`GraphEngine::Runtime::oscillators`). */
struct OscillatorStateFields
{
    /** Oscillators (kinds 1, 34, 73, 84): phase, sync latch and phase-modulation memory. */
    OscillatorVoiceState oscillator;
    /** Complex oscillator (kind 84), made while not bypassed. */
    std::unique_ptr<ComplexOscillatorVoice> complexOscillator;
    /** Noise (kind 6). */
    NoiseState noise;
};
} // namespace nodewharf
