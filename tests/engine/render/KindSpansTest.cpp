#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "engine/graph/GraphEngine.h"
#include "engine/kinds/SoundingKinds.h"
#include "engine/support/RenderHarness.h"
#include "engine/support/TestPatches.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// An open display sends every record to its per-sample arm; closed, a record of a kind with a block arm runs
// its span through it. Every kind must sound the same bits either way: played as the per-kind benchmark plays
// it (only its first input fed, so that its controls hold) and with every input fed as its reference row is
// (its controls moved by audio), and with two voices, each its own note.

namespace nodewharf
{
namespace
{
enum class Feed
{
    firstInput,
    everyInput,
};

Patch kindPatch (Kind k, Feed feed, int voices)
{
    if (feed == Feed::everyInput)
    {
        auto p = test::makeOneKindPatch (k).patch;
        p.patch.voices = voices;
        return p.patch;
    }
    test::TestPatch p;
    const auto midi = p.add (kind::midi);
    const auto source = p.add (kind::oscillator);
    const auto module = p.add (k);
    const auto output = p.add (kind::output);
    p.connect (midi, midiInModule::note, source, oscillatorModule::pitch);
    const auto* descriptor = getModuleDescriptor (p.module (module));
    if (! descriptor->inputs.empty())
        p.connect (source, oscillatorModule::out, module, 0);
    for (int port = 0; port < std::min (2, (int) descriptor->outputs.size()); ++port)
        p.connect (module, port, output, port);
    p.patch.voices = voices;
    return p.patch;
}

/** Twelve blocks of odd lengths, two notes starting inside blocks, the second a new voice. */
std::vector<float> play (const Patch& patch, bool displays)
{
    GraphEngine engine;
    engine.prepareLocked (48000.0, patch);
    test::RenderHarness h;
    if (displays)
        h.withExchange();
    std::vector<float> out;
    const int lengths[] = { 256, 131, 7, 512, 64, 1, 300, 128, 129, 77, 512, 256 };
    for (size_t b = 0; b < std::size (lengths); ++b)
    {
        h.midiIn.clear();
        if (b == 0)
            h.midiIn.addEvent (juce::MidiMessage::noteOn (1, 57, 0.8f), 3);
        if (b == 3)
            h.midiIn.addEvent (juce::MidiMessage::noteOn (1, 64, 0.6f), 200);
        h.render (engine, lengths[b]);
        for (int c = 0; c < 2; ++c)
            out.insert (out.end(), h.main.getReadPointer (c), h.main.getReadPointer (c) + lengths[b]);
    }
    return out;
}

TEST (KindSpansTest, BlockArmsSoundAsThePerSampleArms)
{
    for (const auto& sounding : soundingKinds)
        for (const auto feed : { Feed::firstInput, Feed::everyInput })
            for (const int voices : { 1, 2 })
            {
                SCOPED_TRACE (testing::Message()
                              << sounding.name
                              << (feed == Feed::firstInput ? ", first input" : ", every input") << ", "
                              << voices << " voices");
                const auto patch = kindPatch (sounding.kind, feed, voices);
                const auto hidden = play (patch, false);
                const auto shown = play (patch, true);
                ASSERT_EQ (hidden.size(), shown.size());
                size_t differing = 0, first = hidden.size();
                for (size_t i = 0; i < hidden.size(); ++i)
                    if (std::memcmp (&hidden[i], &shown[i], sizeof (float)) != 0)
                    {
                        first = std::min (first, i);
                        ++differing;
                    }
                EXPECT_EQ (differing, 0u) << "first at " << first;
            }
}
} // namespace
} // namespace nodewharf
