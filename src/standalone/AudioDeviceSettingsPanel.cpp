#include "standalone/AudioDeviceSettingsPanel.h"

#include "kit/MessageBoxes.h"

namespace torvel
{
namespace
{
const char* const noDeviceText = "<< none >>";
constexpr int noDeviceId = -1;

/** Turns channel `index` on or off within the allowed counts: turning one on beyond the maximum turns off
    the first active one (or the highest, when the new one comes first). */
void flipBit (juce::BigInteger& channels, int index, int minNumber, int maxNumber)
{
    const auto numActive = channels.countNumberOfSetBits();
    if (channels[index])
    {
        if (numActive > minNumber)
            channels.setBit (index, false);
        return;
    }
    if (numActive >= maxNumber)
    {
        const auto firstActive = channels.findNextSetBit (0);
        channels.clearBit (index > firstActive ? firstActive : channels.getHighestBit());
    }
    channels.setBit (index, true);
}
} // namespace

/** The current device's input or output channels, one per row. */
class AudioDeviceSettingsPanel::ChannelSelectorListBox : public TickListBox
{
public:
    ChannelSelectorListBox (const Setup& setupDetails, bool forInputs, const juce::String& noItems)
        : TickListBox (noItems)
        , setup (setupDetails)
        , isInput (forInputs)
    {
    }

    void refresh()
    {
        items.clear();
        if (auto* device = setup.manager.getCurrentAudioDevice())
            items = isInput ? device->getInputChannelNames() : device->getOutputChannelNames();
        updateContent();
        repaint();
    }

private:
    bool isRowEnabled (int row) const override
    {
        const auto config = setup.manager.getAudioDeviceSetup();
        return isInput ? config.inputChannels[row] : config.outputChannels[row];
    }

    void flipEnablement (int row) override
    {
        auto config = setup.manager.getAudioDeviceSetup();
        if (isInput)
        {
            config.useDefaultInputChannels = false;
            flipBit (config.inputChannels, row, setup.minNumInputChannels, setup.maxNumInputChannels);
        }
        else
        {
            config.useDefaultOutputChannels = false;
            flipBit (config.outputChannels, row, setup.minNumOutputChannels, setup.maxNumOutputChannels);
        }
        setup.manager.setAudioDeviceSetup (config, true);
    }

    const Setup setup;
    const bool isInput;
};

AudioDeviceSettingsPanel::AudioDeviceSettingsPanel (juce::AudioIODeviceType& deviceType, const Setup& details,
                                                    int height, bool)
    : type (deviceType)
    , setup (details)
    , itemHeight (height)
{
    type.scanForDevices();
    setup.manager.addChangeListener (this);
    updateAllControls();
}

AudioDeviceSettingsPanel::~AudioDeviceSettingsPanel()
{
    setup.manager.removeChangeListener (this);
}

TickListBox* AudioDeviceSettingsPanel::getOutputChannelList() const noexcept
{
    return outputChanList.get();
}

TickListBox* AudioDeviceSettingsPanel::getInputChannelList() const noexcept
{
    return inputChanList.get();
}

void AudioDeviceSettingsPanel::resized()
{
    juce::Rectangle<int> r (proportionOfWidth (0.35f), 0, proportionOfWidth (0.6f), 3000);
    const auto h = itemHeight;
    const auto space = h / 4;

    if (outputDeviceDropDown != nullptr)
    {
        auto row = r.removeFromTop (h);
        if (testButton != nullptr)
        {
            testButton->changeWidthToFitText (h);
            testButton->setBounds (row.removeFromRight (testButton->getWidth()));
            row.removeFromRight (space);
        }
        outputDeviceDropDown->setBounds (row);
        r.removeFromTop (space);
    }

    if (inputDeviceDropDown != nullptr)
    {
        auto row = r.removeFromTop (h);
        inputLevelMeter->setBounds (
            row.removeFromRight (testButton != nullptr ? testButton->getWidth() : row.getWidth() / 6));
        row.removeFromRight (space);
        inputDeviceDropDown->setBounds (row);
        r.removeFromTop (space);
    }

    // Two to four rows whatever the row height: eight channels scroll instead of filling the dialog.
    for (auto* list : { outputChanList.get(), inputChanList.get() })
        if (list != nullptr)
        {
            list->setRowHeight (juce::jmin (22, h));
            list->setBounds (r.removeFromTop (list->getClampedHeight()));
            r.removeFromTop (space);
        }
    if (outputChanLabel != nullptr)
        outputChanLabel->setBounds (0, outputChanList->getBounds().getCentreY() - h / 2, r.getX(), h);
    if (inputChanLabel != nullptr)
        inputChanLabel->setBounds (0, inputChanList->getBounds().getCentreY() - h / 2, r.getX(), h);

    r.removeFromTop (space * 2);
    for (auto* box : { sampleRateDropDown.get(), bufferSizeDropDown.get() })
        if (box != nullptr)
        {
            box->setBounds (r.removeFromTop (h));
            r.removeFromTop (space);
        }
    r.removeFromTop (space);
    setSize (getWidth(), r.getY());
}

void AudioDeviceSettingsPanel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    updateAllControls();
}

void AudioDeviceSettingsPanel::updateConfig (bool updateOutputDevice, bool updateInputDevice,
                                             bool updateSampleRate, bool updateBufferSize)
{
    auto config = setup.manager.getAudioDeviceSetup();
    juce::String error;

    if (updateOutputDevice || updateInputDevice)
    {
        if (outputDeviceDropDown != nullptr)
            config.outputDeviceName =
                outputDeviceDropDown->getSelectedId() < 0 ? juce::String() : outputDeviceDropDown->getText();
        if (inputDeviceDropDown != nullptr)
            config.inputDeviceName =
                inputDeviceDropDown->getSelectedId() < 0 ? juce::String() : inputDeviceDropDown->getText();
        if (! type.hasSeparateInputsAndOutputs())
            config.inputDeviceName = config.outputDeviceName;

        if (updateInputDevice)
            config.useDefaultInputChannels = true;
        else
            config.useDefaultOutputChannels = true;

        error = setup.manager.setAudioDeviceSetup (config, true);
        showCorrectDeviceName (inputDeviceDropDown.get(), true);
        showCorrectDeviceName (outputDeviceDropDown.get(), false);
        resized();
    }
    else if (updateSampleRate && sampleRateDropDown->getSelectedId() > 0)
    {
        config.sampleRate = sampleRateDropDown->getSelectedId();
        error = setup.manager.setAudioDeviceSetup (config, true);
    }
    else if (updateBufferSize && bufferSizeDropDown->getSelectedId() > 0)
    {
        config.bufferSize = bufferSizeDropDown->getSelectedId();
        error = setup.manager.setAudioDeviceSetup (config, true);
    }

    if (error.isNotEmpty())
        nodewharf::ui::showMessageBoxAsync (nullptr, "Error when trying to open audio device!", error, {});
}

void AudioDeviceSettingsPanel::updateAllControls()
{
    updateOutputsComboBox();
    updateInputsComboBox();

    if (auto* device = setup.manager.getCurrentAudioDevice())
    {
        if (setup.maxNumOutputChannels > 0
            && setup.minNumOutputChannels < device->getOutputChannelNames().size())
        {
            if (outputChanList == nullptr)
            {
                outputChanList = std::make_unique<ChannelSelectorListBox> (
                    setup, false, "(no audio output channels found)");
                addAndMakeVisible (*outputChanList);
                outputChanLabel = std::make_unique<juce::Label> (juce::String(), "Active output channels:");
                outputChanLabel->setJustificationType (juce::Justification::centredRight);
                outputChanLabel->attachToComponent (outputChanList.get(), true);
            }
            outputChanList->refresh();
        }
        else
        {
            outputChanLabel = nullptr;
            outputChanList = nullptr;
        }

        if (setup.maxNumInputChannels > 0
            && setup.minNumInputChannels < device->getInputChannelNames().size())
        {
            if (inputChanList == nullptr)
            {
                inputChanList =
                    std::make_unique<ChannelSelectorListBox> (setup, true, "(no audio input channels found)");
                addAndMakeVisible (*inputChanList);
                inputChanLabel = std::make_unique<juce::Label> (juce::String(), "Active input channels:");
                inputChanLabel->setJustificationType (juce::Justification::centredRight);
                inputChanLabel->attachToComponent (inputChanList.get(), true);
            }
            inputChanList->refresh();
        }
        else
        {
            inputChanLabel = nullptr;
            inputChanList = nullptr;
        }

        updateSampleRateComboBox (*device);
        updateBufferSizeComboBox (*device);
    }
    else
    {
        inputChanLabel = nullptr;
        outputChanLabel = nullptr;
        sampleRateLabel = nullptr;
        bufferSizeLabel = nullptr;
        inputChanList = nullptr;
        outputChanList = nullptr;
        sampleRateDropDown = nullptr;
        bufferSizeDropDown = nullptr;
        if (outputDeviceDropDown != nullptr)
            outputDeviceDropDown->setSelectedId (noDeviceId, juce::dontSendNotification);
        if (inputDeviceDropDown != nullptr)
            inputDeviceDropDown->setSelectedId (noDeviceId, juce::dontSendNotification);
    }

    sendLookAndFeelChange();
    resized();
}

void AudioDeviceSettingsPanel::updateOutputsComboBox()
{
    if (setup.maxNumOutputChannels > 0 || ! type.hasSeparateInputsAndOutputs())
    {
        if (outputDeviceDropDown == nullptr)
        {
            outputDeviceDropDown = std::make_unique<juce::ComboBox>();
            outputDeviceDropDown->onChange = [this] { updateConfig (true, false, false, false); };
            addAndMakeVisible (*outputDeviceDropDown);
            outputDeviceLabel = std::make_unique<juce::Label> (
                juce::String(), type.hasSeparateInputsAndOutputs() ? "Output:" : "Device:");
            outputDeviceLabel->attachToComponent (outputDeviceDropDown.get(), true);

            if (setup.maxNumOutputChannels > 0)
            {
                testButton = std::make_unique<juce::TextButton> ("Test", "Plays a test tone");
                addAndMakeVisible (*testButton);
                testButton->onClick = [this] { setup.manager.playTestSound(); };
            }
        }
        addNamesToDeviceBox (*outputDeviceDropDown, false);
    }
    showCorrectDeviceName (outputDeviceDropDown.get(), false);
}

void AudioDeviceSettingsPanel::updateInputsComboBox()
{
    if (setup.maxNumInputChannels > 0 && type.hasSeparateInputsAndOutputs())
    {
        if (inputDeviceDropDown == nullptr)
        {
            inputDeviceDropDown = std::make_unique<juce::ComboBox>();
            inputDeviceDropDown->onChange = [this] { updateConfig (false, true, false, false); };
            addAndMakeVisible (*inputDeviceDropDown);
            inputDeviceLabel = std::make_unique<juce::Label> (juce::String(), "Input:");
            inputDeviceLabel->attachToComponent (inputDeviceDropDown.get(), true);
            inputLevelMeter = std::make_unique<TorvelSimpleDeviceManagerInputLevelMeter> (setup.manager);
            addAndMakeVisible (*inputLevelMeter);
        }
        addNamesToDeviceBox (*inputDeviceDropDown, true);
    }
    showCorrectDeviceName (inputDeviceDropDown.get(), true);
}

void AudioDeviceSettingsPanel::updateSampleRateComboBox (juce::AudioIODevice& device)
{
    if (sampleRateDropDown == nullptr)
    {
        sampleRateDropDown = std::make_unique<juce::ComboBox>();
        addAndMakeVisible (*sampleRateDropDown);
        sampleRateLabel = std::make_unique<juce::Label> (juce::String(), "Sample rate:");
        sampleRateLabel->attachToComponent (sampleRateDropDown.get(), true);
    }
    else
    {
        sampleRateDropDown->clear();
        sampleRateDropDown->onChange = nullptr;
    }

    for (const auto rate : device.getAvailableSampleRates())
    {
        const auto intRate = juce::roundToInt (rate);
        sampleRateDropDown->addItem (juce::String (intRate) + " Hz", intRate);
    }
    sampleRateDropDown->setSelectedId (juce::roundToInt (device.getCurrentSampleRate()),
                                       juce::dontSendNotification);
    sampleRateDropDown->onChange = [this] { updateConfig (false, false, true, false); };
}

void AudioDeviceSettingsPanel::updateBufferSizeComboBox (juce::AudioIODevice& device)
{
    if (bufferSizeDropDown == nullptr)
    {
        bufferSizeDropDown = std::make_unique<juce::ComboBox>();
        addAndMakeVisible (*bufferSizeDropDown);
        bufferSizeLabel = std::make_unique<juce::Label> (juce::String(), "Audio buffer size:");
        bufferSizeLabel->attachToComponent (bufferSizeDropDown.get(), true);
    }
    else
    {
        bufferSizeDropDown->clear();
        bufferSizeDropDown->onChange = nullptr;
    }

    auto currentRate = device.getCurrentSampleRate();
    if (currentRate == 0)
        currentRate = 48000.0;
    for (const auto size : device.getAvailableBufferSizes())
        bufferSizeDropDown->addItem (juce::String (size) + " samples ("
                                         + juce::String (size * 1000.0 / currentRate, 1) + " ms)",
                                     size);
    bufferSizeDropDown->setSelectedId (device.getCurrentBufferSizeSamples(), juce::dontSendNotification);
    bufferSizeDropDown->onChange = [this] { updateConfig (false, false, false, true); };
}

void AudioDeviceSettingsPanel::addNamesToDeviceBox (juce::ComboBox& box, bool isInputs)
{
    const auto names = type.getDeviceNames (isInputs);
    box.clear (juce::dontSendNotification);
    for (int i = 0; i < names.size(); ++i)
        box.addItem (names[i], i + 1);
    box.addItem (noDeviceText, noDeviceId);
    box.setSelectedId (noDeviceId, juce::dontSendNotification);
}

void AudioDeviceSettingsPanel::showCorrectDeviceName (juce::ComboBox* box, bool isInput)
{
    if (box == nullptr)
        return;
    auto* device = setup.manager.getCurrentAudioDevice();
    const auto index = type.getIndexOfDevice (device, isInput);
    box->setSelectedId (index < 0 ? index : index + 1, juce::dontSendNotification);
    if (testButton != nullptr && ! isInput)
        testButton->setEnabled (index >= 0);
}
} // namespace torvel
