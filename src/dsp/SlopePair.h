#pragma once

#include "catalogue/entries/ModulationIndexes.h"
#include "dsp/CableSample.h"
#include "dsp/ClockPosition.h"

#include <array>
#include <cstdint>

namespace nodewharf
{
/** The slope pair's choices, as its parameters store them. */
namespace slopeMode
{
constexpr int cycle = 0;
constexpr int trigger = 1;
constexpr int gate = 2;
constexpr int slew = 3;
} // namespace slopeMode

namespace slopeLink
{
constexpr int parallel = 0;
constexpr int cascade = 1;
constexpr int alternate = 2;
} // namespace slopeLink

namespace slopeCombine
{
constexpr int blend = 0;
constexpr int sum = 1;
constexpr int difference = 2;
constexpr int maximum = 3;
constexpr int minimum = 4;
constexpr int multiply = 5;
} // namespace slopeCombine

/** Stages of a slope. */
namespace slopeStage
{
constexpr int32_t idle = 0;
constexpr int32_t rising = 1;
constexpr int32_t falling = 2;
constexpr int32_t holding = 3;
} // namespace slopeStage

/** One voice of the slope pair (kind 24): two rise-and-fall contours, A and B, cycling, triggered, gated or
    slewing, linked in parallel, in cascade or in turns, with their levels and the END B pulse. Plain. */
struct SlopePairState
{
    struct Slope
    {
        /** Position within the segment, 0..1. */
        double phase = 0.0;
        /** The contour 0..1, or the followed input in Slew mode. */
        float value = 0.0f;
        float segmentStart = 0.0f;
        /** While following a stereo (note) input in Slew mode: the companion value of its right side. */
        float followValue = 0.0f;
        bool following = false;
        int32_t stage = slopeStage::idle;
        /** -1 before the first tick. */
        int32_t mode = -1;
        /** The trigger level for the edge test, and for the Gate test. */
        bool triggerWasHigh = false;
        bool gateWasHigh = false;
        /** Time past the end of a fall, carried into the next rise (in rise lengths). */
        double endCarry = 0.0;
        bool syncStarted = false;
        int64_t syncCycleIndex = 0;
        /** The segment times and per-sample steps of the last rate and rise, recomputed when they change. */
        double lastRate = -1.0;
        float lastRise = -1.0f;
        double riseTime = 0.0, fallTime = 0.0, riseStep = 0.0, fallStep = 0.0;
    };

    /** What the face shows. */
    struct Display
    {
        int32_t stageA = 0, stageB = 0;
        float phaseA = 0.0f, phaseB = 0.0f;
        float shownA = 0.0f, shownB = 0.0f, shownComb = 0.0f;
        /** Bit 0: A follows a stereo input; bit 1: B does. */
        int32_t followFlags = 0;
    };

    /** What a slope reads of the parameters: its mode, rise and curve limited, its ratio and its rate. */
    struct SlopeSettings
    {
        int32_t mode = 0;
        float rise = 0.5f, curve = 0.0f;
        double rate = 1.0, ratio = 1.0;
    };

    /** The settings of the parameter values last seen, made again only when a value changes: the choices
        are rounded and the rates limited once per change, not per sample. */
    struct Settings
    {
        std::array<float, slopePairModule::paramCount> from {};
        bool made = false;
        std::array<SlopeSettings, 2> slopes {};
        int32_t link = 0, combine = 0;
    };

    std::array<Slope, 2> slopes {};
    Settings settings;
    double sampleRate = 44100.0;
    /** Levels, gliding toward their parameters over 5 ms. */
    float levelA = 1.0f, levelB = 1.0f;
    float levelCoefficient = 0.0f;
    bool levelsInitialised = false;
    bool startRequestA = false, startRequestB = false;
    /** -1 before the first tick. */
    int32_t link = -1;
    int32_t endPulseSamples = 0;
    Display display;
};

/** Outputs A, B and COMB as cable samples (left the output, right its shown value, stereo while a channel
    follows a stereo input), and END B. */
struct SlopePairOutputs
{
    CableSample a, b, comb;
    float endB = 0.0f;
};

/** Message thread (compile step). Both slopes reset, levels 1, the 5 ms level glide at `sampleRate` (an
    invalid rate counts as 44100 Hz). */
void slopePairPrepare (SlopePairState& state, double sampleRate) noexcept;

/** Audio thread; never allocates, locks or throws. One sample from the module's 14 parameter values (rate
    already modulated by SPEED and limited, or synced), the two inputs as cable samples, the trigger and
    HOLD levels (high above 0.5, compared by the arm), and the position in cycles while synced cycling
    applies (sync on, no trigger cable, one voice), else null. */
SlopePairOutputs slopePairTick (SlopePairState& state, const float* parameters, const CableSample& inA,
                                const CableSample& inB, bool triggerA, bool triggerB, bool hold,
                                const ClockPosition* syncPosition) noexcept;

/** Audio thread. A voice's new note: both slopes forget their remembered triggers. */
void clearSlopePairTriggers (SlopePairState& state) noexcept;

/** Audio thread. `slopePairTick` over `n` samples with fixed parameter values: the inputs as cable samples,
    trigger and HOLD levels (high above 0.5), `positions` one per sample while synced cycling applies, else
    null. */
void slopePairProcessBlock (SlopePairState& state, const float* parameters, const CableSample* inA,
                            const CableSample* inB, const float* triggerA, const float* triggerB,
                            const float* hold, const ClockPosition* positions, SlopePairOutputs* out,
                            int n) noexcept;
} // namespace nodewharf
