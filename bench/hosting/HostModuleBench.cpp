#include "../engine/BenchModules.h"
#include "engine/graph/GraphEngine.h"
#include "framework/platform/SpecialFolders.h"
#include "hosting/HostedPlugin.h"
#include "hosting/PluginLibrary.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace nodewharf
{
namespace
{
constexpr double rate = 48000.0;
// The engine's block, separate from the Host modules' own buffer size, which is the benchmark's
// argument. 256 is a multiple of each argument, so a block holds 16, 8 or 4 whole Host buffers.
constexpr int block = 256;
constexpr int copies = 64;

/** A plug-in that leaves its buffer as it is: what remains is the Host module's own cost. */
class PassThroughInstance : public juce::AudioPluginInstance
{
public:
    PassThroughInstance()
        : juce::AudioPluginInstance (BusesProperties()
                                         .withInput ("Input", juce::AudioChannelSet::stereo())
                                         .withOutput ("Output", juce::AudioChannelSet::stereo()))
    {
    }

    void fillInPluginDescription (juce::PluginDescription&) const override {}
    const juce::String getName() const override { return "Pass"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

// Stands in for the real format. JUCE's format manager picks a format by comparing its name with
// the description's pluginFormatName, so getName here and the name in passThroughDescription must
// stay equal, or no instance is created. The identifier "pass" names no real file; the answers
// below accept it without looking at the disk.
class PassThroughFormat : public juce::AudioPluginFormat
{
public:
    juce::String getName() const override { return "VST3"; }
    void findAllTypesForFile (juce::OwnedArray<juce::PluginDescription>&, const juce::String&) override {}
    bool fileMightContainThisPluginType (const juce::String&) override { return true; }
    juce::String getNameOfPluginFromIdentifier (const juce::String& file) override { return file; }
    bool pluginNeedsRescanning (const juce::PluginDescription&) override { return false; }
    bool doesPluginStillExist (const juce::PluginDescription&) override { return true; }
    bool canScanForPlugins() const override { return false; }
    bool isTrivialToScan() const override { return true; }
    juce::StringArray searchPathsForPlugins (const juce::FileSearchPath&, bool, bool) override { return {}; }
    juce::FileSearchPath getDefaultLocationsToSearch() override { return {}; }
    // False lets the message thread wait for a creation, as the benchmark does when it loads the
    // plug-ins on that thread.
    bool requiresUnblockedMessageThreadDuringCreation (const juce::PluginDescription&) const override
    {
        return false;
    }

protected:
    void createPluginInstance (const juce::PluginDescription&, double, int,
                               PluginCreationCallback callback) override
    {
        // Answers before returning, on the caller's thread, so a load needs no message loop to
        // finish.
        callback (std::make_unique<PassThroughInstance>(), {});
    }
};

// Used both for the library's entry and for each HostedPlugin, so the two agree in every field.
juce::PluginDescription passThroughDescription()
{
    juce::PluginDescription d;
    d.name = "Pass";
    d.pluginFormatName = "VST3";
    d.fileOrIdentifier = "pass";
    d.uniqueId = d.deprecatedUid = 1;
    return d;
}

/** A plug-in library of its own in a temporary configuration folder while it lives. */
struct BenchLibrary
{
    BenchLibrary()
    {
        // Copied into a string at once, because the setenv below may invalidate the pointer getenv
        // returned.
        if (const auto* old = std::getenv (torvel::userConfigFolderVariable))
            previous = old;
        folder.createDirectory();
        // Set before pluginLibraryFile() is asked for below, so that the list is written into the
        // temporary folder and not into the user's own configuration.
        setenv (torvel::userConfigFolderVariable, folder.getFullPathName().toRawUTF8(), 1);
        juce::KnownPluginList known;
        known.addType (passThroughDescription());
        known.createXml()->writeTo (pluginLibraryFile());
        // The format manager takes ownership of the format it is given, so nothing here deletes
        // it.
        setHostedPluginFormats ([] (juce::AudioPluginFormatManager& formats)
                                { formats.addFormat (new PassThroughFormat()); });
    }

    ~BenchLibrary()
    {
        setHostedPluginFormats ({});
        // An empty string means there was no value to put back, so the variable is removed
        // instead.
        previous.empty() ? unsetenv (torvel::userConfigFolderVariable)
                         : setenv (torvel::userConfigFolderVariable, previous.c_str(), 1);
        folder.deleteRecursively();
    }

    // createTempFile only picks an unused name; the constructor turns it into a folder.
    juce::File folder = juce::File::createTempFile ("bench");
    std::string previous;
};

/** 64 Host modules with a pass-through plug-in each, in blocks of `state.range (0)` samples, fed by one
    oscillator and cabled into an output module: what a Host module costs per sample around its plug-in,
    the bridge, the try-lock and the renderer's own work included, and 1/64 of the oscillator. */
void renderHostedPassThrough (benchmark::State& state)
{
    // Never destroyed: at exit it would outlive JUCE's own shut-down list and crash tearing it down.
    static const auto* const juceRuntime = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceRuntime);
    // Declared before the patch and the engine, hence destroyed after them: the hosted plug-ins
    // are gone before the formats are reset and the folder is deleted.
    const BenchLibrary library;

    Patch patch;
    patch.modules.push_back (makeBenchModule (kind::oscillator, 1));
    patch.modules.push_back (makeBenchModule (kind::output, 2));
    for (int n = 0; n < copies; ++n)
    {
        // Ids 1 and 2 belong to the oscillator and the output, so the Hosts take 3 to 66. Each
        // holds its own HostedPlugin; a shared one would not measure 64 plug-ins.
        auto host = makeBenchModule (kind::host, 3 + n);
        host.hostBufferSize = (int32_t) state.range (0);
        host.hostedPlugin = std::make_shared<HostedPlugin> (passThroughDescription());
        patch.modules.push_back (host);
        patch.cables.push_back ({ { 1, 0, true }, { 3 + n, 0, false }, false });
        // Even copies feed the output's input 0 and odd ones input 1, 32 Hosts on each.
        patch.cables.push_back ({ { 3 + n, 0, true }, { 2, n % 2, false }, false });
    }

    GraphEngine engine;
    engine.prepareLocked (rate, patch);
    for (const auto& module : patch.modules)
        if (module.hostedPlugin != nullptr)
            module.hostedPlugin->waitForLoadOffline(); // loads on this, the message thread
    engine.refreshHostedPlugins (false);

    juce::AudioBuffer<float> audio (2, block);
    juce::MidiBuffer midiOut;
    // Reserved up front so that the timed loop does not have to grow the buffer for the first 4096
    // bytes.
    midiOut.ensureSize (4096);
    // One block outside the timing, which keeps the first block's one-off work out of the result
    // and gives the check below a rendered engine to look at.
    engine.renderBlock (audio, midiOut);
    if (engine.getCurrentGraph() == nullptr || ! patch.modules.back().hostedPlugin->isInstancePublished())
    {
        state.SkipWithError ("the hosted plug-ins did not load");
        return;
    }

    for (auto _ : state)
        engine.renderBlock (audio, midiOut);
    // The inverted rate divides the time by iterations times 64 * 256 = 16384 module samples. A
    // block that takes 1.6384 ms is therefore shown as 100 ns.
    state.counters["ns per module and sample"] = benchmark::Counter (
        (double) copies * block, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
}

BENCHMARK (renderHostedPassThrough)->Arg (16)->Arg (32)->Arg (64);
} // namespace
} // namespace nodewharf
