#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "engine/processor/NodewharfAudioProcessor.h"
#include "engine/support/TestPatches.h"
#include "plugin/clap/ClapTestHost.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <thread>

namespace juce
{
// The test binaries build JUCE without modal loops; this is the step runDispatchLoopUntil would repeat.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace nodewharf::test
{
using namespace clap;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

/** What a host sees of one parameter. */
struct Seen
{
    std::string name;
    double value;
    std::string text;
    /** 0 for a continuous parameter. */
    int steps;
    /** The value that the shown text reads back as. */
    double valueOfText;
};

void expectSame (const Seen& seen, const Seen& expected, bool comparesSteps, const std::string& where)
{
    EXPECT_EQ (seen.name, expected.name) << where;
    EXPECT_NEAR (seen.value, expected.value, 1.0e-6) << where;
    EXPECT_EQ (seen.text, expected.text) << where;
    if (comparesSteps)
    {
        EXPECT_EQ (seen.steps, expected.steps) << where;
    }
    EXPECT_NEAR (seen.valueOfText, expected.valueOfText, 1.0e-6) << where;
}

/** One plug-in instance of one format, as a host drives it; values are normalised 0..1. */
class Format
{
public:
    virtual ~Format() = default;
    virtual void loadProcessorState (const juce::MemoryBlock& state) = 0;
    virtual void set (int index, double value) = 0;
    /** Runs blocks and the message loops until what the host set has reached the document. */
    virtual void settle() = 0;
    virtual Seen see (int index) = 0;
    virtual juce::MemoryBlock save() = 0;
    virtual void load (const juce::MemoryBlock& state) = 0;
};

void pumpJuce()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

/** A JUCE processor: ours in this process, or a VST3 hosted through JUCE. */
class JuceFormat : public Format
{
public:
    JuceFormat (std::unique_ptr<juce::AudioProcessor> instance, bool wrapsHostState)
        : processor (std::move (instance))
        , wrapsState (wrapsHostState)
    {
        processor->prepareToPlay (sampleRate, blockSize);
    }

    ~JuceFormat() override { processor->releaseResources(); }

    void loadProcessorState (const juce::MemoryBlock& state) override
    {
        if (! wrapsState)
        {
            load (state);
            return;
        }
        // The envelope JUCE's VST3 host keeps a plug-in's state in.
        juce::XmlElement hostState ("VST3PluginState");
        hostState.createNewChildElement ("IComponent")->addTextElement (state.toBase64Encoding());
        juce::MemoryBlock wrapped;
        juce::AudioProcessor::copyXmlToBinary (hostState, wrapped);
        load (wrapped);
    }

    void set (int index, double value) override
    {
        processor->getParameters()[index]->setValueNotifyingHost ((float) value);
    }

    void settle() override
    {
        for (int round = 0; round < 4; ++round)
        {
            juce::AudioBuffer<float> buffer (
                juce::jmax (processor->getTotalNumInputChannels(), processor->getTotalNumOutputChannels()),
                blockSize);
            buffer.clear();
            juce::MidiBuffer midi;
            processor->processBlock (buffer, midi);
            pumpJuce();
            std::this_thread::sleep_for (std::chrono::milliseconds (40));
            pumpJuce();
        }
    }

    Seen see (int index) override
    {
        const auto& parameter = *processor->getParameters()[index];
        const auto value = parameter.getValue();
        const auto text = parameter.getText (value, 100);
        return { parameter.getName (100).toStdString(), value, text.toStdString(),
                 parameter.isDiscrete() ? parameter.getNumSteps() : 0, parameter.getValueForText (text) };
    }

    juce::MemoryBlock save() override
    {
        juce::MemoryBlock state;
        processor->getStateInformation (state);
        return state;
    }

    void load (const juce::MemoryBlock& state) override
    {
        processor->setStateInformation (state.getData(), (int) state.getSize());
        pumpJuce();
    }

private:
    std::unique_ptr<juce::AudioProcessor> processor;
    const bool wrapsState;
};

class ClapFormat : public Format
{
public:
    ClapFormat()
    {
        EXPECT_NE (host.createPlugin(), nullptr) << host.error();
        params = host.extension<clap_plugin_params> (CLAP_EXT_PARAMS);
        auto* ports = host.extension<clap_plugin_audio_ports> (CLAP_EXT_AUDIO_PORTS);
        for (auto* direction : { &inputs, &outputs })
            for (uint32_t i = 0; i < ports->count (host.plugin(), direction == &inputs); ++i)
            {
                clap_audio_port_info port {};
                ports->get (host.plugin(), i, direction == &inputs, &port);
                direction->emplace_back (port.channel_count, std::vector<float> (blockSize));
            }
        host.activate (sampleRate, blockSize);
    }

    void loadProcessorState (const juce::MemoryBlock& state) override { load (state); }

    void set (int index, double value) override
    {
        const auto parameter = info (index);
        pending.push_back (ClapTestHost::parameterValue (
            0, parameter.id, parameter.min_value + value * (parameter.max_value - parameter.min_value)));
    }

    void settle() override
    {
        for (int round = 0; round < 4; ++round)
        {
            std::vector<ClapTestHost::Event> sent;
            host.process (inputs, outputs, pending, sent, blockSize);
            pending.clear();
            host.pump (std::chrono::milliseconds (40));
        }
    }

    Seen see (int index) override
    {
        const auto parameter = info (index);
        double plain = 0.0, plainOfText = 0.0;
        char text[CLAP_NAME_SIZE] {};
        params->get_value (host.plugin(), parameter.id, &plain);
        params->value_to_text (host.plugin(), parameter.id, plain, text, sizeof (text));
        params->text_to_value (host.plugin(), parameter.id, text, &plainOfText);
        const auto range = parameter.max_value - parameter.min_value;
        const bool stepped = (parameter.flags & CLAP_PARAM_IS_STEPPED) != 0;
        return { parameter.name, (plain - parameter.min_value) / range, text, stepped ? (int) range + 1 : 0,
                 (plainOfText - parameter.min_value) / range };
    }

    juce::MemoryBlock save() override
    {
        const auto bytes = host.saveState();
        return { bytes.data(), bytes.size() };
    }

    void load (const juce::MemoryBlock& state) override
    {
        const auto* data = static_cast<const uint8_t*> (state.getData());
        host.loadState ({ data, data + state.getSize() });
        host.pump (std::chrono::milliseconds (40));
    }

private:
    clap_param_info info (int index) const
    {
        clap_param_info parameter {};
        EXPECT_TRUE (params->get_info (host.plugin(), (uint32_t) index, &parameter));
        return parameter;
    }

    ClapTestHost host { NODEWHARF_CLAP_BUNDLE };
    const clap_plugin_params* params = nullptr;
    std::vector<std::vector<std::vector<float>>> inputs, outputs;
    std::vector<ClapTestHost::Event> pending;
};

#ifdef NODEWHARF_VST3_BINARY
std::unique_ptr<juce::AudioProcessor> loadVst3()
{
    juce::AudioPluginFormatManager formats;
    formats.addDefaultFormats();
    const auto bundle =
        juce::File (NODEWHARF_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
    juce::OwnedArray<juce::PluginDescription> found;
    for (auto* format : formats.getFormats())
        if (format->getName() == "VST3")
            format->findAllTypesForFile (found, bundle.getFullPathName());
    if (found.size() != 1)
        return nullptr;
    juce::String error;
    return formats.createPluginInstance (*found[0], sampleRate, blockSize, error);
}
#endif

/** Every format this build has, each new instance made by its maker. */
std::vector<std::pair<std::string, std::function<std::unique_ptr<Format>()>>> formats()
{
    std::vector<std::pair<std::string, std::function<std::unique_ptr<Format>()>>> result;
    result.emplace_back (
        "processor",
        [] { return std::make_unique<JuceFormat> (std::make_unique<NodewharfAudioProcessor>(), false); });
#ifdef NODEWHARF_VST3_BINARY
    result.emplace_back ("VST3", [] { return std::make_unique<JuceFormat> (loadVst3(), true); });
#endif
    result.emplace_back ("CLAP", [] { return std::make_unique<ClapFormat>(); });
    return result;
}

/** An oscillator whose wave (stepped) macro 1 drives and whose tune (continuous) macro 2 drives. */
juce::MemoryBlock macroPatchState()
{
    TestPatch patch;
    const auto oscillator = patch.add (kind::oscillator);
    MacroTarget wave, tune;
    wave.moduleId = tune.moduleId = oscillator;
    wave.parameterIndex = oscillatorModule::wave;
    tune.parameterIndex = oscillatorModule::tune;
    patch.patch.macros[0].targets = { wave };
    patch.patch.macros[1].targets = { tune };
    NodewharfAudioProcessor processor;
    processor.getDocument().edit ([&patch] (DocumentState& state) { state.patch = patch.patch; }, 1, 0);
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

struct ParameterCase
{
    const char* what;
    int index;
    double value;
};

// clang-format off
const ParameterCase parameterCases[] = {
    { "Bypass off",                       0, 0.0 },
    { "a macro on a stepped parameter",   1, 0.5 },
    { "a macro on a continuous one",      2, 0.3 },
    { "a macro without a target",         3, 0.6 },
    { "the last macro",                  64, 1.0 },
};
// clang-format on
} // namespace

/** Each case in a fresh instance of every format: the parameter as the host sees it after a host write and after
    the saved state is restored into another instance, each format against the processor itself. */
TEST (PluginFormats, ShowAndRestoreParametersAsTheProcessorDoes)
{
    const auto patchState = macroPatchState();
    std::map<std::string, std::vector<Seen>> seen;
    for (const auto& [format, make] : formats())
        for (const auto& parameterCase : parameterCases)
        {
            auto written = make();
            written->loadProcessorState (patchState);
            written->settle();
            written->set (parameterCase.index, parameterCase.value);
            written->settle();
            seen[format].push_back (written->see (parameterCase.index));
            const auto saved = written->save();
            written = nullptr;

            auto restored = make();
            restored->load (saved);
            restored->settle();
            seen[format].push_back (restored->see (parameterCase.index));
        }

    const auto& expected = seen["processor"];
    ASSERT_EQ (expected.size(), std::size (parameterCases) * 2);
    EXPECT_GT (expected[2].steps, 1) << "the stepped target's steps";
    // JUCE's VST3 wrapper gives the host a parameter's step count once, when its controller starts: a macro that
    // takes over a stepped target later stays continuous there. The CLAP bundle has the host rescan.
    for (const auto& [format, results] : seen)
        for (size_t i = 0; i < results.size(); ++i)
            expectSame (results[i], expected[i], format != "VST3",
                        format + ", " + parameterCases[i / 2].what
                            + (i % 2 == 0 ? ", as set" : ", restored"));
}
} // namespace nodewharf::test
