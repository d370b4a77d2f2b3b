#pragma once

#include <atomic>
#include <cstdint>

namespace nodewharf
{
/** The display data of the module at one position of the current program, written by the renderer once per
    block and copied by the canvas. The display part is guarded by the exchange's frame sequence; the grain
    part has a sequence counter of its own. A new slot is empty: module id 0 and zero contents. */
struct DisplaySlot
{
    /** Grains a grain part holds at most. */
    static constexpr int maximumGrains = 64;

    // Display part, inside the frame bracket.

    /** Module id; 0 = empty slot. Always the first field. */
    int32_t moduleId = 0;
    /** Per-kind status (playing, step, stage, percussion activity). */
    int32_t statusValue = 0;
    /** Per-kind note. */
    int32_t noteValue = 0;
    uint64_t instanceToken = 0;
    int32_t kind = 0;
    uint8_t displayRequested = 0;
    /** Random module (18): its value history. */
    float randomHistory[16] {};
    /** Advanced LFO (19): its drawn curve and the current curve value. */
    float lfoCurve[128] {};
    float lfoCurveValue = 0.0f;
    /** 1 for the visualizer; for the vintage scope, its capture is complete. */
    uint8_t scopeValid = 0;
    /** Visualizer: inputs A to F, 128 samples each, oldest first; vintage scope: 256 X then 256 Y values. */
    float traces[768] {};
    int32_t voiceCount = 0;
    /** Per voice: output 0, display phase, display level, note, and status (0 idle, 1 sounding, 3 held). */
    float voiceOutput[16] {};
    float voicePhase[16] {};
    float voiceLevel[16] {};
    int32_t voiceNote[16] {};
    int32_t voiceStatus[16] {};
    /** Random module: three values, two counters, and its two state flags in bits 0 and 1. */
    float randomValues[3] {};
    int32_t randomCounters[2] {};
    int32_t randomFlags = 0;
    /** The outputs of the representative voice. */
    float outputValues[35] {};
    /** Set by the canvas: extra outputs to meter while the slot holds the same module; the renderer only
        clears it. */
    uint64_t meterRequestMask = 0;
    /** Outputs metered in the last published block, with their smoothed RMS and held peak levels. */
    uint64_t meteredMask = 0;
    float outputRms[35] {};
    float outputPeak[35] {};
    /** Filter response values (kinds 13, 14, 82, 85). */
    float responseValues[6] {};
    float cvMixerLevel = 0.0f;
    float displayScalars[8] {};
    float displayValues[32] {};
    /** Display peaks, or the channel meters of a mixer. */
    float displayPeaks[16] {};
    float phaseValue = 0.0f;
    float levelValue = 0.0f;
    float envelopeValue = 0.0f;
    float peakLeft = 0.0f, peakRight = 0.0f;
    float auxValue = 0.0f;
    float peakThird = 0.0f;
    float reductionValue = 0.0f;
    float rmsLeft = 0.0f, rmsRight = 0.0f;
    /** The two 48-entry level histories, oldest first. */
    float historyA[48] {};
    float historyB[48] {};
    /** Output module: peak left, peak right, RMS left, RMS right. */
    float busMeterSummary[4] {};
    /** Multi-out (75) with metering on, and its level per bus and channel (bus b channel c at 2b + c). */
    uint8_t busMetersOn = 0;
    float busPeak[18] {};
    float busRms[18] {};

    // Grain part, inside its own bracket.

    /** Odd while the renderer changes the grain part. */
    std::atomic<int32_t> grainSequence { 0 };
    /** Module whose grains these are; 0 = none. */
    int32_t grainModuleId = 0;
    /** Grain source value (active grains). */
    int32_t grainSource = 0;
    uint64_t grainInstanceToken = 0;
    /** Grains used, at most 64. */
    int64_t grainCount = 0;
    /** One record of five floats per grain. */
    float grains[maximumGrains][5] {};
    /** The peaks are valid when the level is above 0. */
    float grainLevel = 0.0f;
    float grainWindow[3] {};
    /** Waveform peaks of the grain source. */
    int32_t peaks[128] {};
    /** Changes whenever `peaks` changed. */
    int32_t peaksVersion = 0;
    uint64_t grainExtra = 0;

    /** Renderer only: samples until the grain part is published again. */
    int32_t grainCountdown = 0;

    /** Audio thread. Opens a change of the grain part. */
    void beginGrainWrite() noexcept;
    /** Audio thread. Closes a change of the grain part. */
    void endGrainWrite() noexcept;
    /** Audio thread. When the grain part names a module, forgets it in a bracket of its own. */
    void releaseGrainPart() noexcept;
};
} // namespace nodewharf
