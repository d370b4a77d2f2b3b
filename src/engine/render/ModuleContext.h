#pragma once

#include "catalogue/entries/ModulationIndexes.h"
#include "engine/midi/ParameterSmoother.h"
#include "engine/render/RendererState.h"
#include "engine/runtime/CableReads.h"
#include "engine/runtime/ModuleRuntime.h"

#include <initializer_list>

namespace nodewharf
{
struct BlockRenderPass;

/** The host audio at the current sample, 0 where a channel is missing or not finite. */
struct HostInputFrame
{
    float mainLeft = 0.0f, mainRight = 0.0f;
    float sidechainLeft = 0.0f, sidechainRight = 0.0f;
    /** The main input through the program's alignment delays (effect edition), for the dry mix. */
    float dryLeft = 0.0f, dryRight = 0.0f;
};

/** Timing of the current sample for clocked modules. */
struct SampleTiming
{
    bool hostPositionValid = false;
    /** Host position in quarter notes at this sample. */
    double samplePosition = 0.0;
    /** The free-running beat clock before this sample. */
    double beatClock = 0.0;
    int32_t sampleIndex = 0;
    /** The host position jumped at this block's start. */
    bool jumped = false;
    /** The host transport plays (true when the host says nothing). */
    bool hostPlaying = true;
    /** The first sample of the block, or a MIDI message was handled before this sample's modules. */
    bool midiChanged = false;
};

/** Input `index` of the record has at least one cable. */
inline bool isModuleInputPatched (const RuntimeModule& module, int index) noexcept
{
    if (index < cabledInputBits)
        return ((module.cabledInputs >> index) & 1u) != 0;
    return ! inputCableList (module, index).cables.empty();
}

/** What a block arm gets: one module voice over the span of a record-by-record segment, the sub-block's rows
    0 .. `length` - 1. A block arm looks once at what cannot move within the span (which inputs have cables
    and of what form, smoothers at rest, whether a display is open); when the span needs more than its block
    form does, it returns false having changed nothing, and the per-sample arm runs every row instead.
    Otherwise it renders every row: the row's outputs, then `finishRow`; or the whole span's values of the
    outputs it moves through `storeRows`, then `finishSpan`. */
struct ModuleSpan
{
    CompiledGraph& graph;
    RuntimeModule& module;
    GraphEngine::Runtime& state;
    BlockRenderPass& pass;
    int length = 0;
    /** The module's metered outputs take each row's values. */
    bool meters = false;

    /** Input `index` has no cable, or one plain or gate cable whose column it reads directly. */
    bool isInputPlainOrFree (int index) const noexcept
    {
        const auto& list = inputCableList (module, index);
        return ! isModuleInputPatched (module, index) || list.directCount == 1 || list.directGate != nullptr;
    }

    /** Every one of `inputs` is `isInputPlainOrFree`. */
    bool areInputsPlainOrFree (std::initializer_list<int> inputs) const noexcept
    {
        for (const auto input : inputs)
            if (! isInputPlainOrFree (input))
                return false;
        return true;
    }

    /** None of `inputs` has a cable: a control that only its knob moves holds for the span. */
    bool areInputsFree (std::initializer_list<int> inputs) const noexcept
    {
        for (const auto input : inputs)
            if (isModuleInputPatched (module, input))
                return false;
        return true;
    }

    /** Nothing of the face asks for the per-sample arm: no display, grain display, filter scope or scope
        rings open. */
    bool isUnseen() const noexcept
    {
        return ! module.displayRequested && ! module.grainDisplay && ! module.filterScope
               && module.scopeChannelMask == 0;
    }

    /** As `isInputPlainOrFree`, or several plain cables or one that sums a source's voices
        (`CableList::summedColumns`), which only `spanRows::readPlainRows` reads. */
    bool isInputDirectOrFree (int index) const noexcept
    {
        const auto& list = inputCableList (module, index);
        return isInputPlainOrFree (index) || list.directCount > 1 || list.summedColumns != nullptr;
    }

    /** Row `row` of an input `isInputPlainOrFree` accepts, as `readInputSample` reads it: `fallback` when
        unpatched, else its first value, a gate cable through its hysteresis. */
    static float readPlain (const CableList& list, int row, float fallback) noexcept
    {
        if (list.directCount == 1)
            return list.direct->left[(size_t) row];
        if (list.directGate != nullptr)
            return gateHysteresis (*list.directGate, list.direct->left[(size_t) row], list.directGateVoice)
                       ? 1.0f
                       : 0.0f;
        return fallback;
    }

    /** Module value `index` holds still through its ramp for the whole span: the ramp has reached `target`,
        and no morph moves it. */
    bool isRampAtRest (int index, float target) const noexcept
    {
        const auto& ramp = state.render.parameterRamps[(size_t) index];
        return ramp.initialised && ! module.morphingMask.test ((size_t) index) && state.render.rampLength > 0
               && ramp.target == target && ramp.stepsLeft == 0;
    }

    /** The span's rows of an input `isInputDirectOrFree` accepts (`fallback` while unpatched), where a
        plain cable's source wrote them or in `scratch` (of `subBlockCapacity` rows). */
    const float* plainRows (int input, float fallback, float* scratch) const noexcept;

    /** The span's rows of input `input` as the per-sample arm reads them (`readInput (input, fallback)`):
        `plainRows` where it can, else row by row through the cable readers, into `scratch`. */
    const float* inputRows (int input, float fallback, float* scratch) noexcept;

    /** The span's rows of input `input` as pitches, as `readPitchInput` reads them (60 while unpatched). */
    const float* noteRows (int input, float* scratch) noexcept;

    /** The span's rows of input `input` (below 32) as cable samples, as `readStereoInput` reads them. */
    void cableRows (int input, CableSample* rows) noexcept;

    /** After a row's outputs: their columns and meters. */
    void finishRow (int row) noexcept;

    /** Output `port`, one that reads as mono (no pair written, no note pair), over the whole span: its
        values `values[0 .. length - 1]` into its column's rows (0 for one that is not finite) and its meter
        as `finishRow` after each row leaves them, and its value the last row's. `values` may be the rows
        `rowsOf` gave for the port, already in place, whose values the arm keeps finite. */
    void storeRows (int port, const float* values) noexcept;

    /** `storeRows` of `values`, which the arm wrote where `rowsOf` said, each value not finite made 0 first. */
    void storeFiniteRows (int port, float* values) noexcept;

    /** Output `port` over the whole span as `writeOutputValue` of `rows[i]` on each row would leave it (a
        pair where a row is one): its column's rows, its meter and its value the last row's. */
    void storeCableRows (int port, const CableSample* rows) noexcept;

    /** Where an arm may write output `port`'s span in place: its column's first values, which then hold no
        held value (`OutputColumn::heldRows`), or `scratch` (of `subBlockCapacity` rows) when no cable reads
        it. */
    float* rowsOf (int port, float* scratch) const noexcept
    {
        auto* column = module.outputColumns[(size_t) port];
        if (column == nullptr)
            return scratch;
        column->heldRows = 0;
        return column->left.data();
    }

    /** After the arm's `storeRows`: the outputs it did not store hold their values through rows `firstRow`
        on of their columns and meters. */
    void finishSpan (int firstRow = 0) noexcept;

    /** The outputs `storeRows` took over this span. */
    uint64_t storedOutputs = 0;
};

/** What a kind's code gets for one module voice and one sample: the record, its processing state, the
    program it reads its cables from, and the helpers bound to them. Audio thread; nothing here allocates. */
struct ModuleContext
{
    CompiledGraph& graph;
    RuntimeModule& module;
    GraphEngine::Runtime& state;
    const HostInputFrame& host;
    const SampleTiming& timing;
    /** The sample's host bus sums that output modules add into: bus b, left 0 and right 1. */
    std::array<std::array<float, 2>, renderBusCount>& busAccumulator;
    /** What multi-out modules scale their meters by: the gain ramp times the mix value. */
    float meterGain = 0.0f;
    /** The module publishes display values on this sample. */
    bool publishes = false;
    /** The block being rendered: the engine, its note state and the host buses. */
    BlockRenderPass& pass;

    /** Input `index` has at least one cable. */
    bool isInputPatched (int index) const noexcept { return isModuleInputPatched (module, index); }

    /** Input `index` as a float, `fallback` when unpatched (gate inputs: their largest cable). */
    forcedinline float readInput (int index, float fallback) noexcept
    {
        if (! isInputPatched (index))
            return fallback;
        return readInputSample (graph, module.voiceIndex, inputCableList (module, index), fallback);
    }

    /** Input `index` (below 32) as a cable sample, 0 on both sides when unpatched. */
    forcedinline CableSample readStereoInput (int index) noexcept
    {
        if (! isInputPatched (index))
            return {};
        return readInputCableSample (module, graph, module.voiceIndex, index, 0.0f);
    }

    /** Input `index` as a pitch in semitones: 60 when unpatched, 60 + 12 x a control value, a note as it is. */
    forcedinline float readPitchInput (int index) const noexcept
    {
        if (! isInputPatched (index))
            return 60.0f;
        return readInputAsNote (graph, inputCableList (module, index), module.voiceIndex);
    }

    /** Module value `index` through its linear ramp; it jumps while a snapshot morph moves it. */
    float smoothedParameter (int index) noexcept
    {
        const auto i = (size_t) index;
        return nodewharf::smoothedParameter (state.render.parameterRamps[i], module.values[i],
                                             state.render.rampLength, module.morphingMask.test (i));
    }

    /** Display value `index` (0..31), stored only on the sample the module publishes. */
    void setDisplayValue (int index, float value) noexcept
    {
        if (publishes)
            state.render.displayValues[(size_t) index] = value;
    }

    /** While the display is requested: |output 0|, |output 1| and |extra| raise the module's three running
        peaks of the block. */
    void trackPeaks (float extra) noexcept
    {
        if (! module.displayRequested)
            return;
        module.peakLeft = std::max (module.peakLeft, std::abs (module.outputValue[0]));
        module.peakRight = std::max (module.peakRight, std::abs (module.outputValue[1]));
        module.peakExtra = std::max (module.peakExtra, std::abs (extra));
    }

    /** The face shows this voice: the module has one voice, or this is the newest one. */
    bool isRepresentativeVoice() const noexcept;

    /** Filters: the scope value into the module's analysis ring while its face shows the display area. */
    void pushFilterScope (float value) noexcept;

    /** The common end of the kinds that make one value: output 0, 0 when not finite; the LFOs also split it
        into its positive (output 1) and negative (output 2) parts; a displayed module that is no audio
        output tracks its first peak. */
    forcedinline void finishSingleValue (float value) noexcept
    {
        const auto v = finiteOrZero (value);
        module.outputValue[0] = v;
        if (module.kind == kind::lfo || module.kind == kind::advancedLfo)
        {
            static_assert ((int) advancedLfoModule::positive == lfoModule::positive
                           && (int) advancedLfoModule::negative == lfoModule::negative);
            module.outputValue[lfoModule::positive] = std::max (0.0f, v);
            module.outputValue[lfoModule::negative] = std::min (0.0f, v);
        }
        if (module.displayRequested && module.kind != kind::output && module.kind != kind::multiOut)
            module.peakLeft = std::max (module.peakLeft, std::abs (v));
    }
};
} // namespace nodewharf
