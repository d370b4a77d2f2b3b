#pragma once

#include "document/PatchDocument.h"
#include "engine/graph/EngineDisplayExchange.h"
#include "engine/graph/GraphEngine.h"
#include "engine/graph/GraphMidiControl.h"
#include "engine/midi/MpeSettings.h"
#include "engine/processor/EditorPort.h"
#include "engine/processor/MacroParameter.h"
#include "framework/processor/TorvelParameterBool.h"
#include "framework/processor/TorvelProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

namespace nodewharf
{
/** The one object a host, or the standalone program's holder, creates for an instance: it owns the patch
    document, the engine and everything that joins them (the "Bypass" parameter and 64 macro parameters, the
    display exchange, the interface flags that outlive editors), answers the host's processing and state
    calls, and drains on its message-thread timer what the audio thread leaves for the document. The same
    class serves both editions. Its editors reach it only as an `EditorPort`.

    Threads: construction, destruction, the timers, the asynchronous update and every setter run on the
    message thread; block processing on the audio thread, which shares only atomics with the rest. Lock
    order: `processorLock`, then the document's lock. */
class NodewharfAudioProcessor : public torvel::TorvelProcessor,
                                public juce::MultiTimer,
                                public juce::AsyncUpdater,
                                public juce::MidiKeyboardState::Listener,
                                public EditorPort
{
public:
    /** The 33 ms timer that drains the audio thread's hand-overs ("SQN"). */
    static constexpr int interfaceTimerId = 0x53514E;
    /** The timer that saves a changed standalone tempo 500 ms after its last change ("BPM"). */
    static constexpr int tempoTimerId = 0x42504D;

    /** Any thread the host creates plug-ins on; that thread compiles the first program. Loads the preset file
        at `presetPath`, or the factory "(Init)" preset when it is empty; a preset that cannot be read leaves
        the edition's default patch. */
    explicit NodewharfAudioProcessor (const juce::String& presetPath = {});
    ~NodewharfAudioProcessor() override;

    // juce::AudioProcessor

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    /** Audio thread. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    /** Audio thread. Renders the engine but outputs silence (instrument) or the dry input (effect). */
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool supportsMPE() const override;
    bool isMidiEffect() const override;
    void reset() override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    /** Any thread the host calls it on. Flushes pending values on the message thread only. */
    void getStateInformation (juce::MemoryBlock& destination) override;
    /** Any thread the host calls it on. Invalid data or a patch that fails to read changes nothing. */
    void setStateInformation (const void* data, int sizeInBytes) override;
    /** As `setStateInformation`, for callers that report a refusal: true when the state was taken, false
        when it was refused and nothing changed. */
    bool restoreState (const void* data, int sizeInBytes);
    void numChannelsChanged() override;
    bool isBusesLayoutSupported (const BusesLayout& layout) const override;

    // State and presets

    /** Any thread; allocates. Reads a patch file into `state`, relative paths resolving against its folder.
        "" on success, else "The patch file is too large.", or "This patch could not be read." followed by
        why (the file's or the text reader's reason), or the patch reader's own message. */
    static juce::String readPatchFile (const juce::File& file, DocumentState& state);
    /** Message thread. Loads a preset as one undoable step; on success `warnings`, when given, receives the
        lines about modules outside their group and missing samples. "" or the reader's message, changing
        nothing then. */
    juce::String loadPreset (const juce::File& file, juce::String* warnings = nullptr) override;
    /** Message thread. Writes the patch to `file`, whole or not at all; "" or "The patch could not be saved: "
        and the system's reason ("No space left on device."). The current preset path is left to the
        caller. */
    juce::String savePreset (const juce::File& file) override;
    /** Any thread. The document's preset path, which undo and redo restore with the patch. */
    juce::String getCurrentPresetPath() const override;
    /** Message thread. Names the preset the patch now is, without an undo step. */
    void setCurrentPresetPath (const juce::String& path) override;
    /** Message thread. */
    juce::File getPresetsFolder() override;
    juce::File getFactoryPresetsFolder() override;
    /** Any thread. */
    bool isPresetModified() const noexcept override { return presetModified.load(); }
    void setPresetModified (bool modified) noexcept override { presetModified.store (modified); }

    // Interface flags and the hand-over between the audio thread and the document

    /** Message thread. Sets or clears `bits` of the interface flags; a real change tells the host that state
        changed. */
    void setUiFlag (int bits, bool on) override;
    /** Any thread. */
    int getUiFlags() const noexcept override { return uiFlags.load(); }
    void setCablesLocked (bool locked) override;
    bool areCablesLocked() const noexcept override { return cablesLocked.load(); }
    void setSignalFlowEnabled (bool enabled) override;
    bool isSignalFlowEnabled() const noexcept override { return signalFlowEnabled.load(); }
    void setSidechainFromMain (bool fromMain) override;
    bool isSidechainFromMain() const noexcept override { return sidechainFromMain.load(); }
    /** Any thread. The canvas should fit the view once, after an "(Init)" preset. */
    bool isZoomToFitPending() const noexcept { return zoomToFitPending.load(); }
    void clearZoomToFitPending() noexcept { zoomToFitPending.store (false); }
    bool takeZoomToFitPending() noexcept override { return zoomToFitPending.exchange (false); }
    /** Message thread. */
    void deliverPendingUpdate() override { handleUpdateNowIfNeeded(); }
    /** Message thread. New MPE zones; a real change tells the host that state changed. */
    void setMpeZoneSettings (const MpeZoneSettings& settings) override;
    /** Any thread. */
    MpeZoneSettings getMpeZoneSettings() const noexcept override;
    /** Message thread: the on-screen wheels. Modulation wheel 0..127, pitch wheel 0..16383 (8192 centre). */
    void setWheelValue (bool isModWheel, int value) override;

    /** Message thread. Recalls the snapshot that a module asked for on the audio thread, when its request is
        new, for the document generation that is live, not the current snapshot, and audio is running. */
    void pollSnapshotRequest();
    /** Message thread, or the offline rendering thread. Recalls snapshot `index` for a module's request made
        against document `generation`; nothing when the generation is old. */
    void applySnapshotRequest (int index, int64_t generation, const SnapshotSwitchSource& request) override;
    /** Message thread. Hands the sequencers' step reports to the document. */
    void applyModuleValueReports() override;
    /** Message thread, or the offline rendering thread. Moves every macro whose host value is pending. */
    void applyHostMacroValues() override;
    /** Message thread. Lets every macro parameter take over its macro; tells the host when what it shows
        changed. */
    void refreshMacroParameters();
    /** Message thread. Applies what MIDI, the host and the engine left pending, before state is stored. */
    void flushPendingValues() override;
    /** Message thread. Moves macro `index` (0..63) to `position` and tells the host. */
    void setMacroValue (int index, double position) override;

    // Product settings (each getter and setter re-reads the product file first)

    /** Reads the five sensitivities and the strike and lift controllers into the process-wide MPE response
        settings; the first constructor in the process does it. */
    static void readMpeResponseSettings (torvel::GlobalSettings& settings);
    void saveMpeResponseSettings() override;
    /** Process-wide MPE response settings, used by every instance's audio thread. */
    static MpeResponseSettings getMpeResponseSettings() noexcept;
    static void setMpeResponseSettings (const MpeResponseSettings& settings) noexcept;
    MpeResponseSettings getMpeResponse() const noexcept override { return getMpeResponseSettings(); }
    void setMpeResponse (const MpeResponseSettings& response) noexcept override
    {
        setMpeResponseSettings (response);
    }
    void saveStandaloneTempo();
    /** Beats per minute, clamped to 20..300; saved 500 ms after the last change. */
    void setStandaloneTempo (double bpm) override;
    /** The saved standalone tempo, or `defaultTempo` when none is set. */
    double getStandaloneTempo (double defaultTempo) const noexcept override;
    /** 0.65..1.5; NaN is ignored. In plug-in builds it also forgets the editor's size. */
    void setWindowScale (double scale) override;
    double getWindowScale() const noexcept override { return windowScale; }
    void setHostedWindowSize (int width, int height) override;
    std::pair<int, int> getHostedWindowSize() const noexcept override { return hostedWindowSize; }
    /** 0..2 */
    void setToolboxSize (int size) override;
    int getToolboxSize() const noexcept override { return toolboxSize; }
    /** 0..2 */
    void setTextSize (int size) noexcept override { textSize = juce::jlimit (0, 2, size); }
    int getTextSize() const noexcept override { return textSize; }
    /** 0..2; any other value gives 1. */
    void setRenderQuality (int quality) override;
    int getRenderQuality() const noexcept override { return renderQuality.load(); }
    /** 1..16, or -1 for every channel; forgets the notes the on-screen keyboard holds. */
    void setMidiChannel (int channel) override;
    int getMidiChannel() const noexcept override { return midiChannelFilter.load(); }
    void saveMidiChannelAndTextSize() override;
    void setMpeEnabledByDefault (bool enabled) override;
    bool getMpeEnabledByDefault() override;
    void setWiringSuggestions (bool enabled) override;
    bool getWiringSuggestions() override;
    /** 0 off, 1 descriptive, 2 hardware. */
    void setPatchLabelsMode (int mode) override;
    int getPatchLabelsMode() override;
    /** 0..2 */
    void setAutoPatchOnRemove (int mode) override;
    int getAutoPatchOnRemove() override;
    /** 0..3 */
    void setFeedbackConnections (int mode) override;
    int getFeedbackConnections() override;
    /** The folder of the user's Scala tunings; the factory tunings are copied into it at construction. */
    juce::File getScalaFolder() const override;
    /** Any thread. */
    bool hasMtsEspMaster() const noexcept override { return engine.hasTuningSource(); }
    bool isGuiAccelerated() const noexcept override { return accelerateGui; }

    // Live gestures, forwarded to the engine's mailboxes (message thread; each takes the engine mutex)

    void postByteValue (int32_t moduleId, bool play, std::optional<uint64_t> token) override;
    void postReset (int32_t moduleId, std::optional<uint64_t> token) override;
    void postUnitValue (int32_t moduleId, float x, std::optional<uint64_t> token) override;
    void postCodedValue (int32_t moduleId, uint32_t code, float x, std::optional<uint64_t> token) override;
    void postModuleTrigger (int32_t moduleId, uint8_t value, std::optional<uint64_t> token) override;
    bool setPadGate (int32_t moduleId, int pad, bool pressed, std::optional<uint64_t> token) override;
    bool postBouncePadGesture (int32_t moduleId, uint64_t token,
                               const BouncePadGesture::Record& gesture) override;

    // Owned parts

    PatchDocument& getDocument() noexcept override { return document; }
    GraphMidiControl& getMidiControl() noexcept override { return midiControl; }
    GraphEngine& getEngine() noexcept { return engine; }
    EngineDisplayExchange& getDisplayExchange() noexcept override { return displayExchange; }
    juce::MidiKeyboardState& getKeyboardState() noexcept override { return keyboardState; }
    torvel::TorvelParameterBool& getBypassParameter() noexcept override { return *bypassParameter; }
    MacroParameter& getMacroParameter (int index) noexcept override
    {
        return *macroParameters[(size_t) index];
    }
    juce::CriticalSection& getProcessorLock() noexcept override { return processorLock; }
    torvel::GlobalSettings& getSettings() noexcept override { return settings; }
    torvel::TorvelLookAndFeel& getLookAndFeel() noexcept override { return *lookAndFeel; }
    torvel::PluginNotifications& getNotifications() noexcept override { return notifications; }
    /** Any thread. Bit c - 1 of entry n while the on-screen keyboard holds note n on channel c. */
    uint32_t getNoteChannelMask (int note) const noexcept { return noteChannelMasks[(size_t) note].load(); }

    /** Guards macro and snapshot updates against each other; taken before the document lock. */
    juce::CriticalSection processorLock;

private:
    // Message thread.
    void timerCallback (int timerId) override;
    void handleAsyncUpdate() override;
    // Under the keyboard state's lock, on whichever thread feeds it.
    void handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float velocity) override;

    static BusesProperties makeBusesProperties();
    static GraphMidiControl::DocumentEdits makeDocumentEdits (PatchDocument& document);
    bool isStandalone() const noexcept;
    void markStateChanged();
    void readGlobalSettings();
    void copyFactoryTunings();
    void createParameters();
    void loadInitialPreset (const juce::String& presetPath);

    void processBlockInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool bypassed);
    void publishWheels (const juce::MidiBuffer& midi, const MpeZoneSettings& zones);
    void refreshLatency (bool fromTimer);
    void clearHeldKeys() noexcept;
    void snapBypassRamp() noexcept;
    float bypassTarget() const noexcept;

    std::atomic<bool> sidechainFromMain { false };
    PatchDocument document;
    GraphMidiControl midiControl;
    EngineDisplayExchange displayExchange;
    torvel::PluginNotifications notifications;
    torvel::TorvelParameterBool* bypassParameter = nullptr;
    std::atomic<bool> zoomToFitPending { false };
    int textSize = 0;
    std::array<MacroParameter*, macroSlotCount> macroParameters {};
    int toolboxSize = 0;
    std::pair<int, int> hostedWindowSize { 0, 0 };
    std::atomic<double> standaloneTempo { 0.0 };
    std::atomic<bool> processedSinceRelease { false };
    std::atomic<bool> keepEngineOnRelease { false };
    std::atomic<bool> wasSuspended { false };
    std::atomic<bool> stateChanged { false };
    /** Set by a restored state; the asynchronous update tells the host the restored Bypass value. */
    std::atomic<bool> bypassRestored { false };
    std::atomic<bool> cablesLocked { false };
    std::atomic<bool> signalFlowEnabled { false };
    std::atomic<bool> presetModified { false };
    bool keyboardShownByDefault = false;
    std::atomic<int> uiFlags { moduleBrowserVisible | radarEnabled };
    juce::MidiKeyboardState keyboardState;
    juce::MidiBuffer keyboardScratch;
    juce::MidiBuffer engineMidiOut;
    std::array<std::atomic<uint32_t>, 128> noteChannelMasks {};
    std::atomic<int> midiChannelFilter { -1 };
    std::atomic<int> renderQuality { 1 };
    /** The product's look-and-feel (a `NodewharfLookAndFeel`), gone after the engine. */
    std::unique_ptr<torvel::TorvelLookAndFeel> lookAndFeel;
    GraphEngine engine;

    /** A snapshot recall asked for on the audio thread: word 0 module id << 32 | value << 16 | index, word 1
        the document generation, word 2 the module's instance token; odd `sequence` while written. */
    struct SnapshotRequestSlot
    {
        std::atomic<uint32_t> sequence { 0 };
        std::array<std::atomic<uint64_t>, 3> words {};
        /** Message thread: the sequence last taken. */
        uint32_t lastTaken = 0;
    };
    SnapshotRequestSlot snapshotRequest;
    juce::LinearSmoothedValue<float> bypassRamp;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NodewharfAudioProcessor)
};
} // namespace nodewharf
