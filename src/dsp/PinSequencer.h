#pragma once

#include "catalogue/entries/SequencerIndexes.h"

#include <array>
#include <cstdint>

namespace nodewharf
{
/** The DIGITIMER's "pulse" choices per lane: level outputs first, then the synthesised voices. */
namespace pinPulse
{
constexpr int gate = 0;
constexpr int trigger = 1;
constexpr int ratchet2 = 2;
constexpr int ratchet4 = 3;
constexpr int sinePing = 4;
constexpr int metalTick = 5;
constexpr int noiseClick = 6;
} // namespace pinPulse

/** The short percussive voice a lane plays on its pinned steps: sine ping, metal tick or noise click. */
struct PulseVoice
{
    double sampleRate = 48000.0;
    double envelope = 0.0;
    double fadeIn = 0.0;
    /** Per-sample factor of the 0.7 ms click ramps. */
    double clickCoefficient = 0.0;
    double envelopeCoefficient = 0.0;
    /** Decay value `envelopeCoefficient` was made for; -1 forces the next `setDecay`. */
    float lastDecay = -1.0f;
    double lowpass1Coefficient = 0.0;
    double lowpass2Coefficient = 0.0;
    double lowpass1 = 0.0;
    double lowpass2 = 0.0;
    /** The previous sound fading out after a retrigger. */
    double fadeOut = 0.0;
    double lastOutput = 0.0;
    std::array<double, 4> partialPhases {};
    std::array<double, 4> partialIncrements {};
    uint32_t seed = 1;
    uint32_t noiseState = 1;
    int32_t voiceType = pinPulse::sinePing;

    /** Audio thread. Recomputes `envelopeCoefficient` (60 dB over a time between the voice type's short
        and long decay) when `decay` differs from the one last used. */
    void setDecay (float decay) noexcept;

    /** Audio thread. Silences the voice: envelope, ramps, filters, last output and phases cleared. */
    void reset() noexcept;
};

/** The five outputs of one sample: lanes A to D, then MIX. */
using PinSequencerFrame = std::array<float, pinSequencer4030Module::outputCount>;

/** State of one voice of a DIGITIMER module (kind 56): four free-running lanes of 16 pins, each with its
    step timing from the tempo hand-over and a pulse voice. Plain and copyable; no heap. */
struct PinSequencerState
{
    static constexpr int laneCount = pinSequencer4030Module::laneCount;

    struct Lane
    {
        /** Steps per sample. */
        double increment = 0.0;
        /** Part of a step (or ratchet) the level stays high, less 1e-10. */
        double width = 0.0;
        int32_t pulseType = pinPulse::gate;
        int32_t ratchetCount = 1;
    };

    std::array<Lane, laneCount> lanes {};
    /** Last Decay value used, clamped 0.1..0.9; -1 before the first hand-over. */
    double decayParameter = -1.0;
    /** Trigger and ratchet pulse length in ms: 1 at Decay 0.1, 40 at 0.9. */
    double pulseMilliseconds = 0.0;
    /** Current step per lane, -1 before the first. */
    std::array<int32_t, laneCount> steps { -1, -1, -1, -1 };
    /** Completed passes per lane, 0..9999. */
    std::array<int32_t, laneCount> cycleCounters {};
    std::array<double, laneCount> phases {};
    double sampleRate = 48000.0;
    bool lastReset = false;
    std::array<uint32_t, laneCount> laneSeeds { 4030u, 7919u, 12007u, 16001u };
    std::array<PulseVoice, laneCount> voices {};

    /** Audio thread (the engine's tempo hand-over, and once after every compile). Works out each lane's
        step increment, pulse type, ratchet count and width from `parameters` (the module's 86 values) at
        `tempo` beats per minute (not finite or not above 0 counts as 120). */
    void setTempo (const float* parameters, double tempo) noexcept;
};

/** Message thread (compile step). Fresh defaults at `sampleRate` (an invalid rate counts as 44100), the
    lanes' noise seeded from `seed` (module id x 4030 + voice index x 7919), then `pinSequencerReset`. */
void pinSequencerPrepare (PinSequencerState& state, double sampleRate, uint32_t seed) noexcept;

/** Audio thread. Every lane back before its first step, counters and phases 0, voices silent and their
    noise restarted. */
void pinSequencerReset (PinSequencerState& state) noexcept;

/** Audio thread; never allocates, locks or throws. One sample: `parameters` are the module's 86 values; a
    rising `resetHigh` or `resetRequest` resets first; `bypassed` or Transport Stop silences the voices and
    outputs zeros without moving the steps. */
PinSequencerFrame pinSequencerTick (PinSequencerState& state, const float* parameters, bool resetHigh,
                                    bool resetRequest, bool bypassed) noexcept;

/** Audio thread. `pinSequencerTick` over `n` samples, not bypassed: `reset` holds the RESET levels (null:
    low, above 0.5 high) and `resetRequest` applies to the first sample; the outputs go to `lanes[0..3]`
    and `mix`. Bit for bit the ticks run `n` times. */
void pinSequencerProcessBlock (PinSequencerState& state, const float* parameters, const float* reset,
                               bool resetRequest, float* const* lanes, float* mix, int n) noexcept;
} // namespace nodewharf
