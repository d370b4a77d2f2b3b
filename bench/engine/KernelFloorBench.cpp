#include "AnchorPatches.h"

#include "document/DefaultPatches.h"
#include "dsp/AdsrEnvelope.h"
#include "dsp/FilterCutoff.h"
#include "dsp/MultimodeFilter.h"
#include "dsp/Sse2Lanes.h"
#include "dsp/TapeEcho.h"
#include "dsp/Waveforms.h"
#include "engine/graph/CompiledGraph.h"
#include "engine/kinds/DelayArms.h"
#include "engine/kinds/FilterArms.h"
#include "engine/kinds/HostIoArms.h"
#include "engine/kinds/MixerArms.h"
#include "engine/kinds/OscillatorArms.h"
#include "engine/render/SpanRows.h"
#include "engine/runtime/ModuleRuntime.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstring>

// The default patch's kernels called directly, in the engine's order, on the engine's own states, through
// the block entry points the block arms call: the floor that the engine's cost is measured against. Nothing
// of the engine runs around them: no record walk, no cable reads, no memo of the moving cutoff, no finiteness
// checks, the inputs that hold for the note filled once, no display work. Before timing, the benchmark checks
// that the kernels alone give the engine's output bit for bit.

namespace nodewharf
{
namespace
{
constexpr double rate = 48000.0;
constexpr int warmUpBlock = 512;
/** Samples compared between the engine and the kernels alone before timing. */
constexpr int checkedSamples = 8192;

/** An engine playing the default patch with one held note, after its first block. */
struct DefaultPatchEngine
{
    GraphEngine engine;
    juce::MidiBuffer midiIn, midiOut;
    const RenderTransport transport;
    const RenderIo io;
    const AuxiliaryOutputs auxiliary {};
    SnapshotSwitchIo snapshots;

    DefaultPatchEngine()
    {
        engine.prepareLocked (rate, makeDefaultInstrumentPatch());
        midiOut.ensureSize (4096);
        juce::AudioBuffer<float> audio (2, warmUpBlock);
        midiIn.addEvent (juce::MidiMessage::noteOn (1, defaultPatchNote, 0.8f), 0);
        render (audio);
        midiIn.clear();
    }

    void render (juce::AudioBuffer<float>& audio)
    {
        engine.renderBlock (audio, midiIn, -1, nullptr, transport, io, auxiliary, &midiOut, true, snapshots);
    }

    RuntimeModule& record (Kind k)
    {
        auto& graph = const_cast<CompiledGraph&> (*engine.getCurrentGraph());
        for (auto& entry : graph.entries)
            if (entry.kind == k)
                return entry;
        jassertfalse;
        return graph.entries.front();
    }
};

/** What the default patch's arms hand their kernels once their inputs are known, worked out from the
    records as the arms do, and the kernel states they tick. */
struct DefaultPatchKernels
{
    explicit DefaultPatchKernels (DefaultPatchEngine& e)
        : osc (e.record (kind::oscillator).processingState->oscillators.oscillator)
        , lfo (e.record (kind::lfo).processingState->modulators.lfo)
        , adsr (e.record (kind::adsr).processingState->modulators.adsr)
        , filter (*e.record (kind::filter).processingState->filters.multimodeFilter)
        , echo (*e.record (kind::echo).processingState->delays.tapeEcho)
    {
        const auto& midi = e.record (kind::midi);
        const auto& o = e.record (kind::oscillator).values;
        const auto note = std::clamp (midi.outputValue[midiInModule::note] + o[oscillatorModule::tune]
                                          + o[oscillatorModule::fine] / 100.0f,
                                      -60.0f, 160.0f);
        oscIncrement = carrierIncrement (note, rate);
        oscShape = (int) roundHalfEven (o[oscillatorModule::wave]);
        oscIncrements.fill (oscIncrement);
        pulseWidths.fill (std::clamp (o[oscillatorModule::width], 0.05f, 0.95f));

        const auto& l = e.record (kind::lfo);
        const auto lfoRate = std::min (l.syncedRate, 0.45 * rate);
        lfoIncrement = lfoRate / rate;
        lfoShapings.fill (std::max (lfoIncrement, std::min (lfoRate * 0.0015, 0.02)));
        halves.fill (0.5f);
        lfoShape = roundHalfEvenInRange (l.values[lfoModule::wave], 0, 3);
        lfoAmount = std::clamp (l.values[lfoModule::depth], -1.0f, 1.0f);
        lfoShift = std::clamp (l.values[lfoModule::offset], -1.0f, 1.0f);

        auto& a = e.record (kind::adsr);
        curves = a.modulators.envelopeCurves.get();
        envelopeGain = std::clamp (a.values[adsrModule::level], 0.0f, 1.0f);
        // A held note's gate.
        gates.fill (1.0f);

        auto& f = e.record (kind::filter);
        settings = f.filters.filterSettings;
        settings.resonance = std::clamp (f.values[multimodeFilterModule::resonance], 0.0f, 1.0f);
        resonances.fill (settings.resonance);
        cutoffKnob = f.values[multimodeFilterModule::cutoff];

        const auto& v = e.record (kind::vca).values;
        vcaSquared = v[vcaModule::response] >= 0.5f;
        vcaGain = v[vcaModule::gain];

        auto& t = e.record (kind::echo);
        const auto& ev = t.values;
        MemoSlot timeMemo;
        seconds.fill (
            echoTimeSeconds (timeMemo, ev[tapeEchoModule::time], 0.0f,
                             { ev[tapeEchoModule::sync] > 0.5f, ev[tapeEchoModule::division], t.tempo }));
        feedback.fill (std::clamp (ev[tapeEchoModule::feedback], 0.0f, 1.0f));
        mix.fill (std::clamp (ev[tapeEchoModule::mix], 0.0f, 1.0f));
        flutter.fill (std::clamp (ev[tapeEchoModule::flutter], 0.0f, 1.0f));
        noise.fill (std::clamp (ev[tapeEchoModule::noise], 0.0f, 1.0f));
        echoCutoffs.fill (ev[tapeEchoModule::feedbackCutoff]);

        auto& out = e.record (kind::output);
        outputLevel = out.processingState->render.parameterRamps[outputModule::level].current;
        pan = panGains (std::clamp (out.values[outputModule::pan], -1.0f, 1.0f));
    }

    /** `count` samples of the left and right outputs, in spans of the engine's sub-block length, each
        kernel over the whole span through its block entry point as the engine's block arms call them, in
        the engine's order: MIDI In (nothing to do for a held note), oscillator, LFO, ADSR, filter, VCA, tape
        echo, output. */
    void render (float* left, float* right, int count) noexcept
    {
        for (int start = 0; start < count; start += subBlockCapacity)
            renderSpan (left + start, right + start, std::min (subBlockCapacity, count - start));
    }

    void renderSpan (float* left, float* right, int count) noexcept
    {
        using fastmath::F32x4;
        const auto padded = spanRows::paddedLength (count);

        advancePhases (osc.phase, oscIncrement, count);
        lfoWaveBlock (phases.data(), oscShape, oscIncrements.data(), pulseWidths.data(), oscOut.data(),
                      count);
        for (int i = 0; i < padded; i += F32x4::lanes)
            store (oscOut.data() + i, F32x4::load (oscOut.data() + i) * F32x4 (oscillatorAmplitude));

        advancePhases (lfo.phase, lfoIncrement, count);
        lfoWaveBlock (phases.data(), lfoShape, lfoShapings.data(), halves.data(), lfoOut.data(), count);
        for (int i = 0; i < padded; i += F32x4::lanes)
            store (lfoOut.data() + i,
                   spanRows::clampLanes (
                       F32x4::load (lfoOut.data() + i) * F32x4 (lfoAmount) + F32x4 (lfoShift), -1.0f, 1.0f));

        adsrProcessBlock (adsr, curves, nullptr, gates.data(), envelope.data(), count);

        filterCutoffHzBlock (cutoffKnob, lfoOut.data(), rate, cutoffs.data(), count);
        multimodeFilterPairProcessBlock (filter, oscOut.data(), oscOut.data(), false, cutoffs.data(),
                                         resonances.data(), settings, filteredL.data(), filteredR.data(),
                                         count);

        for (int i = 0; i < padded; i += F32x4::lanes)
        {
            const auto control =
                spanRows::clampLanes (F32x4 (envelopeGain) * F32x4::load (envelope.data() + i), 0.0f, 1.0f);
            const auto gain = F32x4 (vcaGain) * (vcaSquared ? control * control : control);
            store (amplified.data() + i, F32x4::load (filteredL.data() + i) * gain);
        }
        const TapeEchoBlockInputs echoInputs { amplified.data(), amplified.data(),   seconds.data(),
                                               feedback.data(),  mix.data(),         flutter.data(),
                                               noise.data(),     echoCutoffs.data(), true };
        tapeEchoProcessBlock (echo, echoInputs, echoL.data(), echoR.data(), count);

        int i = 0;
        for (; i + F32x4::lanes <= count; i += F32x4::lanes)
        {
            const auto scaled = F32x4 (outputLevel) * F32x4::load (echoL.data() + i);
            store (left + i, spanRows::clampLanes (scaled * F32x4 (pan.left), -1.0f, 1.0f));
            store (right + i, spanRows::clampLanes (scaled * F32x4 (pan.right), -1.0f, 1.0f));
        }
        for (; i < count; ++i)
        {
            left[i] = std::clamp (outputLevel * echoL[(size_t) i] * pan.left, -1.0f, 1.0f);
            right[i] = std::clamp (outputLevel * echoL[(size_t) i] * pan.right, -1.0f, 1.0f);
        }
    }

    /** The span's phases from `phase` on, which moves on past them. */
    void advancePhases (double& phase, double increment, int count) noexcept
    {
        auto at = phase;
        for (int i = 0; i < count; ++i)
        {
            phases[(size_t) i] = at;
            at = wrapPhase (at + increment, 1.0);
        }
        phase = at;
    }

    OscillatorVoiceState& osc;
    double oscIncrement = 0.0;
    int oscShape = 0;

    LfoPhase& lfo;
    double lfoIncrement = 0.0;
    int lfoShape = 0;
    float lfoAmount = 1.0f, lfoShift = 0.0f;

    AdsrState& adsr;
    const fennick::EnvelopeCurveSet* curves = nullptr;
    float envelopeGain = 1.0f;

    MultimodeFilterPair& filter;
    MultimodeFilterSettings settings;
    float cutoffKnob = 0.0f;

    bool vcaSquared = false;
    float vcaGain = 1.0f;

    TapeEchoState& echo;

    float outputLevel = 1.0f;
    PanGains pan;

    /** The kernels' inputs that hold for the note, filled once, and one span's outputs: members, so that no
        span clears them. */
    using Floats = std::array<float, subBlockCapacity>;
    using Doubles = std::array<double, subBlockCapacity>;
    Doubles oscIncrements {}, lfoShapings {}, seconds {};
    Floats pulseWidths {}, halves {}, gates {}, resonances {}, feedback {}, mix {}, flutter {}, noise {},
        echoCutoffs {};
    Doubles phases {};
    Floats oscOut {}, lfoOut {}, envelope {}, cutoffs {}, filteredL {}, filteredR {}, amplified {}, echoL {},
        echoR {};
};

/** The engine and the kernels alone render the same samples from the same states; false when any bit
    differs. */
bool kernelsMatchTheEngine()
{
    auto engine = std::make_unique<DefaultPatchEngine>();
    auto kernelsEngine = std::make_unique<DefaultPatchEngine>();
    DefaultPatchKernels kernels (*kernelsEngine);
    juce::AudioBuffer<float> byEngine (2, checkedSamples), byKernels (2, checkedSamples);
    for (int start = 0; start < checkedSamples; start += warmUpBlock)
    {
        juce::AudioBuffer<float> block (byEngine.getArrayOfWritePointers(), 2, start, warmUpBlock);
        engine->render (block);
    }
    kernels.render (byKernels.getWritePointer (0), byKernels.getWritePointer (1), checkedSamples);
    for (int c = 0; c < 2; ++c)
        if (std::memcmp (byEngine.getReadPointer (c), byKernels.getReadPointer (c),
                         sizeof (float) * checkedSamples)
            != 0)
            return false;
    return true;
}

void realTimeFactor (benchmark::State& state, int block)
{
    state.counters["realTimeFactor"] =
        benchmark::Counter ((double) block / rate, benchmark::Counter::kIsIterationInvariantRate);
}

void renderDefaultPatchKernels (benchmark::State& state)
{
    if (! kernelsMatchTheEngine())
    {
        state.SkipWithError ("the kernels alone do not give the engine's output");
        return;
    }
    const auto block = (int) state.range (0);
    auto engine = std::make_unique<DefaultPatchEngine>();
    DefaultPatchKernels kernels (*engine);
    juce::AudioBuffer<float> audio (2, block);
    for (auto _ : state)
    {
        kernels.render (audio.getWritePointer (0), audio.getWritePointer (1), block);
        benchmark::DoNotOptimize (audio.getReadPointer (0));
    }
    realTimeFactor (state, block);
}
BENCHMARK (renderDefaultPatchKernels)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);

/** The same patch and note through the engine alone, without the processor around it: what the floor is
    compared with. */
void renderDefaultPatchEngine (benchmark::State& state)
{
    const auto block = (int) state.range (0);
    auto engine = std::make_unique<DefaultPatchEngine>();
    juce::AudioBuffer<float> audio (2, block);
    for (auto _ : state)
    {
        engine->render (audio);
        benchmark::DoNotOptimize (audio.getReadPointer (0));
    }
    realTimeFactor (state, block);
}
BENCHMARK (renderDefaultPatchEngine)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);
} // namespace
} // namespace nodewharf
