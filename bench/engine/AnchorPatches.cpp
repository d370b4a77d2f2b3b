/*
 * Builds a patch of identical synth voices as plain module and cable records, without rendering
 * anything. One MIDI source and one output are made once; a loop then adds a voice's six modules
 * and the nine cables that join them to each other and to the shared pair. Cables name modules by
 * id, so the id arithmetic holds the patch together.
 */
#include "AnchorPatches.h"

#include "BenchModules.h"
#include "catalogue/entries/DelayIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "document/RecordHelpers.h"

#include <cmath>

namespace nodewharf
{
// Gives 2 + 6 * chains modules and 9 * chains cables: 98 and 144 for 16 chains. Zero chains leave
// the MIDI source and output uncabled.
Patch makeParallelChainsPatch (int chains)
{
    enum Id : int32_t
    {
        midiIn = 1,
        output,
        firstChainModule
    };
    // Offsets of a chain's modules from its first id. modulesPerChain must stay last, as its
    // value, 6, is the stride between chains.
    enum Link : int32_t
    {
        oscillator,
        lfo,
        filter,
        envelope,
        vca,
        echo,
        modulesPerChain
    };
    constexpr int bandPass12 = 1;

    Patch patch;
    patch.modules.push_back (makeBenchModule (kind::midi, midiIn));
    auto out = makeBenchModule (kind::output, output);
    out.values[outputModule::level] = -26.0f; // about 0.05, as the anchor's sum
    patch.modules.push_back (out);

    for (int c = 0; c < chains; ++c)
    {
        // Ids run on without gaps or overlaps: chain 0 takes 3 to 8, chain 1 takes 9 to 14, so
        // chain 1's filter is 3 + 6 + 2 = 11.
        const auto id = [c] (Link link) { return firstChainModule + c * modulesPerChain + link; };

        auto osc = makeBenchModule (kind::oscillator, id (oscillator));
        // Turns a frequency ratio into semitones. The ratio grows by 0.07 of the first chain's
        // pitch per chain, so steps are equal in Hz: from 110 Hz come 117.7 (1.17 semitones) and
        // 125.4.
        osc.values[oscillatorModule::tune] = 12.0f * std::log2 (1.0f + 0.07f * (float) c);
        auto sweep = makeBenchModule (kind::lfo, id (lfo));
        sweep.values[lfoModule::rate] = 0.3f + 0.01f * (float) c;
        sweep.values[lfoModule::depth] = 0.15f; // about +-0.6 octaves around the cutoff
        auto bandPass = makeBenchModule (kind::filter, id (filter));
        bandPass.values[multimodeFilterModule::cutoff] = 1200.0f;
        bandPass.values[multimodeFilterModule::resonance] = 0.5f;
        bandPass.values[multimodeFilterModule::mode] = (float) bandPass12;
        auto adsr = makeBenchModule (kind::adsr, id (envelope));
        adsr.values[adsrModule::attack] = 0.01f;
        adsr.values[adsrModule::decay] = 0.2f;
        adsr.values[adsrModule::sustain] = 0.7f;
        auto tape = makeBenchModule (kind::echo, id (echo));
        tape.values[tapeEchoModule::time] = 0.35f;
        tape.values[tapeEchoModule::feedback] = 0.45f;
        tape.values[tapeEchoModule::feedbackCutoff] = 3000.0f;
        for (auto* module : { &osc, &sweep, &bandPass, &adsr })
            patch.modules.push_back (*module);
        patch.modules.push_back (makeBenchModule (kind::vca, id (vca)));
        patch.modules.push_back (tape);

        patch.cables.push_back (
            makeCable (midiIn, midiInModule::note, id (oscillator), oscillatorModule::pitch));
        patch.cables.push_back (makeCable (midiIn, midiInModule::gate, id (envelope), adsrModule::gate));
        patch.cables.push_back (
            makeCable (id (oscillator), oscillatorModule::out, id (filter), multimodeFilterModule::left));
        patch.cables.push_back (
            makeCable (id (lfo), lfoModule::mix, id (filter), multimodeFilterModule::freq));
        // The signal stays on the left inputs and outputs from here to the echo, whose two outputs
        // feed the two sides.
        patch.cables.push_back (
            makeCable (id (filter), multimodeFilterModule::leftOut, id (vca), vcaModule::left));
        patch.cables.push_back (makeCable (id (envelope), adsrModule::envelope, id (vca), vcaModule::cv));
        patch.cables.push_back (makeCable (id (vca), vcaModule::leftOut, id (echo), tapeEchoModule::left));
        patch.cables.push_back (makeCable (id (echo), tapeEchoModule::leftOut, output, outputModule::left));
        patch.cables.push_back (makeCable (id (echo), tapeEchoModule::rightOut, output, outputModule::right));
    }
    return patch;
}
} // namespace nodewharf
