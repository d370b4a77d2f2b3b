#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace torvel
{
/** The card that says, in a band under the canvas of the standalone program's editor (under its panels,
    menus and dialogs: its owner puts it there), that no audio output device is open: without one nothing
    sounds and no display moves, since the engine runs in the device's callback. Its button opens the "Audio/MIDI Settings"
    dialog. It shows itself exactly while no output is open, following the device manager's change messages
    and looking again every second, for a device that stopped without telling (a JACK server that went
    away). Message thread. */
class NoOutputDeviceNotice : public juce::Component, private juce::ChangeListener, private juce::Timer
{
public:
    /** The card's height in pixels. */
    static constexpr int cardHeight = 58;

    /** `openSettings` runs on a click of the button; `area` answers where the card may go, in its parent's
        coordinates (it sits at the bottom right), and is asked again on every update. */
    NoOutputDeviceNotice (juce::AudioDeviceManager& deviceManager, std::function<void()> openSettings,
                          std::function<juce::Rectangle<int>()> area);
    ~NoOutputDeviceNotice() override;

    /** A device is open, playing and has at least one active output channel. */
    static bool hasOpenOutput (juce::AudioDeviceManager& deviceManager);

    /** Shows or hides the card by the device manager's state, and places it while it shows. */
    void update();

    juce::TextButton& getSettingsButton() noexcept { return settingsButton; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override;
    void place();

    juce::AudioDeviceManager& devices;
    const std::function<juce::Rectangle<int>()> areaProvider;
    juce::TextButton settingsButton { "Audio/MIDI Settings..." };
    juce::Rectangle<int> textArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoOutputDeviceNotice)
};
} // namespace torvel
