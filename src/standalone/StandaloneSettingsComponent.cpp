#include "standalone/StandaloneSettingsComponent.h"

#include "standalone/TorvelStandalonePluginHolder.h"

namespace torvel
{
StandaloneSettingsComponent::StandaloneSettingsComponent (TorvelStandalonePluginHolder& holder,
                                                          juce::AudioDeviceManager& deviceManager,
                                                          int maxAudioInputChannels,
                                                          int maxAudioOutputChannels)
    : owner (holder)
    , deviceSelector (deviceManager, maxAudioInputChannels, maxAudioOutputChannels,
                      holder.processor != nullptr && holder.processor->producesMidi())
    , shouldMuteLabel ("Feedback Loop:", "Feedback Loop:")
    , shouldMuteButton ("Mute audio input")
{
    setOpaque (true);
    shouldMuteButton.setClickingTogglesState (true);
    shouldMuteButton.getToggleStateValue().referTo (owner.getMuteInputValue());

    addAndMakeVisible (deviceSelector);
    if (owner.getProcessorHasPotentialFeedbackLoop())
    {
        addAndMakeVisible (shouldMuteButton);
        addAndMakeVisible (shouldMuteLabel);
        shouldMuteLabel.attachToComponent (&shouldMuteButton, true);
    }
}

void StandaloneSettingsComponent::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}

void StandaloneSettingsComponent::resized()
{
    const juce::ScopedValueSetter<bool> resizing (isResizing, true);
    auto area = getLocalBounds();
    if (owner.getProcessorHasPotentialFeedbackLoop())
    {
        const auto itemHeight = deviceSelector.getItemHeight();
        shouldMuteButton.setBounds ((int) (getWidth() * 0.35), itemHeight / 2, (int) (getWidth() * 0.6),
                                    itemHeight);
        area.removeFromTop (itemHeight + itemHeight / 2);
    }
    deviceSelector.setBounds (area);
}

void StandaloneSettingsComponent::childBoundsChanged (juce::Component* child)
{
    if (! isResizing && child == &deviceSelector)
        setToRecommendedSize();
}

void StandaloneSettingsComponent::parentSizeChanged()
{
    // A desktop window that grows asks for its repaint before its native window takes the new size, which
    // cuts the repaint to the old size, and on X11 nothing repaints the part that grew: it stayed white.
    // Under a window manager the native window takes the size only when the manager gets to it, which under
    // load can be after this repaint too, so the dialog is painted again a few times over the next second.
    repaint();
    repaintsAfterGrowing = 8;
    startTimer (125);
}

void StandaloneSettingsComponent::timerCallback()
{
    repaint();
    if (--repaintsAfterGrowing <= 0)
        stopTimer();
}

void StandaloneSettingsComponent::setToRecommendedSize()
{
    auto height = deviceSelector.getHeight();
    if (owner.getProcessorHasPotentialFeedbackLoop())
        height += deviceSelector.getItemHeight() + deviceSelector.getItemHeight() / 2;
    setSize (getWidth(), height);
}
} // namespace torvel
