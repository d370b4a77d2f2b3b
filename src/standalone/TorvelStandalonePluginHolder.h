#pragma once

#include "standalone/NativeFramePlacement.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <memory>
#include <vector>

namespace torvel
{
/** The standalone program's host of its one processor: it creates the processor as a standalone wrapper
    would, owns the audio device manager and the player that feeds it, restores and saves the device set-up
    and the processor state in the settings file, saves and loads state files on request, keeps the audio
    input muted by default so that a microphone cannot feed back into the speakers, and opens the
    "Audio/MIDI Settings" dialog. Device errors are never fatal: a machine without a sound card runs with no
    device. Message thread, except the device callbacks (audio thread), which allocate nothing. */
class TorvelStandalonePluginHolder : public juce::AudioIODeviceCallback, private juce::Value::Listener
{
public:
    /** Settings keys of the holder. */
    static constexpr const char* audioSetupKey = "audioSetup";
    static constexpr const char* muteInputKey = "shouldMuteInput";
    static constexpr const char* stateKey = "filterState";
    static constexpr const char* lastFileKey = "lastStateFile";

    /** A channel configuration entry: input and output channel counts. */
    struct PluginInOuts
    {
        short numIns, numOuts;
    };

    /** Splits the device's blocks so that the holder never sees one longer than the buffer size the device
        announced at start. What the device manager calls in the holder's place. */
    class CallbackMaxSizeEnforcer : public juce::AudioIODeviceCallback
    {
    public:
        explicit CallbackMaxSizeEnforcer (juce::AudioIODeviceCallback& callback)
            : inner (callback)
        {
        }

        void audioDeviceIOCallbackWithContext (const float* const* inputChannelData, int numInputChannels,
                                               float* const* outputChannelData, int numOutputChannels,
                                               int numSamples,
                                               const juce::AudioIODeviceCallbackContext& context) override;
        void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
        void audioDeviceStopped() override;

    private:
        juce::AudioIODeviceCallback& inner;
        int maximumSize = 0;
        std::vector<const float*> storedInputChannels;
        std::vector<float*> storedOutputChannels;
    };

    /** Creates the processor, opens the audio device (its errors ignored), restores "filterState" and starts
        playing. `preferredSetup` may be null. */
    TorvelStandalonePluginHolder (juce::PropertySet* settingsToUse, bool takeOwnershipOfSettings,
                                  const juce::String& preferredDefaultDeviceName = {},
                                  const juce::AudioDeviceManager::AudioDeviceSetup* preferredSetup = nullptr,
                                  const juce::Array<PluginInOuts>& channels = {});
    /** Stops playing, deletes the processor, then saves the device state. Pending chooser callbacks do
        nothing afterwards. */
    ~TorvelStandalonePluginHolder() override;

    /** Marks the process as the standalone wrapper, constructs the processor, disables its non-main buses and
        decides whether it can feed back. Replaces any previous processor. */
    virtual void createPlugin();
    /** Stops playing and deletes the processor. */
    virtual void deletePlugin();

    void startPlaying();
    void stopPlaying();

    /** 0 without a processor; else the first configured count, else the main bus's channel count. */
    int getNumInputChannels() const;
    int getNumOutputChannels() const;

    juce::Value& getMuteInputValue() { return shouldMuteInput; }
    bool getProcessorHasPotentialFeedbackLoop() const { return processorHasPotentialFeedbackLoop; }

    /** The file named by "lastStateFile", else the user's documents folder. */
    juce::File getLastFile() const;
    void setLastFile (const juce::FileChooser& chooser);
    /** Asks for a file and writes the processor state into it ("" from the menu: any file). */
    void askUserToSaveState (const juce::String& fileSuffix = {});
    /** Asks for a file and gives its content to the processor (`loadStateFile`); a failure is shown. */
    void askUserToLoadState (const juce::String& fileSuffix = {});
    /** Gives the processor the state in `file`, a regular file of at most the largest state; false when the
        file is refused or cannot be read, or the processor refuses the state, and then nothing changed. */
    bool loadStateFile (const juce::File& file);

    /** Opens the "Audio/MIDI Settings" dialog asynchronously. */
    void showAudioSettingsDialog();

    /** "filterState" = the processor state, when there are settings and a processor. */
    void savePluginState();
    /** Gives the processor the state stored under "filterState" when it decodes to at least one byte. */
    void reloadPluginState();
    /** Stores the device set-up ("audioSetup") and the mute choice ("shouldMuteInput"). */
    void saveAudioDeviceState();
    /** Opens the stored device set-up, else the default device; errors are ignored. */
    void reloadAudioDeviceState (bool enableAudioInput, const juce::String& preferredDefaultDeviceName,
                                 const juce::AudioDeviceManager::AudioDeviceSetup* preferredSetup);

    /** In the standalone program only: the holder of the program's main window, else null. */
    static TorvelStandalonePluginHolder* getInstance();

    // Audio thread.
    void audioDeviceIOCallbackWithContext (const float* const* inputChannelData, int numInputChannels,
                                           float* const* outputChannelData, int numOutputChannels,
                                           int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;

    juce::OptionalScopedPointer<juce::PropertySet> settings;
    std::unique_ptr<juce::AudioProcessor> processor;
    juce::AudioDeviceManager deviceManager;
    juce::AudioProcessorPlayer player;
    juce::Array<PluginInOuts> channelConfiguration;

    bool processorHasPotentialFeedbackLoop = true;
    /** The audio thread's copy of `shouldMuteInput`. */
    std::atomic<bool> muteInput { true };
    juce::Value shouldMuteInput;
    juce::AudioBuffer<float> emptyBuffer;
    std::unique_ptr<juce::AudioDeviceManager::AudioDeviceSetup> options;
    std::shared_ptr<int> aliveToken = std::make_shared<int> (0);
    std::unique_ptr<juce::FileChooser> stateFileChooser;
    CallbackMaxSizeEnforcer maxSizeEnforcer { *this };

private:
    void init (bool enableAudioInput, const juce::String& preferredDefaultDeviceName);
    void launchStateChooser (bool saving, const juce::String& fileSuffix);
    void valueChanged (juce::Value& value) override;

    /** Watches the last settings dialog until the window manager has framed it. */
    std::unique_ptr<NativeFramePlacement> settingsDialogPlacement;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TorvelStandalonePluginHolder)
};
} // namespace torvel
