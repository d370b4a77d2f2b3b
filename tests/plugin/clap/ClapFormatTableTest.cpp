#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "engine/processor/NodewharfAudioProcessor.h"
#include "engine/support/TestPatches.h"
#include "plugin/clap/ClapTestHost.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <chrono>
#include <cmath>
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

bool isSame (const Seen& seen, const Seen& expected, bool comparesSteps)
{
    return seen.name == expected.name && std::abs (seen.value - expected.value) <= 1.0e-6
           && seen.text == expected.text && (! comparesSteps || seen.steps == expected.steps)
           && std::abs (seen.valueOfText - expected.valueOfText) <= 1.0e-6;
}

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
    /** Runs a block, which takes what the host set, then the message loop until nothing is left to deliver:
        what the host set has then reached the document, by the messages the block and the plug-in posted. */
    virtual void settle() = 0;
    /** Settles again and again until `shows` holds; false when it still does not after 20 s, which only ends
        a failing test. For a plug-in whose messages run on a thread of its own. */
    bool settleUntil (const std::function<bool()>& shows)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (20);
        for (;;)
        {
            settle();
            if (shows())
                return true;
            if (std::chrono::steady_clock::now() >= end)
                return false;
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
    }
    virtual Seen see (int index) = 0;
    virtual juce::MemoryBlock save() = 0;
    /** The processor's own state inside `saved`, which `save` gave. */
    virtual juce::MemoryBlock processorStateIn (const juce::MemoryBlock& saved) = 0;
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
        processor->getParameters()[0]->addListener (&bypassReports);
        processor->prepareToPlay (sampleRate, blockSize);
    }

    ~JuceFormat() override
    {
        processor->getParameters()[0]->removeListener (&bypassReports);
        processor->releaseResources();
    }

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
        juce::AudioBuffer<float> buffer (
            juce::jmax (processor->getTotalNumInputChannels(), processor->getTotalNumOutputChannels()),
            blockSize);
        buffer.clear();
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
        // A hosted VST3's messages come through its descriptors, which this loop polls too.
        pumpJuce();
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

    juce::MemoryBlock processorStateIn (const juce::MemoryBlock& saved) override
    {
        if (! wrapsState)
            return saved;
        const auto hostState =
            juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
        const auto* component = hostState != nullptr ? hostState->getChildByName ("IComponent") : nullptr;
        juce::MemoryBlock inside;
        if (component != nullptr)
            inside.fromBase64Encoding (component->getAllSubText());
        return inside;
    }

    void load (const juce::MemoryBlock& state) override
    {
        const auto reportsBefore = bypassReports.fromPlugin.load();
        processor->setStateInformation (state.getData(), (int) state.getSize());
        pumpJuce();
        if (! wrapsState)
            return;
        // After a load the processor reports the restored Bypass from its update, which a JUCE VST3 without an
        // editor runs on a thread of its own, and JUCE's host passes what a plug-in reports on to the plug-in's
        // controller on a 60 Hz timer: a value the host wrote in between would be undone. The report does not
        // always come, so the host waits for it or for three rounds of a timer at that pace, then two more.
        struct Probe : juce::Timer
        {
            void timerCallback() override { ++fired; }
            int fired = 0;
        } probe;
        probe.startTimerHz (60);
        EXPECT_TRUE (
            settleUntil ([&] { return bypassReports.fromPlugin.load() > reportsBefore || probe.fired >= 3; }))
            << "the host's timers never ran";
        const auto reported = probe.fired;
        EXPECT_TRUE (settleUntil ([&] { return probe.fired >= reported + 2; }))
            << "the host's timers never ran";
    }

private:
    /** Counts the Bypass values the host hears of from the plug-in's own thread. */
    struct BypassReports : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override
        {
            if (! juce::MessageManager::getInstance()->isThisTheMessageThread())
                ++fromPlugin;
        }
        void parameterGestureChanged (int, bool) override {}
        std::atomic<int> fromPlugin { 0 };
    };

    std::unique_ptr<juce::AudioProcessor> processor;
    const bool wrapsState;
    BypassReports bypassReports;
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
        std::vector<ClapTestHost::Event> sent;
        host.process (inputs, outputs, pending, sent, blockSize);
        pending.clear();
        host.pumpPending();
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

    juce::MemoryBlock processorStateIn (const juce::MemoryBlock& saved) override { return saved; }

    void load (const juce::MemoryBlock& state) override
    {
        const auto* data = static_cast<const uint8_t*> (state.getData());
        host.loadState ({ data, data + state.getSize() });
        host.pumpPending();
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

/** Whether `state`, a processor's state, restored into the processor itself shows parameter `index` as `shown`. */
bool restoresAs (const juce::MemoryBlock& state, int index, const Seen& shown)
{
    JuceFormat processor (std::make_unique<NodewharfAudioProcessor>(), false);
    processor.load (state);
    processor.settle();
    return isSame (processor.see (index), shown, true);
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
    // The processor comes first. Each other format is awaited until it shows what the processor shows, and a
    // written instance until it saves a state that restores as the processor's does: a JUCE VST3 delivers its
    // messages on a thread of its own until a host opens its editor in a window, and a host cannot tell when
    // that thread took what it set.
    std::vector<Seen> expected;
    std::map<std::string, std::vector<Seen>> seen;
    for (const auto& [format, make] : formats())
    {
        // JUCE's VST3 wrapper gives the host a parameter's step count once, when its controller starts: a macro
        // that takes over a stepped target later stays continuous there. The CLAP bundle has the host rescan.
        const bool comparesSteps = format != "VST3", isProcessor = format == "processor";
        auto& results = seen[format];
        /** What `instance` shows of parameter `index`, once settled; with `saved`, what it saves then. */
        const auto look = [&] (Format& instance, int index, juce::MemoryBlock* saved)
        {
            if (isProcessor)
            {
                instance.settle();
                if (saved != nullptr)
                    *saved = instance.save();
            }
            else
            {
                instance.settleUntil (
                    [&]
                    {
                        const auto row = results.size();
                        if (! isSame (instance.see (index), expected[row], comparesSteps))
                            return false;
                        if (saved == nullptr)
                            return true;
                        *saved = instance.save();
                        return restoresAs (instance.processorStateIn (*saved), index, expected[row + 1]);
                    });
            }
            results.push_back (instance.see (index));
            if (isProcessor)
                expected.push_back (results.back());
        };
        for (const auto& parameterCase : parameterCases)
        {
            auto written = make();
            written->loadProcessorState (patchState);
            written->settle();
            written->set (parameterCase.index, parameterCase.value);
            juce::MemoryBlock saved;
            look (*written, parameterCase.index, &saved);
            written = nullptr;

            auto restored = make();
            restored->load (saved);
            look (*restored, parameterCase.index, nullptr);
        }
        for (size_t i = 0; i < results.size(); ++i)
            expectSame (results[i], expected[i], comparesSteps,
                        format + ", " + parameterCases[i / 2].what
                            + (i % 2 == 0 ? ", as set" : ", restored"));
    }
    ASSERT_EQ (expected.size(), std::size (parameterCases) * 2);
    EXPECT_GT (expected[2].steps, 1) << "the stepped target's steps";
}
} // namespace nodewharf::test
