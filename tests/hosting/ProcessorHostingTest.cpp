#include "catalogue/entries/ControllerIndexes.h"
#include "document/PatchXml.h"
#include "document/PatchXmlFiles.h"
#include "engine/processor/ProcessorFixture.h"
#include "engine/support/SignalChecks.h"
#include "engine/support/TestPatches.h"
#include "hosting/HostedPlugin.h"
#include "hosting/PluginLibrary.h"
#include "hosting/panels/HostParameters.h"
#include "plugin/Edition.h"
#include "support/TestPluginFormat.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <thread>

// Plug-ins of other makers played through the processor as a host drives it: a fixture effect built by the
// project, the project's own VST3s, and VST2s of Debian's packages (scripts/install-test-plugins.sh), the
// last under valgrind, which fails the run on any invalid read, write or free.

namespace nodewharf::test
{
namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;
/** The fixture effect's latency and the Host module's default block. */
constexpr int fixtureLatency = 24, hostBlock = 64;

juce::File fixtureEffect()
{
    return juce::File (NODEWHARF_FIXTURE_PLUGIN_DIR).getChildFile ("NodewharfFixtureLatent.so");
}

/** The first description `format` finds in `file`, read in this process. */
juce::PluginDescription describe (const juce::String& format, const juce::String& file)
{
    juce::AudioPluginFormatManager formats;
    formats.addDefaultFormats();
    juce::OwnedArray<juce::PluginDescription> found;
    for (auto* f : formats.getFormats())
        if (f->getName() == format)
            f->findAllTypesForFile (found, file);
    return found.isEmpty() ? juce::PluginDescription() : *found[0];
}

/** Makes `descriptions` the user's plug-in library, as a scan would. */
void listInLibrary (const std::vector<juce::PluginDescription>& descriptions)
{
    juce::KnownPluginList known;
    for (const auto& d : descriptions)
        known.addType (d);
    ASSERT_TRUE (known.createXml()->writeTo (pluginLibraryFile()));
}

/** The processor with its host input enabled (the instrument's only input bus is off by default). */
struct HostingProcessor
{
    HostingProcessor() { processor.getBus (true, 0)->enable(); }

    void usePatch (const Patch& patch)
    {
        processor.getDocument().edit ([patch] (DocumentState& state) { state.patch = patch; }, 1, 0);
    }

    /** Plays `samples` samples with `input` on every input channel and `midiAt` giving each block's MIDI;
        the main output's two channels. */
    std::array<std::vector<float>, 2> play (int samples, const std::function<float (int)>& input = {},
                                            const std::function<void (juce::MidiBuffer&, int)>& midiAt = {})
    {
        std::array<std::vector<float>, 2> out;
        juce::AudioBuffer<float> buffer (
            std::max (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()),
            blockSize);
        for (int start = 0; start < samples; start += blockSize)
        {
            buffer.clear();
            for (int c = 0; c < processor.getTotalNumInputChannels() && input; ++c)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (c, i, input (start + i));
            juce::MidiBuffer midi;
            if (midiAt)
                midiAt (midi, start);
            processor.processBlock (buffer, midi);
            for (int c = 0; c < 2; ++c)
                out[(size_t) c].insert (out[(size_t) c].end(), buffer.getReadPointer (c),
                                        buffer.getReadPointer (c) + blockSize);
        }
        return out;
    }

    /** The patch's first hosted plug-in. */
    std::shared_ptr<HostedPlugin> hosted()
    {
        for (const auto& m : processor.getDocument().copyState().patch.modules)
            if (m.hostedPlugin != nullptr)
                return m.hostedPlugin;
        return nullptr;
    }

    NodewharfAudioProcessor processor;
};

/** `source` (an audio input's L and R, another module's output 0 on both sides) through a Host module of `plugin` into the output's left side, or with no
    source only the MIDI the engine forwards; with `dry`, the audio input straight into its right side. */
Patch hostPatch (const juce::PluginDescription& plugin, std::optional<Kind> source, bool dry,
                 const juce::String& state = {})
{
    TestPatch t;
    const auto host = t.add (kind::host);
    const auto output = t.add (kind::output);
    t.module (host).hostedPlugin = std::make_shared<HostedPlugin> (plugin, state);
    t.module (output).values[0] = 0.0f;
    if (source.has_value())
    {
        const auto from = t.add (*source);
        t.connect (from, 0, host, 0);
        t.connect (from, *source == kind::audioInput ? 1 : 0, host, 1);
    }
    t.connect (host, 0, output, 0);
    if (dry)
    {
        const auto input = t.add (kind::audioInput);
        t.connect (input, 0, output, 1);
    }
    return t.patch;
}

/** The VST2s of Debian's packages that the real-plug-in checks play, one of each package. */
struct RealPlugin
{
    const char* package;
    const char* file;
    bool instrument;
};

const RealPlugin realVst2s[] = {
    { "dpf-plugins-vst", "/usr/lib/vst/Kars-vst.so", true },
    { "lsp-plugins-vst", "/usr/lib/vst/lsp-plugins/compressor-stereo.so", false },
    { "zynaddsubfx-vst", "/usr/lib/vst/ZynAddSubFX.so", true },
    { "dragonfly-reverb-vst", "/usr/lib/lxvst/DragonflyRoomReverb-vst.so", false },
};

/** Set in the process that valgrind runs: the in-process check runs there. */
constexpr const char* realPluginChildVariable = "NODEWHARF_REAL_PLUGIN_CHILD";

/** valgrind starts slowly and runs the plug-ins' code about thirty times slower. */
constexpr int valgrindBoundMs = 900000;

bool sanitizedBuild()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
    return __has_feature (address_sanitizer);
#else
    return false;
#endif
}

/** The first missing package's name, or empty when all are installed. */
juce::String missingRealPlugin()
{
    for (const auto& plugin : realVst2s)
        if (! juce::File (plugin.file).existsAsFile())
            return plugin.package;
    return {};
}

int firstSound (const std::vector<float>& signal)
{
    for (size_t n = 0; n < signal.size(); ++n)
        if (signal[n] != 0.0f)
            return (int) n;
    return -1;
}

using ProcessorHosting = ProcessorFixture;
} // namespace

TEST_F (ProcessorHosting, AFixtureEffectPlaysOneBlockLateAndTheProcessorReportsBothLatencies)
{
    const auto effect = describe ("VST", fixtureEffect().getFullPathName());
    ASSERT_EQ (effect.name, "NodewharfFixtureLatent");
    listInLibrary ({ effect });

    HostingProcessor host;
    host.usePatch (hostPatch (effect, kind::audioInput, true));
    host.processor.prepareToPlay (rate, blockSize);
    // Real time: the plug-in loads on the message thread and the processor's timer finds its latency.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return host.processor.getLatencySamples() != 0; }));
    EXPECT_EQ (host.processor.getLatencySamples(), hostBlock + fixtureLatency);
    EXPECT_EQ (host.hosted()->getStatusText(), "VST | Nodewharf Tests");

    constexpr int impulseAt = 1000;
    const auto out = host.play (8 * blockSize, [] (int n) { return n == impulseAt ? 1.0f : 0.0f; });
    EXPECT_EQ (firstSound (out[0]), impulseAt + hostBlock + fixtureLatency) << "through the plug-in";
    EXPECT_EQ (firstSound (out[1]), impulseAt + hostBlock + fixtureLatency) << "the dry path waits for it";
    EXPECT_NEAR (out[0][(size_t) (impulseAt + hostBlock + fixtureLatency)], 1.0f, 1e-6f);
    host.processor.releaseResources();
}

TEST_F (ProcessorHosting, APluginOutsideTheLibraryStaysUnloadedAndTheRecordWhole)
{
    const auto effect = describe ("VST", fixtureEffect().getFullPathName());
    listInLibrary ({});

    HostingProcessor host;
    host.usePatch (hostPatch (effect, kind::audioInput, false, "5.state"));
    host.processor.prepareToPlay (rate, blockSize);
    const juce::String notListed ("The plugin is not in the plugin library. Scan for it to load it.");
    pumpMessagesUntil ([&] { return host.hosted()->getStatusText() == notListed; });
    EXPECT_EQ (host.hosted()->getStatusText(), notListed);
    EXPECT_EQ (peakOf (host.play (2 * blockSize, [] (int) { return 0.5f; })[0]), 0.0f);

    juce::MemoryBlock saved;
    host.processor.getStateInformation (saved);
    HostingProcessor restored;
    restored.processor.setStateInformation (saved.getData(), (int) saved.getSize());
    ASSERT_NE (restored.hosted(), nullptr);
    EXPECT_TRUE (restored.hosted()->getDescription().isDuplicateOf (effect));
    EXPECT_EQ (restored.hosted()->getSavedState().stateText, "5.state");
}

TEST_F (ProcessorHosting, TheHostLearnsOfAPluginStateItWasGivenOnlyInPart)
{
    TestPluginScope plugins;
    TestPluginSpec spec;
    spec.parameters = { { "gain", "Gain" } };
    const auto effect = plugins.list ("effect", spec);
    HostingProcessor host;
    host.usePatch (hostPatch (effect, kind::audioInput, false));
    host.processor.prepareToPlay (rate, blockSize);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return host.hosted()->isInstancePublished(); }));
    // What the load has to tell the host is told before the count starts.
    ASSERT_TRUE (interfaceSettled (host.processor));

    HostDisplayCounter told;
    host.processor.addListener (&told);
    // A host on another thread saves while the VST3's parameter has moved since its last capture.
    plugins.lab().latest()->getParameters()[0]->setValueNotifyingHost (0.7f);
    juce::MemoryBlock saved;
    std::thread ([&] { host.processor.getStateInformation (saved); }).join();
    EXPECT_EQ (told.nonParameterStateChanges, 0);

    EXPECT_TRUE (pumpMessagesUntil ([&] { return told.nonParameterStateChanges > 0; }))
        << "the next capture is announced by the processor's timer";
    host.processor.removeListener (&told);
    host.processor.releaseResources();
}

TEST_F (ProcessorHosting, TheOfflineRendererPlaysHostedPlugins)
{
    const auto effect = describe ("VST", fixtureEffect().getFullPathName());
    listInLibrary ({ effect });
    DocumentState state;
    state.patch = hostPatch (effect, kind::oscillator, false);
    const auto patchFile = root.getChildFile ("hosted.qsp");
    ASSERT_TRUE (writePatchXmlFile (*writePatchXml (state, root.getFullPathName()), patchFile).wasOk());

    // The renderer runs in a process of its own, with this test's folders and so its plug-in library.
    const auto wav = root.getChildFile ("hosted.wav");
    juce::StringArray arguments { NODEWHARF_RENDER_TOOL,
                                  "--patch",
                                  patchFile.getFullPathName(),
                                  "--seconds",
                                  "0.1",
                                  "--block",
                                  "100",
                                  "--out",
                                  wav.getFullPathName() };
    if (isEffectEdition)
    {
        // The effect renderer plays only with an input; silence leaves the oscillator's sound alone.
        const auto silence = root.getChildFile ("silence.wav");
        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format.createWriterFor (new juce::FileOutputStream (silence), 48000.0, 2, 32, {}, 0));
        ASSERT_NE (writer, nullptr);
        juce::AudioBuffer<float> quiet (2, 4800);
        quiet.clear();
        writer->writeFromAudioSampleBuffer (quiet, 0, quiet.getNumSamples());
        writer.reset();
        arguments.addArray ({ "--in", silence.getFullPathName() });
    }
    juce::ChildProcess renderer;
    ASSERT_TRUE (renderer.start (arguments));
    const auto output = renderer.readAllProcessOutput();
    ASSERT_TRUE (renderer.waitForProcessToFinish (60000));
    ASSERT_EQ (renderer.getExitCode(), 0u) << output;

    juce::WavAudioFormat format;
    const std::unique_ptr<juce::AudioFormatReader> reader (
        format.createReaderFor (new juce::FileInputStream (wav), true));
    ASSERT_NE (reader, nullptr);
    juce::AudioBuffer<float> rendered (1, (int) reader->lengthInSamples);
    reader->read (&rendered, 0, rendered.getNumSamples(), 0, true, false);
    const auto* left = rendered.getReadPointer (0);
    const std::vector<float> samples (left, left + rendered.getNumSamples());
    const auto onset = firstSound (samples);
    EXPECT_GT (onset, hostBlock + fixtureLatency - 2) << "the oscillator starts at 0, one block and 24 late";
    EXPECT_LE (onset, hostBlock + fixtureLatency + 2);
    EXPECT_GT (peakOf (samples), 0.3f) << "the middle C plays through the plug-in";
}

// The fixture effect scales its input by its "Gain" parameter. The audio input feeds both the Host module's
// audio and its first CV input, so once the parameter table assigns that input, the gain follows the input
// level: a constant 0.25 comes out at 0.25 × 0.25 read unipolar and 0.25 × 0.625 read bipolar.
TEST_F (ProcessorHosting, ACvInputAssignedInTheParameterTableDrivesThePluginsParameter)
{
    const auto effect = describe ("VST", fixtureEffect().getFullPathName());
    listInLibrary ({ effect });
    HostingProcessor host;
    auto patch = hostPatch (effect, kind::audioInput, false);
    const auto hostId = patch.modules[0].id;
    const auto inputId = patch.modules[2].id;
    CableRecord cv;
    cv.from = { inputId, 0, true };
    cv.to = { hostId, hostModule::cvInput (0), false };
    patch.cables.push_back (cv);
    host.usePatch (patch);
    host.processor.setNonRealtime (true);
    host.processor.prepareToPlay (rate, blockSize);
    constexpr float level = 0.25f;
    const auto constant = [] (int) { return level; };
    // Each edit compiles its program at once; the plug-in loads by a message of its own.
    const auto settledLevel = [&]
    {
        EXPECT_TRUE (pumpMessagesUntil ([&] { return host.hosted()->isInstancePublished(); }))
            << host.hosted()->getStatusText();
        const auto out = host.play (8 * blockSize, constant);
        return out[0].back();
    };

    const auto unassigned = settledLevel();
    ASSERT_TRUE (host.hosted()->isInstancePublished());
    HostParameters table (host.processor.getDocument(), hostId, host.hosted(), 2);
    table.setVisible (true);
    ASSERT_EQ (table.getParameters().size(), 1u);
    const auto gain = table.getParameters()[0];
    EXPECT_EQ (gain.name, "Gain");
    EXPECT_TRUE (gain.assignable);

    table.applyCvInputChoice (gain.id, HostParameters::firstInputItem);
    ASSERT_EQ (host.processor.getDocument().copyState().patch.modules[0].hostCvAssignments.count (gain.id),
               1u);
    const auto unipolar = settledLevel();
    table.setRangeMode (gain.id, true);
    const auto bipolar = settledLevel();
    table.applyCvInputChoice (gain.id, HostParameters::noInputItem);
    const auto released = settledLevel();

    EXPECT_NEAR (unipolar, level * level, 1e-4f);
    EXPECT_NEAR (bipolar, level * (0.5f + 0.5f * level), 1e-4f);
    EXPECT_NEAR (released, bipolar, 1e-4f) << "the parameter keeps the value the input gave it last";
    EXPECT_GT (std::abs (unassigned - unipolar), 0.05f) << "the assignment changed what is heard";
    host.processor.releaseResources();
}

#ifdef NODEWHARF_VST3_BINARY
// Each edition hosts its own VST3: the instrument plays a note at its pitch, the effect passes its input.
TEST_F (ProcessorHosting, TheProjectsOwnVst3PlaysInAHostModule)
{
    const auto binary = juce::File (NODEWHARF_VST3_BINARY);
    const auto bundle = binary.getParentDirectory().getParentDirectory().getParentDirectory();
    const auto plugin = describe ("VST3", bundle.getFullPathName());
    ASSERT_EQ (plugin.name, editionProductName);
    listInLibrary ({ plugin });

    juce::String state;
    if (! isEffectEdition)
    {
        // The hosted instrument plays MIDI In on a sine into its output, in the form a VST3 host keeps.
        TestPatch inner;
        const auto midi = inner.add (kind::midi);
        const auto sine = inner.add (kind::oscillator);
        const auto output = inner.add (kind::output);
        inner.module (sine).values[0] = 0.0f;
        inner.module (output).values[0] = 0.0f;
        inner.connect (midi, 0, sine, 0);
        inner.connect (sine, 0, output, 0);
        inner.connect (sine, 0, output, 1);
        HostingProcessor hostedPatch;
        hostedPatch.usePatch (inner.patch);
        juce::MemoryBlock processorState;
        hostedPatch.processor.getStateInformation (processorState);
        juce::XmlElement vst3State ("VST3PluginState");
        vst3State.createNewChildElement ("IComponent")->addTextElement (processorState.toBase64Encoding());
        juce::MemoryBlock wrapped;
        juce::AudioProcessor::copyXmlToBinary (vst3State, wrapped);
        state = wrapped.toBase64Encoding();
    }

    HostingProcessor host;
    host.usePatch (hostPatch (plugin, isEffectEdition ? std::optional<Kind> (kind::audioInput) : std::nullopt,
                              false, state));
    host.processor.setNonRealtime (true);
    host.processor.prepareToPlay (rate, blockSize);
    const auto sine = [] (int n) { return 0.25f * (float) std::sin (2.0 * M_PI * 1000.0 * n / rate); };
    const auto noteA4 = [] (juce::MidiBuffer& midi, int start)
    {
        if (start == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 69, 0.8f), 0);
    };
    auto out =
        host.play ((1 << 16) + 4 * blockSize, isEffectEdition ? std::function<float (int)> (sine) : nullptr,
                   isEffectEdition ? nullptr : std::function<void (juce::MidiBuffer&, int)> (noteA4));
    EXPECT_EQ (host.hosted()->getStatusText(), "VST3 | Quillsound");
    if (isEffectEdition)
    {
        float error = 0.0f;
        for (int n = hostBlock; n < (int) out[0].size(); ++n)
            error = std::max (error, std::abs (out[0][(size_t) n] - sine (n - hostBlock)));
        EXPECT_LT (error, 1e-6f) << "the input passes, one block late";
        EXPECT_NEAR (peakOf (out[0]), 0.25f, 1e-3f);
    }
    else
    {
        out[0].erase (out[0].begin(), out[0].begin() + 4 * blockSize);
        const auto peak = spectralPeak (out[0], rate);
        EXPECT_NEAR (peak.hz, 440.0, 0.05);
        EXPECT_NEAR (peak.amplitude, 0.4, 0.02);
    }
    // The processor's timer takes the latency of the loaded plug-in.
    pumpMessagesUntil ([&] { return host.processor.getLatencySamples() == hostBlock; });
    EXPECT_EQ (host.processor.getLatencySamples(), hostBlock) << "the Host module's block";
    host.processor.releaseResources();
}
#endif

// The check itself, in the process that valgrind watches (or directly in a sanitized build): each plug-in
// loads into a Host module, plays (an instrument a held note, an effect a sine), and a processor restored
// from the saved state loads it again with the same state.
TEST_F (ProcessorHosting, RealVst2sLoadPlayAndRestoreInProcess)
{
    if (std::getenv (realPluginChildVariable) == nullptr && ! sanitizedBuild())
        GTEST_SKIP() << "run under valgrind by RealVst2sLoadPlayAndRestoreUnderValgrind";
    if (const auto missing = missingRealPlugin(); missing.isNotEmpty())
        GTEST_SKIP() << missing << " is missing: run scripts/install-test-plugins.sh";

    std::vector<juce::PluginDescription> descriptions;
    for (const auto& plugin : realVst2s)
        descriptions.push_back (describe ("VST", plugin.file));
    listInLibrary (descriptions);

    const auto sine = [] (int n) { return 0.25f * (float) std::sin (2.0 * M_PI * 440.0 * n / rate); };
    const auto heldNote = [] (juce::MidiBuffer& midi, int start)
    {
        if (start == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
    };
    constexpr int samples = (int) rate / 2;
    for (size_t p = 0; p < descriptions.size(); ++p)
    {
        const auto& plugin = realVst2s[p];
        SCOPED_TRACE (plugin.file);
        const auto play = [&] (HostingProcessor& host)
        {
            host.processor.setNonRealtime (true);
            host.processor.prepareToPlay (rate, blockSize);
            const auto out =
                plugin.instrument ? host.play (samples, {}, heldNote) : host.play (samples, sine);
            host.processor.releaseResources();
            return out;
        };

        HostingProcessor original;
        original.usePatch (
            hostPatch (descriptions[p],
                       plugin.instrument ? std::nullopt : std::optional<Kind> (kind::audioInput), false));
        const auto out = play (original);
        EXPECT_EQ (original.hosted()->getStatusText(), "VST | " + descriptions[p].manufacturerName);
        EXPECT_GT (rms (out[0]), 1e-4) << "it plays";
        for (const auto v : out[0])
            ASSERT_TRUE (std::isfinite (v));

        juce::MemoryBlock saved;
        original.processor.getStateInformation (saved);
        const auto savedState = original.hosted()->getSavedState().stateText;
        HostingProcessor restored;
        restored.processor.setStateInformation (saved.getData(), (int) saved.getSize());
        EXPECT_GT (rms (play (restored)[0]), 1e-4) << "the restored patch plays it again";
        EXPECT_TRUE (restored.hosted()->isInstancePublished()) << restored.hosted()->getStatusText();
        EXPECT_EQ (restored.hosted()->getSavedState().stateText, savedState) << "with the state it saved";
    }
}

TEST_F (ProcessorHosting, RealVst2sLoadPlayAndRestoreUnderValgrind)
{
    if (isEffectEdition)
        GTEST_SKIP() << "the instrument edition's tests run it";
    if (sanitizedBuild())
        GTEST_SKIP() << "a sanitized build runs RealVst2sLoadPlayAndRestoreInProcess itself";
    if (const auto missing = missingRealPlugin(); missing.isNotEmpty())
        GTEST_SKIP() << missing << " is missing: run scripts/install-test-plugins.sh";

    const auto report = root.getChildFile ("valgrind.log");
    environment.set (realPluginChildVariable, "1");
    juce::ChildProcess child;
    ASSERT_TRUE (child.start (juce::StringArray {
        "valgrind", "--error-exitcode=99", "--undef-value-errors=no", "--leak-check=no",
        "--log-file=" + report.getFullPathName(),
        juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
        "--gtest_filter=ProcessorHosting.RealVst2sLoadPlayAndRestoreInProcess" }));
    const auto output = child.readAllProcessOutput();
    ASSERT_TRUE (child.waitForProcessToFinish (valgrindBoundMs));
    EXPECT_EQ (child.getExitCode(), 0u) << output << report.loadFileAsString();
    EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test.")) << output;
}
} // namespace nodewharf::test
