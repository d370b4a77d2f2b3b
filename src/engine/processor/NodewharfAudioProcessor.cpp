/*
 * Builds an instance in a fixed order, tears it down again, and carries changes between the
 * document, the engine, the host parameters and the host. A document edit reaches the engine
 * through the patch listener, which then queues the asynchronous update; host macro writes and
 * state changes queue the same update, so many of them can merge into one pass on the message
 * thread. What the audio thread leaves behind is polled by the interface timer instead. Keyboard
 * callbacks share only atomics with their readers.
 */
#include "engine/processor/NodewharfAudioProcessor.h"

#include "assets/MtsEspClient.h"
#include "editor/NodewharfAudioProcessorEditor.h"
#include "engine/processor/KilledWriteLeftovers.h"
#include "framework/platform/InstalledFolders.h"
#include "framework/platform/RegularFile.h"
#include "framework/platform/WholeFileWrite.h"
#include "plugin/Edition.h"

#include <framework/resources/BinaryData.h>

#include <cstring>

namespace nodewharf
{
namespace
{
/** What `getName` answers; the plug-in identity names stay those of the build. */
constexpr const char* processorName = isEffectEdition ? "Nodewharf FX" : "Nodewharf";

// The engine holds the tuning client as a bare `void*`, so each operation casts it back to the
// handle type that `registerClient` returned in `create`.
GraphEngine::TuningClientOps makeTuningClientOps()
{
    GraphEngine::TuningClientOps ops;
    ops.create = [] { return (void*) getMtsEspClientOps().registerClient(); };
    ops.destroy = [] (void* client)
    { getMtsEspClientOps().deregisterClient (static_cast<MtsEspClientHandle*> (client)); };
    ops.hasMaster = [] (void* client)
    { return getMtsEspClientOps().hasMaster (static_cast<MtsEspClientHandle*> (client)); };
    ops.shouldFilterNote = [] (void* client, int note, int channel)
    {
        return getMtsEspClientOps().shouldFilterNote (static_cast<MtsEspClientHandle*> (client), (char) note,
                                                      (char) channel);
    };
    ops.noteToFrequency = [] (void* client, int note, int channel)
    {
        return getMtsEspClientOps().noteToFrequency (static_cast<MtsEspClientHandle*> (client), (char) note,
                                                     (char) channel);
    };
    return ops;
}
} // namespace

// The effect edition has its main input as input bus 0 and the sidechain as bus 1; in the
// instrument the sidechain is bus 0. Code that picks an input by index must allow for both.
juce::AudioProcessor::BusesProperties NodewharfAudioProcessor::makeBusesProperties()
{
    BusesProperties buses;
    if (isEffectEdition)
        buses = buses.withInput ("Input", juce::AudioChannelSet::stereo(), true);
    buses = buses.withInput ("Sidechain", juce::AudioChannelSet::stereo(), false);
    buses = buses.withOutput ("Output", juce::AudioChannelSet::stereo(), true);
    // With the main output these make nine, the count that `isBusesLayoutSupported` insists on;
    // they start disabled.
    for (int bus = 2; bus <= 9; ++bus)
        buses = buses.withOutput ("Output " + juce::String (bus), juce::AudioChannelSet::stereo(), false);
    return buses;
}

// The edits keep a reference to the document, so it must outlive their holder. The class declares
// `document` before `midiControl`, which is therefore destroyed first.
GraphMidiControl::DocumentEdits NodewharfAudioProcessor::makeDocumentEdits (PatchDocument& doc)
{
    GraphMidiControl::DocumentEdits edits;
    edits.setParameterMidiCC =
        [&doc] (int32_t moduleId, int32_t parameter, int32_t controller, uint64_t token)
    { doc.setParameterMidiCC (moduleId, parameter, controller, token); };
    edits.setMacroMidiCC = [&doc] (int32_t slot, int32_t controller)
    { doc.setMacroMidiCC (slot, controller); };
    edits.setParameterValue = [&doc] (int32_t moduleId, int32_t parameter, double value)
    { doc.setParameterValue (moduleId, parameter, (float) value); };
    edits.setMacroValue = [&doc] (int32_t slot, float position) { doc.setMacroValue (slot, position); };
    return edits;
}

NodewharfAudioProcessor::NodewharfAudioProcessor (const juce::String& presetPath)
    : juce::AudioProcessor (makeBusesProperties())
    , torvel::TorvelProcessor (processorName)
    , midiControl (document, makeDocumentEdits (document))
    , notifications (processorName)
    , engine (makeTuningClientOps())
{
    startTimer (interfaceTimerId, 33);
    displayExchange.displayEnabled.store (false);
    // This name stands when no preset file is read; a successful load below replaces it with the
    // file's full path.
    document.setSavedPresetPath ("(Init)");
    readGlobalSettings();

    MpeZoneSettings zones;
    zones.enabled = settings.getBool ("MpeEnabledByDefault", false);
    // All zones travel in a single word, so the audio thread cannot see half of an old setting and
    // half of a new one.
    engine.mpeWord.store (MpeZoneSettings::pack (zones));

    if (! isEffectEdition)
    {
        keyboardShownByDefault = ! settings.getBool ("HideKeyboard", true);
        if (keyboardShownByDefault)
            uiFlags.fetch_or (keyboardVisible);
    }

    copyFactoryTunings();
    removeLeftoversOfKilledWrites (settings);
    lookAndFeel = std::make_unique<NodewharfLookAndFeel>();
    keyboardState.addListener (this);
    // `refreshMacroParameters` needs these objects. The preset is loaded in between, so the names
    // and positions taken over are those of the loaded patch.
    createParameters();
    // Runs before the patch listener and change callback are set, so loading neither compiles an
    // extra program nor marks the state as changed.
    loadInitialPreset (presetPath);
    refreshMacroParameters();
    numChannelsChanged();

    // The document calls the listener at once: the first program is compiled here, on this thread.
    document.setPatchListener (
        [this] (const Patch& patch, const std::optional<SnapshotMorph>& morph)
        {
            engine.applyPatch (patch, morph);
            // A new patch can rename or move macros; the asynchronous update passes that on to the
            // macro parameters.
            triggerAsyncUpdate();
        });
    document.setChangeCallback ([this] { markStateChanged(); });
    notifications.startThread();
}

NodewharfAudioProcessor::~NodewharfAudioProcessor()
{
    // A running tempo timer means that the last tempo change has not been saved yet.
    if (isTimerRunning (tempoTimerId))
        saveStandaloneTempo();
    stopTimer (interfaceTimerId);
    // Removed before the pending update is cancelled, because `markStateChanged` would queue
    // another one.
    document.setChangeCallback ({});
    cancelPendingUpdate();
    // The engine is declared after the document and so destroyed before it; the document must not
    // keep a listener that calls into the engine.
    document.setPatchListener ({});
    keyboardState.removeListener (this);
}

namespace
{
/** True when `copy` is missing, or holds only a leading part of `original`, as a copy that an earlier start
    could not finish (on a full disk) does; the user's own changes to a copy are kept. */
bool isMissingOrCutCopy (const juce::File& copy, const void* original, size_t size)
{
    if (! copy.exists())
        return true;
    juce::MemoryBlock bytes;
    // The read limit is one byte below the original's size, so a full-length copy is refused and
    // left alone even if edited. For a 400-byte original, 150 matching bytes count as cut, as does
    // an empty file, while 400 bytes do not.
    return torvel::readRegularFile (copy, (juce::int64) size - 1, bytes) == torvel::FileRefusal::none
           && (bytes.isEmpty() || std::memcmp (bytes.getData(), original, bytes.getSize()) == 0);
}
} // namespace

void NodewharfAudioProcessor::copyFactoryTunings()
{
    const auto folder = getScalaFolder();
    if (folder == juce::File() || ! folder.createDirectory())
        return;
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const juce::String fileName (BinaryData::originalFilenames[i]);
        if (! fileName.endsWith (".scl"))
            continue;
        const auto target = folder.getChildFile (fileName);
        int size = 0;
        // The resource is looked up by its generated identifier, while the file on disk takes the
        // original name at the same index.
        const auto* data = BinaryData::getNamedResource (BinaryData::namedResourceList[i], size);
        if (data != nullptr && isMissingOrCutCopy (target, data, (size_t) size))
            torvel::writeWholeFile (target, data, (size_t) size);
    }
}

void NodewharfAudioProcessor::createParameters()
{
    auto bypass = std::make_unique<torvel::TorvelParameterBool> (
        juce::ParameterID ("Bypass", 1), "Bypass", [] (const juce::String&, float) {},
        juce::StringArray { "off", "on" });
    // The plain pointer stays valid after `release` because the base class owns added parameters
    // and deletes them with the processor.
    bypassParameter = bypass.get();
    addParameter (bypass.release());

    for (int i = 0; i < macroSlotCount; ++i)
    {
        // Runs on the thread of the host's write, so it only queues the update;
        // `applyHostMacroValues` later moves the macro.
        auto macro = std::make_unique<MacroParameter> (i, [this] { triggerAsyncUpdate(); });
        macroParameters[(size_t) i] = macro.get();
        addParameter (macro.release());
    }
}

void NodewharfAudioProcessor::loadInitialPreset (const juce::String& presetPath)
{
    // The edition's own patch, kept when no preset replaces it, is fitted below the navigation panel as the
    // factory "(Init)" preset is: at the document's first view its top row would lie under the panel.
    zoomToFitPending.store (true);
    const auto factory = getFactoryPresetsFolder();
    const auto file = presetPath.isNotEmpty()   ? juce::File (presetPath)
                      : factory != juce::File() ? factory.getChildFile ("(Init).qsp")
                                                : juce::File();
    if (file == juce::File() || file.isDirectory())
        return;

    DocumentState state;
    // A refused file leaves the document untouched and the zoom request set, since the default
    // patch then stays.
    if (readPatchFile (file, state).isNotEmpty())
        return;
    state.presetPath = file.getFullPathName();
    state.matchesPresetFile = true;
    document.replaceState (std::move (state), true);
    // Only "(Init)" keeps the request: "Bass.qsp" gives "Bass" and clears it.
    zoomToFitPending.store (file.getFileNameWithoutExtension() == "(Init)");
}

juce::File NodewharfAudioProcessor::getPresetsFolder()
{
    return settings.getPresetsFolder (editionProductName);
}

juce::File NodewharfAudioProcessor::getFactoryPresetsFolder()
{
    return torvel::factoryPresetsFolder (editionProductName);
}

bool NodewharfAudioProcessor::isStandalone() const noexcept
{
    return wrapperType == wrapperType_Standalone;
}

void NodewharfAudioProcessor::markStateChanged()
{
    // The flag is set before the update is queued, so the pass that follows finds it.
    stateChanged.store (true);
    triggerAsyncUpdate();
}

void NodewharfAudioProcessor::timerCallback (int timerId)
{
    if (timerId == tempoTimerId)
    {
        saveStandaloneTempo();
        return;
    }
    if (timerId != interfaceTimerId)
        return;

    if (document.takeHostedPluginStateChanges())
        markStateChanged();

    pollSnapshotRequest();
    applyModuleValueReports();
    engine.collectRetiredRuntimes();
    refreshLatency (true);
    // Reading and clearing in one step keeps a MIDI change that arrives just afterwards for the
    // next tick.
    if (engine.mpeWordChangedByMidi.exchange (false))
        markStateChanged();
}

void NodewharfAudioProcessor::handleAsyncUpdate()
{
    // Comes before the refresh, which leaves a parameter's position alone while a host value is
    // pending; once applied, the document's position can be taken over.
    applyHostMacroValues();
    refreshMacroParameters();
    if (bypassRestored.exchange (false))
        bypassParameter->sendValueChangedMessageToListeners (bypassParameter->getValue());
    if (stateChanged.exchange (false))
        updateHostDisplay (ChangeDetails().withProgramChanged (true).withNonParameterStateChanged (true));
}

void NodewharfAudioProcessor::handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity)
{
    const auto filter = midiChannelFilter.load();
    if ((filter != -1 && filter != channel) || channel < 1 || channel > 16 || note < 0 || note > 127)
        return;

    const auto bit = uint32_t { 1 } << (channel - 1);
    // The old mask shows whether this key was already down, so a repeated note-on counts once.
    // Channel 10 uses bit 9; the same note on two channels counts as two.
    if ((noteChannelMasks[(size_t) note].fetch_or (bit) & bit) == 0)
        displayExchange.heldNoteCount.fetch_add (1);

    if (velocity > 0.0f && ! isNonRealtime())
    {
        auto word = displayExchange.lastNoteWord.load();
        // The low seven bits hold the note and the bits above count notes, so repeating a note
        // still changes the word: from 60, note 64 gives 128 + 64 = 192. A failed exchange reloads
        // `word` and tries again.
        while (! displayExchange.lastNoteWord.compare_exchange_weak (word, ((word & ~0x7F) + 128) | note))
        {
        }
    }
    displayExchange.lastNote.store (note);
    displayExchange.lastVelocity.store (velocity);
}

void NodewharfAudioProcessor::handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float)
{
    // The channel filter is not consulted here, so a recorded key is released whatever the filter
    // now says. A release without a recorded press finds its bit clear and leaves the count alone.
    if (channel < 1 || channel > 16 || note < 0 || note > 127)
        return;
    const auto bit = uint32_t { 1 } << (channel - 1);
    if ((noteChannelMasks[(size_t) note].fetch_and (~bit) & bit) != 0)
        displayExchange.heldNoteCount.fetch_sub (1);
}

bool NodewharfAudioProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    if (layout.outputBuses.size() != 9 || layout.inputBuses.size() != getBusCount (true))
        return false;
    const auto mainOutput = layout.outputBuses[0].size();
    if (mainOutput < 1 || mainOutput > 2)
        return false;
    // The further outputs may be disabled, mono or stereo, whereas the main output needs at least
    // one channel.
    for (int bus = 1; bus < 9; ++bus)
        if (layout.outputBuses[bus].size() > 2)
            return false;

    if (layout.inputBuses.isEmpty())
        return true;
    // A single input bus is the instrument's sidechain, which may be disabled.
    if (layout.inputBuses.size() == 1)
        return layout.inputBuses[0].size() <= 2;
    const auto mainInput = layout.inputBuses[0].size();
    // The main input may not be wider than the main output: mono into stereo is accepted, stereo
    // into mono is refused.
    return mainInput >= 1 && mainInput <= 2 && mainInput <= mainOutput && layout.inputBuses[1].size() <= 2;
}

// clang-format off
bool NodewharfAudioProcessor::acceptsMidi() const { return true; }
bool NodewharfAudioProcessor::producesMidi() const { return true; }
bool NodewharfAudioProcessor::supportsMPE() const { return true; }
bool NodewharfAudioProcessor::isMidiEffect() const { return false; }
bool NodewharfAudioProcessor::hasEditor() const { return true; }
// Reports one fixed program, since some hosts cope badly with none; selecting or renaming it does
// nothing, and presets go through `loadPreset`.
int NodewharfAudioProcessor::getNumPrograms() { return 1; }
int NodewharfAudioProcessor::getCurrentProgram() { return 0; }
void NodewharfAudioProcessor::setCurrentProgram (int) {}
void NodewharfAudioProcessor::changeProgramName (int, const juce::String&) {}
// clang-format on

juce::AudioProcessorEditor* NodewharfAudioProcessor::createEditor()
{
    // The same object is passed twice, first as the processor and then as the `EditorPort`. The
    // caller takes ownership of the editor.
    return new NodewharfAudioProcessorEditor (*this, *this);
}
} // namespace nodewharf
