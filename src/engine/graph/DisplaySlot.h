#pragma once

#include "engine/graph/RelaxedAtomic.h"

#include <atomic>
#include <cstdint>

namespace nodewharf
{
/** The display part of a slot: what the renderer publishes for one module each block, inside the exchange's
    frame bracket. Every field is a relaxed atomic, so the canvas copies it (`DisplayFrame copy = slot;`)
    while a frame may be written and keeps the copy only when the frame sequence says it is whole. */
struct DisplayFrame
{
    /** Module id; 0 = empty slot. Always the first field. */
    RelaxedAtomic<int32_t> moduleId = 0;
    /** Per-kind status (playing, step, stage, percussion activity). */
    RelaxedAtomic<int32_t> statusValue = 0;
    /** Per-kind note. */
    RelaxedAtomic<int32_t> noteValue = 0;
    RelaxedAtomic<uint64_t> instanceToken = 0;
    RelaxedAtomic<int32_t> kind = 0;
    RelaxedAtomic<uint8_t> displayRequested = 0;
    /** Random module (18): its value history. */
    RelaxedAtomic<float> randomHistory[16] {};
    /** Advanced LFO (19): its drawn curve and the current curve value. */
    RelaxedAtomic<float> lfoCurve[128] {};
    RelaxedAtomic<float> lfoCurveValue = 0.0f;
    /** 1 for the visualizer; for the vintage scope, its capture is complete. */
    RelaxedAtomic<uint8_t> scopeValid = 0;
    /** Visualizer: inputs A to F, 128 samples each, oldest first; vintage scope: 256 X then 256 Y values. */
    RelaxedAtomic<float> traces[768] {};
    RelaxedAtomic<int32_t> voiceCount = 0;
    /** Per voice: output 0, display phase, display level, note, and status (0 idle, 1 sounding, 3 held). */
    RelaxedAtomic<float> voiceOutput[16] {};
    RelaxedAtomic<float> voicePhase[16] {};
    RelaxedAtomic<float> voiceLevel[16] {};
    RelaxedAtomic<int32_t> voiceNote[16] {};
    RelaxedAtomic<int32_t> voiceStatus[16] {};
    /** Random module: three values, two counters, and its two state flags in bits 0 and 1. */
    RelaxedAtomic<float> randomValues[3] {};
    RelaxedAtomic<int32_t> randomCounters[2] {};
    RelaxedAtomic<int32_t> randomFlags = 0;
    /** The outputs of the representative voice. */
    RelaxedAtomic<float> outputValues[35] {};
    /** Outputs metered in the last published block, with their smoothed RMS and held peak levels. */
    RelaxedAtomic<uint64_t> meteredMask = 0;
    RelaxedAtomic<float> outputRms[35] {};
    RelaxedAtomic<float> outputPeak[35] {};
    /** Filter response values (kinds 13, 14, 82, 85). */
    RelaxedAtomic<float> responseValues[6] {};
    RelaxedAtomic<float> cvMixerLevel = 0.0f;
    RelaxedAtomic<float> displayScalars[8] {};
    RelaxedAtomic<float> displayValues[32] {};
    /** Display peaks, or the channel meters of a mixer. */
    RelaxedAtomic<float> displayPeaks[16] {};
    RelaxedAtomic<float> phaseValue = 0.0f;
    RelaxedAtomic<float> levelValue = 0.0f;
    RelaxedAtomic<float> envelopeValue = 0.0f;
    RelaxedAtomic<float> peakLeft = 0.0f;
    RelaxedAtomic<float> peakRight = 0.0f;
    RelaxedAtomic<float> auxValue = 0.0f;
    RelaxedAtomic<float> peakThird = 0.0f;
    RelaxedAtomic<float> reductionValue = 0.0f;
    RelaxedAtomic<float> rmsLeft = 0.0f;
    RelaxedAtomic<float> rmsRight = 0.0f;
    /** The two 48-entry level histories, oldest first. */
    RelaxedAtomic<float> historyA[48] {};
    RelaxedAtomic<float> historyB[48] {};
    /** Output module: peak left, peak right, RMS left, RMS right. */
    RelaxedAtomic<float> busMeterSummary[4] {};
    /** Multi-out (75) with metering on, and its level per bus and channel (bus b channel c at 2b + c). */
    RelaxedAtomic<uint8_t> busMetersOn = 0;
    RelaxedAtomic<float> busPeak[18] {};
    RelaxedAtomic<float> busRms[18] {};
};

/** The grain part of a slot, guarded by the slot's own `grainSequence`; relaxed atomics like the frame. */
struct GrainPart
{
    /** Grains a grain part holds at most. */
    static constexpr int maximumGrains = 64;

    /** Module whose grains these are; 0 = none. */
    RelaxedAtomic<int32_t> grainModuleId = 0;
    /** Grain source value (active grains). */
    RelaxedAtomic<int32_t> grainSource = 0;
    RelaxedAtomic<uint64_t> grainInstanceToken = 0;
    /** Grains used, at most 64. */
    RelaxedAtomic<int64_t> grainCount = 0;
    /** One record of five floats per grain. */
    RelaxedAtomic<float> grains[maximumGrains][5] {};
    /** The peaks are valid when the level is above 0. */
    RelaxedAtomic<float> grainLevel = 0.0f;
    RelaxedAtomic<float> grainWindow[3] {};
    /** Waveform peaks of the grain source. */
    RelaxedAtomic<int32_t> peaks[128] {};
    /** Changes whenever `peaks` changed. */
    RelaxedAtomic<int32_t> peaksVersion = 0;
    /** Granular FX: 1 while its buffer is frozen, else 0. */
    RelaxedAtomic<uint64_t> grainExtra = 0;
};

/** The display data of the module at one position of the current program, written by the renderer once per
    block and copied by the canvas. The display part is guarded by the exchange's frame sequence; the grain
    part has a sequence counter of its own. A new slot is empty: module id 0 and zero contents. */
struct DisplaySlot : DisplayFrame, GrainPart
{
    /** Odd while the renderer changes the grain part. */
    std::atomic<int32_t> grainSequence { 0 };

    /** Set by the canvas: extra outputs to meter while the slot holds the same module; the renderer reads it
        and clears it when the slot changes module. Outside both brackets, since both sides write it. */
    std::atomic<uint64_t> meterRequestMask { 0 };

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
