/*
 * Checks how computeModuleVoiceCounts decides how many voices each module of a patch runs. The
 * cases start from a fresh chain built by voiceChain, change modes, modules or cables, and compare
 * one count per module in the order of patch.modules. In that chain the module with id n sits at
 * index n - 1, which is how the changes address modules.
 */
#include "document/VoiceCounts.h"

#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "document/PatchTestHelpers.h"

#include <gtest/gtest.h>

using namespace nodewharf;

namespace
{
// The numeric values stored in ModuleRecord::voiceMode. Modules left as voiceChain adds them serve
// as the "all Auto" case.
constexpr int32_t autoMode = 0, monoMode = 1, polyMode = 2;

// MIDI input (1) -> oscillator (2) -> filter (3) -> VCA (4), and MIDI input -> LFO (5).
Patch voiceChain (int32_t voices)
{
    Patch patch;
    patch.voices = voices;
    addModule (patch, kind::midi, 1);
    addModule (patch, kind::oscillator, 2);
    addModule (patch, kind::filter, 3);
    addModule (patch, kind::vca, 4);
    addModule (patch, kind::lfo, 5);
    connect (patch, 1, midiInModule::note, 2, oscillatorModule::pitch);
    connect (patch, 2, oscillatorModule::out, 3, multimodeFilterModule::left);
    connect (patch, 3, multimodeFilterModule::leftOut, 4, vcaModule::left);
    connect (patch, 1, midiInModule::velocity, 5, lfoModule::rateCv);
    return patch;
}

std::vector<int32_t> countsOf (const Patch& patch)
{
    // The result has more entries than the patch has modules, so only the leading ones are kept.
    // That lets a case list exactly one count per module.
    const auto counts = computeModuleVoiceCounts (patch);
    return { counts.begin(), counts.begin() + (ptrdiff_t) patch.modules.size() };
}
} // namespace

TEST (VoiceCounts, PolyphonySpreadsFromTheNoteSources)
{
    struct Case
    {
        const char* what;
        std::function<void (Patch&)> change;
        std::vector<int32_t> counts;
    };
    // With 4 voices and all modes on Auto, the audio chain follows the MIDI input to 4, while the
    // LFO stays at 1 although a MIDI cable feeds it. A Mono filter also brings the VCA behind it
    // down to 1.
    const Case cases[] = {
        { "all Auto", [] (Patch&) {}, { 4, 4, 4, 4, 1 } },
        { "a Mono filter stops it", [] (Patch& p) { p.modules[2].voiceMode = monoMode; }, { 4, 4, 1, 1, 1 } },
        { "a Poly VCA starts on its own",
          [] (Patch& p)
          {
              // With the MIDI input on Mono nothing upstream is polyphonic, so the VCA's 4 can
              // only come from its own mode.
              p.modules[0].voiceMode = monoMode;
              p.modules[3].voiceMode = polyMode;
          },
          { 1, 1, 1, 4, 1 } },
        { "a Poly LFO", [] (Patch& p) { p.modules[4].voiceMode = polyMode; }, { 4, 4, 4, 4, 4 } },
        { "a cable to a missing module", [] (Patch& p) { connect (p, 1, 1, 77, 0); }, { 4, 4, 4, 4, 1 } },
        { "no cables", [] (Patch& p) { p.cables.clear(); }, { 4, 1, 1, 1, 1 } },
        { "a chord arpeggiator is a source",
          [] (Patch& p)
          {
              // The MIDI input is Mono, so the 4 voices must start at the arpeggiator. It takes
              // over id 2, and its note cable replaces the one from the MIDI input.
              p.modules[0].voiceMode = monoMode;
              p.modules[1] = makeModuleRecord (kind::arpeggiator, 2, {});
              p.modules[1].values[arpeggiatorModule::order] = 2.0f;
              p.cables[0] = cable (2, arpeggiatorModule::note, 3, multimodeFilterModule::left);
          },
          { 1, 4, 4, 4, 1 } },
        { "the output never runs per voice",
          [] (Patch& p)
          {
              // The output is added as a sixth module, so this case expects six counts. It stays
              // at 1 although the VCA feeding it runs 4.
              addModule (p, kind::output, 6);
              connect (p, 4, vcaModule::leftOut, 6, outputModule::left);
          },
          { 4, 4, 4, 4, 1, 1 } },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new chain for each case keeps one change from leaking into the next.
        auto patch = voiceChain (4);
        c.change (patch);
        EXPECT_EQ (countsOf (patch), c.counts);
    }
}

TEST (VoiceCounts, OneVoiceMeansOneEverywhere)
{
    // Poly on every module is the strongest request for voices, yet a patch with one voice still
    // gives 1 throughout.
    auto patch = voiceChain (1);
    for (auto& module : patch.modules)
        module.voiceMode = polyMode;
    const auto counts = computeModuleVoiceCounts (patch);
    for (auto count : counts)
        EXPECT_EQ (count, 1);

    // Raising the same patch to 8 voices shows that the 1s came from the voice setting. Index 5,
    // just after the five modules, still reads 1.
    patch.voices = 8;
    EXPECT_EQ (computeModuleVoiceCounts (patch)[0], 8);
    EXPECT_EQ (computeModuleVoiceCounts (patch)[patch.modules.size()], 1) << "past the last module";
}
