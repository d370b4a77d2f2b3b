#include "standalone/TorvelStandalonePluginHolder.h"

#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace
{
/** A JACK server of the test's own on the dummy driver, so no sound card is needed; stopped at the end. */
struct DummyJackServer
{
    DummyJackServer()
    {
        environment.set ("JACK_DEFAULT_SERVER", name.toRawUTF8());
        started = server.start (juce::StringArray { "jackd", "--no-realtime", "--name", name, "-d", "dummy",
                                                    "-r", "48000", "-p", "256" },
                                0);
    }

    ~DummyJackServer()
    {
        server.kill();
        server.waitForProcessToFinish (5000);
    }

    const juce::String name = "nodewharf-test-" + juce::String (juce::Time::getHighResolutionTicks());
    ScopedEnvironment environment;
    juce::ChildProcess server;
    bool started = false;
};

juce::AudioIODeviceType* jackType (juce::AudioDeviceManager& manager)
{
    for (auto* type : manager.getAvailableDeviceTypes())
        if (type->getTypeName() == "JACK")
            return type;
    return nullptr;
}
} // namespace

TEST (JackDevices, ADummyServerIsFoundAndOpened)
{
    DummyJackServer jack;
    ASSERT_TRUE (jack.started) << "jackd is missing: scripts/install-deps.sh installs it";

    juce::AudioDeviceManager manager;
    auto* type = jackType (manager);
    ASSERT_NE (type, nullptr) << "JUCE was built without JACK";

    // The server needs a moment before it accepts clients.
    juce::StringArray outputs;
    for (int attempt = 0; attempt < 100 && ! outputs.contains ("system"); ++attempt)
    {
        juce::Thread::sleep (100);
        type->scanForDevices();
        outputs = type->getDeviceNames (false);
    }
    ASSERT_TRUE (outputs.contains ("system")) << outputs.joinIntoString (", ");

    manager.setCurrentAudioDeviceType ("JACK", true);
    juce::AudioDeviceManager::AudioDeviceSetup setup;
    setup.outputDeviceName = "system";
    setup.inputDeviceName = "system";
    EXPECT_EQ (manager.setAudioDeviceSetup (setup, true), "");
    auto* device = manager.getCurrentAudioDevice();
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getCurrentSampleRate(), 48000.0);
    EXPECT_EQ (device->getCurrentBufferSizeSamples(), 256);
    manager.closeAudioDevice();
}

TEST (JackDevices, WithoutAServerTheHolderStillStarts)
{
    ScopedEnvironment environment;
    environment.set ("JACK_DEFAULT_SERVER", "nodewharf-no-such-server");
    const auto file = juce::File::createTempFile (".settings");
    {
        torvel::TorvelStandalonePluginHolder holder (new juce::PropertiesFile (file, {}), true);
        EXPECT_NE (holder.processor, nullptr);
        EXPECT_EQ (holder.player.getCurrentProcessor(), holder.processor.get());
    }
    file.deleteFile();
}
