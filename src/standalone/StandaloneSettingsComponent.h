#pragma once

#include "standalone/TorvelAudioDeviceSelectorComponent.h"

namespace torvel
{
class TorvelStandalonePluginHolder;

/** The content of the "Audio/MIDI Settings" dialog: the device selector and, when the processor can feed back,
    the "Mute audio input" toggle, which edits the holder's mute value. */
class StandaloneSettingsComponent : public juce::Component, private juce::Timer
{
public:
    StandaloneSettingsComponent (TorvelStandalonePluginHolder& holder,
                                 juce::AudioDeviceManager& deviceManager, int maxAudioInputChannels,
                                 int maxAudioOutputChannels);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void childBoundsChanged (juce::Component* child) override;
    void parentSizeChanged() override;

    /** Keeps the width; the selector's height plus the toggle row when the toggle is shown. */
    void setToRecommendedSize();

    TorvelAudioDeviceSelectorComponent& getDeviceSelector() { return deviceSelector; }
    juce::ToggleButton& getMuteButton() { return shouldMuteButton; }

private:
    TorvelStandalonePluginHolder& owner;
    TorvelAudioDeviceSelectorComponent deviceSelector;
    juce::Label shouldMuteLabel;
    juce::ToggleButton shouldMuteButton;
    bool isResizing = false;
    int repaintsAfterGrowing = 0;

    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandaloneSettingsComponent)
};
} // namespace torvel
