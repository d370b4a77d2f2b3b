#pragma once

#include "document/PatchDocument.h"
#include "engine/graph/BouncePadGesture.h"
#include "engine/graph/EngineDisplayExchange.h"
#include "engine/graph/GraphMidiControl.h"
#include "engine/midi/MpeSettings.h"
#include "engine/processor/MacroParameter.h"
#include "framework/lookandfeel/TorvelLookAndFeel.h"
#include "framework/notifications/PluginNotifications.h"
#include "framework/processor/TorvelParameterBool.h"
#include "framework/settings/GlobalSettings.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <optional>
#include <utility>

namespace nodewharf
{
/** Everything the editor window, the canvas, the module faces and the panels may use of the processor: the
    parts it owns that outlive every editor (document, MIDI control, display exchange, on-screen keyboard,
    host parameters, settings store), the live gestures into the engine, the interface flags and the product
    settings. Interface code takes an `EditorPort&` and never the processor, the engine or its programs; the
    processor provides the port for its whole life.

    Message thread unless a member says otherwise. Lock order: `getProcessorLock`, then the document's
    lock. */
class EditorPort
{
public:
    /** Interface flags (`getUiFlags`), saved with the processor's state under these names:
        "ModuleBrowserVisible", "SavedGroupsSelected", "KeyboardVisible", "MacroPanelVisible", "RadarEnabled",
        "SnapshotsSelected". */
    enum UiFlag
    {
        moduleBrowserVisible = 1,
        savedGroupsSelected = 2,
        keyboardVisible = 4,
        macroPanelVisible = 8,
        radarEnabled = 16,
        snapshotsSelected = 32
    };

    virtual ~EditorPort() = default;

    // Parts the panels share

    /** Any thread (the document locks itself). Panels copy its state and write only through its edits. */
    virtual PatchDocument& getDocument() noexcept = 0;
    /** MIDI learn: start, cancel and ask, under its own lock. */
    virtual GraphMidiControl& getMidiControl() noexcept = 0;
    /** Any thread. What the engine publishes for the interface, read by sequence counter; the canvas writes
        its visible-module table and the editor its attached flags. */
    virtual EngineDisplayExchange& getDisplayExchange() noexcept = 0;
    /** Any thread (it locks itself). The on-screen keyboard plays into it; the next block plays its notes. */
    virtual juce::MidiKeyboardState& getKeyboardState() noexcept = 0;
    /** Guards macro and snapshot updates; taken before the document's lock. */
    virtual juce::CriticalSection& getProcessorLock() noexcept = 0;
    /** The maker's folders and settings files; every access re-reads the file first. */
    virtual torvel::GlobalSettings& getSettings() noexcept = 0;
    /** The host parameter "Bypass": above 0.5 the patch plays. Set it inside a change gesture. */
    virtual torvel::TorvelParameterBool& getBypassParameter() noexcept = 0;
    /** Macro `index` (0..63) as the host sees it. */
    virtual MacroParameter& getMacroParameter (int index) noexcept = 0;
    /** The product's look-and-feel, which every window and panel uses; made with the processor, so it
        outlives every editor. */
    virtual torvel::TorvelLookAndFeel& getLookAndFeel() noexcept = 0;
    /** The news the top bar shows, fetched in the background once the processor is made. */
    virtual torvel::PluginNotifications& getNotifications() noexcept = 0;

    // Live gestures to the audio thread, addressed by module id and the instance token the face showed; each
    // takes the engine mutex, and a post for a module the engine does not play is dropped

    /** Starts (true) or stops (false) a sample player. */
    virtual void postByteValue (int32_t moduleId, bool play, std::optional<uint64_t> token) = 0;
    /** Resets a clocked module on the first sample of the next block. */
    virtual void postReset (int32_t moduleId, std::optional<uint64_t> token) = 0;
    /** Seeks a sample player to `x`, a fraction of the sample (clamped to 0..1; non-finite is dropped). */
    virtual void postUnitValue (int32_t moduleId, float x, std::optional<uint64_t> token) = 0;
    /** Excites spring `code` (0..5) of a spring reverb with strength `x` (clamped to 0..1). */
    virtual void postCodedValue (int32_t moduleId, uint32_t code, float x, std::optional<uint64_t> token) = 0;
    /** Triggers a drum (`value` non-zero: accented); dropped while the trigger queue is full. */
    virtual void postModuleTrigger (int32_t moduleId, uint8_t value, std::optional<uint64_t> token) = 0;
    /** Presses (true) or releases pad `pad` of a pads module, or button `pad` of a gate-buttons module;
        answers whether the module took it (a full press queue refuses a press). */
    virtual bool setPadGate (int32_t moduleId, int pad, bool pressed, std::optional<uint64_t> token) = 0;
    /** Hands a bounce pad the puck as the face moves or lets go of it; answers whether a bounce pad that
        is not bypassed took it. */
    virtual bool postBouncePadGesture (int32_t moduleId, uint64_t token,
                                       const BouncePadGesture::Record& gesture) = 0;

    // Interface flags, kept with the processor's state; a real change tells the host that state changed

    /** Any thread. The `UiFlag` bits. */
    virtual int getUiFlags() const noexcept = 0;
    virtual void setUiFlag (int bits, bool on) = 0;
    /** Any thread. */
    virtual bool areCablesLocked() const noexcept = 0;
    virtual void setCablesLocked (bool locked) = 0;
    /** Any thread. */
    virtual bool isSignalFlowEnabled() const noexcept = 0;
    virtual void setSignalFlowEnabled (bool enabled) = 0;
    /** Any thread. */
    virtual bool isSidechainFromMain() const noexcept = 0;
    virtual void setSidechainFromMain (bool fromMain) = 0;
    /** Any thread. Whether the canvas should fit the view once (after an "(Init)" preset); clears the request
        in the same exchange. */
    virtual bool takeZoomToFitPending() noexcept = 0;
    /** Delivers the processor's pending asynchronous update now (after a preset load). */
    virtual void deliverPendingUpdate() = 0;

    // MPE, wheels, tuning and tempo

    /** Any thread. The zone settings the engine plays with; `enabled` is MPE on. */
    virtual MpeZoneSettings getMpeZoneSettings() const noexcept = 0;
    virtual void setMpeZoneSettings (const MpeZoneSettings& settings) = 0;
    /** Any thread. The response settings, one for every instance in the process. */
    virtual MpeResponseSettings getMpeResponse() const noexcept = 0;
    virtual void setMpeResponse (const MpeResponseSettings& response) noexcept = 0;
    /** Writes the response settings to the settings store. */
    virtual void saveMpeResponseSettings() = 0;
    /** The on-screen wheels: modulation wheel 0..127, pitch wheel 0..16383 (8192 centre). */
    virtual void setWheelValue (bool isModWheel, int value) = 0;
    /** Any thread. Whether a tuning source is connected. */
    virtual bool hasMtsEspMaster() const noexcept = 0;
    /** The folder of the user's Scala tunings. */
    virtual juce::File getScalaFolder() const = 0;
    /** Any thread. The standalone program's tempo in beats per minute, or `defaultTempo` when none is set. */
    virtual double getStandaloneTempo (double defaultTempo) const noexcept = 0;
    /** Clamped to 20..300; saved 500 ms after the last change. */
    virtual void setStandaloneTempo (double bpm) = 0;

    // Snapshots, macros and the values the audio thread reported, under the processor's lock

    /** Recalls snapshot `index` for a request made against document `generation`; nothing when it is old.
        A request with module id 0 comes from no switch (the snapshot panel). */
    virtual void applySnapshotRequest (int index, int64_t generation,
                                       const SnapshotSwitchSource& request) = 0;
    /** Moves every macro whose host value is pending. */
    virtual void applyHostMacroValues() = 0;
    /** Hands the sequencers' step reports to the document. */
    virtual void applyModuleValueReports() = 0;
    /** Applies what MIDI, the host and the engine left pending, before a snapshot is stored. */
    virtual void flushPendingValues() = 0;
    /** Moves macro `index` (0..63) to `position` and tells the host. */
    virtual void setMacroValue (int index, double position) = 0;

    // Presets

    /** Loads a preset as one undoable step; "" or the reader's message. `warnings`, when given, receives the
        lines about modules outside their group and missing samples. */
    virtual juce::String loadPreset (const juce::File& file, juce::String* warnings = nullptr) = 0;
    /** Writes the patch to `file`, whole or not at all; "" or "The patch could not be saved: " and the
        system's reason. */
    virtual juce::String savePreset (const juce::File& file) = 0;
    /** Any thread. */
    virtual juce::String getCurrentPresetPath() const = 0;
    virtual void setCurrentPresetPath (const juce::String& path) = 0;
    /** The edition's presets root: the folder of banks that the preset box lists and presets go into. */
    virtual juce::File getPresetsFolder() = 0;
    /** The edition's factory bank, which the program carries and never changes; an empty File when this
        installation has none. */
    virtual juce::File getFactoryPresetsFolder() = 0;
    /** Any thread. Whether the patch changed since the current preset was loaded or saved, as the window last
        found it. */
    virtual bool isPresetModified() const noexcept = 0;
    virtual void setPresetModified (bool modified) noexcept = 0;

    // Product settings: the getters and setters that touch the store re-read its file first

    /** 0.65..1.5; NaN is ignored. In plug-in builds it also forgets the hosted window size. */
    virtual double getWindowScale() const noexcept = 0;
    virtual void setWindowScale (double scale) = 0;
    /** The plug-in editor's width and height; 0 x 0 for none. */
    virtual std::pair<int, int> getHostedWindowSize() const noexcept = 0;
    virtual void setHostedWindowSize (int width, int height) = 0;
    /** 0..2 */
    virtual int getTextSize() const noexcept = 0;
    virtual void setTextSize (int size) noexcept = 0;
    /** 0..2 */
    virtual int getToolboxSize() const noexcept = 0;
    virtual void setToolboxSize (int size) = 0;
    /** 0..2 */
    virtual int getRenderQuality() const noexcept = 0;
    virtual void setRenderQuality (int quality) = 0;
    /** 1..16, or -1 for every channel; setting it forgets the notes the on-screen keyboard holds. */
    virtual int getMidiChannel() const noexcept = 0;
    virtual void setMidiChannel (int channel) = 0;
    virtual void saveMidiChannelAndTextSize() = 0;
    /** The maker-wide "QS-AccelerateGUI" as read at construction. */
    virtual bool isGuiAccelerated() const noexcept = 0;
    virtual bool getMpeEnabledByDefault() = 0;
    virtual void setMpeEnabledByDefault (bool enabled) = 0;
    virtual bool getWiringSuggestions() = 0;
    virtual void setWiringSuggestions (bool enabled) = 0;
    /** 0 off, 1 descriptive, 2 hardware. */
    virtual int getPatchLabelsMode() = 0;
    virtual void setPatchLabelsMode (int mode) = 0;
    /** 0 ask, 1 always reconnect, 2 always leave disconnected. */
    virtual int getAutoPatchOnRemove() = 0;
    virtual void setAutoPatchOnRemove (int mode) = 0;
    /** 0 ask, 1 always add a delay, 2 always skip, 3 always connect with a delayed cable. */
    virtual int getFeedbackConnections() = 0;
    virtual void setFeedbackConnections (int mode) = 0;
};
} // namespace nodewharf
