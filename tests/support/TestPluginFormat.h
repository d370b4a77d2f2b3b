#pragma once

#include "hosting/HostedPlugin.h"

#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace nodewharf::test
{
/** One parameter of a test plug-in. */
struct TestParameter
{
    juce::String id;
    juce::String name;
    /** 0 continuous, else the number of discrete steps. */
    int steps = 0;
    bool boolean = false;
    bool automatable = true;
    bool meter = false;
    float value = 0.0f;
};

/** What a test plug-in is and does; the lab keeps one per identifier. */
struct TestPluginSpec
{
    juce::String name = "Test Effect";
    juce::String formatName = "VST3";
    int uniqueId = 7001;
    bool instrument = false;
    /** Channels of the main input and output; 0 inputs means no input bus. */
    int mainInputs = 2, mainOutputs = 2;
    /** Channels of a second input bus, disabled until the host enables it; 0 for none. */
    int sidechainInputs = 0;
    /** Reported, and the delay of the passed input. */
    int latency = 0;
    std::vector<TestParameter> parameters;
    /** Created through the format's asynchronous road only, and only when the lab finishes its pending
        creations. */
    bool asyncCreation = false;
    /** Creation fails with this text. */
    juce::String creationError;
    /** The size of an editor of its own, a plain component that records nothing; none when 0. */
    int editorWidth = 0, editorHeight = 0;
    /** How that editor takes a scale factor from its host: it takes its size times the factor, or it ignores
        it (as a plug-in without scaling does). */
    bool editorFollowsScale = false;
    /** The host may resize that editor. */
    bool editorResizable = false;
    /** Run, on the message thread, as an instance is made and as it makes its editor: what another maker's
        plug-in does there. */
    std::function<void()> onCreated, onEditorCreated;
};

class TestPluginLab;

/** A plug-in instance that passes its main input through, delayed by its latency (an instrument plays 0.5
    on every output while a note is held), and records what the host does to it; neither allocates. */
class TestPluginInstance : public juce::AudioPluginInstance
{
public:
    /** One MIDI event as a block received it. */
    struct Event
    {
        int block = 0, position = 0;
        std::array<uint8_t, 3> bytes {};
        int size = 0;
    };

    TestPluginInstance (const TestPluginSpec& spec, std::shared_ptr<TestPluginLab> lab);
    ~TestPluginInstance() override;

    const juce::String getName() const override { return spec.name; }
    void fillInPluginDescription (juce::PluginDescription& d) const override;
    void prepareToPlay (double rate, int block) override;
    void releaseResources() override {}
    void reset() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return spec.editorWidth > 0; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& block) override;
    void setStateInformation (const void* data, int size) override;

    /** Parameter `index`'s value. */
    float parameterValue (int index) const;

    const TestPluginSpec spec;
    const std::shared_ptr<TestPluginLab> lab;

    // Set by tests.
    std::atomic<bool> throwInProcess { false };
    std::atomic<bool> throwInReset { false };
    /** What `getStateInformation` gives; empty gives an empty state. */
    juce::MemoryBlock state { "test-state", 10 };
    /** The latency `processBlock` reports from the next block on; -1 keeps it. */
    std::atomic<int> nextLatency { -1 };
    /** Every output sample is NaN. */
    std::atomic<bool> outputNaN { false };

    // Recorded.
    std::atomic<int> prepareCount { 0 }, processCount { 0 }, resetCount { 0 }, stateReads { 0 };
    std::atomic<double> preparedRate { 0.0 };
    juce::MemoryBlock restoredState;
    bool stateRestored = false;
    std::vector<Event> events;
    std::vector<int> blockSizes;
    /** The first input sample of each block, channel 0 and the sidechain's first channel. */
    std::vector<std::array<float, 2>> firstInputs;
    std::vector<juce::AudioPlayHead::PositionInfo> positions;
    bool nonRealtimeSeen = false;

private:
    static BusesProperties busesOf (const TestPluginSpec& spec);
    bool noteHeld = false;
    juce::AudioBuffer<float> delayLine;
    int delayPosition = 0;
};

/** The test plug-ins a test can load: their specs by identifier, and the instances alive. Shared by the
    scope, the formats and the instances, which may outlive the scope. */
class TestPluginLab : public std::enable_shared_from_this<TestPluginLab>
{
public:
    /** Adds a plug-in under `identifier`; its description names this lab's format. */
    juce::PluginDescription add (const juce::String& identifier, TestPluginSpec spec);

    const TestPluginSpec* find (const juce::String& identifier) const;

    /** Any thread. The instances alive, oldest first. */
    std::vector<TestPluginInstance*> instances() const;
    /** The newest instance alive, or null. */
    TestPluginInstance* latest() const;
    /** Instances created so far. */
    int createdCount() const;
    /** Instances deleted on another thread than the message thread. */
    int deletedOffMessageThread() const;

    void instanceCreated (TestPluginInstance& instance);
    void instanceDeleted (TestPluginInstance& instance);

    /** Message thread. An asynchronous creation that waits for `finishCreations`. */
    void holdCreation (std::function<void()> finish);
    /** Message thread. Delivers every held creation's instance. */
    void finishCreations();

private:
    std::map<juce::String, TestPluginSpec> specs;
    mutable std::mutex mutex;
    std::vector<TestPluginInstance*> live;
    int created = 0;
    int deletedElsewhere = 0;
    std::vector<std::function<void()>> heldCreations;
};

/** For one test: hosted plug-ins load only the lab's plug-ins, through a "VST3" and a "VST" format, and the
    user's plug-in library lists the descriptions given to `list`. Both are undone when the scope goes. */
class TestPluginScope
{
public:
    TestPluginScope();
    ~TestPluginScope();

    /** Adds a plug-in to the lab and to the library; its description. */
    juce::PluginDescription list (const juce::String& identifier, TestPluginSpec spec = {});
    /** Adds a plug-in to the lab only: the library does not know it. */
    juce::PluginDescription unlisted (const juce::String& identifier, TestPluginSpec spec = {});

    TestPluginLab& lab() const { return *plugins; }

private:
    void writeLibrary();
    const std::shared_ptr<TestPluginLab> plugins = std::make_shared<TestPluginLab>();
    juce::KnownPluginList library;
};

/** Lets the message thread deliver what is posted, until `done` or `timeoutMs` passed; `done`'s last answer. The
    bound only ends a failing test: a loaded machine under the sanitizers takes many times longer. */
bool pumpMessagesUntil (const std::function<bool()>& done, int timeoutMs = 20000);

/** Delivers everything posted so far. */
void pumpMessages();

/** Message thread. Acquires `plugin` for a runtime, requests its load at `rate` and lets it complete;
    whether an instance was published. */
bool loadForRuntime (HostedPlugin& plugin, double rate = 48000.0);
} // namespace nodewharf::test
