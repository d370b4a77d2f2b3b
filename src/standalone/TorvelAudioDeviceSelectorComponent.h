#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

#include <memory>

namespace torvel
{
class AudioDeviceSettingsPanel;

/** The audio and MIDI device selector of the "Audio/MIDI Settings" dialog: the device type box (only with
    more than one type), the settings panel of the current type, the MIDI input list (two to four rows tall)
    and, when asked for, the MIDI output box. Channels are listed one by one and the advanced settings always
    show. Message thread. */
class TorvelAudioDeviceSelectorComponent : public juce::Component, private juce::ChangeListener
{
public:
    /** The no-device entry of the MIDI output box. */
    static constexpr int noMidiOutputId = -1;

    TorvelAudioDeviceSelectorComponent (juce::AudioDeviceManager& deviceManager, int maxAudioInputChannels,
                                        int maxAudioOutputChannels, bool showMidiOutputSelector);
    ~TorvelAudioDeviceSelectorComponent() override;

    int getItemHeight() const noexcept { return itemHeight; }
    /** Brings every control in line with the device manager. */
    void updateAllControls();

    void resized() override;
    void childBoundsChanged (juce::Component* child) override;

    juce::ComboBox* getDeviceTypeBox() const noexcept { return deviceTypeDropDown.get(); }
    juce::ListBox& getMidiInputList() noexcept;
    juce::ComboBox* getMidiOutputBox() const noexcept { return midiOutputSelector.get(); }
    AudioDeviceSettingsPanel* getSettingsPanel() const noexcept { return audioDeviceSettingsComp.get(); }

    juce::AudioDeviceManager& deviceManager;

private:
    class MidiInputSelectorComponentListBox;

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void updateDeviceType();
    void updateMidiOutput();

    std::unique_ptr<juce::ComboBox> deviceTypeDropDown;
    std::unique_ptr<juce::Label> deviceTypeDropDownLabel;
    std::unique_ptr<AudioDeviceSettingsPanel> audioDeviceSettingsComp;
    juce::String audioDeviceSettingsCompType;
    const int itemHeight = 24;
    const int minOutputChannels = 0, maxOutputChannels, minInputChannels = 0, maxInputChannels;
    const bool showChannelsAsStereoPairs = false;
    const bool hideAdvancedOptionsWithButton = false;
    juce::Array<juce::MidiDeviceInfo> currentMidiOutputs;
    std::unique_ptr<MidiInputSelectorComponentListBox> midiInputsList;
    std::unique_ptr<juce::ComboBox> midiOutputSelector;
    std::unique_ptr<juce::Label> midiInputsLabel, midiOutputLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TorvelAudioDeviceSelectorComponent)
};

/** The input level of the device manager as a level meter: 50 ms timer, repainting when the level moved by
    more than 0.005; 0 while hidden. */
class TorvelSimpleDeviceManagerInputLevelMeter : public juce::Component, private juce::Timer
{
public:
    explicit TorvelSimpleDeviceManagerInputLevelMeter (juce::AudioDeviceManager& deviceManager);

    void paint (juce::Graphics& g) override;

private:
    void timerCallback() override;

    juce::AudioDeviceManager& manager;
    juce::AudioDeviceManager::LevelMeter::Ptr inputLevelGetter;
    float level = 0.0f;
};

/** A list of names with a tick box on each row; the rows' height rule is that of the device selector. */
class TickListBox : public juce::ListBox, private juce::ListBoxModel
{
public:
    explicit TickListBox (const juce::String& noItemsMessage);

    /** The height for `preferredHeight`: at least two rows, at most every row (plus the outline). */
    int getBestHeight (int preferredHeight);
    /** Rows clamped to 2..4 whatever their height, plus the outline: what the channel lists take. */
    int getClampedHeight();

    int getNumRows() override { return items.size(); }
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& e) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    void returnKeyPressed (int row) override;
    void paintOverChildren (juce::Graphics& g) override;

protected:
    virtual bool isRowEnabled (int row) const = 0;
    virtual void flipEnablement (int row) = 0;

    juce::StringArray items;

private:
    int getTickX() const;

    const juce::String noItemsMessage;
};
} // namespace torvel
