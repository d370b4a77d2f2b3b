/*
 * Times the preset browser on a generated tree of 5,000 files, once as a full scan by a new
 * browser and once as a repeated scan by a browser that already knows the tree. Both benchmarks
 * start a scan and then deliver messages on this thread until the browser reports its state,
 * taking the time by hand around that wait. The file tree is shared by both and built on first
 * use, while each browser counts its own metadata reads.
 */
#include "document/DefaultPatches.h"
#include "document/PatchXml.h"
#include "document/PatchXmlFiles.h"
#include "presets/PresetBrowser.h"

#include <benchmark/benchmark.h>

namespace juce
{
// Declared by hand to step the message queue; passing true makes it return instead of waiting when
// the queue is empty.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace torvel
{
namespace
{
constexpr int banks = 100, presetsPerBank = 50, categoriesPerBank = 5;

/** 5,000 copies of the default instrument patch in 100 banks of 5 categories, made once and kept for the
    process: the collection a long-time user has. */
const juce::File& presetTree()
{
    static const auto root = []
    {
        const auto folder =
            juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("preset-scan-bench");
        // Clears what an earlier process may have left, since scanPresetTree expects exactly 5,000
        // presets.
        folder.deleteRecursively();
        nodewharf::DocumentState state;
        state.patch = nodewharf::makeDefaultInstrumentPatch();
        const auto text = nodewharf::writePatchXmlText (*nodewharf::writePatchXml (state, {}));
        for (int bank = 0; bank < banks; ++bank)
            for (int i = 0; i < presetsPerBank; ++i)
            {
                // The remainder spreads a bank's 50 presets evenly, 10 to a category: preset 7 of
                // bank 3 becomes Bank 3/Category 2/Preset 7.qsp.
                const auto file = folder.getChildFile ("Bank " + juce::String (bank))
                                      .getChildFile ("Category " + juce::String (i % categoriesPerBank))
                                      .getChildFile ("Preset " + juce::String (i) + ".qsp");
                file.getParentDirectory().createDirectory();
                file.replaceWithText (text);
            }
        return folder;
    }();
    return root;
}

void pump()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

/** A browser on the tree, with every preset read counted. */
struct CountedBrowser
{
    CountedBrowser()
    {
        browser.setPresetRoot (presetTree());
        browser.setMetadataReader (
            [this] (const juce::File& file)
            {
                ++reads;
                return readParsedPresetMetadata (file);
            });
    }
    // The reader writes to reads, which is declared last and so destroyed first; the scan is
    // stopped before either member goes.
    ~CountedBrowser() { browser.stopScan(); }

    PresetBrowser browser;
    std::atomic<int> reads { 0 };
};

double millisecondsSince (double start)
{
    return juce::Time::getMillisecondCounterHiRes() - start;
}

// From the start of a full scan to the first presets listed on the message thread, and to the scan's end.
void scanPresetTree (benchmark::State& state)
{
    static const auto* const juceRuntime = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceRuntime);
    // Writes the files ahead of the loop, so that no iteration includes making them.
    presetTree();
    double firstTotal = 0.0, wholeTotal = 0.0;
    for (auto _ : state)
    {
        // A new browser each time, because the wait for the first presets relies on a list that
        // starts empty. Its construction and destruction fall outside the measured span.
        CountedBrowser counted;
        const auto start = juce::Time::getMillisecondCounterHiRes();
        counted.browser.startScan();
        // The list fills on the message thread, which is this one, so the wait has to keep
        // delivering messages.
        while (counted.browser.getPresets().empty())
            pump();
        const auto first = millisecondsSince (start);
        while (counted.browser.isScanning())
            pump();
        const auto whole = millisecondsSince (start);
        // Manual time is given in seconds: a scan of 250 ms is reported as 0.25.
        state.SetIterationTime (whole / 1000.0);
        firstTotal += first;
        wholeTotal += whole;
        if (counted.browser.getPresets().size() != (size_t) (banks * presetsPerBank))
            state.SkipWithError ("the scan missed presets");
    }
    // Both totals are divided by the number of iterations, giving the mean in milliseconds.
    state.counters["firstPortionMs"] = benchmark::Counter (firstTotal, benchmark::Counter::kAvgIterations);
    state.counters["wholeScanMs"] = benchmark::Counter (wholeTotal, benchmark::Counter::kAvgIterations);
}
BENCHMARK (scanPresetTree)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (5);

// A scan of the same tree with nothing changed: it compares the stamps and reads no preset.
void rescanUnchangedTree (benchmark::State& state)
{
    static const auto* const juceRuntime = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceRuntime);
    CountedBrowser counted;
    counted.browser.startScan();
    while (counted.browser.isScanning())
        pump();
    // Drops the reads of the first, untimed scan, so that the counter covers the repeated scans
    // alone.
    counted.reads = 0;
    for (auto _ : state)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        counted.browser.startScan();
        while (counted.browser.isScanning())
            pump();
        state.SetIterationTime (millisecondsSince (start) / 1000.0);
    }
    // A sum over all 10 iterations, not a mean: one preset read again in each scan would show as
    // 10.
    state.counters["presetsRead"] = benchmark::Counter ((double) counted.reads.load());
}
BENCHMARK (rescanUnchangedTree)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (10);
} // namespace
} // namespace torvel
