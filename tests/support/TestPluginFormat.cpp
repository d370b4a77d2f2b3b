/*
 * Lets tests run a host against invented plug-ins, with no binary on disk and no scan. A scope
 * installs two formats that look up specs in a shared lab; each instance built from a spec signs
 * in with the lab, logs what the host does to it and signs out when it is destroyed. The lab is
 * held by shared pointers from the scope, the formats and the instances, so late deletions still
 * find it. A spec has to be added before its description is loaded, and nothing posted to the
 * message thread arrives until one of the pump functions runs.
 */
#include "support/TestPluginFormat.h"

#include "hosting/PluginLibrary.h"

#include <stdexcept>

namespace juce
{
// The test binaries build JUCE without modal loops; this is the step runDispatchLoopUntil would repeat.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace nodewharf::test
{
namespace
{
// Upper bound for each of an instance's logs. The constructor reserves this much and processBlock
// stops appending there, so the logs never reallocate while audio runs; entries after the 1024th
// are dropped.
constexpr size_t recordCapacity = 1024;

// The spec stays as given and supplies the default value, while the atomic holds the current one,
// so the host may set and read it from different threads.
class TestParameterImpl : public juce::AudioPluginInstance::HostedParameter
{
public:
    explicit TestParameterImpl (const TestParameter& p)
        : spec (p)
        , value (p.value)
    {
    }

    float getValue() const override { return value.load(); }
    void setValue (float v) override { value.store (v); }
    float getDefaultValue() const override { return spec.value; }
    juce::String getName (int maximumLength) const override { return spec.name.substring (0, maximumLength); }
    juce::String getLabel() const override { return {}; }
    juce::String getText (float v, int) const override { return juce::String (v); }
    float getValueForText (const juce::String& text) const override { return text.getFloatValue(); }
    bool isAutomatable() const override { return spec.automatable; }
    bool isBoolean() const override { return spec.boolean; }
    bool isDiscrete() const override { return spec.steps > 0; }
    int getNumSteps() const override
    {
        // A continuous parameter has steps 0, which is no usable count for a host, so it reports
        // JUCE's default number instead.
        return spec.steps > 0 ? spec.steps : juce::AudioProcessor::getDefaultNumParameterSteps();
    }
    Category getCategory() const override { return spec.meter ? inputMeter : genericParameter; }
    juce::String getParameterID() const override { return spec.id; }

private:
    const TestParameter spec;
    std::atomic<float> value;
};

// Offers no scanning: a plug-in is reached only through a description whose identifier the lab
// knows. Both installed formats share one lab, and the lookup ignores which format a spec names.
class TestPluginFormat : public juce::AudioPluginFormat
{
public:
    TestPluginFormat (juce::String formatName, std::shared_ptr<TestPluginLab> l)
        : name (std::move (formatName))
        , lab (std::move (l))
    {
    }

    juce::String getName() const override { return name; }
    void findAllTypesForFile (juce::OwnedArray<juce::PluginDescription>&, const juce::String&) override {}
    bool fileMightContainThisPluginType (const juce::String& file) override
    {
        return lab->find (file) != nullptr;
    }
    juce::String getNameOfPluginFromIdentifier (const juce::String& file) override { return file; }
    bool pluginNeedsRescanning (const juce::PluginDescription&) override { return false; }
    bool doesPluginStillExist (const juce::PluginDescription&) override { return true; }
    bool canScanForPlugins() const override { return false; }
    bool isTrivialToScan() const override { return true; }
    juce::StringArray searchPathsForPlugins (const juce::FileSearchPath&, bool, bool) override { return {}; }
    juce::FileSearchPath getDefaultLocationsToSearch() override { return {}; }
    // For such a plug-in JUCE refuses synchronous creation on the message thread, which forces the
    // host onto its asynchronous path. An unknown identifier answers false here and fails later,
    // in createPluginInstance.
    bool requiresUnblockedMessageThreadDuringCreation (const juce::PluginDescription& d) const override
    {
        const auto* spec = lab->find (d.fileOrIdentifier);
        return spec != nullptr && spec->asyncCreation;
    }

protected:
    void createPluginInstance (const juce::PluginDescription& d, double, int,
                               PluginCreationCallback callback) override
    {
        const auto* spec = lab->find (d.fileOrIdentifier);
        if (spec == nullptr)
        {
            callback (nullptr, "No such test plug-in");
            return;
        }
        // Checked before asyncCreation, so a spec with both set fails at once and is never held.
        if (spec->creationError.isNotEmpty())
        {
            callback (nullptr, spec->creationError);
            return;
        }
        // The held closure keeps a pointer to the spec, not a copy. It stays valid because the
        // closure also owns the lab and map entries do not move; if the identifier is added again
        // before finishCreations, the instance is built from the newer spec.
        if (spec->asyncCreation)
            lab->holdCreation ([callback, spec, l = lab]
                               { callback (std::make_unique<TestPluginInstance> (*spec, l), {}); });
        else
            callback (std::make_unique<TestPluginInstance> (*spec, lab), {});
    }

private:
    const juce::String name;
    const std::shared_ptr<TestPluginLab> lab;
};
} // namespace

// Static and given the spec as an argument because it runs for the base class, before the
// instance's own spec member exists.
juce::AudioProcessor::BusesProperties TestPluginInstance::busesOf (const TestPluginSpec& spec)
{
    // Only the main buses turn 2 channels into stereo. A sidechain of 2 becomes two discrete
    // channels, and 1 is mono everywhere.
    const auto layout = [] (int channels)
    {
        return channels == 1 ? juce::AudioChannelSet::mono()
                             : juce::AudioChannelSet::discreteChannels (channels);
    };
    juce::AudioProcessor::BusesProperties buses;
    if (spec.mainInputs > 0)
        buses = buses.withInput ("Input", spec.mainInputs == 2 ? juce::AudioChannelSet::stereo()
                                                               : layout (spec.mainInputs));
    // Added after the main input so that it becomes input bus 1, the index processBlock looks at.
    if (spec.sidechainInputs > 0)
        buses = buses.withInput ("Sidechain", layout (spec.sidechainInputs), false);
    if (spec.mainOutputs > 0)
        buses = buses.withOutput ("Output", spec.mainOutputs == 2 ? juce::AudioChannelSet::stereo()
                                                                  : layout (spec.mainOutputs));
    return buses;
}

TestPluginInstance::TestPluginInstance (const TestPluginSpec& s, std::shared_ptr<TestPluginLab> l)
    : juce::AudioPluginInstance (busesOf (s))
    , spec (s)
    , lab (std::move (l))
{
    for (const auto& parameter : spec.parameters)
        addHostedParameter (std::make_unique<TestParameterImpl> (parameter));
    events.reserve (recordCapacity);
    blockSizes.reserve (recordCapacity);
    firstInputs.reserve (recordCapacity);
    positions.reserve (recordCapacity);
    // Signing in comes after the parameters are added and before onCreated, so the hook can
    // already find a complete instance through the lab's latest().
    lab->instanceCreated (*this);
    if (spec.onCreated)
        spec.onCreated();
}

TestPluginInstance::~TestPluginInstance()
{
    lab->instanceDeleted (*this);
}

// Gives null unless the spec has an editor width. The caller owns the editor, and onEditorCreated
// runs before the caller receives it.
juce::AudioProcessorEditor* TestPluginInstance::createEditor()
{
    struct Editor : public juce::AudioProcessorEditor
    {
        Editor (juce::AudioProcessor& p, const TestPluginSpec& s)
            : juce::AudioProcessorEditor (p)
            , natural (s.editorWidth, s.editorHeight)
            , followsScale (s.editorFollowsScale)
        {
            setResizable (s.editorResizable, false);
            setSize (natural.x, natural.y);
        }
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::teal); }
        // As a plug-in's editor answers its host, never with JUCE's transform of its own components.
        void setScaleFactor (float scale) override
        {
            // Scales from the natural size, not the current one, so factors do not pile up: 400 by
            // 300 becomes 600 by 450 at 1.5 and returns to 400 by 300 at 1.0.
            if (followsScale)
                setSize (juce::roundToInt ((float) natural.x * scale),
                         juce::roundToInt ((float) natural.y * scale));
        }

        const juce::Point<int> natural;
        const bool followsScale;
    };
    if (! hasEditor())
        return nullptr;
    auto* made = new Editor (*this, spec);
    if (spec.onEditorCreated)
        spec.onEditorCreated();
    return made;
}

void TestPluginInstance::fillInPluginDescription (juce::PluginDescription& d) const
{
    d.name = spec.name;
    d.pluginFormatName = spec.formatName;
    d.uniqueId = spec.uniqueId;
    d.isInstrument = spec.instrument;
}

// Reports the spec's latency again, replacing one that came through nextLatency. The delay line is
// allocated here so that processBlock need not, and it is cleared so that no audio from an earlier
// run leaks out.
void TestPluginInstance::prepareToPlay (double rate, int)
{
    ++prepareCount;
    preparedRate.store (rate);
    setLatencySamples (spec.latency);
    delayLine.setSize (std::max (1, getMainBusNumOutputChannels()), std::max (1, spec.latency));
    delayLine.clear();
    delayPosition = 0;
}

void TestPluginInstance::reset()
{
    // Counted before the throw, so a reset that fails still shows up. The delay line and a held
    // note are left as they are.
    ++resetCount;
    if (throwInReset.load())
        throw std::runtime_error ("reset failed");
}

void TestPluginInstance::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Thrown before anything is recorded: a failed block leaves no log entry and does not raise
    // processCount.
    if (throwInProcess.load())
        throw std::runtime_error ("process failed");

    const auto block = processCount.load();
    nonRealtimeSeen = nonRealtimeSeen || isNonRealtime();
    if (blockSizes.size() < recordCapacity)
        blockSizes.push_back (buffer.getNumSamples());
    if (firstInputs.size() < recordCapacity)
    {
        // The enabled input buses lie one after another in the buffer, so the sidechain starts
        // right after the main input: at channel 2 behind a stereo main.
        const auto sidechainChannel = getMainBusNumInputChannels();
        const bool sidechain = getBusCount (true) > 1 && getBus (true, 1)->isEnabled();
        firstInputs.push_back ({ buffer.getNumChannels() > 0 ? buffer.getSample (0, 0) : 0.0f,
                                 sidechain ? buffer.getSample (sidechainChannel, 0) : 0.0f });
    }
    // A block without a play head or position adds nothing, so an index into positions need not
    // match the block number.
    if (auto* head = getPlayHead(); head != nullptr && positions.size() < recordCapacity)
        if (const auto position = head->getPosition())
            positions.push_back (*position);

    for (const auto event : midi)
    {
        if (events.size() < recordCapacity)
        {
            // Longer messages, such as SysEx, keep only their first 3 bytes, and size then says 3.
            Event e { block, event.samplePosition, {}, std::min (event.numBytes, 3) };
            std::copy (event.data, event.data + e.size, e.bytes.begin());
            events.push_back (e);
        }
        // One flag stands for all notes, and only its value after the block's last event counts. A
        // note on at sample 0 with its note off at sample 10 leaves the whole block silent, and
        // any note off ends the sound even if another key is down.
        const auto message = event.getMessage();
        if (message.isNoteOn())
            noteHeld = true;
        else if (message.isNoteOff() || message.isAllNotesOff())
            noteHeld = false;
    }

    // A ring of spec.latency samples: each slot is read before it is overwritten. With latency 3
    // the positions run 0, 1, 2, 0, so the input of sample 0 comes out at sample 3, after three
    // zeros. Channels beyond the main outputs pass undelayed.
    if (spec.latency > 0)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            for (int channel = 0; channel < delayLine.getNumChannels() && channel < buffer.getNumChannels();
                 ++channel)
            {
                const auto in = buffer.getSample (channel, i);
                buffer.setSample (channel, i, delayLine.getSample (channel, delayPosition));
                delayLine.setSample (channel, delayPosition, in);
            }
            delayPosition = (delayPosition + 1) % spec.latency;
        }

    if (spec.instrument)
    {
        buffer.clear();
        if (noteHeld)
            for (int channel = 0; channel < getMainBusNumOutputChannels(); ++channel)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 0.5f,
                                                   buffer.getNumSamples());
    }
    // Comes after the delay and the instrument so that neither can overwrite the NaNs.
    if (outputNaN.load())
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), std::nanf (""),
                                               buffer.getNumSamples());
    // The exchange takes each request exactly once. 0 is a valid latency, hence -1 for none. Only
    // the reported figure changes; the delay line keeps the spec's length.
    if (const auto latency = nextLatency.exchange (-1); latency >= 0)
        setLatencySamples (latency);
    // Raised last, so the number an event carries is zero-based, and a count of n means that the
    // records of n blocks are complete.
    ++processCount;
}

void TestPluginInstance::getStateInformation (juce::MemoryBlock& block)
{
    ++stateReads;
    block = state;
}

void TestPluginInstance::setStateInformation (const void* data, int size)
{
    // Kept apart from state, so a restore does not change what getStateInformation returns. The
    // flag tells a restore with empty data from no restore at all.
    restoredState.replaceAll (data, (size_t) size);
    stateRestored = true;
}

float TestPluginInstance::parameterValue (int index) const
{
    // The index follows the order of the spec's parameters and must be within range.
    return getParameters()[index]->getValue();
}

juce::PluginDescription TestPluginLab::add (const juce::String& identifier, TestPluginSpec spec)
{
    juce::PluginDescription d;
    d.name = spec.name;
    d.descriptiveName = spec.name;
    d.pluginFormatName = spec.formatName;
    d.manufacturerName = "Nodewharf Tests";
    d.category = spec.instrument ? "Instrument" : "Effect";
    d.fileOrIdentifier = identifier;
    d.uniqueId = spec.uniqueId;
    d.deprecatedUid = spec.uniqueId;
    d.isInstrument = spec.instrument;
    d.numInputChannels = spec.mainInputs;
    d.numOutputChannels = spec.mainOutputs;
    // Moved only after the description has taken its fields. A known identifier has its spec
    // replaced. The mutex does not cover this map, so adding must not overlap a lookup on another
    // thread.
    specs[identifier] = std::move (spec);
    return d;
}

const TestPluginSpec* TestPluginLab::find (const juce::String& identifier) const
{
    const auto it = specs.find (identifier);
    return it != specs.end() ? &it->second : nullptr;
}

std::vector<TestPluginInstance*> TestPluginLab::instances() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    // A copy, so the caller can walk it without the lock. It does not keep the instances alive: a
    // pointer is good only until its instance is deleted.
    return live;
}

TestPluginInstance* TestPluginLab::latest() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return live.empty() ? nullptr : live.back();
}

int TestPluginLab::createdCount() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return created;
}

void TestPluginLab::instanceCreated (TestPluginInstance& instance)
{
    const std::lock_guard<std::mutex> lock (mutex);
    live.push_back (&instance);
    ++created;
}

void TestPluginLab::holdCreation (std::function<void()> finish)
{
    heldCreations.push_back (std::move (finish));
}

void TestPluginLab::finishCreations()
{
    // The list is emptied before the closures run. A creation held by one of them goes into the
    // new list and waits for the next call, instead of disturbing this loop.
    for (auto& finish : std::exchange (heldCreations, {}))
        finish();
}

int TestPluginLab::deletedOffMessageThread() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return deletedElsewhere;
}

void TestPluginLab::instanceDeleted (TestPluginInstance& instance)
{
    const std::lock_guard<std::mutex> lock (mutex);
    live.erase (std::remove (live.begin(), live.end(), &instance), live.end());
    if (! juce::MessageManager::getInstance()->isThisTheMessageThread())
        ++deletedElsewhere;
}

TestPluginScope::TestPluginScope()
{
    setHostedPluginFormats (
        [lab = plugins] (juce::AudioPluginFormatManager& formats)
        {
            formats.addFormat (new TestPluginFormat ("VST3", lab));
            formats.addFormat (new TestPluginFormat ("VST", lab));
        });
    // Writes the still empty list, so the test does not begin with entries from an earlier library
    // file.
    writeLibrary();
}

TestPluginScope::~TestPluginScope()
{
    // Deletions posted from other threads happen here, within the test.
    pumpMessages();
    setHostedPluginFormats ({});
    pluginLibraryFile().deleteFile();
}

juce::PluginDescription TestPluginScope::list (const juce::String& identifier, TestPluginSpec spec)
{
    const auto d = plugins->add (identifier, std::move (spec));
    library.addType (d);
    writeLibrary();
    return d;
}

// Loading by the returned description still works, because the formats ask the lab and not the
// library.
juce::PluginDescription TestPluginScope::unlisted (const juce::String& identifier, TestPluginSpec spec)
{
    return plugins->add (identifier, std::move (spec));
}

void TestPluginScope::writeLibrary()
{
    if (const auto xml = library.createXml())
        xml->writeTo (pluginLibraryFile());
}

// Asks done before each single message, so it stops as soon as the condition holds and leaves
// later messages queued. It asks once more at the deadline, and sleeps only when the queue is
// empty.
bool pumpMessagesUntil (const std::function<bool()>& done, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return done();
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    return true;
}

// Messages posted by the handlers it runs are delivered too, so a handler that keeps posting anew
// would keep this from returning.
void pumpMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

bool loadForRuntime (HostedPlugin& plugin, double rate)
{
    plugin.acquireForRuntime();
    plugin.requestPluginLoad (rate, false);
    // A failed load shows only as a changed status, so the wait ends on that as well. The text
    // must match the plug-in's own wording exactly, or the wait would end at once. False covers
    // both failure and timeout.
    pumpMessagesUntil (
        [&plugin] { return plugin.isInstancePublished() || plugin.getStatusText() != "Loading plugin..."; });
    return plugin.isInstancePublished();
}
} // namespace nodewharf::test
