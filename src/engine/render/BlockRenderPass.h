#pragma once

#include "engine/graph/CompiledGraph.h"
#include "engine/graph/GraphEngine.h"
#include "engine/midi/SnapshotRequests.h"
#include "engine/render/ModuleContext.h"
#include "engine/render/RenderSteps.h"
#include "engine/render/SpanRows.h"

namespace nodewharf
{
class MidiInputCursor;
struct SlotPublisher;

/** One call of `GraphEngine::renderBlock`: the block's arguments, the values worked out at its start, and
    the steps of the block in the order the renderer runs them. Lives on the audio thread's stack for one
    block. The display steps are in DisplayPublishing.cpp. */
struct BlockRenderPass
{
    BlockRenderPass (GraphEngine& e, juce::AudioBuffer<float>& main, const juce::MidiBuffer& midi,
                     EngineDisplayExchange* displays, const RenderTransport& t, const RenderIo& hostIo,
                     const AuxiliaryOutputs& aux, juce::MidiBuffer* generated,
                     SnapshotSwitchIo& snapshots) noexcept
        : engine (e)
        , state (e.renderer)
        , mainBuffer (main)
        , midiIn (midi)
        , exchange (displays)
        , transport (t)
        , io (hostIo)
        , auxiliary (aux)
        , midiOut (generated)
        , snapshotIo (snapshots)
    {
    }

    GraphEngine& engine;
    RendererState& state;
    juce::AudioBuffer<float>& mainBuffer;
    const juce::MidiBuffer& midiIn;
    EngineDisplayExchange* exchange;
    const RenderTransport& transport;
    const RenderIo& io;
    const AuxiliaryOutputs& auxiliary;
    juce::MidiBuffer* midiOut;
    SnapshotSwitchIo& snapshotIo;
    /** The snapshot request the block keeps, handed to `snapshotIo` at its end. */
    SnapshotRequestSlot snapshotRequests;

    int blockLength = 0;
    int channelFilter = -1;
    int filterInEffect = -1;
    bool mpeOn = false;
    bool displaysOn = false;
    bool editorOpen = false;
    bool firstCopyBlock = false;
    bool midiOutputAllowed = false;
    bool midiOutputEnabled = false;

    /** The single-entry mailboxes, read once per block with samples, for the kinds they address. */
    ControlEvent playEvent, resetEvent, seekEvent, exciteEvent;

    double sampleRate = 44100.0;
    double tempo = 120.0;
    double beatsPerSample = 0.0;
    /** Samples per level-history entry (sample rate / 6000). */
    int historyPeriod = 1;
    /** The host gives a usable position, and it jumped at this block's start. */
    bool hostPositionValid = false;
    bool jumped = false;

    /** The nine buses' left and right channels (null where missing) and the active ones in bus order. */
    std::array<std::array<float*, 2>, renderBusCount> buses {};
    std::array<int, renderBusCount> activeBuses {};
    int activeBusCount = 0;

    /** What the samples of the current sub-block give every record alike, worked out before its records
        are evaluated: the host input, the timing, the mix and meter gain, and the bus sums output modules
        add into. */
    std::array<HostInputFrame, subBlockCapacity> hostFrames {};
    /** Rows 0 .. `timedRows` - 1 of the sub-block's timings, read through `sampleTiming`: the rest are filled
        when a record first reads them, as block arms mostly do not. */
    std::array<SampleTiming, subBlockCapacity> timings {};
    int timedRows = 0;
    /** What the sub-block's timings share, and the free-running beat clock before each of its samples. */
    SampleTiming sharedTiming;
    int subBlockStart = 0;
    bool subBlockMidiHanded = false;
    // Left uninitialised: each sub-block writes the rows it reads before reading them (the bus sums only
    // of the buses outputs add into), so zeroing kilobytes with every pass would be wasted.
    std::array<double, subBlockCapacity> beatClocks;
    std::array<float, subBlockCapacity> mixes;
    std::array<float, subBlockCapacity> meterGains;
    std::array<std::array<std::array<float, 2>, renderBusCount>, subBlockCapacity> accumulators;

    /** The current program, once taken over. */
    CompiledGraph* graph = nullptr;
    /** A multi-out module meters this block, so the gain ramp is read every sample. */
    bool multiOutMeters = false;

    /** The whole block, in the order below. */
    void run() noexcept;

    /** Block start: takes a pending program with its morph and latency fade; pairs the records of the old
        and new programs for a morph; releases or budgets MIDI output; hands face triggers to drums;
        prepares every record for the block; works out the block's timing values. */
    void takeOverPendingProgram() noexcept;
    void carryMorphTargets (CompiledGraph& next, const CompiledGraph& previous, bool restart) noexcept;
    void prepareMidiOutput() noexcept;
    void applyTriggers() noexcept;
    void prepareModules() noexcept;
    void workOutBlockValues() noexcept;

    /** From sample `start` on: the MIDI due there, then as many samples as come before the next MIDI event,
        at most a sub-block's; returns their number. Every record is evaluated over them, then the host
        buses written. */
    int renderSubBlock (int start, MidiInputCursor& midi) noexcept;
    /** The sub-block's per-sample values of `hostFrames` .. `accumulators` (the timings as far as the beat
        clock); `midiHanded` says a MIDI message was handled before its first sample. */
    void workOutSampleValues (int start, int length, bool midiHanded) noexcept;
    /** The timing of sample `row` of the sub-block. */
    const SampleTiming& sampleTiming (int row) noexcept
    {
        fillSampleTimings (row + 1);
        return timings[(size_t) row];
    }
    /** Rows `timedRows` .. `rows` - 1 of `timings`. */
    void fillSampleTimings (int rows) noexcept
    {
        if (rows > timedRows)
            fillTimingRows (rows);
    }
    void fillTimingRows (int rows) noexcept;
    /** Sets which voices' feedback readers read silence: those idle or re-assigned this sample. */
    void markVoiceChanges() noexcept;
    /** The segment's records evaluated for one sample after the other, with the end-of-sample work:
        snapshot morph steps, feedback delay writes, MIDI output and delay histories. */
    void renderSamplewise (int start, int length, const RenderStepTable::Segment& segment) noexcept;
    /** The segment's records each evaluated over the whole sub-block before the next. */
    void renderRecordwise (int start, int length, const RenderStepTable::Segment& segment) noexcept;
    /** Record `step` at sample `i` of the sub-block (`sample` of the block), its columns and meters. */
    void evaluate (const RenderStep& step, int i, int sample) noexcept;
    /** Record `step` over rows 0 .. `length` - 1 of the sub-block (samples `start` on of the block): the
        voice it follows looked at once, then `blockArm` over the span, or where it declines `arm` on each
        row, with the row's columns and meters. */
    template <typename Arm, typename BlockArm>
    void evaluateSpan (const RenderStep& step, int start, int length, Arm arm, BlockArm blockArm) noexcept;
    /** The rows of a record silent for the whole span: its cleared outputs into every row of its columns. */
    void storeSilentSpan (const RenderStep& step, int length) noexcept;
    /** From step `r` of a record-by-record segment ending at step `end`: the voices of one polyphonic module
        run side by side in lanes over the span where its kind can; returns the steps rendered, 0 for none. */
    size_t renderVoiceLanes (size_t r, size_t end, int length) noexcept;
    /** The voice of a record that follows one: silenced once it is free or killed (false), its DSP state
        reset when it plays a new note. */
    bool followVoice (RuntimeModule& module, GraphEngine::Runtime& moduleState) noexcept;
    /** The sub-block's bus sums, mixed with the dry input where the edition does, into the host's buses
        from sample `start` on. */
    void writeHostBuses (int start, int length) noexcept;

    /** Block end: the latency fade, the last samples kept for the next fade, and the block without a
        program or samples, which only clears. */
    void fadeLatencyChange() noexcept;
    void keepLastSamples() noexcept;
    void renderEmptyBlock() noexcept;

    /** 1 - (1 - start) x remaining / length, or 1 when no morph runs. */
    double morphProgress() const noexcept;

    /** Display publishing (DisplayPublishing.cpp): each record's display request and metering at block
        start, the output meters per sample, and the exchange's frame, reports and slots at block end. */
    void prepareModuleDisplay (RuntimeModule& module) noexcept;
    void requestModuleDisplay (RuntimeModule& module) noexcept;
    void prepareMetering (RuntimeModule& module) noexcept;
    /** After a metered record was evaluated for a sample: its metered outputs into their block meters. */
    void meterOutputs (RuntimeModule& module) noexcept;
    void publishDisplays() noexcept;
    void publishSlot (RuntimeModule& first, DisplaySlot& slot, double peakDecay, double attack,
                      double release, double listDecay) noexcept;
    /** What every kind's slot gets alike: the rings and output meters with the header, and for a shown
        face its display values and peaks, outputs and voice rows; the kind's publisher adds the rest. */
    void publishMetersAndHeader (SlotPublisher& publisher) noexcept;
    void publishFace (SlotPublisher& publisher) noexcept;
};

inline bool ModuleContext::isRepresentativeVoice() const noexcept
{
    return module.voiceCount == 1
           || module.voiceIndex == std::min (pass.engine.newestVoice(), module.voiceCount - 1);
}

inline void ModuleSpan::finishRow (int row) noexcept
{
    storeOutputColumns (module, row);
    if (meters)
        pass.meterOutputs (module);
}

/** What metered output `o` reads as on one sample (the second side of its cable sample) into its block meter. */
inline void addToOutputMeter (RuntimeModule& module, size_t o, float right) noexcept
{
    const auto v = std::isfinite (right) ? std::clamp (right, -4.0f, 4.0f) : 0.0f;
    module.meterPeaks[o] = std::max (module.meterPeaks[o], std::abs (v));
    module.meterSumSquares[o] += (double) v * (double) v;
}

inline void ModuleSpan::storeRows (int port, const float* values) noexcept
{
    const auto p = (size_t) port;
    const auto bit = 1ull << port;
    storedOutputs |= bit;
    module.outputValue[p] = values[length - 1];
    if (auto* column = module.outputColumns[p]; column != nullptr)
    {
        column->heldRows = 0;
        if (values == column->left.data())
            column->pairs = false;
        else
            spanRows::storeMonoRows (*column, values, length);
    }
    if (meters && (module.meteredOutputMask & bit) != 0)
        for (int i = 0; i < length; ++i)
            addToOutputMeter (module, p, values[i]);
}

inline const float* ModuleSpan::plainRows (int input, float fallback, float* scratch) const noexcept
{
    return spanRows::plainRows (inputCableList (module, input), isModuleInputPatched (module, input), length,
                                fallback, scratch);
}

inline const float* ModuleSpan::inputRows (int input, float fallback, float* scratch) noexcept
{
    if (isInputDirectOrFree (input))
        return plainRows (input, fallback, scratch);
    auto& list = inputCableList (module, input);
    for (int i = 0; i < length; ++i)
    {
        graph.outputRow = i;
        scratch[i] = readInputSample (graph, module.voiceIndex, list, fallback);
    }
    std::fill (scratch + length, scratch + spanRows::paddedLength (length), fallback);
    return scratch;
}

inline const float* ModuleSpan::noteRows (int input, float* scratch) noexcept
{
    if (! isModuleInputPatched (module, input))
        spanRows::fillPadded (scratch, length, 60.0f);
    else
    {
        const auto& list = inputCableList (module, input);
        for (int i = 0; i < length; ++i)
        {
            graph.outputRow = i;
            scratch[i] = readInputAsNote (graph, list, module.voiceIndex);
        }
        std::fill (scratch + length, scratch + spanRows::paddedLength (length), 60.0f);
    }
    return scratch;
}

inline void ModuleSpan::cableRows (int input, CableSample* rows) noexcept
{
    if (! isModuleInputPatched (module, input))
    {
        std::fill (rows, rows + length, CableSample {});
        return;
    }
    for (int i = 0; i < length; ++i)
    {
        graph.outputRow = i;
        rows[i] = readInputCableSample (module, graph, module.voiceIndex, input, 0.0f);
    }
}

inline void ModuleSpan::storeCableRows (int port, const CableSample* rows) noexcept
{
    const auto p = (size_t) port;
    const auto bit = 1ull << port;
    storedOutputs |= bit;
    // As `readOutputValue` reads a row's value back: a pair written, a note pair, or mono.
    const bool notePair = (module.fixedPairedOutputs & bit) != 0;
    const auto asRead = [notePair] (const CableSample& v) -> CableSample
    {
        if (v.stereo)
            return v;
        return notePair ? CableSample { v.left, v.left / 127.0f, true } : monoCableSample (v.left);
    };
    if (auto* column = module.outputColumns[p]; column != nullptr)
        for (int i = 0; i < length; ++i)
            column->store (i, asRead (rows[i]));
    if (meters && (module.meteredOutputMask & bit) != 0)
        for (int i = 0; i < length; ++i)
            addToOutputMeter (module, p, asRead (rows[i]).right);
    writeOutputValue (module, port, rows[length - 1]);
}

inline void ModuleSpan::storeFiniteRows (int port, float* values) noexcept
{
    int i = 0;
    for (; i + 4 <= length; i += 4)
        fastmath::store (values + i, spanRows::finiteOrZeroLanes (spanRows::F32x4::load (values + i)));
    for (; i < length; ++i)
        values[i] = finiteOrZero (values[i]);
    storeRows (port, values);
}

inline void ModuleSpan::finishSpan (int firstRow) noexcept
{
    for (int c = 0; c < module.columnCount; ++c)
    {
        const auto port = (int) module.columnPorts[(size_t) c];
        if (((storedOutputs >> port) & 1u) == 0)
        {
            spanRows::fillRows (*module.outputColumns[(size_t) port], readOutputValue (module, port),
                                firstRow, length);
        }
    }
    if (! meters)
        return;
    for (int n = 0; n < module.meteredOutputCount; ++n)
    {
        const auto o = module.meteredOutputs[(size_t) n];
        if (((storedOutputs >> o) & 1u) != 0)
            continue;
        const auto right = readOutputValue (module, o).right;
        for (int i = firstRow; i < length; ++i)
            addToOutputMeter (module, o, right);
    }
}

inline void ModuleContext::pushFilterScope (float value) noexcept
{
    if (module.filterScope && pass.exchange != nullptr && isRepresentativeVoice())
        pass.exchange->analysisRings[module.slot].pushFromSource (value, &state);
}
} // namespace nodewharf
