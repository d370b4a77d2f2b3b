/*
 * Creates the processor, runs it from the audio and MIDI devices and keeps its state and the
 * device setup in the settings. Audio passes from the device manager through the size enforcer,
 * which cuts long blocks, to the holder's own callback, which swaps in silence while the input is
 * muted, and on to the player that runs the processor. The mute setting lives in a juce::Value on
 * the message thread, and its listener copies it into a flag that the audio callback reads. The
 * player only borrows the processor, so playback has to stop before the processor is deleted.
 */
#include "standalone/TorvelStandalonePluginHolder.h"

#include "document/PatchXmlFiles.h"
#include "engine/processor/NodewharfAudioProcessor.h"
#include "framework/platform/RegularFile.h"
#include "framework/platform/WholeFileWrite.h"
#include "kit/MessageBoxes.h"
#include "standalone/StandaloneSettingsComponent.h"
#include "standalone/StandaloneSettingsFile.h"
#include "standalone/TorvelStandaloneFilterWindow.h"

namespace torvel
{
namespace
{
/** The largest state file read: the longest patch text in the state's envelope (its header and final NUL). */
constexpr juce::int64 maxStateFileBytes = nodewharf::maxPatchTextBytes + 9;

// Counts the bits that are set, not the highest one: a mask with channels 0 and 2 active gives 2.
int countActiveChannels (const juce::BigInteger& mask)
{
    return mask.countNumberOfSetBits();
}

// Takes the suffix with or without its dot: "xml" and ".xml" both give "*.xml". An empty suffix
// gives no pattern.
juce::StringArray filePatternsFor (const juce::String& fileSuffix)
{
    if (fileSuffix.isEmpty())
        return {};
    return { fileSuffix.startsWithChar ('.') ? "*" + fileSuffix : "*." + fileSuffix };
}
} // namespace

void TorvelStandalonePluginHolder::CallbackMaxSizeEnforcer::audioDeviceIOCallbackWithContext (
    const float* const* inputChannelData, int numInputChannels, float* const* outputChannelData,
    int numOutputChannels, int numSamples, const juce::AudioIODeviceCallbackContext& context)
{
    // The pointer vectors were sized at start; a device that now reports more channels gets only those.
    const auto inputs = juce::jmin (numInputChannels, (int) storedInputChannels.size());
    const auto outputs = juce::jmin (numOutputChannels, (int) storedOutputChannels.size());
    // A device that announced no positive size is passed through whole.
    const auto limit = maximumSize > 0 ? maximumSize : numSamples;

    // Each pass points the stored vectors at the next slice, so no samples are copied. With a
    // limit of 512, a block of 1200 reaches the inner callback as 512, 512 and 176 samples. A
    // block of 0 samples doesn't reach it at all.
    for (int position = 0; position < numSamples;)
    {
        const auto length = juce::jmin (limit, numSamples - position);
        for (int channel = 0; channel < inputs; ++channel)
            storedInputChannels[(size_t) channel] = inputChannelData[channel] + position;
        for (int channel = 0; channel < outputs; ++channel)
            storedOutputChannels[(size_t) channel] = outputChannelData[channel] + position;
        inner.audioDeviceIOCallbackWithContext (storedInputChannels.data(), inputs,
                                                storedOutputChannels.data(), outputs, length, context);
        position += length;
    }
}

// The vectors get their size here, before the device calls back for audio, so the audio callback
// itself never allocates. The inner callback is told last, when the limits are ready.
void TorvelStandalonePluginHolder::CallbackMaxSizeEnforcer::audioDeviceAboutToStart (
    juce::AudioIODevice* device)
{
    maximumSize = device->getCurrentBufferSizeSamples();
    storedInputChannels.resize ((size_t) countActiveChannels (device->getActiveInputChannels()));
    storedOutputChannels.resize ((size_t) countActiveChannels (device->getActiveOutputChannels()));
    inner.audioDeviceAboutToStart (device);
}

void TorvelStandalonePluginHolder::CallbackMaxSizeEnforcer::audioDeviceStopped()
{
    inner.audioDeviceStopped();
}

TorvelStandalonePluginHolder::TorvelStandalonePluginHolder (
    juce::PropertySet* settingsToUse, bool takeOwnershipOfSettings,
    const juce::String& preferredDefaultDeviceName,
    const juce::AudioDeviceManager::AudioDeviceSetup* preferredSetup,
    const juce::Array<PluginInOuts>& channels)
    : settings (settingsToUse, takeOwnershipOfSettings)
    , channelConfiguration (channels)
{
    // The listener is added before the value is set, so that this first change also reaches
    // valueChanged() and the flag the audio callback reads.
    shouldMuteInput.addListener (this);
    shouldMuteInput = true;

    // Comes first because the input count below and the device setup in init() are both taken from
    // the processor's buses when no channel configuration is given.
    createPlugin();

    const auto inputChannels = channelConfiguration.size() > 0 ? (int) channelConfiguration[0].numIns
                                                               : processor->getMainBusNumInputChannels();
    // Copied, so the caller's setup has to last only as long as this constructor.
    if (preferredSetup != nullptr)
        options = std::make_unique<juce::AudioDeviceManager::AudioDeviceSetup> (*preferredSetup);

    init (inputChannels > 0, preferredDefaultDeviceName);
}

// Dropping the token first makes a file dialog callback that still arrives return before it uses
// this object. The processor leaves the player before the device callbacks are removed, so until
// then the device runs a player without a processor. The device setup and the mute setting are
// saved while the manager still has them.
TorvelStandalonePluginHolder::~TorvelStandalonePluginHolder()
{
    aliveToken.reset();
    stateFileChooser.reset();
    deletePlugin();
    saveAudioDeviceState();
    deviceManager.removeMidiInputDeviceCallback ({}, &player);
    deviceManager.removeAudioCallback (&maxSizeEnforcer);
    shouldMuteInput.removeListener (this);
}

// The callbacks are registered before the device is opened, so they are in place when it starts.
// The stored state is loaded before startPlaying(), so the processor is first heard with that
// state and not with its defaults.
void TorvelStandalonePluginHolder::init (bool enableAudioInput,
                                         const juce::String& preferredDefaultDeviceName)
{
    deviceManager.addAudioCallback (&maxSizeEnforcer);
    deviceManager.addMidiInputDeviceCallback ({}, &player);
    reloadAudioDeviceState (enableAudioInput, preferredDefaultDeviceName, options.get());
    reloadPluginState();
    startPlaying();
}

void TorvelStandalonePluginHolder::createPlugin()
{
    using Processor = juce::AudioProcessor;
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = Processor::wrapperType_Standalone;
    // JUCE reads this type while the processor is being constructed, so it has to be set just
    // before and reset just after; otherwise the next processor created on this thread would also
    // count as standalone.
    Processor::setTypeOfNextNewPlugin (Processor::wrapperType_Standalone);
    processor = std::make_unique<nodewharf::NodewharfAudioProcessor>();
    Processor::setTypeOfNextNewPlugin (Processor::wrapperType_Undefined);

    processor->disableNonMainBuses();
    // Provisional values; the player prepares the processor with the device's real rate and block
    // size.
    processor->setRateAndBufferSizeDetails (44100, 512);
    // Needs the new processor, since both counts are 0 without one. One input and two outputs give
    // true, no input and two outputs give false. The window's content reads the result when it is
    // built, so createPlugin() has to run before that.
    processorHasPotentialFeedbackLoop = getNumInputChannels() > 0 && getNumOutputChannels() > 0;
}

// The player holds a plain pointer to the processor, so it must let go before the processor is
// deleted. Calling this again with no processor left does no harm.
void TorvelStandalonePluginHolder::deletePlugin()
{
    stopPlaying();
    processor = nullptr;
}

void TorvelStandalonePluginHolder::startPlaying()
{
    player.setProcessor (processor.get());
}

void TorvelStandalonePluginHolder::stopPlaying()
{
    player.setProcessor (nullptr);
}

// Only the first entry of the channel configuration counts, and it wins over the main bus. Without
// a processor the answer is 0 even if a configuration was given.
int TorvelStandalonePluginHolder::getNumInputChannels() const
{
    if (processor == nullptr)
        return 0;
    return channelConfiguration.size() > 0 ? channelConfiguration[0].numIns
                                           : processor->getMainBusNumInputChannels();
}

int TorvelStandalonePluginHolder::getNumOutputChannels() const
{
    if (processor == nullptr)
        return 0;
    return channelConfiguration.size() > 0 ? channelConfiguration[0].numOuts
                                           : processor->getMainBusNumOutputChannels();
}

// Falls back to the user's documents folder when there are no settings or no stored path. A stored
// path is not tested for existence.
juce::File TorvelStandalonePluginHolder::getLastFile() const
{
    if (settings != nullptr)
    {
        const auto path = settings->getValue (lastFileKey);
        if (path.isNotEmpty())
            return juce::File (path);
    }
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

void TorvelStandalonePluginHolder::setLastFile (const juce::FileChooser& chooser)
{
    if (settings != nullptr)
        settings->setValue (lastFileKey, chooser.getResult().getFullPathName());
}

void TorvelStandalonePluginHolder::askUserToSaveState (const juce::String& fileSuffix)
{
    launchStateChooser (true, fileSuffix);
}

void TorvelStandalonePluginHolder::askUserToLoadState (const juce::String& fileSuffix)
{
    launchStateChooser (false, fileSuffix);
}

void TorvelStandalonePluginHolder::launchStateChooser (bool saving, const juce::String& fileSuffix)
{
    // Kept as a member because launchAsync() returns at once and the chooser has to live until the
    // user answers. A new request replaces the chooser of an earlier one.
    stateFileChooser = std::make_unique<juce::FileChooser> (
        saving ? "Save current state" : "Load a saved state", getLastFile(),
        filePatternsFor (fileSuffix).joinIntoString (";"));
    const auto flags =
        saving ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                     | juce::FileBrowserComponent::warnAboutOverwriting
               : juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;

    stateFileChooser->launchAsync (
        flags,
        [this, saving, alive = std::weak_ptr<int> (aliveToken)] (const juce::FileChooser& chooser)
        {
            const auto file = chooser.getResult();
            // The token is tested before any member is used, since the holder may be gone by the
            // time the user answers. A cancelled dialog gives an empty file and stops here too, so
            // the last file stays as it was.
            if (alive.expired() || file == juce::File())
                return;
            setLastFile (chooser);

            if (saving)
            {
                juce::MemoryBlock state;
                processor->getStateInformation (state);
                // The bytes are written exactly as the processor gave them, which is the form
                // loadStateFile() passes to restoreState().
                if (const auto written = torvel::writeWholeFile (file, state.getData(), state.getSize());
                    written.failed())
                    nodewharf::ui::showMessageBoxAsync (
                        nullptr, "Error whilst saving",
                        "Couldn't write to the specified file: " + written.getErrorMessage() + ".", {});
                return;
            }

            if (! loadStateFile (file))
                nodewharf::ui::showMessageBoxAsync (nullptr, "Error whilst loading",
                                                    "Couldn't read from the specified file!", {});
        });
}

bool TorvelStandalonePluginHolder::loadStateFile (const juce::File& file)
{
    // Only a regular file of at most the largest state is read: a FIFO or a device would block the message
    // thread.
    auto* ours = dynamic_cast<nodewharf::NodewharfAudioProcessor*> (processor.get());
    juce::MemoryBlock data;
    // The conditions run from left to right and stop at the first failure, so restoreState() sees
    // only data that was read in full. Its result lets the caller report a refused state, which
    // setStateInformation() could not, as it returns nothing.
    return ours != nullptr
           && torvel::readRegularFile (file, maxStateFileBytes, data) == torvel::FileRefusal::none
           && ours->restoreState (data.getData(), (int) data.getSize());
}

void TorvelStandalonePluginHolder::showAudioSettingsDialog()
{
    auto maxInputs = 0;
    auto maxOutputs = 0;
    if (channelConfiguration.size() > 0)
    {
        maxInputs = juce::jmax (0, (int) channelConfiguration[0].numIns);
        maxOutputs = juce::jmax (0, (int) channelConfiguration[0].numOuts);
    }
    // The default layout of a main bus overrides the configured count: a configuration with 1
    // input and a bus that defaults to stereo gives 2. The configuration therefore decides only
    // where the bus is missing. The processor must exist.
    if (auto* bus = processor->getBus (true, 0))
        maxInputs = bus->getDefaultLayout().size();
    if (auto* bus = processor->getBus (false, 0))
        maxOutputs = bus->getDefaultLayout().size();

    auto content =
        std::make_unique<StandaloneSettingsComponent> (*this, deviceManager, maxInputs, maxOutputs);
    content->setSize (500, 550);
    content->setToRecommendedSize();

    juce::DialogWindow::LaunchOptions launch;
    launch.content.setOwned (content.release());
    launch.dialogTitle = "Audio/MIDI Settings";
    launch.dialogBackgroundColour =
        launch.content->getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
    launch.escapeKeyTriggersCloseButton = true;
    launch.useNativeTitleBar = true;
    launch.resizable = false;
    // The options have taken over the content, and the launched dialog deletes itself when it is
    // dismissed. The holder keeps just the placement object, which the next opening replaces.
    settingsDialogPlacement = std::make_unique<NativeFramePlacement> (*launch.launchAsync());
}

// The settings hold text, so the binary state is stored as base64; reloadPluginState() reverses
// this.
void TorvelStandalonePluginHolder::savePluginState()
{
    if (settings == nullptr || processor == nullptr)
        return;
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    settings->setValue (stateKey, state.toBase64Encoding());
}

void TorvelStandalonePluginHolder::reloadPluginState()
{
    if (settings == nullptr || processor == nullptr)
        return;
    juce::MemoryBlock state;
    // Text that can't be decoded, or that decodes to no bytes, is skipped, and the processor keeps
    // its defaults.
    if (state.fromBase64Encoding (settings->getValue (stateKey)) && state.getSize() > 0)
        processor->setStateInformation (state.getData(), (int) state.getSize());
}

void TorvelStandalonePluginHolder::saveAudioDeviceState()
{
    if (settings == nullptr)
        return;
    // JUCE returns no element as long as the user has made no explicit choice of device, so the
    // pointer passed on here may be null.
    const auto xml = deviceManager.createStateXml();
    settings->setValue (audioSetupKey, xml.get());
    settings->setValue (muteInputKey, (bool) shouldMuteInput.getValue());
}

void TorvelStandalonePluginHolder::reloadAudioDeviceState (
    bool enableAudioInput, const juce::String& preferredDefaultDeviceName,
    const juce::AudioDeviceManager::AudioDeviceSetup* preferredSetup)
{
    torvel::XmlTree savedState;
    if (settings != nullptr)
    {
        savedState = nodewharf::readXmlSetting (*settings, audioSetupKey);
        // With no stored choice the input starts muted. Without settings the value set by the
        // constructor stands, which is also muted.
        shouldMuteInput.setValue (settings->getBoolValue (muteInputKey, true));
    }

    auto inputs = getNumInputChannels();
    auto outputs = getNumOutputChannels();
    // The player runs the processor from the audio callback, so even a MIDI effect without audio
    // channels asks for one output to have a device that drives it.
    if (inputs == 0 && outputs == 0 && processor != nullptr && processor->isMidiEffect())
        outputs = 1;

    // Only an element with this tag counts as a saved setup. With anything else the manager starts
    // from the preferred setup or device name, or from a default device. The pointer borrows from
    // savedState, which has to outlive the initialise() call.
    const auto* restored =
        savedState != nullptr && savedState->hasTagName ("DEVICESETUP") ? savedState.get() : nullptr;
    // No sound card is no failure: the program runs without a device and the settings dialog says why.
    deviceManager.initialise (enableAudioInput ? inputs : 0, outputs, restored, true,
                              preferredDefaultDeviceName, preferredSetup);
    // Where no type has a device the manager is left with none, and the settings dialog would show an empty
    // type and no device list: the first type stands, with no device open.
    const auto& types = deviceManager.getAvailableDeviceTypes();
    // The false argument keeps this from counting as the user's own choice of device.
    if (deviceManager.getCurrentAudioDeviceType().isEmpty() && ! types.isEmpty())
        deviceManager.setCurrentAudioDeviceType (types.getFirst()->getTypeName(), false);
}

// Finds the holder through the windows on the desktop, so there is no global pointer to maintain.
// The result is null in any other wrapper type and while no such window is on the desktop, so
// callers must test it.
TorvelStandalonePluginHolder* TorvelStandalonePluginHolder::getInstance()
{
    if (juce::PluginHostType::getPluginLoadedAs() != juce::AudioProcessor::wrapperType_Standalone)
        return nullptr;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = dynamic_cast<TorvelStandaloneFilterWindow*> (desktop.getComponent (i)))
            return window->getPluginHolder();
    return nullptr;
}

void TorvelStandalonePluginHolder::audioDeviceIOCallbackWithContext (
    const float* const* inputChannelData, int numInputChannels, float* const* outputChannelData,
    int numOutputChannels, int numSamples, const juce::AudioIODeviceCallbackContext& context)
{
    // Muting replaces only the input: the processor keeps running and hears silence. The flag is
    // read once for each call, so a change takes effect with the next block. The channel count is
    // capped at what the silent buffer holds, so no pointer past its end is used.
    if (muteInput.load())
    {
        // Sized at start for the device's inputs and buffer; the enforcer never passes a longer block.
        emptyBuffer.clear();
        inputChannelData = emptyBuffer.getArrayOfReadPointers();
        numInputChannels = juce::jmin (numInputChannels, emptyBuffer.getNumChannels());
    }
    player.audioDeviceIOCallbackWithContext (inputChannelData, numInputChannels, outputChannelData,
                                             numOutputChannels, numSamples, context);
}

void TorvelStandalonePluginHolder::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    // Allocated here and not in the audio callback, with one silent channel for each active input.
    // It has to be ready before the player starts, because the input may already be muted at the
    // first block.
    emptyBuffer.setSize (countActiveChannels (device->getActiveInputChannels()),
                         device->getCurrentBufferSizeSamples());
    emptyBuffer.clear();
    player.audioDeviceAboutToStart (device);
    player.setMidiOutput (deviceManager.getDefaultMidiOutput());
}

// Takes the start apart in reverse: the MIDI output goes first, then the player stops, and the
// silent buffer is released last.
void TorvelStandalonePluginHolder::audioDeviceStopped()
{
    player.setMidiOutput (nullptr);
    player.audioDeviceStopped();
    emptyBuffer.setSize (0, 0);
}

// Carries the setting from the message thread to the audio thread; the audio callback reads this
// flag and never touches the juce::Value.
void TorvelStandalonePluginHolder::valueChanged (juce::Value& value)
{
    muteInput.store ((bool) value.getValue());
}
} // namespace torvel
