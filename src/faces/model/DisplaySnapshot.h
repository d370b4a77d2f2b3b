#pragma once

#include <array>
#include <cstdint>

namespace nodewharf
{
/** One module's live display values as the faces read them: a plain record, copied whole from the engine's
    display exchange once per canvas tick. Each face reads only the fields its kind publishes (the kind's
    display payload); the others hold whatever the engine last left there. While `moduleId` is 0 there is no
    live data and no other field may be trusted. */
struct ModuleDisplaySnapshot
{
    int32_t moduleId = 0;
    /** Envelope stage (ADSR: 1 attack, 2 decay, 3 sustain, 4 release; DAHD: 1 attack, 2 hold, 3 decay,
        4 delay), playing flag, current step (-1 before the first) or the kind's own state word. */
    int32_t state = 0;
    int32_t note = 60;
    /** Running phase 0..1 of the oscillators and LFOs, or a running value of the kind's processing. */
    float position = 0.0f;
    /** Present value of the first output. */
    float output = 0.0f;
    /** Progress 0..1 through the current envelope stage. */
    float progress = 0.0f;
    float peakLeft = 0.0f, peakRight = 0.0f;
    float auxValue = 0.0f;
    float peakAux = 0.0f;
    float meterValue = 0.0f;
    float rmsLeft = 0.0f, rmsRight = 0.0f;
    /** Two histories of a kind-specific value, oldest first. */
    std::array<float, 48> historyA {}, historyB {};
    /** Peak left, peak right, level left, level right of the output modules. */
    std::array<float, 4> outputMeters {};
    /** Audio Multi Out: peaks and levels of its 9 stereo buses, left and right in turn. */
    std::array<float, 18> busPeaks {}, busLevels {};
    /** Present value of each output socket. */
    std::array<float, 35> outputValues {};
    std::array<float, 6> filterValues {};
    float mixValue = 0.0f;
    /** Up to 8 kind-specific live values (most effects: their parameters 0 to 7). */
    std::array<float, 8> inputValues {};
    /** Element k is the live value of the parameter that input k modulates. */
    std::array<float, 32> stepValues {};
    /** Mixer channel meters, per-button or per-tap activity. */
    std::array<float, 16> channelMeters {};
    /** Random module: its step values, present values and states. */
    std::array<float, 16> randomValues {};
    float randomA = 0.0f, randomB = 0.0f;
    float randomC = 2.0f;
    int32_t randomD = -1;
    int32_t randomE = 0;
    bool randomFlagA = false, randomFlagB = false;
    /** Advanced LFO: its drawn curve and present curve value. */
    std::array<float, 128> curve {};
    float curveValue = 0.0f;
    /** The three traces hold data; without it they are all zero. */
    bool hasTraces = false;
    std::array<float, 256> traceA {}, traceB {}, traceC {};
    int32_t voiceCount = 1;
    std::array<float, 16> voiceOutput {}, voicePosition {}, voiceValue {};
    std::array<int32_t, 16> voiceNote {};
    /** Per voice: 0 idle, 1 sounding, 3 sounding with its gate held. */
    std::array<int32_t, 16> voiceState {};
    /** Instance token of the module record the data was computed for. */
    uint64_t instanceToken = 0;
};

/** The shared empty snapshot with the declared defaults; lookups that find no live record return it. */
const ModuleDisplaySnapshot& emptyModuleDisplaySnapshot();

/** The newest samples of one analysis ring. */
struct AnalysisSnapshot
{
    static constexpr int capacity = 2048;

    /** The newest samples in time order, ending at the last element; zeros before them. */
    std::array<float, capacity> samples {};
    /** The ring's sequence at the copy (even). */
    int32_t sequence = 0;
    /** Changes whenever the ring was attached to another signal source. */
    uint64_t sourceTag = 0;
};

/** One live grain. Positions are 0..1 of the source for the Granular Oscillator and milliseconds before now
    for the Granular FX. */
struct GrainEntry
{
    float start = 0.0f, position = 0.0f, end = 0.0f;
    /** -1 left to +1 right. */
    float pan = 0.0f;
    /** Present window gain 0..1. */
    float amplitude = 0.0f;
};

/** The live grains of one Granular Oscillator or Granular FX. */
struct GrainSnapshot
{
    static constexpr int maximumGrains = 64;

    int32_t moduleId = 0;
    /** Grains sounding in all voices. */
    int32_t activeGrains = 0;
    /** The display slot it was read from, -1 for none. */
    int32_t slotIndex = -1;
    /** Valid entries of `grains`. */
    uint64_t grainCount = 0;
    int32_t sequence = 0;
    /** Changes whenever the engine wrote new peaks. */
    int32_t peaksVersion = 0;
    std::array<GrainEntry, maximumGrains> grains {};
    /** Granular FX: its window's start (its lookback) and grain length, in milliseconds. */
    float windowStartMs = 0.0f, windowLengthMs = 0.0f;
    /** Granular FX: the time span shown (250, 500, 1000 or 2000 ms); 0 for the Granular Oscillator, whose
        `peaks` stay empty. */
    float windowSpanMs = 0.0f;
    /** Granular FX: freeze is on. */
    bool windowFlag = false;
    /** Granular FX: peak envelope of the recent input across the window, 0..1. */
    std::array<float, 128> peaks {};
};
} // namespace nodewharf
