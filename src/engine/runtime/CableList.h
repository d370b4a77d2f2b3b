#pragma once

#include "dsp/CableSample.h"
#include "engine/runtime/ModuleRuntime.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace nodewharf
{
struct RuntimeModule;
struct OutputColumn;

/** How a cable's value is taken from the voices of its source. */
enum class CableReadMode : int32_t
{
    /** The voice in `fixedVoice`. */
    fixedVoice = 0,
    /** The reader's own voice, limited to the source's voices. */
    readerVoice = 1,
    /** The sum of every source voice (control and audio). */
    sumOfVoices = 2,
    /** The source voice with the largest value above 0 (gate signals read by a mono control input). */
    loudestVoice = 3,
    /** Gate of the fixed voice, through hysteresis. */
    gateOfFixedVoice = 4,
    /** Gate that is open while any source voice is open. */
    gateOfAnyVoice = 5,
};

/** One cable as its destination voice sees it. Built by the compile step; the read fields are set per
    destination voice. */
struct RuntimeCable
{
    /** Voice-0 record of the source in the program; -1 until a source placed later is resolved. */
    int32_t sourceRecordIndex = -1;
    int32_t sourcePort = 0;
    int32_t sourceVoiceCount = 1;
    /** 0 audio, 1 control, 2 gate. */
    int32_t signalType = 0;
    int32_t sourceModuleId = 0;
    /** Low bytes of `sourcePort` and `sourceVoiceCount`, for comparing topologies. */
    uint8_t sourcePortByte = 0;
    uint8_t sourceVoiceByte = 0;
    uint64_t sourceInstanceToken = 0;
    /** Samples by which the read lags the source, 0 for none. */
    int32_t alignmentDelay = 0;
    /** The source output can carry a pair. */
    bool sourcePaired = false;
    /** A sequential switch's clock input fed by output 0 of an LFO or advanced LFO. */
    bool switchClockFromLfo = false;
    /** The cable closes a cycle: its source runs after the destination. */
    bool feedback = false;
    /** A user-flagged feedback cable with an audio end: mono values are held to -1..1. */
    bool clampToUnit = false;
    CableReadMode readMode = CableReadMode::fixedVoice;
    int32_t fixedVoice = 0;
    /** Cables into gate inputs only. */
    std::shared_ptr<GraphEngine::Runtime::GateInput> gateState;
};

/** The cables arriving at one input port of a record, with the fast paths the compile step worked out. */
struct CableList
{
    std::vector<RuntimeCable> cables;
    /** The largest `sourceVoiceCount` among the cables. */
    int32_t maxSourceVoices = 1;
    /** Non-zero when every cable is a plain, undelayed single-voice read: the number of cables. */
    int32_t directCount = 0;
    // Direct pointers are output columns (`RuntimeModule::outputColumns`), indexed by the program's current
    // row. A feedback cable is always delayed, so it never has one.

    /** `directCount` 1: the source output's column, whose rows are all mono. */
    const OutputColumn* direct = nullptr;
    /** `directCount` above 1: that many pointers to the sources' output columns. */
    const OutputColumn* const* directList = nullptr;
    /** One plain, undelayed single-voice cable from an output that can carry a pair: the source output's
        column, read without the general path. Null otherwise. */
    const OutputColumn* directPair = nullptr;
    /** One undelayed gate cable from a single voice's output that carries no pair, read through its
        hysteresis: the cable's gate flags and the source voice, with the source output's column in `direct`
        (`directCount` stays 0). Null otherwise. */
    GraphEngine::Runtime::GateInput* directGate = nullptr;
    int32_t directGateVoice = 0;
    /** One undelayed cable that sums every voice of a source output carrying no pair (a mono reader of a
        polyphonic source): the voices' columns, `summedCount` of them, summed as `directList` is
        (`directCount` stays 0, so the per-sample readers take the cable as before). Null otherwise. */
    const OutputColumn* const* summedColumns = nullptr;
    int32_t summedCount = 0;

    /** Same number of cables and, in order, the same source module, port, voice count and token (the
        ports and counts compared by their low bytes). */
    static bool sameTopology (const CableList& a, const CableList& b) noexcept;
};

/** What a snapshot switch reads at one of its trigger inputs (every port but 4). Only the first cable of
    the port is described. */
struct SnapshotTriggerEntry
{
    const CableList* list = nullptr;
    /** The source voice's record when the port has one cable that is neither delayed nor feedback. */
    const RuntimeModule* source = nullptr;
    GraphEngine::Runtime::GateInput* gateState = nullptr;
    int32_t sourcePort = 0;
    int32_t fixedVoice = 0;
    /** The source's voices for an any-voice gate read, else 1. */
    int32_t voicesToScan = 1;
    /** Port number for ports 0..3, one less above port 4. */
    int32_t snapshotIndex = 0;
};
} // namespace nodewharf
