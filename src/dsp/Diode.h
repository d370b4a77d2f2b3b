#pragma once

#include "dsp/HalfbandOversampler.h"

#include <array>
#include <cstdint>

namespace nodewharf
{
/** Diode models of the Diode Type parameter. Stored in patches; never change. */
enum class DiodeType : int32_t
{
    n4148,
    n4002,
    n34,
    bat54
};
constexpr int diodeTypeCount = 4;

/** The engine's render quality, 0..2: the core runs at 2, 8 or 16 times the rate. */
constexpr int diodeSlotCount = 3;

/** One oversampling grade of the Diode: a resistor-capacitor lowpass loaded by one diode, solved exactly
    per oversampled sample with the Wright omega function, then a 20 Hz highpass. Plain value. */
struct DiodeSlot
{
    /** Up stages use state records 0..k-1, down stages 4..3+k. */
    static constexpr int stageRecords = 8;

    /** Only channel 0 runs while set; cleared for good once the driven inputs differ. */
    bool mono = true;
    std::array<double, 2> capState {};
    std::array<float, 2> hpState {};
    /** The oversampling factor is 2^exponent. */
    int64_t exponent = 1;
    const HalfbandDesigns* designs = nullptr;
    std::array<std::array<HalfbandStageState, stageRecords>, 2> halfband {};
    double osRate = 44100.0;
    double G = 0.0;
    double invNVt = 0.0, nVt = 0.0;
    double a = 0.0, logAB = 0.0;
    float hpCoeff = 0.0f;
    float lastCutoff = 0.0f;
    int lastType = -1;
    /** The meter's floor, the largest omega of the current block and the decaying meter level. */
    float restW = 0.0f, peakW = 0.0f, meterValue = 0.0f;

    /** Audio thread. Recomputes the constants when the type (0..3) or the cutoff (Hz) changed. */
    void setParameter (int type, float cutoff) noexcept;
    /** Audio thread. One stereo frame in place: driven, oversampled, solved, highpassed and decimated. */
    void process (float& left, float& right, float driveGain, bool metering) noexcept;
    /** Audio thread. One sample of `channel` up to 2^k samples, and 2^k samples back down to one. */
    void upsample (int channel, float x, float* out) noexcept;
    float downsample (int channel, float* in) noexcept;
};

/** State of one Diode: a slot per render quality, crossfaded over 2 ms when the quality changes. */
struct DiodeState
{
    std::array<DiodeSlot, diodeSlotCount> slots;
    std::array<float, 2> scratch {};
    int64_t activeSlot = 1, previousSlot = 1;
    int crossfadeLength = 1;
    int crossfadeCountdown = 0;

    DiodeState();
};

/** Any thread. The slot constructor: a factor of 2^`k`, every state 0. */
void diodeInit (DiodeSlot& slot, int k);

/** Message thread. Prepares every slot for `sampleRate` (not finite or not above 0: 44100), `type` 0..3 and
    `cutoff` in Hz, and starts on `renderQuality` 0..2. Silence comes out as exact silence from the first
    sample. */
void diodePrepare (DiodeState& state, double sampleRate, int type, float cutoff, int renderQuality);

/** Message thread. One slot's part of the prepare. */
void diodeSlotSetup (DiodeSlot& slot, double sampleRate, int type, float cutoff);

/** Audio thread. One solver step on an oversampled sample `x` with capacitor state `s` (moved on): the
    capacitor voltage V; `w` receives the omega value (the meter's measure of conduction). */
double diodeSolve (const DiodeSlot& slot, double& s, float x, float& w) noexcept;

/** Audio thread; never allocates. One stereo frame in place, after the drive gain (linear). */
void diodeTick (DiodeState& state, float& left, float& right, float driveGain, bool displayActive) noexcept;

/** Audio thread. `n` frames with a constant drive gain; the same as `n` ticks. */
void diodeProcessBlock (DiodeState& state, float driveGain, bool displayActive, const float* inL,
                        const float* inR, float* outL, float* outR, int n) noexcept;

/** Any thread. Single-precision approximations used by the solver. */
float wrightOmega (float x) noexcept;
float fastExp (float x) noexcept;

namespace Diode
{
/** Audio thread, at every block start: switches to `renderQuality` (crossfading over 2 ms, unless a
    crossfade still runs) and applies type and cutoff. */
void switchSettings (DiodeState& state, int renderQuality, int type, float cutoff,
                     bool displayActive) noexcept;

/** Audio thread. Applies type and cutoff to the active slot, and to the previous one while crossfading. */
void setParameter (DiodeState& state, int type, float cutoff) noexcept;

/** Audio thread, once per block for the display: the decaying conduction level of the active slot. */
float meterLevel (DiodeState& state, float decay) noexcept;
} // namespace Diode
} // namespace nodewharf
