/*
 * Checks the cables that suggestWiring proposes for a patch, judged from module kinds, positions
 * and existing cables. Tests place modules at chosen coordinates, then compare the proposals with
 * an exact list or look for particular cables. Most go through suggest, which also runs the search
 * twice and validates the patch with the proposals added. Lists are compared in order, so a change
 * in the order of proposals fails a test even when the cables are the same.
 */
#include "catalogue/entries/EffectIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "document/ModuleGeometry.h"
#include "document/PatchTestHelpers.h"
#include "document/PatchValidation.h"
#include "document/WiringSuggestions.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
// The returned reference points into patch.modules, so it holds only until the next module is
// added. Use it at once, as the bypass test does.
ModuleRecord& place (Patch& patch, Kind kind, int32_t id, float x, float y = 0.0f)
{
    patch.modules.push_back (makeModuleRecord (kind, id, { x, y }));
    return patch.modules.back();
}

/** Places a module so that its centre is at (cx, cy). */
void placeCentred (Patch& patch, Kind kind, int32_t id, float cx, float cy)
{
    // The size is taken from a throwaway record of the same kind, because the corner can only be
    // worked out once the size is known. A module 120 wide centred on x = 500 would start at x =
    // 440.
    const auto size = getModuleScaledSize (makeModuleRecord (kind, id, {}));
    place (patch, kind, id, cx - size.width / 2.0f, cy - size.height / 2.0f);
}

// Builds an ordinary cable: true marks the output end, false the input end, and the last false
// means it is not a feedback cable. The numbers are the indexes of the output and input within
// their modules.
CableRecord cableOf (int32_t fromId, int32_t output, int32_t toId, int32_t input)
{
    return { { fromId, output, true }, { toId, input, false }, false };
}

/** The suggestion, checked to be the same on a second run and to keep the patch valid. */
std::vector<CableRecord> suggest (const Patch& patch)
{
    // The proposals are added to a copy, so the caller's patch stays as it was and can be extended
    // and used again. Existing cables stay in that copy, so a proposal that clashes with one of
    // them is caught too.
    auto cables = suggestWiring (patch);
    EXPECT_EQ (cables, suggestWiring (patch)) << "the same patch gives the same list";
    if (! cables.empty())
    {
        auto wired = patch;
        wired.cables.insert (wired.cables.end(), cables.begin(), cables.end());
        EXPECT_EQ (validatePatch (wired), juce::String());
    }
    return cables;
}

TEST (WiringSuggestions, ChainRanks)
{
    struct Case
    {
        const char* what;
        Kind kind;
        int32_t rank;
    };
    // The three filters share rank 0 and the chorus has rank 2. The oscillator and the VCA,
    // neither filter nor effect, get 1.
    const Case cases[] = {
        { "multimode filter", kind::filter, 0 },
        { "ladder filter", kind::ladderFilter, 0 },
        { "wavetable filter", kind::wavetableFilter, 0 },
        { "chorus: an effect", kind::chorus, 2 },
        { "oscillator", kind::oscillator, 1 },
        { "VCA", kind::vca, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (chainRank (c.kind), c.rank);
    }
}

// Each patch here holds modules that could be joined, so an empty answer comes from a limit or a
// bad cable and not from a lack of partners.
TEST (WiringSuggestions, NothingOutsideThePatchLimits)
{
    Patch one;
    place (one, kind::oscillator, 1, 0);
    EXPECT_TRUE (suggestWiring (one).empty()) << "one module";

    Patch tooMany;
    // Odd ids become oscillators and even ids filters, 400 units apart, which gives 65 oscillators
    // with 64 filters between them.
    for (int32_t id = 1; id <= 129; ++id)
        place (tooMany, id % 2 == 0 ? kind::filter : kind::oscillator, id, (float) id * 400.0f);
    EXPECT_TRUE (suggestWiring (tooMany).empty()) << "129 modules";

    Patch full;
    place (full, kind::oscillator, 1, 0);
    place (full, kind::filter, 2, 400);
    place (full, kind::output, 3, 800);
    // Shows that these three modules do get proposals, so the empty list further down is due to
    // the added cables.
    ASSERT_FALSE (suggestWiring (full).empty());
    for (int i = 0; i < 256; ++i)
        connect (full, 100, 0, 101, 0);
    EXPECT_TRUE (suggestWiring (full).empty()) << "256 cables";

    Patch dangling;
    place (dangling, kind::oscillator, 1, 0);
    place (dangling, kind::filter, 2, 400);
    place (dangling, kind::output, 3, 800);
    // Module 7 does not exist. One such cable is enough to stop all proposals, including those
    // between the three modules that are there.
    connect (dangling, 1, oscillatorModule::out, 7, 0);
    EXPECT_TRUE (suggestWiring (dangling).empty()) << "a cable to a missing module";
}

TEST (WiringSuggestions, VoiceFromLeftToRight)
{
    Patch patch;
    // Centres are used so that the differing sizes of the modules do not shift them: all four lie
    // on y = 200, 500 units apart.
    placeCentred (patch, kind::midi, 1, 0, 200);
    placeCentred (patch, kind::oscillator, 2, 500, 200);
    placeCentred (patch, kind::filter, 3, 1000, 200);
    placeCentred (patch, kind::output, 4, 1500, 200);

    // The audio chain comes first, then the note line; the oscillator's chain output is used only once.
    EXPECT_EQ (suggest (patch), (std::vector<CableRecord> {
                                    cableOf (2, 0, 3, 0), // OUT -> L
                                    cableOf (3, 0, 4, 0), // L -> L
                                    cableOf (3, 1, 4, 1), // R -> R
                                    cableOf (1, 0, 2, 0), // NOTE -> PITCH
                                }));
}

TEST (WiringSuggestions, NoteLinesBringTheirGateAndVelocity)
{
    // The MIDI output sits level with the MIDI input, while the envelope and the VCA lie 600 units
    // lower. The MIDI input has to serve both rows.
    Patch patch;
    place (patch, kind::midi, 1, 0);
    place (patch, kind::midiOut, 2, 400);
    place (patch, kind::adsr, 3, 400, 600);
    place (patch, kind::vca, 4, 800, 600);

    const auto cables = suggest (patch);
    // Searches the list without regard to order. The count of 5 at the end makes up for that by
    // ruling out further cables.
    const auto has = [&] (const CableRecord& c)
    { return std::find (cables.begin(), cables.end(), c) != cables.end(); };
    EXPECT_TRUE (has (cableOf (1, 0, 2, 0))) << "NOTE -> PITCH";
    EXPECT_TRUE (has (cableOf (1, 1, 2, 1))) << "GATE -> GATE with it";
    EXPECT_TRUE (has (cableOf (1, 2, 2, 2))) << "VEL -> VEL with it";
    EXPECT_TRUE (has (cableOf (3, 0, 4, 1))) << "ENV -> CV";
    // Output 1 of the MIDI input already feeds the MIDI output and is used again here: an output
    // may feed several inputs. An input takes one source, which is why output 8 is turned away
    // from the same envelope input below.
    EXPECT_TRUE (has (cableOf (1, 1, 3, 0))) << "GATE -> the envelope's GATE";
    EXPECT_FALSE (has (cableOf (1, 8, 3, 0))) << "TRIG finds the envelope's GATE taken";
    EXPECT_EQ (cables.size(), 5u);
}

TEST (WiringSuggestions, TwoOscillatorsTakeSuccessiveMixerInputs)
{
    Patch patch;
    // Both oscillators lie 400 units left of the mixer, one 200 above it and one 200 below, so
    // neither is nearer. The second must move on to input 1 because the first has taken input 0.
    placeCentred (patch, kind::oscillator, 1, 0, -200);
    placeCentred (patch, kind::oscillator, 2, 0, 200);
    placeCentred (patch, kind::mixer, 3, 400, 0);

    EXPECT_EQ (suggest (patch), (std::vector<CableRecord> { cableOf (1, 0, 3, 0), cableOf (2, 0, 3, 1) }));
}

TEST (WiringSuggestions, EffectBesideAFilterIsFedRatherThanFeeding)
{
    // An effect less than 80 units left of a filter pays 160 for feeding it; at 100 units it does not.
    struct Case
    {
        const char* what;
        float filterOffset;
        std::vector<CableRecord> cables;
    };
    // At 40 units the penalty applies and the filter feeds the effect, even though that runs from
    // right to left. At 100 units the cables follow the layout. The effect's second output then
    // goes to filter input 3, not 1, so the two sides of a pair need not have neighbouring
    // indexes.
    const Case cases[] = {
        { "40 apart: filter into effect", 40.0f, { cableOf (2, 0, 1, 0), cableOf (2, 1, 1, 1) } },
        { "100 apart: effect into filter", 100.0f, { cableOf (1, 0, 2, 0), cableOf (1, 1, 2, 3) } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Patch patch;
        placeCentred (patch, kind::chorus, 1, 1000.0f, 500.0f);
        placeCentred (patch, kind::filter, 2, 1000.0f + c.filterOffset, 500.0f);
        EXPECT_EQ (suggest (patch), c.cables);
    }
}

TEST (WiringSuggestions, NeverClosesALoop)
{
    // Filter, chorus and phaser stand from left to right, and only the left side of the first join
    // is cabled.
    Patch patch;
    place (patch, kind::filter, 1, 0);
    place (patch, kind::chorus, 2, 400);
    place (patch, kind::phaser, 3, 800);
    connect (patch, 1, multimodeFilterModule::leftOut, 2, chorusModule::left);

    // The missing right side first, then the chain onward; the phaser never feeds back into the filter.
    EXPECT_EQ (suggest (patch), (std::vector<CableRecord> { cableOf (1, 1, 2, 1), cableOf (2, 0, 3, 0),
                                                            cableOf (2, 1, 3, 1) }));

    // A loop the patch already has (through a feedback cable) is left alone.
    connect (patch, 2, chorusModule::leftOut, 1, multimodeFilterModule::right, true);
    // The chorus now feeds the filter as well. Only cables into the filter, module 1, are ruled
    // out here; proposals elsewhere in the patch remain allowed.
    const auto cables = suggest (patch);
    EXPECT_TRUE (std::none_of (cables.begin(), cables.end(),
                               [] (const CableRecord& c) { return c.to.moduleId == 1; }));
}

TEST (WiringSuggestions, VisualizerTapsTheNearestOutput)
{
    struct Case
    {
        const char* what;
        bool stereo;
        std::vector<CableRecord> cables;
    };
    // In the stereo case the Visualizer gets the two filter outputs that feed the output module.
    // In the mono case only the left input is fed, so there is nothing to tap for input 1 and it
    // stays free.
    const Case cases[] = {
        { "a stereo pair: both sources", true, { cableOf (1, 0, 3, 0), cableOf (1, 1, 3, 1) } },
        { "mono-fed output: input 0 only", false, { cableOf (1, 0, 3, 0) } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Patch patch;
        place (patch, c.stereo ? kind::filter : kind::oscillator, 1, 0);
        place (patch, kind::output, 2, 400);
        place (patch, kind::visualizer, 3, 400, 600);
        // Output 0 is written as a number because the source is a filter in one case and an
        // oscillator in the other.
        connect (patch, 1, 0, 2, outputModule::left);
        if (c.stereo)
            connect (patch, 1, multimodeFilterModule::rightOut, 2, outputModule::right);
        EXPECT_EQ (suggest (patch), c.cables);
    }

    // With no output fed, the first chain candidate into the Visualizer feeds both of its inputs.
    Patch alone;
    // Unlike the mono case above, the oscillator's single output goes to both inputs, since there
    // is no output module whose sources could be followed.
    place (alone, kind::oscillator, 1, 0);
    place (alone, kind::visualizer, 2, 400);
    EXPECT_EQ (suggest (alone), (std::vector<CableRecord> { cableOf (1, 0, 2, 0), cableOf (1, 0, 2, 1) }));
}

TEST (WiringSuggestions, AudioInputReachesAnOutputWhoseMainInputsAreFree)
{
    // The output's only cable goes to its level CV, which must not count as feeding its audio
    // inputs. The audio input likewise stays available although its left side already feeds the
    // chorus. The missing right side of that join comes first in the list, then the pair into the
    // output.
    Patch patch;
    place (patch, kind::audioInput, 1, 0);
    place (patch, kind::chorus, 2, 400, 600);
    place (patch, kind::lfo, 3, 400, -600);
    place (patch, kind::output, 4, 800);
    // both ends of the join below already have cables
    connect (patch, 1, audioInputModule::leftOut, 2, chorusModule::left);
    connect (patch, 3, lfoModule::mix, 4, outputModule::levelCv);

    EXPECT_EQ (suggestWiring (patch), (std::vector<CableRecord> { cableOf (1, 1, 2, 1), cableOf (1, 0, 4, 0),
                                                                  cableOf (1, 1, 4, 1) }));
}

TEST (WiringSuggestions, BypassedAndSidechainModulesAreNoSources)
{
    Patch patch;
    // The output has free inputs, and the only other modules are a sidechain input and a bypassed
    // oscillator. If either counted as a source, the list would not be empty.
    place (patch, kind::sidechainInput, 1, 0);
    place (patch, kind::oscillator, 2, 0, 600).bypassed = true;
    place (patch, kind::output, 3, 400);
    EXPECT_TRUE (suggest (patch).empty());
}

TEST (WiringSuggestions, DefaultPatchWithoutCablesIsWiredValidly)
{
    // Removing the cables leaves a realistic set of modules and positions to wire from nothing. No
    // exact list is expected, so changes to the default patch do not break the test as long as the
    // proposals are valid and free of feedback cables.
    auto patch = makeDefaultInstrumentPatch();
    patch.cables.clear();
    const auto cables = suggest (patch);
    EXPECT_FALSE (cables.empty());
    for (auto& cable : cables)
        EXPECT_FALSE (cable.feedback);
}
} // namespace
} // namespace nodewharf
