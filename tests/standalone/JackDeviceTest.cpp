#include "standalone/AudioDeviceSettingsPanel.h"
#include "standalone/TorvelStandalonePluginHolder.h"

#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <csignal>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
/** A JACK server of the test's own on the dummy driver, so no sound card is needed. It is stopped with SIGTERM
    at the end: a killed server stays in JACK's shared registry, which holds only a few. */
struct DummyJackServer
{
    /** `outputs` and `inputs`: the dummy device's playback and capture channels. */
    explicit DummyJackServer (int outputs = 2, int inputs = 2)
    {
        environment.set ("JACK_DEFAULT_SERVER", serverName().toRawUTF8());
        const std::string playback = std::to_string (outputs), capture = std::to_string (inputs);
        const std::string serverName = name.toStdString();
        // A client that a loaded machine holds up past a period is waited for, not dropped: JUCE's device
        // would close and show no active channels.
        const char* arguments[] = { "jackd",     "--no-realtime",  "--name", serverName.c_str(),
                                    "--timeout", "30000",          "-d",     "dummy",
                                    "-r",        "48000",          "-p",     "256",
                                    "-P",        playback.c_str(), "-C",     capture.c_str(),
                                    nullptr };
        started =
            posix_spawnp (&pid, "jackd", nullptr, nullptr, const_cast<char* const*> (arguments), environ)
            == 0;
    }

    ~DummyJackServer()
    {
        if (! started)
            return;
        kill (pid, SIGTERM);
        waitpid (pid, nullptr, 0);
    }

    /** The server's name, the same for every server of this process. */
    static juce::String serverName() { return "nodewharf-test-" + juce::String (getpid()); }

    const juce::String name = serverName();
    ScopedEnvironment environment;
    pid_t pid = 0;
    bool started = false;
};

juce::AudioIODeviceType* jackType (juce::AudioDeviceManager& manager)
{
    for (auto* type : manager.getAvailableDeviceTypes())
        if (type->getTypeName() == "JACK")
            return type;
    return nullptr;
}

/** Waits until the server lists its "system" device; false after thirty seconds. */
bool waitForSystemDevice (juce::AudioIODeviceType& type)
{
    for (int attempt = 0; attempt < 300; ++attempt)
    {
        type.scanForDevices();
        if (type.getDeviceNames (false).contains ("system"))
            return true;
        juce::Thread::sleep (100);
    }
    return false;
}

/** Makes JACK's "system" device the manager's current one; the error text. */
juce::String openSystemDevice (juce::AudioDeviceManager& manager)
{
    manager.setCurrentAudioDeviceType ("JACK", true);
    juce::AudioDeviceManager::AudioDeviceSetup setup;
    setup.outputDeviceName = "system";
    setup.inputDeviceName = "system";
    return manager.setAudioDeviceSetup (setup, true);
}
} // namespace

// One server for every check: tests run in parallel, and two servers starting at once may contend.
TEST (JackDevices, ADummyServerIsFoundOpenedAndShownInTheSelector)
{
    // A program that started before the server: its manager looked for JACK devices and found none.
    ScopedEnvironment early;
    early.set ("JACK_DEFAULT_SERVER", DummyJackServer::serverName().toRawUTF8());
    juce::AudioDeviceManager startedBefore;
    startedBefore.initialise (0, 2, nullptr, false);

    DummyJackServer jack (8, 1);
    ASSERT_TRUE (jack.started) << "jackd is missing: scripts/install-deps.sh installs it";

    juce::AudioDeviceManager manager;
    manager.initialise (1, 8, nullptr, false);
    auto* type = jackType (manager);
    ASSERT_NE (type, nullptr) << "JUCE was built without JACK";
    // The server needs a moment before it accepts clients.
    ASSERT_TRUE (waitForSystemDevice (*type));

    ASSERT_EQ (openSystemDevice (manager), "");
    auto* device = manager.getCurrentAudioDevice();
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getCurrentSampleRate(), 48000.0);
    EXPECT_EQ (device->getCurrentBufferSizeSamples(), 256);

    torvel::TorvelAudioDeviceSelectorComponent selector (manager, 2, 8, true);
    selector.setSize (500, 600);
    auto* panel = selector.getSettingsPanel();
    ASSERT_NE (panel, nullptr);

    // Eight outputs show four rows and scroll; one input shows two rows.
    auto* outputs = panel->getOutputChannelList();
    auto* inputs = panel->getInputChannelList();
    ASSERT_NE (outputs, nullptr);
    ASSERT_NE (inputs, nullptr);
    EXPECT_EQ (outputs->getNumRows(), 8);
    EXPECT_EQ (outputs->getHeight(), 4 * outputs->getRowHeight() + 2);
    EXPECT_EQ (inputs->getNumRows(), 1);
    EXPECT_EQ (inputs->getHeight(), 2 * inputs->getRowHeight() + 2);

    ASSERT_NE (panel->getSampleRateBox(), nullptr);
    EXPECT_EQ (panel->getSampleRateBox()->getText(), "48000 Hz");
    ASSERT_NE (panel->getBufferSizeBox(), nullptr);
    EXPECT_EQ (panel->getBufferSizeBox()->getText(), "256 samples (5.3 ms)");
    ASSERT_NE (panel->getOutputDeviceBox(), nullptr);
    EXPECT_EQ (panel->getOutputDeviceBox()->getText(), "system");

    // No MIDI output is chosen, so the box shows nothing; its none entry comes first.
    auto* midiOutput = selector.getMidiOutputBox();
    ASSERT_NE (midiOutput, nullptr);
    EXPECT_EQ (midiOutput->getText(), "");
    EXPECT_EQ (midiOutput->getItemId (0), torvel::TorvelAudioDeviceSelectorComponent::noMidiOutputId);
    manager.closeAudioDevice();

    // Choosing JACK in the earlier program's settings opens the server's device at once.
    torvel::TorvelAudioDeviceSelectorComponent laterChoice (startedBefore, 0, 2, false);
    laterChoice.setSize (500, 600);
    ASSERT_NE (laterChoice.getDeviceTypeBox(), nullptr);
    laterChoice.getDeviceTypeBox()->setText ("JACK", juce::sendNotificationSync);
    ASSERT_EQ (startedBefore.getCurrentAudioDeviceType(), "JACK");
    ASSERT_NE (startedBefore.getCurrentAudioDevice(), nullptr) << "no output device was opened";
    EXPECT_EQ (startedBefore.getCurrentAudioDevice()->getName(), "system");
    EXPECT_TRUE (startedBefore.getCurrentAudioDevice()->getActiveOutputChannels().countNumberOfSetBits() > 0);
    ASSERT_NE (laterChoice.getSettingsPanel(), nullptr);
    ASSERT_NE (laterChoice.getSettingsPanel()->getOutputDeviceBox(), nullptr);
    EXPECT_EQ (laterChoice.getSettingsPanel()->getOutputDeviceBox()->getText(), "system");
    startedBefore.closeAudioDevice();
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
