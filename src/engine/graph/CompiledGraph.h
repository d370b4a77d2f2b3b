#pragma once

#include "engine/graph/CompensationStatus.h"
#include "engine/runtime/RuntimeModule.h"

#include <array>
#include <memory>
#include <vector>

namespace nodewharf
{
/** An (entry, output) that owns a delay history. */
struct HistoryRef
{
    int64_t entry = 0;
    int64_t output = 0;
};

/** The product of one compile: the header the renderer needs for a whole block and the module voices in
    evaluation order. Built on the message thread; after publication only the audio thread touches it, until
    it is retired and freed on the message thread. Owned by plain pointer by exactly one of the engine's
    pending slot, current program or retired list. */
struct CompiledGraph
{
    /** One record per module voice, modules in evaluation order, the voices of one module adjacent. */
    std::vector<RuntimeModule> entries;
    /** Runs of pointers to source output columns for inputs fed by several plain cables. */
    std::vector<const OutputColumn*> slotPointers;
    /** The output columns of every record. */
    std::vector<OutputColumn> outputArena;
    /** Renderer: the row of the output columns that cables read now, the sample's place in its sub-block.
        Every undelayed cable's source is evaluated before its reader in a sample (a feedback delay reads
        its inputs after every record), so that row is always written when it is read. */
    int32_t outputRow = 0;
    /** First entries of the step sequencers, euclidean sequencers and pattern builders. */
    std::vector<int64_t> sequencerEntries;
    /** First entry of each placed module, sorted ascending by module id. */
    std::vector<int64_t> moduleIndex;
    /** Voice entries of polyphonic feedback sources that no arpeggiator drives. */
    std::vector<int64_t> voiceList;
    /** Every (entry, output) that owns a delay history, by entry. */
    std::vector<HistoryRef> historyList;
    /** Effect edition: the host input's left and right channel delayed by the rack latency; else null. */
    std::array<std::shared_ptr<HostAlignmentDelay<float>>, 2> alignmentDelays;
    /** Effect edition: every Audio Output that is not bypassed mixes the host's main input in at its Mix, and
        the alignment delays exist when the rack has latency. */
    bool mixesMainInput = false;

    /** Per module position: Host buffer size plus plug-in latency, or 0. */
    std::array<int32_t, maxModules> hostLatencies {};
    int outputBusMask = 1;
    CompensationStatus compensation;
    /** Beats per minute. */
    double tempo = 120.0;
    int voices = 1;
    /** Number of placed modules. */
    int moduleCount = 0;
    /** Hz per MIDI note. */
    std::array<double, 128> pitchTable {};
    /** Semitones of each note away from 12-tone equal temperament. */
    std::array<float, 128> tuningOffsets {};
    bool mtsEsp = false;
    /** A MIDI output module that is not bypassed exists. */
    bool hasMidiOutput = false;
    /** A tilt or motion module that is not bypassed reads the device. */
    bool motionSensorsWanted = false;
    /** MIDI channels feeding mono MIDI In modules, by key priority (Last, Lowest, Highest). */
    std::array<int32_t, 3> channelMasks {};

    /** The engine's morph counter when this program carried a new morph. */
    uint64_t morphSerial = 0;
    int64_t documentMorphSerial = 0;
    /** Milliseconds. */
    float morphTime = 0.0f;
    int morphFromSnapshot = -1;
    int morphToSnapshot = -1;
    /** The snapshot switch that started the morph, 0 for none, and its token. */
    int32_t morphModuleId = 0;
    uint64_t morphModuleToken = 0;

    /** Link of the engine's retired list. */
    CompiledGraph* nextRetired = nullptr;

    /** Message thread; allocates (failure throws). A new program with the defaults: tempo 120, one voice,
        the equal-tempered pitch table at A4 = 440 Hz, and the engine's output-bus mask. */
    static std::unique_ptr<CompiledGraph> create (int outputBusMask);
};

/** Message thread. Destroys a program, releasing its references to shared states; null does nothing. */
void deleteCompiledGraph (CompiledGraph* graph) noexcept;

/** Message thread. Moves every processing state of `graph` that holds a hosted plug-in into `hosted`, then
    deletes the graph (also when moving fails); null does nothing. */
void collectHostedPlugins (GraphEngine::HostedStateList& hosted, CompiledGraph* graph);

/** Fills `offsets` with each note's distance in semitones from 12-tone equal temperament: 0 where the
    table's frequency is not above 0 or equals the equal-tempered one. */
void fillTuningOffsets (const std::array<double, 128>& pitchTable, std::array<float, 128>& offsets);
} // namespace nodewharf
