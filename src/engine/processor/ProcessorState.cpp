#include "catalogue/KindTraits.h"
#include "document/PatchXml.h"
#include "document/PatchXmlFiles.h"
#include "document/PatchXmlText.h"
#include "engine/processor/NodewharfAudioProcessor.h"
#include "framework/platform/RegularFile.h"

#include <cmath>
#include <new>

namespace nodewharf
{
namespace
{
// Attribute names of the processor state; stored by hosts, never change.
struct UiFlagAttribute
{
    const char* name;
    int bit;
};
constexpr UiFlagAttribute uiFlagAttributes[] = {
    { "ModuleBrowserVisible", NodewharfAudioProcessor::moduleBrowserVisible },
    { "SavedGroupsSelected", NodewharfAudioProcessor::savedGroupsSelected },
    { "KeyboardVisible", NodewharfAudioProcessor::keyboardVisible },
    { "MacroPanelVisible", NodewharfAudioProcessor::macroPanelVisible },
    { "RadarEnabled", NodewharfAudioProcessor::radarEnabled },
    { "SnapshotsSelected", NodewharfAudioProcessor::snapshotsSelected },
};

const char* const patchUnreadable = "This patch could not be read.";
const char* const patchTooLarge = "The patch file is too large.";

bool isMessageThread()
{
    const auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    return manager != nullptr && manager->isThisTheMessageThread();
}

/** The restored "Bypass": the number clamped to 0..1, the parameter's default when absent or when the text is
    not a finite number. The host must never read anything else. */
float restoredBypass (const juce::XmlElement& root, float defaultValue)
{
    const auto value = parseWholeNumber (root.getStringAttribute ("Bypass"));
    if (! value || ! std::isfinite (*value))
        return defaultValue;
    return *value > 0.0 ? (float) juce::jmin (1.0, *value) : 0.0f;
}

/** The refusal with the reader's reason after it, so a person sees why. */
juce::String unreadableBecause (const juce::String& reason)
{
    return reason.isEmpty() ? juce::String (patchUnreadable) : patchUnreadable + juce::String (" ") + reason;
}

int countMissingSamples (const Patch& patch)
{
    int missing = 0;
    for (const auto& module : patch.modules)
        if (usesSampleKind (module.kind) && module.samplePath.isNotEmpty() && module.sample == nullptr)
            ++missing;
    return missing;
}
} // namespace

juce::String NodewharfAudioProcessor::readPatchFile (const juce::File& file, DocumentState& state)
{
    const auto size = torvel::regularFileSize (file);
    if (! size)
        return unreadableBecause (torvel::whyNotARegularFile (file));
    // The whole tree is held in memory while it is read: refuse a file far beyond any real patch first.
    if (*size > maxPatchTextBytes)
        return patchTooLarge;

    try
    {
        juce::String error;
        const auto root = loadPatchXmlFile (file, error);
        if (root == nullptr)
            return error == patchTextTooLarge ? juce::String (patchTooLarge) : unreadableBecause (error);
        return readPatchXml (*root, state, true, file.getParentDirectory());
    }
    catch (const std::bad_alloc&)
    {
        return patchTooLarge;
    }
}

juce::String NodewharfAudioProcessor::loadPreset (const juce::File& file, juce::String* warnings)
{
    DocumentState state;
    const auto error = readPatchFile (file, state);
    if (error.isNotEmpty())
        return error;

    if (warnings != nullptr)
    {
        juce::StringArray lines;
        if (state.patch.hasModuleOutsideGroup())
            lines.add ("A module is outside its group panel.");
        const auto missing = countMissingSamples (state.patch);
        if (missing == 1)
            lines.add ("A sample is unavailable. Use Load in the affected module to find it.");
        else if (missing > 1)
            lines.add ("Some samples are unavailable. Use Load in the affected modules to find them.");
        *warnings = lines.joinIntoString ("\n");
    }

    {
        const juce::ScopedLock sl (processorLock);
        for (auto* macro : macroParameters)
            macro->clearPending();
        midiControl.reset();
        zoomToFitPending.store (file.getFileNameWithoutExtension() == "(Init)");
        // The name goes with the patch: undoing the load brings back the one before, redoing it the file as
        // it was loaded.
        state.presetPath = file.getFullPathName();
        state.matchesPresetFile = true;
        document.replaceState (std::move (state), false);
    }
    refreshMacroParameters();
    triggerAsyncUpdate();
    return {};
}

juce::String NodewharfAudioProcessor::savePreset (const juce::File& file)
{
    flushPendingValues();
    const auto state = document.copyState();
    const auto root = writePatchXml (state, file.getParentDirectory().getFullPathName());
    if (root == nullptr)
        return "The patch could not be saved.";
    if (const auto written = writePatchXmlFile (*root, file); written.failed())
        return "The patch could not be saved: " + written.getErrorMessage() + ".";
    return {};
}

juce::String NodewharfAudioProcessor::getCurrentPresetPath() const
{
    return document.getPresetPath();
}

void NodewharfAudioProcessor::setCurrentPresetPath (const juce::String& path)
{
    document.setPresetPath (path);
}

void NodewharfAudioProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    // Flushing makes document edits, which compile and may prepare hosted plug-ins: only on the message
    // thread. From a host's other threads the state is saved as it stands.
    if (isMessageThread())
        flushPendingValues();

    const auto state = document.copyState();
    auto root = writePatchXml (state, {});
    if (root == nullptr)
        return;

    root->setAttribute ("Preset", state.presetPath);
    root->setAttribute ("PresetModified", presetModified.load() ? 1 : 0);
    root->setAttribute ("Bypass", (double) bypassParameter->getValue());
    root->setAttribute ("CablesLocked", cablesLocked.load() ? 1 : 0);
    root->setAttribute ("SignalFlowEnabled", signalFlowEnabled.load() ? 1 : 0);
    const auto flags = uiFlags.load();
    for (const auto& flag : uiFlagAttributes)
        root->setAttribute (flag.name, (flags & flag.bit) != 0 ? 1 : 0);
    root->setAttribute ("SidechainFromMain", sidechainFromMain.load() ? 1 : 0);

    const auto zones = getMpeZoneSettings();
    root->setAttribute ("MpeEnabled", zones.enabled ? 1 : 0);
    root->setAttribute ("MpeLowerMembers", zones.lowerMembers);
    root->setAttribute ("MpeUpperMembers", zones.upperMembers);
    root->setAttribute ("MpeLowerNoteBend", zones.lowerNoteBend);
    root->setAttribute ("MpeLowerManagerBend", zones.lowerManagerBend);
    root->setAttribute ("MpeUpperNoteBend", zones.upperNoteBend);
    root->setAttribute ("MpeUpperManagerBend", zones.upperManagerBend);
    root->setAttribute ("MtsEspLocked", document.isMtsEspLocked() ? 1 : 0);

    copyXmlToBinary (*root, destination);
}

void NodewharfAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    restoreState (data, sizeInBytes);
}

bool NodewharfAudioProcessor::restoreState (const void* data, int sizeInBytes)
{
    // The host's bytes are outside input: the same envelope as copyXmlToBinary writes, then the bounded,
    // depth-checked patch text parser rather than JUCE's unchecked one.
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != 0x21324356)
        return false;
    const auto textLength = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (textLength <= 0)
        return false;
    juce::String parseError;
    const auto root = parsePatchXmlText (juce::String::fromUTF8 (static_cast<const char*> (data) + 8,
                                                                 juce::jmin (sizeInBytes - 8, textLength)),
                                         parseError);
    if (root == nullptr)
        return false;

    DocumentState state;
    if (readPatchXml (*root, state, true, {}).isNotEmpty())
        return false;

    const juce::ScopedLock sl (processorLock);
    midiControl.reset();
    sidechainFromMain.store (root->getBoolAttribute ("SidechainFromMain", false));

    MpeZoneSettings zones;
    zones.enabled = root->getBoolAttribute ("MpeEnabled", false);
    zones.lowerMembers = root->getIntAttribute ("MpeLowerMembers", 15);
    zones.upperMembers = root->getIntAttribute ("MpeUpperMembers", 0);
    zones.lowerNoteBend = root->getIntAttribute ("MpeLowerNoteBend", 48);
    zones.lowerManagerBend = root->getIntAttribute ("MpeLowerManagerBend", 2);
    zones.upperNoteBend = root->getIntAttribute ("MpeUpperNoteBend", 48);
    zones.upperManagerBend = root->getIntAttribute ("MpeUpperManagerBend", 2);
    engine.mpeWord.store (MpeZoneSettings::pack (zones));
    document.setMtsEspLocked (root->getBoolAttribute ("MtsEspLocked", false));

    cancelPendingUpdate();
    stateChanged.store (false);
    for (auto* macro : macroParameters)
        macro->clearPending();
    zoomToFitPending.store (false);

    cablesLocked.store (root->getBoolAttribute ("CablesLocked", false));
    signalFlowEnabled.store (root->getBoolAttribute ("SignalFlowEnabled", false));
    const auto defaults =
        moduleBrowserVisible | radarEnabled | (keyboardShownByDefault ? keyboardVisible : 0);
    int flags = 0;
    for (const auto& flag : uiFlagAttributes)
        if (root->getBoolAttribute (flag.name, (defaults & flag.bit) != 0))
            flags |= flag.bit;
    uiFlags.store (flags);

    state.presetPath = root->getStringAttribute ("Preset", "(Init)");
    // The mark of unsaved changes outlives a restart: the restored patch is where the history starts.
    const auto unsaved = root->getBoolAttribute ("PresetModified", false);
    state.matchesPresetFile = ! unsaved;
    presetModified.store (unsaved);
    document.replaceState (std::move (state), true);

    bypassParameter->setValue (restoredBypass (*root, bypassParameter->getDefaultValue()));
    // The host shows the restored value only when told; tell it from the message thread.
    bypassRestored.store (true);
    triggerAsyncUpdate();

    refreshMacroParameters();
    return true;
}
} // namespace nodewharf
