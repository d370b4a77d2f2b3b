#pragma once

#include "standalone/TorvelAudioDeviceSelectorComponent.h"

namespace torvel
{
/** The device selector's settings for one device type: output and input devices (with "Test" and the input
    level), the active channel lists (two to four rows each), the sample rate and the buffer size. A device
    that fails to open says why in a message box. Message thread. */
class AudioDeviceSettingsPanel : public juce::Component, private juce::ChangeListener
{
public:
    struct Setup
    {
        juce::AudioDeviceManager& manager;
        int minNumInputChannels, maxNumInputChannels, minNumOutputChannels, maxNumOutputChannels;
        bool useStereoPairs;
    };

    AudioDeviceSettingsPanel (juce::AudioIODeviceType& type, const Setup& setup, int itemHeight,
                              bool hideAdvancedOptionsWithButton);
    ~AudioDeviceSettingsPanel() override;

    void resized() override;
    void updateAllControls();

    juce::ComboBox* getOutputDeviceBox() const noexcept { return outputDeviceDropDown.get(); }
    juce::ComboBox* getInputDeviceBox() const noexcept { return inputDeviceDropDown.get(); }
    juce::ComboBox* getSampleRateBox() const noexcept { return sampleRateDropDown.get(); }
    juce::ComboBox* getBufferSizeBox() const noexcept { return bufferSizeDropDown.get(); }
    TickListBox* getOutputChannelList() const noexcept;
    TickListBox* getInputChannelList() const noexcept;

private:
    class ChannelSelectorListBox;

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void updateConfig (bool updateOutputDevice, bool updateInputDevice, bool updateSampleRate,
                       bool updateBufferSize);
    void updateOutputsComboBox();
    void updateInputsComboBox();
    void updateSampleRateComboBox (juce::AudioIODevice& device);
    void updateBufferSizeComboBox (juce::AudioIODevice& device);
    void addNamesToDeviceBox (juce::ComboBox& box, bool isInputs);
    void showCorrectDeviceName (juce::ComboBox* box, bool isInput);

    juce::AudioIODeviceType& type;
    const Setup setup;
    const int itemHeight;

    std::unique_ptr<juce::ComboBox> outputDeviceDropDown, inputDeviceDropDown, sampleRateDropDown,
        bufferSizeDropDown;
    std::unique_ptr<juce::Label> outputDeviceLabel, inputDeviceLabel, sampleRateLabel, bufferSizeLabel,
        inputChanLabel, outputChanLabel;
    std::unique_ptr<juce::TextButton> testButton;
    std::unique_ptr<TorvelSimpleDeviceManagerInputLevelMeter> inputLevelMeter;
    std::unique_ptr<ChannelSelectorListBox> outputChanList, inputChanList;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioDeviceSettingsPanel)
};
} // namespace torvel
