#pragma once

#include "catalogue/KindTraits.h"
#include "catalogue/entries/CountedIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "document/RecordHelpers.h"
#include "dsp/CableSample.h"
#include "dsp/ComplexOscillator.h"
#include "dsp/EnvelopeCurve.h"
#include "dsp/WavetableOscillator.h"
#include "engine/graph/GateButton.h"
#include "engine/runtime/CableList.h"
#include "engine/runtime/HostAlignmentDelay.h"
#include "engine/runtime/PushedSettings.h"

#include <bitset>
#include <cmath>

namespace nodewharf
{
/** Outputs a record can hold; output masks use bits 0..34. */
constexpr int maxModuleOutputs = 35;
/** Input ports whose cable lists sit in the record itself; further ports go to `overflowInputs`. */
constexpr int inPlaceInputCount = 32;
/** Highest input port that can be a gate input, plus one. */
constexpr int maxGateInputs = 65;
/** Buttons of a gate-buttons module. */
constexpr int maxGateButtons = gateButtonsModule::maxButtons;
/** Input pairs of a multi-out module: the main output and outputs 2 to 9. */
constexpr int multiOutPairCount = multiOutModule::busCount;

/** An advanced LFO's drawn curve as the renderer reads it. */
struct LfoCurve
{
    std::array<float, lfoPointCount> points {};
    int32_t loopStart = 0;
    int32_t loopEnd = lfoPointCount - 1;
    int32_t shape = 0;
};

/** A value derived from a parameter, recomputed only when the parameter differs from the key. A NaN key
    (the default) forces the first computation. */
struct MemoSlot
{
    float key = std::numeric_limits<float>::quiet_NaN();
    double value = 0.0;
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
    /** Number of parameters morphing now (see `morphList`); 0 when the record is not morphing. */
    uint64_t morphCount = 0;
    /** Outputs that can carry a pair. */
    uint64_t stereoCandidateOutputs = 0;
    /** Outputs that always read as a note pair: the NOTE outputs of MIDI In, the arpeggiator and MIDI
        Transpose. */
    uint64_t fixedPairedOutputs = 0;
    /** Renderer: outputs whose current value reads as a pair, and those whose second value was written. */
    uint64_t pairedOutputs = 0;
    uint64_t writtenPairOutputs = 0;
    std::shared_ptr<GraphEngine::Runtime> processingState;
    /** The second values of the outputs written as pairs. */
    std::array<float, maxModuleOutputs> outputSecond {};

    // Host module and mixer layout
    std::shared_ptr<HostedPlugin> hostedPlugin;
    int32_t hostBufferSize = 64;
    /** Host module with a plug-in, not bypassed: hosted parameter id to CV input. */
    std::map<juce::String, HostCvAssignment> hostCvAssignments;
    /** Bit n: host CV input n (input port 6 + n) has a cable and drives an assigned parameter. */
    int32_t hostCvMask = 0;
    /** Mixers: one layout per channel. */
    std::vector<MixerChannelLayout> mixerChannelLayouts;
    int32_t cvMixerInputCount = 0;
    bool submixes = false;
    /** Parametric EQ: bit b when band b's gain CV input has a cable. */
    int32_t gainCvBands = 0;
    /** Passive mixer: every input with a cable; parametric EQ: those from port 2 on. Ascending. */
    std::vector<int32_t> patchedInputs;

    // Flags
    /** Input ports of gate type that have a cable. */
    std::bitset<maxGateInputs> gateInputs;
    uint64_t inputCount = 0;
    /** One past the highest port in `gateInputs`, 0 when none. */
    uint64_t gateScanEnd = 0;
    /** MIDI In: channel 0 (omni) .. 16 and key priority 0 Last, 1 Lowest, 2 Highest. */
    int32_t midiChannel = 0;
    int32_t midiKeyPriority = 0;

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

    // Settings worked out per kind
    /** CV shaper, not bypassed: Linear preset and bipolar range. */
    bool cvShaperIsLinear = false;
    bool cvShaperBipolar = false;
    /** Sequencers: the captured steps with their locks and revision. */
    StepBlock sequencerSteps;
    /** Step and euclidean sequencers: bit s when step s sounds. */
    uint32_t stepGateMask = 0;
    int32_t stepCount = 0;
    /** 0 forward, 1 reverse, 2 pendulum. */
    int32_t stepDirection = 0;
    /** Filter. */
    MultimodeFilterSettings filterSettings;
    /** Oscillators: bit p when input port p has a cable. */
    int32_t patchedInputMask = 0;
    /** Simple and complex oscillators: bit p when output port p has a cable. */
    int32_t patchedOutputMask = 0;
    /** Renderer: outputs to compute this block. */
    int32_t activeOutputMask = 0;
    int32_t phaseModInput = -1;
    bool phaseModPatched = false;
    /** Slew: the parameter entries of its descriptor. */
    const std::vector<ParameterSpec>* slewSpecs = nullptr;
    /** Tilt and motion: output values, the count in use and whether they still move. */
    std::array<float, 6> motionValues {};
    uint8_t motionOutputCount = 0;
    bool motionMoving = false;
    /** Quantizer, MIDI range and random notes: 12-bit note mask. */
    uint32_t scaleMask = 0xFFF;
    LfoCurve lfoCurve;
    /** ADSR and DAHD: the curve tables of the segments, shared by the voices and by later programs while
        the curve parameters stay. */
    std::shared_ptr<const fennick::EnvelopeCurveSet> envelopeCurves;
    std::shared_ptr<const SampleData> sampleData;
    std::shared_ptr<const Wavetable> wavetable;
    /** Wavetable oscillator: the increment cache keyed on the note, its level, the frame position and
        whether PITCH or FM has a cable. */
    WavetableOscillatorValues wavetableOscillator;
    bool filteredPlayback = true;
    /** A sample path is set but no usable sample is loaded. */
    bool sampleMissing = false;
    int32_t padCount = 0;
    /** Derived values cached on their parameter (oscillator and simple oscillator: slot 0 pitch to phase
        increment, slot 1 the same pitch to the display phase increment). */
    std::array<MemoSlot, 4> memo {};
    /** Gate buttons: one state per button. */
    std::array<std::shared_ptr<GateButton>, maxGateButtons> gateButtons;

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
    /** Multi-out: bus b channel c at 2b + c, peak and sum of squares over the block. */
    std::array<float, 18> busPeaks {};
    std::array<double, 18> busSumSquares {};
    /** Multi-out: the buses whose host channels exist and whose L or R input has a cable, in bus order. */
    std::array<int32_t, multiOutPairCount> activeOutputPairs {};
    int32_t activeOutputPairCount = 0;

    // Settings worked out by `updateForSampleRate` and `setTempo`

    /** Output, multi-out, audio and sidechain inputs, and the levelled effects: the level as a gain. */
    float outputGain = 1.0f;
    /** Bounce pad: the friction as a per-sample factor. */
    double bounceDecay = 1.0;
    /** Tilt and motion: the per-sample smoothing coefficient, 1 for none. */
    float motionSmoothing = 1.0f;
    /** Pattern builder: rate over sample rate, and the glide in samples. */
    double patternStep = 0.0;
    int64_t patternGlideLength = 0;
    ComplexOscillatorSettings complexOscSettings;
    /** Slew: rise, fall and shape as control positions 0..1. */
    std::array<float, 3> slewPositions {};
    RandomSettings randomSettings;
    /** Spring reverb: the sixteen settings of its core. */
    std::array<float, 16> springSettings {};
    TapEchoSettings tapEchoSettings;
    WaveshaperSettings waveshaperSettings;
    ResonatorSettings resonatorSettings;
    PhaserSettings phaserSettings;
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
    static void markSnapshotTargets (RuntimeModule& next, const RuntimeModule& previous, bool restart) noexcept;

    /** Audio thread. Writes every marked parameter at progress `x` (0..1): the target exactly at 1. */
    void applySnapshotMorph (double x) noexcept;

    /** Same kind, same input count and, port by port, the same cable topology. */
    static bool sameInputTopology (const RuntimeModule& a, const RuntimeModule& b);

    /** The outputs of `module` that carry a pair when the inputs in `pairedInputs` (bit p: input port p)
        receive one. */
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

/** The NOTE outputs of MIDI In, the arpeggiator and MIDI Transpose, whose values are note numbers. */
uint64_t fixedPairedOutputMask (Kind kind, const ModuleDescriptor& descriptor);
} // namespace nodewharf
