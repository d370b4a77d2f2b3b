#pragma once

#include "dsp/LiveFormantCorrector.h"
#include "dsp/LivePitchShifter.h"
#include "dsp/QualityPitchShifter.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace nodewharf
{
/** Modes of the pitch shifter, as `qualityModeFromParam` gives them. */
namespace pitchShifterMode
{
constexpr uint32_t live = 0;
constexpr uint32_t quality = 1;
constexpr uint32_t balanced = 2;
} // namespace pitchShifterMode

/** State of one pitch shifter: the engines of its mode (fixed when prepared), the dry delay of the spectral
    modes and the module's glides. Owns its buffers. */
struct PitchShifterState
{
    uint32_t mode = pitchShifterMode::live;
    LivePitchShifter live;
    LiveFormantCorrector liveFormants;
    QualityPitchShifter quality;
    /** The dry path of the spectral modes, as long as their latency. */
    std::vector<StereoFrame> dryDelay;
    uint64_t dryPos = 0;
    /** 5 ms one-pole of the transposition, the mix and the formant shift. */
    float smoothingCoefficient = 0.0f;
    /** The Live engine fades in and out over 12 ms. */
    float liveFadeStep = 0.0f;
    float smoothedSemitones = 0.0f;
    /** The transposition last given to the Live shifter. */
    float liveSemitones = 0.0f;
    float smoothedMix = 0.0f;
    float liveFade = 0.0f;
    float smoothedFormantShift = 0.0f;
    /** False until the first sample after prepare or reset. */
    bool started = false;
};

/** Message thread; allocates. Prepares the engines of `mode` (0 Live, 1 Quality, 2 Balanced; others count
    as Balanced) for `sampleRate` (not finite or not above 0: 44100). The spectral modes adopt `shared` when
    it was made for this rate and mode, else build their own; Live ignores it. */
void pitchShifterPrepare (PitchShifterState& state, double sampleRate, uint32_t mode,
                          std::shared_ptr<const QualityPitchShifter::Setup> shared);

/** Audio thread; never allocates, locks or throws. One frame: `semitones` the transposition with fine tune
    (-25..25), `mix` 0..1 and `formantShift` in semitones (0 when formants are off). Live mode has no
    latency; the spectral modes output their input `pitchShifterLatency` samples late, dry and wet alike.
    Inputs and settings that are not finite count as 0. */
StereoFrame pitchShifterTick (PitchShifterState& state, float left, float right, float semitones,
                              bool preserveFormants, float mix, float formantShift) noexcept;

/** Audio thread. `n` frames with the settings held for the block: the same output, bit for bit, as `n`
    ticks. `outL` and `outR` may be `inL` and `inR`. */
void pitchShifterProcessBlock (PitchShifterState& state, const float* inL, const float* inR, float semitones,
                               bool preserveFormants, float mix, float formantShift, float* outL, float* outR,
                               int n) noexcept;

/** Audio thread. The module's reset: nothing before the first sample since prepare or the last reset;
    otherwise the engines of the mode start afresh (the spectral modes with a silent dry delay) and the next
    tick takes its settings at once. */
void pitchShifterReset (PitchShifterState& state) noexcept;
} // namespace nodewharf
