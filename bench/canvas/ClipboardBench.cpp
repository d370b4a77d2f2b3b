#include "canvas/PatchCanvas.h"
#include "document/DefaultPatches.h"
#include "framework/platform/TextClipboard.h"

#include <benchmark/benchmark.h>

namespace juce
{
// JUCE is built without modal loops; this is the step runDispatchLoopUntil would repeat.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace nodewharf
{
namespace
{
constexpr int selectedModules = 64;

void deliverMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

/** The clipboard in memory: the benchmark has no display. */
struct MemoryClipboard : torvel::TextClipboard
{
    MemoryClipboard() { torvel::setTextClipboard (this); }
    ~MemoryClipboard() override { torvel::setTextClipboard (nullptr); }
    void copyText (const juce::String& t) override { text = t; }
    juce::String getText() override { return text; }
    juce::String text;
};

/** A chain of `count` filters on a 16-column grid, each fed from the one before by two cables. */
DocumentState makeWiredFilters (int count)
{
    DocumentState state;
    auto& patch = state.patch;
    for (int i = 0; i < count; ++i)
        patch.modules.push_back (
            makeModuleRecord (kind::filter, i + 1, { 400.0f * (float) (i % 16), 360.0f * (float) (i / 16) }));
    for (int i = 1; i < count; ++i)
        for (int port = 0; port < 2; ++port)
            patch.cables.push_back ({ { i, port, true }, { i + 1, port, false } });
    state.zoom = 0.3f;
    return state;
}

/** A canvas of the window's base size on a patch of `count` wired filters. */
struct ClipboardRig
{
    explicit ClipboardRig (int count)
    {
        document.replaceState (makeWiredFilters (count), true);
        deliverMessages();
        canvas.setBounds (0, 0, 1102, 702);
        for (int id = 1; id <= selectedModules; ++id)
            selection.push_back (id);
    }

    // Never destroyed: at exit it would outlive JUCE's own shut-down list and crash tearing it down.
    const juce::ScopedJuceInitialiser_GUI* const juceRuntime = new juce::ScopedJuceInitialiser_GUI();
    MemoryClipboard clipboard;
    PatchDocument document;
    EngineDisplayExchange exchange;
    PatchCanvas canvas { document, exchange, juce::File() };
    std::vector<int32_t> selection;
};

// Copying 64 of the 128 modules of a full patch with the 126 cables between them: the subgraph, its patch
// text and the clipboard's read-back.
void copySixtyFourModules (benchmark::State& state)
{
    ClipboardRig rig (maxModules);
    for (auto _ : state)
        benchmark::DoNotOptimize (rig.canvas.copyModules (rig.selection));
}
BENCHMARK (copySixtyFourModules)->Unit (benchmark::kMillisecond);

// Pasting 64 modules with their 126 cables into a patch of 64: the bounded parse, the patch reader, the
// insertion as one undo step, the selection and the canvas's state copies. Each paste is undone outside the
// timing, and a copy before it makes every paste centre anew.
void pasteSixtyFourModules (benchmark::State& state)
{
    ClipboardRig rig (selectedModules);
    for (auto _ : state)
    {
        state.PauseTiming();
        rig.canvas.copyModules (rig.selection);
        state.ResumeTiming();

        rig.canvas.pasteModules();
        deliverMessages();

        state.PauseTiming();
        if (rig.canvas.getSelection().size() != (size_t) selectedModules)
        {
            state.SkipWithError ("the paste was refused");
            break;
        }
        rig.document.undo();
        deliverMessages();
        state.ResumeTiming();
    }
}
BENCHMARK (pasteSixtyFourModules)->Unit (benchmark::kMillisecond);
} // namespace
} // namespace nodewharf
