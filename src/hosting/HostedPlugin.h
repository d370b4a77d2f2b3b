#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace nodewharf
{
struct HostCvAssignment;

/** One parameter of a hosted plug-in as the parameter table and the CV assignments see it. */
struct HostedParameterInfo
{
    /** The instance's parameter id. */
    juce::String id;
    /** At most 256 characters; "Parameter n" (1-based) when the plug-in gives none. */
    juce::String name;
    /** A CV input may drive it. */
    bool assignable = false;
};

/** One entry of a hosted plug-in's parameter index. */
struct HostedParameterSlot
{
    /** Position in the instance's parameter array; negative when the parameter cannot be assigned. */
    int index = -1;
    /** 2 for a boolean parameter, the step count of a discrete one, 0 for a continuous one. */
    int steps = 0;
};

/** What a hosted plug-in's editor last reported about its size. */
struct HostedEditorSize
{
    /** Natural editor size in pixels; 0 or less when no editor is open. */
    int width = 0, height = 0;
    /** The editor reported a scale factor together with its size. */
    bool hasScaleFactor = false;
    /** That factor; a value not above 0 counts as 1. */
    float scaleFactor = 1.0f;
};

/** The saved state of a hosted plug-in as the patch writer receives it. */
struct SavedPluginState
{
    /** The plug-in's state in JUCE's Base64 form; empty when it has none. */
    juce::String stateText;
    /** Hosted parameter id to normalised value 0..1. */
    std::map<juce::String, float> parameterValues;
};

/** Number of CV inputs of a Host module that can drive parameters (inputs 6 to 13). */
constexpr int hostCvSlotCount = 8;

/** The CV edits of a Host module for one block, read at the block's last sample. */
struct HostCvEdits
{
    /** The module's map from parameter id to CV input; owned by the module record. */
    const std::map<juce::String, HostCvAssignment>* assignments = nullptr;
    /** Bit n: CV input n carries a value in this block. */
    uint32_t activeSlots = 0;
    /** The value of each CV input. */
    std::array<float, hostCvSlotCount> values {};
};

/** One plug-in of another maker placed in a patch by a Host module (VST3 or VST2). It keeps what the patch
    says about the plug-in (description, saved state, saved parameter values) and, while at least one engine
    runtime uses it, a live instance that it loads and prepares on the message thread, feeds on the audio
    thread and finally releases, capturing its state first.

    Shared: the module record and every runtime that plays it hold it by `std::shared_ptr`; always made with
    `std::make_shared`. Locks, in the order they are taken: `loadMutex`, the instance's callback lock,
    `stateMutex`. The audio thread takes neither mutex: it try-locks the callback lock (blocking offline) and
    plays silence, or for an effect its dry input, while the instance is busy. Every object of the
    plug-in's code (instance, format manager, timers) is deleted on the message thread. */
class HostedPlugin : public juce::AudioProcessorListener, public std::enable_shared_from_this<HostedPlugin>
{
public:
    class StateRefreshTimer;
    class LegacyCvTimer;

    /** How long an offline render waits for a load before it gives up. */
    static constexpr std::chrono::milliseconds offlineLoadLimit { 60000 };

    /** Any thread. A plug-in that is not loaded yet, from the patch's description, state text and parameter
        values (id to 0..1). */
    HostedPlugin (juce::PluginDescription description, juce::String savedStateText = {},
                  std::map<juce::String, float> savedParameterValues = {});
    ~HostedPlugin() override;

    HostedPlugin (const HostedPlugin&) = delete;
    HostedPlugin& operator= (const HostedPlugin&) = delete;

    // The road of a load: the compile step, the message thread, the audio thread.

    /** Compile step, once for every runtime state that plays this plug-in. */
    void acquireForRuntime();

    /** Compile step, after the runtime is built. Prepares a live instance again for a new rate (or always
        with `force`), or posts a load to the message thread when there is none. */
    void requestPluginLoad (double sampleRate, bool force);

    /** Message thread. The posted load: finds the plug-in in the user's library and creates the instance. */
    void runPluginLoad();

    /** Message thread. Takes a created instance (or the error of a failed creation), restores the saved
        state, prepares it, lists its parameters and publishes it to the audio thread. */
    void completeLoad (std::unique_ptr<juce::AudioPluginInstance> created, const juce::String& error);

    /** The engine, before rendering offline. Returns at once with a published instance; on the message
        thread runs the load itself; elsewhere waits at most `limit` for a running load. A load that outlived
        a wait is not waited for again until a new load is requested. */
    void waitForLoadOffline (std::chrono::milliseconds limit = offlineLoadLimit);

    /** Any thread, once for every runtime state that acquired the plug-in, when that state goes. The last
        release captures the state and releases the instance; from a thread other than the message thread it
        is posted to the message thread. */
    void releaseFromRuntime();

    /** Engine reset. Resets the published instance under its callback lock. */
    void resetInstance();

    // What the interface and the document read.

    /** Message thread. The plug-in's status as the Host module shows it. */
    juce::String getStatusText() const;

    /** Any thread. The state to store: captured afresh when the instance is live and its format allows it
        from this thread, else the last capture with the parameter values changed since. */
    SavedPluginState getSavedState();

    /** Any thread. A new, unloaded plug-in of the same description and the current saved state. */
    std::shared_ptr<HostedPlugin> cloneForDocument();

    /** Any thread. The plug-in as the patch names it; never changes. */
    const juce::PluginDescription& getDescription() const noexcept { return description; }

    /** Message thread. The parameters of the published instance, in its order; empty while none is. */
    std::vector<HostedParameterInfo> getParameterList() const;

    /** Any thread. An instance is published and `parameterId` names one of its assignable parameters. */
    bool isParameterAssignable (const juce::String& parameterId) const;

    /** Message thread. The editor of the published instance (its own, or a generic one when it has none),
        which reports its natural size here and calls `onSizeChanged` when that changed; null without a
        published instance, while another editor of it is open, or when the plug-in fails to make one (its
        status then tells why). */
    std::unique_ptr<juce::Component> createEditorComponent (std::function<void()> onSizeChanged);

    /** Any thread. The size and scale factor the editor last reported. */
    HostedEditorSize getEditorSize() const noexcept;

    /** Message thread (the editor). Stores what the editor reports about its size. */
    void setEditorSize (const HostedEditorSize& size) noexcept;

    /** Any thread. Raised by every change the plug-in reports about its state or parameters. */
    uint64_t getStateChangeCount() const noexcept { return stateChangeCounter.load(); }

    /** Any thread. Whether the audio thread may use an instance now. */
    bool isInstancePublished() const noexcept { return publishedInstance.load() != nullptr; }

    /** Any thread. The published instance, to compare by identity only; null while none is. */
    const juce::AudioPluginInstance* getPublishedInstance() const noexcept
    {
        return publishedInstance.load();
    }

    /** Message thread. The published instance's second input bus has channels. */
    bool hasSidechainInput() const;

    /** Any thread. The latency the instance last reported, in samples. */
    int getLatencySamples() const noexcept { return latencySamples.load(); }

    /** Any thread (the processor's timer). Takes the request to tell the host that the plug-in's state
        changed: raised by the first capture after a saved state was served with amendments. */
    bool takeHostNotifyPending() noexcept { return hostNotifyPending.exchange (false); }

    // The audio thread.

    /** Audio thread. Runs one block of 1..64 samples of `io` (channels 0-1 main input and output, 2-3 the
        sidechain input when present) with `midi` (in and out) through the instance. Real time under a
        try-lock: false, with an instrument's block silent and an effect's input unchanged, when the
        instance is busy. Silence and no MIDI without a published instance, for another block length, or
        when the plug-in throws, which stops it until it is loaded again. */
    bool processBlock (juce::AudioBuffer<float>& io, juce::MidiBuffer& midi, juce::AudioPlayHead* playHead,
                       bool offline, const HostCvEdits* cvEdits) noexcept;

    // Listener callbacks: any thread of the plug-in; they touch only atomics.

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override;

private:
    struct CaptureResult
    {
        juce::String stateText;
        /** False only when a capture that may not wait found the instance busy. */
        bool captured = false;
    };

    /** The last reported value of each VST3 parameter: low 32 bits the float's bits, high 32 bits a count
        of reports; 0 for a parameter that never reported. */
    struct ParameterWords
    {
        explicit ParameterWords (int n);
        const int count;
        const std::unique_ptr<std::atomic<uint64_t>[]> words;
    };

    bool isVst3() const noexcept;
    bool isVst2() const noexcept;

    /** Caller holds `loadMutex`. Prepares `instance` at `rate` under its callback lock; the error text, or
        empty on success. */
    juce::String preparePlugin (double rate);

    /** Reads the instance's state into the saved state, with the parameter words as they stand; VST2 under
        the callback lock, waiting for it only when `blocking`. */
    CaptureResult captureState (const std::shared_ptr<juce::AudioPluginInstance>& plugin,
                                const std::shared_ptr<ParameterWords>& reported, bool blocking);

    /** Caller holds `loadMutex`. Rebuilds the parameter list and index from the instance. */
    void buildParameterList();

    /** Caller holds `loadMutex`. Drops the instance, its timers and parameter words. */
    void dropInstance();

    /** Audio thread, with the callback lock held. */
    void applyCvParameterEdits (juce::AudioPluginInstance& plugin, const HostCvEdits& edits,
                                bool offline) noexcept;

    /** Message thread, from the state refresh timer: captures when the state changed since the last
        capture. */
    void refreshStateIfChanged();

    /** Message thread, from the legacy timer: applies the VST2 edits the audio thread left pending. */
    void applyDeferredEdits (LegacyCvTimer& timer);

    const juce::PluginDescription description;

    mutable std::mutex loadMutex;
    mutable std::mutex stateMutex;

    std::shared_ptr<juce::AudioPluginInstance> instance;
    std::shared_ptr<juce::AudioPluginFormatManager> formatManager;
    std::vector<HostedParameterInfo> parameterList;
    std::map<juce::String, HostedParameterSlot> parameterIndex;
    std::shared_ptr<LegacyCvTimer> legacyCvTimer;
    juce::AudioBuffer<float> workBuffer;
    std::atomic<bool> processingStopped { false };
    std::atomic<juce::AudioPluginInstance*> publishedInstance { nullptr };
    int sidechainChannels = 0;
    std::atomic<int> latencySamples { 0 };
    /** Width in the high, height in the low 32 bits. */
    std::atomic<uint64_t> editorSize { 0 };
    /** Bit 32: a scale factor was reported; low 32 bits: its float bits. */
    std::atomic<uint64_t> editorScale { 0 };

    juce::String savedStateText;
    std::map<juce::String, float> savedParameterValues;
    std::shared_ptr<ParameterWords> parameterWords;
    std::vector<uint64_t> capturedParameterWords;
    bool stateAmended = false;
    std::atomic<bool> hostNotifyPending { false };
    juce::String statusError;
    std::atomic<uint64_t> stateChangeCounter { 0 };
    uint64_t capturedStateCounter = 0;
    std::shared_ptr<StateRefreshTimer> stateRefreshTimer;
    /** Message thread. The editor made last, while it exists; a generic editor is no active editor. */
    juce::Component::SafePointer<juce::Component> openEditor;

    std::condition_variable loadCondition;
    bool loading = false;
    bool loadStarted = false;
    bool loadTimedOut = false;
    int runtimeUsers = 0;
    std::atomic<bool> shutdownRequested { false };
    double preparedSampleRate = 0.0;
    double requestedSampleRate = 44100.0;
};

/** What fills each hosted plug-in's format manager. */
using HostedFormatInstaller = std::function<void (juce::AudioPluginFormatManager&)>;

/** Start-up, before any plug-in loads. Replaces the formats that hosted plug-ins are loaded through (JUCE's
    VST and VST3 formats); an empty function restores those. Tests install formats of their own. */
void setHostedPluginFormats (HostedFormatInstaller installer);
} // namespace nodewharf
