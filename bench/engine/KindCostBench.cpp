#include "BenchModules.h"
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/EffectIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "dsp/KindConversions.h"
#include "engine/graph/CompiledGraph.h"
#include "engine/graph/EngineDisplayExchange.h"
#include "engine/graph/GraphEngine.h"
#include "engine/kinds/SoundingKinds.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace nodewharf
{
namespace
{
constexpr double rate = 48000.0;
constexpr int block = 256;
constexpr int copies = 64;

/** What the copies of a kind are set to. */
struct CopySettings
{
    /** The engine's render quality (0..2), which sets the diode's oversampling. */
    int quality = 1;
    /** A noise module feeds every copy's second input too. */
    bool stereo = false;
    /** Set on every copy: parameter index and value. */
    std::vector<std::pair<int, float>> values;
    /** MIDI In's gate into this input of every copy (MIDI out's GATE), -1 for none. */
    int midiGateInput = -1;
    /** Before every block, a press and release of the next pad or button of every copy, posted outside
        the timing. */
    bool pressPads = false;
    /** Every face is shown (a display exchange with the editor closed), for the kinds that work for it. */
    bool displayed = false;
};

/** 64 modules of one kind, each with its first output cabled into an output module, played by a MIDI In
    with a held note: what one module of the kind costs per sample, the renderer's own work included. With
    `fed`, one oscillator playing the note feeds every copy's first input (a filter, VCA or delay left
    unfed would be idle), and adds 1/64 of its own cost to the figure. A drum is hit instead, eight times a
    second, by an LFO's square wave on its first input, so that it keeps sounding. */
void renderOneKind (benchmark::State& state, Kind k, bool fed, const CopySettings& copy)
{
    const bool hit = isPercussionKind (k);
    fed = fed || hit;
    Patch patch;
    patch.modules.push_back (makeBenchModule (kind::midi, 1));
    patch.modules.push_back (makeBenchModule (kind::output, 2));
    constexpr int32_t source = 3 + copies;
    if (fed)
    {
        if (hit)
        {
            auto lfo = makeBenchModule (kind::lfo, source);
            lfo.values[lfoModule::rate] = 8.0f;
            lfo.values[lfoModule::wave] = 3.0f;
            patch.modules.push_back (lfo);
        }
        else
        {
            patch.modules.push_back (makeBenchModule (kind::oscillator, source));
            CableRecord note;
            note.from = { 1, midiInModule::note, true };
            note.to = { source, oscillatorModule::pitch, false };
            patch.cables.push_back (note);
        }
    }
    if (copy.stereo)
        patch.modules.push_back (makeBenchModule (kind::noise, source + 1));
    for (int n = 0; n < copies; ++n)
    {
        patch.modules.push_back (makeBenchModule (k, 3 + n));
        for (const auto& [parameter, value] : copy.values)
            patch.modules.back().values[(size_t) parameter] = value;
        if (fed)
        {
            CableRecord input;
            input.from = { source, 0, true };
            input.to = { 3 + n, 0, false };
            patch.cables.push_back (input);
        }
        if (copy.midiGateInput >= 0)
        {
            CableRecord input;
            input.from = { 1, midiInModule::gate, true };
            input.to = { 3 + n, copy.midiGateInput, false };
            patch.cables.push_back (input);
        }
        if (copy.stereo)
        {
            CableRecord input;
            input.from = { source + 1, 0, true };
            input.to = { 3 + n, 1, false };
            patch.cables.push_back (input);
        }
        if (! getModuleDescriptor (patch.modules.back())->outputs.empty())
        {
            CableRecord cable;
            cable.from = { 3 + n, 0, true };
            cable.to = { 2, n % 2, false };
            patch.cables.push_back (cable);
        }
    }

    GraphEngine engine;
    engine.prepareLocked (rate, patch);
    engine.renderer.renderQuality = copy.quality;
    juce::AudioBuffer<float> audio (2, block);
    juce::MidiBuffer midiIn, midiOut;
    midiOut.ensureSize (4096);
    midiIn.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
    const RenderTransport transport;
    const RenderIo io;
    const AuxiliaryOutputs auxiliary {};
    SnapshotSwitchIo snapshots;
    const auto exchange = copy.displayed ? std::make_unique<EngineDisplayExchange>() : nullptr;
    const auto render = [&]
    {
        engine.renderBlock (audio, midiIn, -1, exchange.get(), transport, io, auxiliary, &midiOut, true,
                            snapshots);
        midiIn.clear();
    };
    render();
    if (engine.getCurrentGraph() == nullptr)
    {
        state.SkipWithError ("the patch does not compile");
        return;
    }

    int pad = 0;
    for (auto _ : state)
    {
        if (copy.pressPads)
        {
            state.PauseTiming();
            for (int n = 0; n < copies; ++n)
            {
                engine.setPadGate (3 + n, pad, true, std::nullopt);
                engine.setPadGate (3 + n, pad, false, std::nullopt);
            }
            pad = (pad + 1) % 4;
            state.ResumeTiming();
        }
        render();
    }
    state.counters["ns per module and sample"] = benchmark::Counter (
        (double) copies * block, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
}

// One benchmark per sounding kind, named after it; the processing kinds are fed, the scope with its face
// shown, as it captures only then. The diode also at the render qualities other than the default.
const bool registered = []
{
    for (const auto& sounding : soundingKinds)
    {
        CopySettings settings;
        settings.displayed = sounding.kind == kind::vintageScope;
        benchmark::RegisterBenchmark ((std::string ("renderOneKind/") + sounding.name).c_str(), renderOneKind,
                                      sounding.kind, sounding.processesInput, settings);
    }
    // The visualizer makes no signal; shown, it captures the oscillator on its first input.
    CopySettings shown;
    shown.displayed = true;
    benchmark::RegisterBenchmark ("renderOneKind/Visualizer", renderOneKind, kind::visualizer, true, shown);
    for (const int quality : { 0, 2 })
        benchmark::RegisterBenchmark (("renderOneKind/Diode/quality" + std::to_string (quality)).c_str(),
                                      renderOneKind, kind::diode, true,
                                      CopySettings { quality, false, {}, -1, false, false });
    // The spring tank runs its right chain only for a stereo input.
    benchmark::RegisterBenchmark ("renderOneKind/SpringReverbStereo", renderOneKind, kind::springReverb, true,
                                  CopySettings { 1, true, {}, -1, false, false });
    // The pitch shifter's three modes a fifth up (at transpose 0 a spectral mode rests), the spectral ones
    // averaged over many hops.
    for (const auto& [name, mode] : { std::pair { "PitchShifterLiveFifth", 0.0f },
                                      { "PitchShifterQualityFifth", 1.0f },
                                      { "PitchShifterBalancedFifth", 2.0f } })
        benchmark::RegisterBenchmark (
            (std::string ("renderOneKind/") + name).c_str(), renderOneKind, kind::pitchShifter, true,
            CopySettings { 1,
                           false,
                           { { pitchShifterModule::mode, mode }, { pitchShifterModule::transpose, 7.0f } },
                           -1,
                           false,
                           false });
    // The pads and buttons pressed every block, MIDI out sending the held note.
    for (const auto& [name, k] : { std::pair { "PadsPressed", kind::pads },
                                   { "Pads4Pressed", kind::pads4 },
                                   { "Pads8Pressed", kind::pads8 },
                                   { "GateButtonsPressed", kind::gateButtons } })
        benchmark::RegisterBenchmark ((std::string ("renderOneKind/") + name).c_str(), renderOneKind, k,
                                      false, CopySettings { 1, false, {}, -1, true, false });
    benchmark::RegisterBenchmark ("renderOneKind/MidiOutPlaying", renderOneKind, kind::midiOut, false,
                                  CopySettings { 1, false, {}, midiOutModule::gate, false, false });
    return true;
}();
} // namespace
} // namespace nodewharf
