#pragma once

#include "catalogue/KindTraits.h"
#include "catalogue/entries/CountedIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "document/RecordHelpers.h"
#include "dsp/CableSample.h"
#include "engine/graph/GateButton.h"
#include "engine/kinds/ControllerFields.h"
#include "engine/kinds/DelayFields.h"
#include "engine/kinds/DistortionFields.h"
#include "engine/kinds/FilterFields.h"
#include "engine/kinds/HostIoFields.h"
#include "engine/kinds/MixerFields.h"
#include "engine/kinds/ModulationEffectFields.h"
#include "engine/kinds/ModulatorFields.h"
#include "engine/kinds/NoteFields.h"
#include "engine/kinds/OscillatorFields.h"
#include "engine/kinds/PitchFields.h"
#include "engine/kinds/ReverbFields.h"
#include "engine/kinds/SequencerFields.h"
#include "engine/runtime/CableList.h"
#include "engine/runtime/HostAlignmentDelay.h"

#include <bitset>
#include <cmath>

namespace nodewharf
{
/** Outputs a record can hold; output masks use bits 0..34. */
constexpr int maxModuleOutputs = 35;
/** Samples the renderer evaluates a record for in one go, at most: a host block is cut into sub-blocks of
    this length or less. Longer spans share each record's setup among more samples; at 256 the columns and
    span arrays grow faster than that saves. */
constexpr int subBlockCapacity = 128;
/** Rows of an output column: one per sample of a sub-block. */
constexpr int outputColumnRows = subBlockCapacity;

/** One output's rows over the current sub-block, as every undelayed cable reads them, side by side: the
    first values, and the second values with the pair flags. Every value is finite (a writer stores 0 for one
    that is not), so a block arm reads the first values in place. The writer of a span says which rows it
    wrote: every side of every row (`pairs`), as a record evaluated row by row does, or only the first values
    of rows that are all mono, as a block arm does. */
struct alignas (32) OutputColumn
{
    std::array<float, outputColumnRows> left {};
    /** Read only while `pairs`. */
    std::array<float, outputColumnRows> right {};
    std::array<uint8_t, outputColumnRows> stereo {};
    /** The span's rows hold their second values and flags; false: every row is mono. */
    bool pairs = false;
    /** Rows 0 .. heldRows - 1 hold `heldValue` as `spanRows::fillRows` left them from row 0, and nothing has
        written the column since: the next span of an output that still holds it need not fill them again.
        Every writer sets it to 0. */
    int heldRows = 0;
    CableSample heldValue;

    /** Row `i` as a cable sample. */
    CableSample row (int i) const noexcept
    {
        const auto r = (size_t) i;
        if (! pairs)
            return monoCableSample (left[r]);
        return { left[r], right[r], stereo[r] != 0 };
    }

    /** Row `i` of a span written row by row, of an output that never carries a pair: its value, 0 when it is
        not finite. */
    void storeMono (int i, float value) noexcept
    {
        left[(size_t) i] = std::isfinite (value) ? value : 0.0f;
        pairs = false;
        heldRows = 0;
    }

    /** Row `i` of a span written row by row: every side, 0 for a value that is not finite. */
    void store (int i, const CableSample& sample) noexcept
    {
        const auto r = (size_t) i;
        left[r] = std::isfinite (sample.left) ? sample.left : 0.0f;
        right[r] = std::isfinite (sample.right) ? sample.right : 0.0f;
        stereo[r] = sample.stereo ? 1 : 0;
        pairs = true;
        heldRows = 0;
    }
};

/** Input ports whose cable lists sit in the record itself; further ports go to `overflowInputs`. */
constexpr int inPlaceInputCount = 32;
/** Highest input port that can be a gate input, plus one. */
constexpr int maxGateInputs = 65;
/** Buttons of a gate-buttons module. */
constexpr int maxGateButtons = gateButtonsModule::maxButtons;

/** Input ports whose cables `RuntimeModule::cabledInputs` marks. */
constexpr int cabledInputBits = 64;

/** A value derived from a parameter, recomputed only when the parameter differs from the key. A NaN key
    (the default) forces the first computation. */
struct MemoSlot
{
    float key = std::numeric_limits<float>::quiet_NaN();
    double value = 0.0;
};

/** A choice parameter as the integer the arm plays, rounded again only when the value moved. */
struct ChoiceSlot
{
    float key = std::numeric_limits<float>::quiet_NaN();
    int32_t value = 0;
};

/** The compiled form of one voice of one module: identity, parameter values, settings worked out by the
    compile step, the cables arriving at each input, the values of each output and the shared processing
    state. Built on the message thread while its program is private to the compile step; afterwards read and
    written only by the audio thread. Copying shares the processing state, the assets, the gate states and
    the alignment delays; it never duplicates them. */
struct RuntimeModule
{
    // Identity and placement
    int32_t moduleId = 0;
    /** Number of modules placed before this one; also the module's display slot. */
    int32_t slot = 0;
    uint64_t instanceToken = 0;
    int32_t voiceIndex = 0;
    int32_t voiceCount = 1;
    /** Index of the module's voice-0 record in the program. */
    int32_t firstRecordIndex = 0;
    Kind kind = 0;

    // What the renderer touches on every sample, kept together and first so that a pass over the program
    // reads as few cache lines per record as it can.
    bool bypassed = false;
    /** Fed, directly or not, by an arpeggiator: not reset when its voice is re-triggered. */
    bool arpeggiatorChain = false;
    /** Renderer: the voice is idle or was re-assigned this sample; feedback cables from it read silence. */
    bool voiceChanged = false;
    /** Renderer: the face shows the module's body this block. */
    bool displayRequested = false;
    /** The values of the outputs; the first value of a pair. */
    std::array<float, maxModuleOutputs> outputValue {};
    /** Running peaks of the block for the face: outputs 0 and 1 and one more value. */
    float peakLeft = 0.0f, peakRight = 0.0f, peakExtra = 0.0f;
    uint64_t outputCount = 0;
    /** Bit p: input port p (below `cabledInputBits`) has a cable, so an unpatched input is told without
        reaching its cable list. */
    uint64_t cabledInputs = 0;
    /** Number of parameters morphing now (see `morphList`); 0 when the record is not morphing. */
    uint64_t morphCount = 0;
    /** Outputs that can carry a pair. */
    uint64_t stereoCandidateOutputs = 0;
    /** Outputs that always read as a note pair: every output the catalogue marks as a note. */
    uint64_t fixedPairedOutputs = 0;
    /** Renderer: outputs whose current value reads as a pair, and those whose second value was written. */
    uint64_t pairedOutputs = 0;
    uint64_t writtenPairOutputs = 0;
    std::shared_ptr<GraphEngine::Runtime> processingState;
    /** The second values of the outputs written as pairs. */
    std::array<float, maxModuleOutputs> outputSecond {};
    /** The outputs that cables read, ascending, each with its column in the program's output arena: the
        output as a cable reads it at every sample of the sub-block. Readers see an output through its
        column, never through `outputValue`, so a record can be evaluated over a sub-block before the
        records that read it. Null where no cable reads the output. */
    std::array<OutputColumn*, maxModuleOutputs> outputColumns {};
    std::array<uint8_t, maxModuleOutputs> columnPorts {};
    int32_t columnCount = 0;

    // Host module and the module record's assets, filled for every kind
    std::shared_ptr<HostedPlugin> hostedPlugin;
    int32_t hostBufferSize = 64;
    bool submixes = false;
    std::shared_ptr<const SampleData> sampleData;
    std::shared_ptr<const Wavetable> wavetable;
    bool filteredPlayback = true;
    /** A sample path is set but no usable sample is loaded. */
    bool sampleMissing = false;
    int32_t padCount = 0;

    // Flags
    /** Input ports of gate type that have a cable. */
    std::bitset<maxGateInputs> gateInputs;
    uint64_t inputCount = 0;
    /** One past the highest port in `gateInputs`, 0 when none. */
    uint64_t gateScanEnd = 0;

    // Parameter values
    /** The module record's values; during a snapshot morph, its targets. */
    ParameterValues targetValues {};
    /** The values every per-kind routine reads. */
    ParameterValues values {};
    ParameterValues morphStartValues {};
    /** Parameters that take part in snapshot morphing. */
    std::bitset<maxParameterValues> morphMask;
    /** Parameters morphing now, and their indices in the order they were marked (`morphCount` of them). */
    std::bitset<maxParameterValues> morphingMask;
    std::array<uint8_t, maxParameterValues> morphList {};

    // Settings that kinds of several families read
    /** Oscillators and the XY mixer: bit p when input port p has a cable. */
    int32_t patchedInputMask = 0;
    /** Passive mixer: every input with a cable; parametric EQ: those from port 2 on. Ascending. */
    std::vector<int32_t> patchedInputs;
    /** The phase-modulation input of the kind, -1 for none, and whether it has a cable. */
    int32_t phaseModInput = -1;
    bool phaseModPatched = false;
    /** Derived values cached on their parameter (oscillator and simple oscillator: slot 0 pitch to phase
        increment, slot 1 the same pitch to the display phase increment). */
    std::array<MemoSlot, 4> memo {};
    /** Choices rounded on their value (oscillator and LFO: slot 0 the wave). */
    std::array<ChoiceSlot, 1> choices {};
    /** Gate buttons: one state per button. */
    std::array<std::shared_ptr<GateButton>, maxGateButtons> gateButtons;

    // Settings worked out per kind, one member per family (engine/kinds/<Family>Fields.h)
    NoteRecordFields notes;
    OscillatorRecordFields oscillators;
    ModulatorRecordFields modulators;
    SequencerRecordFields sequencers;
    MixerRecordFields mixers;
    ControllerRecordFields controllers;
    FilterRecordFields filters;
    DelayRecordFields delays;
    ModulationEffectRecordFields modulationEffects;
    DistortionRecordFields distortion;
    ReverbRecordFields reverbs;
    PitchRecordFields pitch;
    HostIoRecordFields hostIo;

    // Inputs, outputs and processing state
    std::array<CableList, inPlaceInputCount> inputs;
    std::vector<CableList> overflowInputs;
    /** Snapshot switch: one entry per input port except 4. */
    std::vector<SnapshotTriggerEntry> snapshotTriggerInputs;
    /** Per output: earlier values for latency-compensated readers; null when none reads it late. */
    std::array<std::shared_ptr<HostAlignmentDelay<CableSample>>, maxModuleOutputs> outputAlignmentDelays;

    // Renderer: display requests of the block (every voice takes its voice-0 record's) and output meters

    /** The display request of the block before. */
    bool displayWasRequested = false;
    /** A filter's display area is shown: its scope value feeds the slot's analysis ring. */
    bool filterScope = false;
    /** Grains are published for the face. */
    bool grainDisplay = false;
    /** Bits 0..5: the scope-input rings fed this block. */
    uint8_t scopeChannelMask = 0;
    /** The module's outputs are metered this block. */
    bool metered = false;
    /** Outputs metered this block, ascending, with their peak and sum of squares over the block. */
    std::array<uint8_t, maxModuleOutputs> meteredOutputs {};
    int32_t meteredOutputCount = 0;
    uint64_t meteredOutputMask = 0;
    std::array<float, maxModuleOutputs> meterPeaks {};
    std::array<double, maxModuleOutputs> meterSumSquares {};
    /** Sums of squares of the module's first two summed outputs over the block. */
    std::array<double, 2> sumSquares {};

    // Settings worked out by `updateForSampleRate` and `setTempo`

    /** Output, multi-out, audio and sidechain inputs, and the levelled effects: the level as a gain. */
    float outputGain = 1.0f;
    /** Beats per minute the record was last set to; 0 until the first block sets it. */
    double tempo = 0.0;
    /** Tempo-synced kinds: the division's beat length, and the rate in Hz (synced, or the free rate). */
    double syncRatio = 1.0;
    double syncedRate = 0.0;

    /** Any thread while the record is private (compile step), else the audio thread. Writes the rate- and
        tempo-dependent settings above from `values` for `sampleRate` Hz and `bpm`. */
    void updateForSampleRate (double sampleRate, double bpm) noexcept;

    /** Audio thread. Takes `bpm` as the record's tempo and, for a kind with a tempo-sync switch, works out
        `syncRatio` and `syncedRate` again and forces the first memo to recompute. */
    void setTempo (double bpm) noexcept;

    /** Audio thread, once per block and at morph refreshes. Hands the envelope times to the processing
        state: the ADSR's four parameters (kind 4), the DAHD's stage lengths in samples (kind 33). */
    void pushEnvelopeSettings() noexcept;

    // Snapshot morph

    /** Audio thread, at a program swap. Marks the parameters of `next` that glide on from `previous`, the
        same module voice in the program being replaced: with `restart` (a new snapshot switch) from the
        values `previous` produces now; without it only those already gliding towards the same target, from
        their first start values. */
    static void markSnapshotTargets (RuntimeModule& next, const RuntimeModule& previous,
                                     bool restart) noexcept;

    /** Audio thread. Writes every marked parameter at progress `x` (0..1): the target exactly at 1. */
    void applySnapshotMorph (double x) noexcept;

    /** Same kind, same input count and, port by port, the same cable topology. */
    static bool sameInputTopology (const RuntimeModule& a, const RuntimeModule& b);

    /** The outputs of `module` that carry a pair when the inputs in `pairedInputs` (bit p: input port p)
        receive one: one line per kind, naming its family's rule (engine/kinds/KindSetup.cpp). */
    static uint64_t stereoOutputMask (const RuntimeModule& module, uint64_t pairedInputs);
};

/** The cable list of input port `port`: in place below 32, else in the overflow lists. */
inline CableList& inputCableList (RuntimeModule& module, int port)
{
    return port < inPlaceInputCount ? module.inputs[(size_t) port]
                                    : module.overflowInputs[(size_t) (port - inPlaceInputCount)];
}

inline const CableList& inputCableList (const RuntimeModule& module, int port)
{
    return port < inPlaceInputCount ? module.inputs[(size_t) port]
                                    : module.overflowInputs[(size_t) (port - inPlaceInputCount)];
}

/** The outputs the catalogue marks as notes: their values are note numbers, which would otherwise read as
    that many octaves at a pitch input. */
uint64_t fixedPairedOutputMask (const ModuleDescriptor& descriptor);
} // namespace nodewharf
