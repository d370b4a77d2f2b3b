#pragma once

#include "document/PatchLimits.h"

#include <array>
#include <cstdint>

namespace nodewharf
{
/** One linear ramp of the renderer's smoothed parameters. Audio thread. */
struct ParameterRamp
{
    float current = 0.0f;
    float target = 0.0f;
    float step = 0.0f;
    int32_t stepsLeft = 0;
    bool initialised = false;
};

/** Levels of an output or sidechain-input module (kinds 9, 62) for its face: held peaks and smoothed mean
    squares, linear. */
struct OutputMeterState
{
    float peakLeft = 0.0f, peakRight = 0.0f;
    float meanSquareLeft = 0.0f, meanSquareRight = 0.0f;
};

/** What the renderer keeps in a module voice's processing state besides its kernels: the values its kind
    code leaves for the face, the voice's note bookkeeping and the per-parameter ramps. Lives in
    `GraphEngine::Runtime`, so it survives every recompile that keeps the state. Audio thread. */
struct VoiceRenderState
{
    /** Set through the module's display-value helper on the sample the module publishes. */
    std::array<float, 32> displayValues {};
    /** Written by the kind code on every sample. */
    std::array<float, 8> displayScalars {};
    /** Peak-held values; the first `displayPeakCount` are published and then decayed. */
    std::array<float, 16> displayPeaks {};
    int32_t displayPeakCount = 0;
    /** Two level histories with a common write position, and the samples counted towards the next entry. */
    std::array<float, 48> historyA {};
    std::array<float, 48> historyB {};
    int32_t historyPosition = 0;
    int32_t historySamples = 0;
    /** Oscillators, LFO, noise and ring modulator: phase in cycles; the others: a position 0..1. */
    double displayPhase = 0.0;
    float displayPosition = 0.0f;
    /** Words the faces read: the voice's note, the kind's stage, level and two more. */
    int32_t note = 0;
    int32_t stageWord = 0;
    float levelWord = 0.0f;
    float auxWord = 0.0f;
    float reductionWord = 0.0f;
    OutputMeterState outputMeter;

    /** Note serial of the voice's note when the module last saw it. */
    uint64_t voiceSerial = 0;
    /** The voice went silent and the state was cleared for it. */
    bool silenced = false;
    /** Percussion: a trigger from the face waiting for the arm, 1 plain or 2 accented; 0 none. */
    int32_t pendingTrigger = 0;
    /** Note flags the kind code sets and a new note clears. */
    std::array<bool, 3> noteFlags {};

    /** One ramp per module value, over `rampLength` samples. */
    std::array<ParameterRamp, maxParameterValues> parameterRamps {};
    int32_t rampLength = 0;
};
} // namespace nodewharf
