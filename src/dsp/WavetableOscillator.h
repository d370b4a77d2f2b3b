#pragma once

#include "assets/Wavetable.h"
#include "catalogue/entries/SourceIndexes.h"
#include "dsp/PhaseModulator.h"

#include <array>
#include <cstdint>

namespace nodewharf
{
/** The wavetable oscillator's values in the engine's runtime record of the module, shared by its voices:
    the increment cache keyed on the note, the band-limited level for that increment and the frame position
    for the last position read. Plain and copyable; no heap. */
struct WavetableOscillatorValues
{
    /** log2 (440 x 4096 / sampleRate): the level position of note 69. */
    double levelOffset = 0.0;
    /** A cable ends at PITCH or FM, so the note is worked out every sample. */
    bool trackPitch = false;
    /** The note the increment was computed for, and that increment in cycles per sample (1e-6..0.45). */
    float note = 60.0f;
    double increment = 0.0;
    FractionalIndex levelPosition;
    FractionalIndex framePosition;
    /** The position 0..1 the frame position was computed for. */
    float lastPosition = 0.0f;
};

/** What the render arm hands the tick for one voice and sample. */
struct WavetableOscillatorInputs
{
    /** By `wavetableOscillatorModule::Input`: PITCH as a note (60 + 12 x a control value; 60 unpatched), the
        others as their cable values (0 unpatched). */
    std::array<float, wavetableOscillatorModule::inputCount> values { 60.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    /** Bit k set when input k has a cable. */
    uint32_t patched = 0;
    /** The Position parameter through its smoother, 0..1. */
    float position = 0.0f;
    /** Tune in semitones -24..24 and Fine in cents -100..100. */
    float tune = 0.0f;
    float fine = 0.0f;
    /** A parameter change of the module is pending, which makes the note be worked out even without
        `trackPitch`. */
    bool parametersChanging = false;
};

/** One sample of the oscillator and the display values the face shows. */
struct WavetableOscillatorFrame
{
    float out = 0.0f;
    /** Display values 0 and 2: the note - 60 without Fine, semitones. */
    float semitones = 0.0f;
    /** Display value 1: the position in use, 0..1. */
    float position = 0.0f;
};

/** Audio thread. The increment of `note` (-60..160) at `sampleRate`, limited to 1e-6 .. 0.45, and sets the
    values' level position to log2 (4096 x increment) of the unlimited increment within 0..10, the level
    `selectWavetableLevel` picks for it. */
double wavetableOscillatorIncrement (WavetableOscillatorValues& values, float note,
                                     double sampleRate) noexcept;

/** Message thread (compile step). Sets the values for `sampleRate` (not finite or not above 0: 44100), the
    module's parameter values and `table`: the note of Tune and Fine with its increment and level, and the
    frame position of Position. `trackPitch`: a cable ends at PITCH or FM. */
void wavetableOscillatorPrepare (WavetableOscillatorValues& values, const Wavetable& table, double sampleRate,
                                 const float* parameterValues, bool trackPitch) noexcept;

/** Audio thread; never allocates, locks or throws. One sample of one voice reading `table` (the module's,
    read-only while the runtime lives): the note from PITCH, Tune, Fine and 12 x FM (only while tracking or
    changing; otherwise the cached increment stands), the frame at Position plus POS, and the level for the
    increment, or for PM's faster motion on samples where it moves the phase faster. `phase` (cycles, 0..1),
    `phaseModulator` and `syncHigh` are the voice's. The engine applies the bypass rule (OUT 0). */
WavetableOscillatorFrame wavetableOscillatorTick (WavetableOscillatorValues& values, const Wavetable& table,
                                                  double& phase, PhaseModulatorState& phaseModulator,
                                                  bool& syncHigh, const WavetableOscillatorInputs& inputs,
                                                  double sampleRate) noexcept;
} // namespace nodewharf
