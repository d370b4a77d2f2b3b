#include "catalogue/Kind.h"
#include "document/DefaultPatches.h"
#include "document/PatchValidation.h"
#include "document/PatchXml.h"
#include "document/PatchXmlFiles.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace nodewharf;

// The largest patch: 64 oscillators feeding 64 eight-input mixers, four cables into each mixer.
DocumentState makeFullPatch()
{
    constexpr int pairs = maxModules / 2, cablesPerMixer = maxCables / pairs;

    DocumentState state;
    auto& patch = state.patch;
    for (int i = 0; i < pairs; ++i)
    {
        patch.modules.push_back (makeModuleRecord (kind::oscillator, i + 1, { (float) i * 400.0f, 0.0f }));
        auto mixer = makeModuleRecord (kind::mixer, pairs + i + 1, { (float) i * 400.0f, 800.0f });
        mixer.extraInputs = 6;
        patch.modules.push_back (mixer);
    }
    for (int mixer = 0; mixer < pairs; ++mixer)
        for (int input = 0; input < cablesPerMixer; ++input)
        {
            const SocketRef from { (mixer + input) % pairs + 1, 0, true },
                to { pairs + mixer + 1, input, false };
            patch.cables.push_back ({ from, to, false });
        }
    return state;
}

void writeFullPatch (benchmark::State& run)
{
    const auto state = makeFullPatch();
    for (auto _ : run)
        benchmark::DoNotOptimize (writePatchXmlText (*writePatchXml (state, {})));
}

void readFullPatch (benchmark::State& run)
{
    const auto source = makeFullPatch();
    if (const auto error = validatePatch (source.patch); error.isNotEmpty())
    {
        run.SkipWithError (error.toRawUTF8());
        return;
    }

    const auto text = writePatchXmlText (*writePatchXml (source, {}));
    for (auto _ : run)
    {
        juce::String error;
        DocumentState state;
        const auto root = parsePatchXmlText (text, error);
        if (root == nullptr || readPatchXml (*root, state, false, {}).isNotEmpty())
        {
            run.SkipWithError ("the patch did not read");
            return;
        }
        benchmark::DoNotOptimize (state.patch.modules.data());
    }
}
// About 12 MB of patch text whose names are all distinct: attributes of `perElement` names on each element
// (0: every name an element's).
juce::String manyNamesText (int perElement)
{
    constexpr int textBytes = 12 * 1024 * 1024;
    juce::MemoryOutputStream text;
    text << "<Nodewharf schema=\"1\"><GRAPH/>";
    for (int name = 0; (int) text.getDataSize() < textBytes;)
    {
        if (perElement == 0)
        {
            text << "<n" << name++ << "/>";
            continue;
        }
        text << "<e";
        for (int i = 0; i < perElement; ++i)
            text << " a" << name++ << "=\"1\"";
        text << "/>";
    }
    text << "</Nodewharf>";
    return text.toUTF8();
}

void refuseManyNames (benchmark::State& run)
{
    const auto text = manyNamesText ((int) run.range (0));
    for (auto _ : run)
    {
        juce::String error;
        if (parsePatchXmlText (text, error) != nullptr)
        {
            run.SkipWithError ("the text was parsed");
            return;
        }
        benchmark::DoNotOptimize (error);
    }
    run.counters["bytes"] = (double) text.getNumBytesAsUTF8();
}
} // namespace

// Text and tree of a 128-module, 256-cable patch each way; the aim is under 5 ms each on one core.
BENCHMARK (writeFullPatch)->Unit (benchmark::kMillisecond);
BENCHMARK (readFullPatch)->Unit (benchmark::kMillisecond);

// A 12 MB patch text of distinct names (element names; attribute names, 1000 per element), refused before
// JUCE's parser, which would take minutes; the aim is well under a second.
BENCHMARK (refuseManyNames)->Arg (0)->Arg (1000)->Unit (benchmark::kMillisecond);
