/*
 * Shows the audio device type, its settings panel, the MIDI inputs and optionally a MIDI output,
 * and applies the choices to the AudioDeviceManager. The manager holds the truth: its change
 * messages lead to updateAllControls, which reads the current values back, refills the lists and
 * rebuilds the panel if the type differs. Layout then runs from top to bottom and ends by setting
 * the component's own height to what it placed. The input level meter and the tick-box list are
 * smaller widgets with their own painting.
 */
#include "standalone/TorvelAudioDeviceSelectorComponent.h"

#include "standalone/AudioDeviceSettingsPanel.h"

#include <cmath>

namespace torvel
{
TorvelSimpleDeviceManagerInputLevelMeter::TorvelSimpleDeviceManagerInputLevelMeter (
    juce::AudioDeviceManager& deviceManager)
    : manager (deviceManager)
    , inputLevelGetter (deviceManager.getInputLevelGetter())
{
    startTimer (50);
}

void TorvelSimpleDeviceManagerInputLevelMeter::timerCallback()
{
    // A hidden meter falls back to zero without repainting, so when it is shown again a level
    // above the threshold below counts as a change.
    if (! isShowing())
    {
        level = 0.0f;
        return;
    }
    const auto newLevel = (float) inputLevelGetter->getCurrentLevel();
    // The comparison is with the level last taken over, so slow drift adds up until it shows. From
    // 0.500, a reading of 0.504 is ignored and one of 0.510 repaints.
    if (std::abs (level - newLevel) > 0.005f)
    {
        level = newLevel;
        repaint();
    }
}

// A level of 0.125 is drawn as 0.5. Silence works too: the logarithm of 0 is minus infinity, whose
// exponential is 0.
void TorvelSimpleDeviceManagerInputLevelMeter::paint (juce::Graphics& g)
{
    // The cube root makes quiet inputs visible.
    getLookAndFeel().drawLevelMeter (g, getWidth(), getHeight(), (float) std::exp (std::log (level) / 3.0));
}

TickListBox::TickListBox (const juce::String& message)
    : juce::ListBox ({}, nullptr)
    , noItemsMessage (message)
{
    // The list is its own model, so the base starts with none and receives it here.
    setModel (this);
    setOutlineThickness (1);
}

// Fits the rows into the preferred height but keeps room for two. With 22-pixel rows and an
// outline of 1, three rows and a preference of 90 give 68; an empty list gives 46, which leaves
// space for its message. A negative preference also ends at the two-row minimum.
int TickListBox::getBestHeight (int preferredHeight)
{
    const auto extra = getOutlineThickness() * 2;
    return juce::jmax (getRowHeight() * 2 + extra,
                       juce::jmin (getRowHeight() * getNumRows() + extra, preferredHeight));
}

// Takes two to four rows whatever the space: with 22-pixel rows and an outline of 1, one row gives
// 46 and ten give 90.
int TickListBox::getClampedHeight()
{
    return getRowHeight() * juce::jlimit (2, 4, getNumRows()) + getOutlineThickness() * 2;
}

// The right edge of the tick column. Painting and click handling both use it, so the area that
// reacts matches the box drawn.
int TickListBox::getTickX() const
{
    return getRowHeight();
}

void TickListBox::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    // JUCE may ask for rows past the end of the list, to fill the space below the last one.
    if (! juce::isPositiveAndBelow (row, items.size()))
        return;
    g.fillAll (findColour (juce::ListBox::backgroundColourId));
    const auto x = getTickX();
    // In a row 22 pixels high the box is 16.5 wide and spans x from 5.5 to 22, and the text starts
    // at 27.
    const auto tickW = (float) height * 0.75f;
    getLookAndFeel().drawTickBox (g, *this, (float) x - tickW, ((float) height - tickW) * 0.5f, tickW, tickW,
                                  isRowEnabled (row), true, true, false);
    g.setFont ((float) height * 0.6f);
    g.setColour (
        findColour (juce::ListBox::textColourId, true).withMultipliedAlpha (isEnabled() ? 1.0f : 0.6f));
    g.drawText (items[row], x + 5, 0, width - x - 5, height, juce::Justification::centredLeft, true);
}

void TickListBox::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    selectRow (row);
    // A click right of the tick column just selects the row; there it takes a double click or
    // Return to flip it.
    if (e.x < getTickX())
        flipEnablement (row);
}

void TickListBox::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    flipEnablement (row);
}

void TickListBox::returnKeyPressed (int row)
{
    flipEnablement (row);
}

void TickListBox::paintOverChildren (juce::Graphics& g)
{
    juce::ListBox::paintOverChildren (g);
    if (items.isEmpty())
    {
        g.setColour (juce::Colours::grey);
        g.setFont (0.5f * (float) getRowHeight());
        g.drawText (noItemsMessage, 0, 0, getWidth(), getHeight() / 2, juce::Justification::centred, true);
    }
}

/** The system's MIDI inputs, each with a tick box that enables it on the device manager. */
class TorvelAudioDeviceSelectorComponent::MidiInputSelectorComponentListBox : public TickListBox
{
public:
    MidiInputSelectorComponentListBox (juce::AudioDeviceManager& manager, const juce::String& noItems)
        : TickListBox (noItems)
        , deviceManager (manager)
    {
        refresh();
    }

    // Fills `devices` and `items` in the same order, so that one row number serves both.
    void refresh()
    {
        devices = juce::MidiInput::getAvailableDevices();
        items.clear();
        for (const auto& device : devices)
            items.add (device.name);
        updateContent();
        repaint();
    }

private:
    bool isRowEnabled (int row) const override
    {
        // Asked of the manager at each painting, so no copy of the enabled state can go stale.
        return deviceManager.isMidiInputDeviceEnabled (devices[row].identifier);
    }

    void flipEnablement (int row) override
    {
        if (juce::isPositiveAndBelow (row, devices.size()))
        {
            const auto identifier = devices[row].identifier;
            // Nothing is repainted here: the manager announces the change, and updateAllControls
            // then refreshes this list.
            deviceManager.setMidiInputDeviceEnabled (identifier,
                                                     ! deviceManager.isMidiInputDeviceEnabled (identifier));
        }
    }

    juce::AudioDeviceManager& deviceManager;
    juce::Array<juce::MidiDeviceInfo> devices;
};

TorvelAudioDeviceSelectorComponent::TorvelAudioDeviceSelectorComponent (juce::AudioDeviceManager& manager,
                                                                        int maxAudioInputChannels,
                                                                        int maxAudioOutputChannels,
                                                                        bool showMidiOutputSelector)
    : deviceManager (manager)
    , maxOutputChannels (maxAudioOutputChannels)
    , maxInputChannels (maxAudioInputChannels)
{
    const auto& types = deviceManager.getAvailableDeviceTypes();
    // With a single type there is nothing to choose, and the drop-down stays null; later code
    // checks for that.
    if (types.size() > 1)
    {
        deviceTypeDropDown = std::make_unique<juce::ComboBox>();
        // ComboBox reserves id 0 for "nothing selected", so ids are the type's index plus one.
        for (int i = 0; i < types.size(); ++i)
            deviceTypeDropDown->addItem (types.getUnchecked (i)->getTypeName(), i + 1);
        addAndMakeVisible (*deviceTypeDropDown);
        deviceTypeDropDown->onChange = [this] { updateDeviceType(); };

        deviceTypeDropDownLabel = std::make_unique<juce::Label> (juce::String(), "Audio device type:");
        deviceTypeDropDownLabel->setJustificationType (juce::Justification::centredRight);
        deviceTypeDropDownLabel->attachToComponent (deviceTypeDropDown.get(), true);
    }

    midiInputsList =
        std::make_unique<MidiInputSelectorComponentListBox> (deviceManager, "(No MIDI inputs available)");
    addAndMakeVisible (*midiInputsList);
    midiInputsLabel = std::make_unique<juce::Label> (juce::String(), "Active MIDI inputs:");
    midiInputsLabel->setJustificationType (juce::Justification::topRight);
    midiInputsLabel->attachToComponent (midiInputsList.get(), true);

    if (showMidiOutputSelector)
    {
        midiOutputSelector = std::make_unique<juce::ComboBox>();
        addAndMakeVisible (*midiOutputSelector);
        midiOutputSelector->onChange = [this] { updateMidiOutput(); };
        midiOutputLabel = std::make_unique<juce::Label> ("lm", "MIDI Output:");
        midiOutputLabel->attachToComponent (midiOutputSelector.get(), true);
    }

    deviceManager.addChangeListener (this);
    updateAllControls();
}

TorvelAudioDeviceSelectorComponent::~TorvelAudioDeviceSelectorComponent()
{
    // The manager is held by reference and may live on; it must not call a destroyed listener.
    deviceManager.removeChangeListener (this);
}

juce::ListBox& TorvelAudioDeviceSelectorComponent::getMidiInputList() noexcept
{
    return *midiInputsList;
}

void TorvelAudioDeviceSelectorComponent::updateDeviceType()
{
    // With nothing selected the index is -1, for which JUCE's array returns null, and nothing
    // happens.
    if (auto* type = deviceManager.getAvailableDeviceTypes()[deviceTypeDropDown->getSelectedId() - 1])
    {
        // The panel was built on the old type's devices, so it goes before the rescan and the
        // switch. Being null also makes updateAllControls build a new one.
        audioDeviceSettingsComp = nullptr;
        // The manager chooses the type's default devices from its last scan, which may be from before the
        // devices came (a JACK server started after the program): without a fresh one it opens nothing.
        type->scanForDevices();
        deviceManager.setCurrentAudioDeviceType (type->getTypeName(), true);
        // The manager's own change message arrives later, through the message loop; this shows the
        // new type at once.
        updateAllControls();
    }
}

void TorvelAudioDeviceSelectorComponent::updateMidiOutput()
{
    // Apart from the "none" entry, ids are the index plus one: id 3 means currentMidiOutputs[2].
    const auto selected = midiOutputSelector->getSelectedId();
    if (selected == noMidiOutputId)
        deviceManager.setDefaultMidiOutputDevice ({});
    else
        deviceManager.setDefaultMidiOutputDevice (currentMidiOutputs[selected - 1].identifier);
}

void TorvelAudioDeviceSelectorComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    updateAllControls();
}

void TorvelAudioDeviceSelectorComponent::updateAllControls()
{
    // Setting the text also selects the matching entry, which the panel's type lookup below relies
    // on. Silent, because a notification would run updateDeviceType and switch the device type
    // again.
    if (deviceTypeDropDown != nullptr)
        deviceTypeDropDown->setText (deviceManager.getCurrentAudioDeviceType(), juce::dontSendNotification);

    // The panel is kept while the type stays the same, so ordinary change messages do not replace
    // it under the user's hands.
    if (audioDeviceSettingsComp == nullptr
        || audioDeviceSettingsCompType != deviceManager.getCurrentAudioDeviceType())
    {
        audioDeviceSettingsCompType = deviceManager.getCurrentAudioDeviceType();
        audioDeviceSettingsComp = nullptr;
        const auto& types = deviceManager.getAvailableDeviceTypes();
        // Without a drop-down the one type is at index 0; if there is none, the lookup gives null
        // and no panel is made.
        if (auto* type = types[deviceTypeDropDown == nullptr ? 0 : deviceTypeDropDown->getSelectedId() - 1])
        {
            AudioDeviceSettingsPanel::Setup setup { deviceManager,     minInputChannels,
                                                    maxInputChannels,  minOutputChannels,
                                                    maxOutputChannels, showChannelsAsStereoPairs };
            audioDeviceSettingsComp = std::make_unique<AudioDeviceSettingsPanel> (
                *type, setup, itemHeight, hideAdvancedOptionsWithButton);
            addAndMakeVisible (*audioDeviceSettingsComp);
            audioDeviceSettingsComp->resized();
        }
    }

    midiInputsList->refresh();

    if (midiOutputSelector != nullptr)
    {
        // Clearing also loses the selection, so it is found again below by the device's
        // identifier, as an index may have shifted.
        midiOutputSelector->clear();
        currentMidiOutputs = juce::MidiOutput::getAvailableDevices();
        midiOutputSelector->addItem ("<< none >>", noMidiOutputId);
        midiOutputSelector->addSeparator();
        const auto defaultOutput = deviceManager.getDefaultMidiOutputIdentifier();
        for (int i = 0; i < currentMidiOutputs.size(); ++i)
        {
            midiOutputSelector->addItem (currentMidiOutputs[i].name, i + 1);
            if (defaultOutput.isNotEmpty() && currentMidiOutputs[i].identifier == defaultOutput)
                midiOutputSelector->setSelectedId (i + 1, juce::dontSendNotification);
        }
    }

    // The contents may need another height although the component's bounds have not changed, so
    // JUCE would not call this by itself.
    resized();
}

void TorvelAudioDeviceSelectorComponent::resized()
{
    // A column far taller than needed, from which each control cuts its part; its top edge is thus
    // the running position. At a width of 500 it starts at x 175 and is 300 wide.
    juce::Rectangle<int> r (proportionOfWidth (0.35f), 15, proportionOfWidth (0.6f), 3000);
    const auto space = itemHeight / 4;

    if (deviceTypeDropDown != nullptr)
    {
        deviceTypeDropDown->setBounds (r.removeFromTop (itemHeight));
        r.removeFromTop (space * 3);
    }

    if (audioDeviceSettingsComp != nullptr)
    {
        // The panel lays itself out before its height is read, so a height it changes there counts
        // in this pass.
        audioDeviceSettingsComp->resized();
        audioDeviceSettingsComp->setBounds (
            r.removeFromTop (audioDeviceSettingsComp->getHeight()).withX (0).withWidth (getWidth()));
        r.removeFromTop (space);
    }

    // Two to four rows: a long list of inputs scrolls rather than pushing the output box off the dialog.
    midiInputsList->setRowHeight (juce::jmin (22, itemHeight));
    const auto outline = midiInputsList->getOutlineThickness() * 2;
    // The second limit is what remains above one item height at the bottom. It may be negative in
    // a small component; getBestHeight then still gives two rows.
    const auto preferred = juce::jmin (4 * midiInputsList->getRowHeight() + outline,
                                       getHeight() - r.getY() - space - itemHeight);
    midiInputsList->setBounds (r.removeFromTop (midiInputsList->getBestHeight (preferred)));
    r.removeFromTop (space);

    if (midiOutputSelector != nullptr)
        midiOutputSelector->setBounds (r.removeFromTop (itemHeight));

    r.removeFromTop (itemHeight);
    // A different height makes JUCE call resized() again from inside this call; the passes end
    // once the computed height equals the current one.
    setSize (getWidth(), r.getY());
}

void TorvelAudioDeviceSelectorComponent::childBoundsChanged (juce::Component* child)
{
    // What lies below the panel has to move when the panel's height changes.
    if (child == audioDeviceSettingsComp.get())
        resized();
}
} // namespace torvel
