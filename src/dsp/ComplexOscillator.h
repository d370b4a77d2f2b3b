#pragma once

#include "catalogue/entries/SourceIndexes.h"
#include "dsp/NoteIncrement.h"
#include "dsp/PhaseModulator.h"

#include <array>
#include <cstdint>

namespace nodewharf
{
/** The Mod Range choices. Stored in patches; never change. */
namespace complexOscillatorRange
{
constexpr int audio = 0;
constexpr int low = 1;
constexpr int ratioLock = 2;
} // namespace complexOscillatorRange

/** The Mod Wave choices: Triangle, Saw, Square, Sine. Stored in patches; never change. */
namespace complexOscillatorShape
{
constexpr int triangle = 0;
constexpr int saw = 1;
constexpr int square = 2;
constexpr int sine = 3;
} // namespace complexOscillatorShape

/** The settings the engine stores whenever the module's parameters change. Fold, symmetry, order and the
    depths are continuous; only the two choices are whole numbers. Plain value. */
struct ComplexOscillatorSettings
{
    /** 0..1. */
    float fold = 0.28f;
    /** -1..1. */
    float symmetry = 0.0f;
    /** 0..1: how far OUT moves from the folded sine to the harmonic morph. */
    float order = 0.2f;
    /** `complexOscillatorShape`. */
    int32_t modWave = complexOscillatorShape::triangle;
    /** `complexOscillatorRange`. */
    int32_t range = complexOscillatorRange::audio;
    /** 0..1: the modulator's level before FM, fold modulation and AM. */
    float index = 0.25f;
    float fmDepth = 0.0f;
    float timbreDepth = 0.35f;
    float amDepth = 0.0f;
};

/** One voice of the complex oscillator: a carrier sine and its modulator, the ratio-lock cache and the
    wavefolder's history. Plain and copyable; no heap. */
struct ComplexOscillatorState
{
    /** Cycles, 0..1. */
    double carrierPhase = 0.0;
    double modulatorPhase = 0.0;

    /** What the ratio lock last computed, and from which carrier and modulator increments. */
    double lockCarrierIncrement = 0.0;
    double lockModulatorIncrement = 0.0;
    double lockedIncrement = 0.0;

    /** The fold's previous drive and antiderivative, for its anti-aliasing. */
    double foldLastDrive = 0.0;
    double foldLastAntiderivative = 0.0;
    /** 4 Hz one-pole that takes the DC out of the fold. */
    float dcCoefficient = 0.0f;
    float dcLevel = 0.0f;
    float foldLastInput = 0.0f;
    /** False until the first fold after creation or a sync edge, which has no history. */
    bool foldStarted = false;

    /** The Mod Range of the previous sample. */
    int32_t lastRange = 0;
};

/** The module's note-keyed increment caches, one for the carrier and one for the modulator. */
struct ComplexOscillatorCaches
{
    NoteIncrementCache carrier;
    NoteIncrementCache modulator;
};

/** What the render arm hands the tick for one voice and sample. */
struct ComplexOscillatorInputs
{
    /** By `complexOscillatorModule::Input`: PITCH and MOD P as notes (60 + 12 x a control value), the others
        as their cable values. */
    std::array<float, complexOscillatorModule::inputCount> values {};
    /** Bit k set when input k has a cable. */
    uint32_t patched = 0;
    /** Parameters read every sample: semitones -48..48 each, and Ext FM -1..1. */
    float tune = 0.0f;
    float modTune = -12.0f;
    float externalFm = 1.0f;
    /** Bit k set when output k is read (a cable, the editor or a probe); OUT and SQR are 0 otherwise. */
    uint32_t neededOutputs = ~0u;
    /** The module's display is being published, which also needs SQR. */
    bool displayActive = false;
};

/** The five outputs of one sample and the display values the face shows. */
struct ComplexOscillatorFrame
{
    /** By `complexOscillatorModule::Output`. */
    std::array<float, complexOscillatorModule::outputCount> outputs {};
    /** Display value 0: the carrier note - 60, semitones. */
    float carrierSemitones = 0.0f;
    /** Display value 1: the modulator note - 60 before its range. */
    float modulatorSemitones = 0.0f;
    /** Display values 3 to 6: the effective fold (with its modulation) and the controls in use. */
    float fold = 0.0f;
    float symmetry = 0.0f;
    float order = 0.0f;
    float index = 0.0f;
};

/** Routines of the complex oscillator that work on one voice's state. Audio thread except where noted. */
struct ComplexOscillator
{
    /** Any thread; the engine calls it whenever the module's parameters change. The settings from the
        module's parameter values: Mod Wave and Mod Range rounded to the nearest choice (ties to even, kept
        within the choices), everything else as it is. */
    static ComplexOscillatorSettings settingsFromModule (const float* parameterValues) noexcept;

    /** The modulator increment `b` locked to the carrier increment `a`: below the carrier it becomes a / n
        (n the nearest whole ratio, 1..8), at or above it n x a (n 1..8, never above 0.45 cycles per
        sample). Computed only when either increment changed since the last call. */
    static double lockedModulatorIncrement (ComplexOscillatorState& state, double a, double b) noexcept;

    /** The wavefolder: `x` (-1..1) plus the DC-blocked difference between the anti-aliased fold of the drive
        (9 x amount + 1) x x + 1.5 x amount x symmetry and x delayed by half a sample. `amount` 0..1 (0
        returns x and still keeps the history), `symmetry` -1..1. */
    static float fold (ComplexOscillatorState& state, float x, float amount, float symmetry) noexcept;
};

/** One sample of the modulator's wave for the Mod Wave choice (`complexOscillatorShape`): the triangle, the
    PolyBLEP saw and square, or the sine, each -1..1; `dt` the modulator increment. */
float complexOscillatorWave (double phase, int shape, double dt) noexcept;

/** Message thread (compile step). A fresh voice: phases, ratio lock and fold history at 0, and the DC
    blocker's coefficient for `sampleRate` (not finite or not above 0: 44100). */
void complexOscillatorPrepare (ComplexOscillatorState& state, double sampleRate) noexcept;

/** Audio thread; never allocates, locks or throws. One sample of one voice: the carrier sine at PITCH +
    Tune, through-zero FM from the modulator and the FM input, the modulated wavefolder blended with the
    harmonic morph by Order, and AM. `phaseModulator` and `syncHigh` are the voice's, `caches` the module's.
    The engine applies the bypass rule (all five outputs 0). */
ComplexOscillatorFrame complexOscillatorTick (ComplexOscillatorState& state,
                                              PhaseModulatorState& phaseModulator, bool& syncHigh,
                                              ComplexOscillatorCaches& caches,
                                              const ComplexOscillatorSettings& settings,
                                              const ComplexOscillatorInputs& inputs,
                                              double sampleRate) noexcept;
} // namespace nodewharf
