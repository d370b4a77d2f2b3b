#pragma once

#include "engine/processor/NodewharfAudioProcessor.h"
#include "framework/platform/InstalledFolders.h"
#include "framework/platform/SpecialFolders.h"
#include "support/ScopedEnvironment.h"
#include "support/TestPluginFormat.h"

#include <gtest/gtest.h>

#include <thread>

namespace juce
{
// The test binaries build JUCE without modal loops, so runDispatchLoopUntil does not exist; this is the
// step it would repeat.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace nodewharf::test
{
/** Gives each processor test empty data and configuration folders, so the settings files, the presets and
    the Scala folder start empty and nothing is left behind. */
class ProcessorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = juce::File::createTempFile ("processor");
        root.createDirectory();
        environment.set (torvel::sharedDataFolderVariable,
                         root.getChildFile ("shared").getFullPathName().toRawUTF8());
        environment.set (torvel::userDataFolderVariable,
                         root.getChildFile ("user").getFullPathName().toRawUTF8());
        environment.set (torvel::userConfigFolderVariable,
                         root.getChildFile ("config").getFullPathName().toRawUTF8());
        environment.set (torvel::factoryPresetsFolderVariable,
                         root.getChildFile ("factory").getFullPathName().toRawUTF8());
    }

    void TearDown() override { root.deleteRecursively(); }

    juce::File productSettingsFile() const { return root.getChildFile ("config/Quillsound/Nodewharf.qss"); }

    /** Writes the product settings file with these attributes, e.g. `TextSize="2"`. */
    void writeProductSettings (const juce::String& attributes) const
    {
        productSettingsFile().getParentDirectory().createDirectory();
        ASSERT_TRUE (
            productSettingsFile().replaceWithText ("<Nodewharf_GLOBAL_SETTINGS " + attributes + "/>"));
    }

    /** The attribute of the product settings file as it is on disk, empty when absent. */
    juce::String productSetting (const char* key) const
    {
        const auto xml = juce::XmlDocument::parse (productSettingsFile());
        return xml != nullptr ? xml->getStringAttribute (key) : juce::String();
    }

    /** Delivers what is posted, then lets the message thread run timers and asynchronous updates for
        `milliseconds`. For settling and for what must not happen: a state a timer brings is waited for
        with pumpMessagesUntil, as a loaded machine may not run the timer within any fixed time. */
    static void pumpMessages (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
        do
        {
            while (juce::dispatchNextMessageOnSystemQueue (true))
            {
            }
            juce::Thread::sleep (1);
        } while (juce::Time::getMillisecondCounter() < end);
    }

    /** Waits until `processor`'s pending update, if any, has run: the host hears of state changes and of a
        restored bypass only from it, so it has then heard of every change made so far. */
    static testing::AssertionResult updateDelivered (NodewharfAudioProcessor& processor)
    {
        if (pumpMessagesUntil ([&processor] { return ! processor.isUpdatePending(); }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the processor's update never ran";
    }

    /** Waits until a timer at the pace of `processor`'s interface timer has fired three times, then for the
        update that timer may have asked for: what the processor had to tell the host by then has been told. */
    static testing::AssertionResult interfaceSettled (NodewharfAudioProcessor& processor)
    {
        struct Probe : juce::Timer
        {
            void timerCallback() override { ++fired; }
            int fired = 0;
        } probe;
        probe.startTimer (processor.getTimerInterval (NodewharfAudioProcessor::interfaceTimerId));
        if (! pumpMessagesUntil ([&probe] { return probe.fired >= 3; }))
            return testing::AssertionFailure() << "the probe timer never ran";
        return updateDelivered (processor);
    }

    juce::File root;
    ScopedEnvironment environment;
};

/** Counts what the processor tells the host. */
struct HostDisplayCounter : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        parameterChanges.emplace_back (index, value);
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        nonParameterStateChanges += details.nonParameterStateChanged ? 1 : 0;
        parameterInfoChanges += details.parameterInfoChanged ? 1 : 0;
        latencyChanges += details.latencyChanged ? 1 : 0;
        // The lock is recursive: only another thread can tell whether this one holds it.
        if (lockToWatch != nullptr)
            std::thread (
                [this]
                {
                    if (lockToWatch->tryEnter())
                        lockToWatch->exit();
                    else
                        toldUnderLock = true;
                })
                .join();
    }

    std::vector<std::pair<int, float>> parameterChanges;
    int nonParameterStateChanges = 0, parameterInfoChanges = 0, latencyChanges = 0;
    /** When set, notes whether the host was told anything while this lock was held. */
    juce::CriticalSection* lockToWatch = nullptr;
    bool toldUnderLock = false;
};
} // namespace nodewharf::test
