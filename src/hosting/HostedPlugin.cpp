/*
 * Carries a hosted plug-in from a load request to its release. A request prepares the live
 * instance again or posts a load to the message thread, where the instance is created, given its
 * saved state, prepared, listed and only then published through an atomic pointer. loadMutex
 * guards the instance and the load flags, stateMutex the saved state, and the two are taken in
 * that order. Captures copy the plug-in's state into the saved text, which outlives the instance,
 * so a later load restores it. Each acquire needs one release, and the last release captures and
 * drops the instance.
 */
#include "hosting/HostedPlugin.h"

#include "hosting/HostNativeWindows.h"
#include "hosting/HostedPluginTimers.h"
#include "hosting/MessageThreadDeleter.h"
#include "hosting/PluginBuses.h"
#include "hosting/PluginLibrary.h"
#include "hosting/RetiredPluginInstances.h"

#include <algorithm>
#include <cstring>

namespace nodewharf
{
namespace
{
const juce::String vst3FormatName ("VST3");
const juce::String vst2FormatName ("VST");

/** The block size every hosted instance is created and prepared with. */
constexpr int pluginBlockSize = 64;
// A parameter with a longer id is still listed, but it is not assignable and its reported value is
// not added to a saved state.
constexpr int maxParameterIdLength = 1024;
constexpr int maxParameterNameLength = 256;
/** The largest byte count a saved state text may give. */
constexpr juce::int64 maxStateBytes = 268435455;
/** The high 16 bits of a parameter category that marks a meter. */
constexpr int meterCategoryGroup = 2;

// The first character doubles as the separator after the byte count. The count holds digits only,
// so the first "." in the text is the separator and later ones are data.
const juce::String base64Alphabet (".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+");

struct FormatSlot
{
    std::mutex mutex;
    HostedFormatInstaller installer;
};

// A function-local static is built on first use, under the language's own thread-safe
// initialisation, so an installer can be set at any point of start-up.
FormatSlot& formatSlot()
{
    static FormatSlot slot;
    return slot;
}

std::shared_ptr<juce::AudioPluginFormatManager> makeFormatManager()
{
    HostedFormatInstaller installer;
    {
        // The installer is copied under the lock and run after it is released, so one that itself
        // calls setHostedPluginFormats does not deadlock on this mutex.
        auto& slot = formatSlot();
        const std::lock_guard<std::mutex> lock (slot.mutex);
        installer = slot.installer;
    }
    auto manager = makeMessageThreadShared<juce::AudioPluginFormatManager>();
    if (installer)
        installer (*manager);
    else
        manager->addDefaultFormats();
    return manager;
}

// Asking does not create a message manager; while none exists, no thread counts as the message
// thread.
bool onMessageThread()
{
    const auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    return manager != nullptr && manager->isThisTheMessageThread();
}

// An exception with an empty message gets the fallback, because preparePlugin's callers read an
// empty text as success.
juce::String exceptionText (const std::exception& e, const juce::String& fallback)
{
    const auto text = juce::String (e.what());
    return text.isNotEmpty() ? text : fallback;
}

/** JUCE's Base64 form, checked before it is decoded: the byte count (at most 268435455), ".", then exactly
    the characters that many bytes take, all of JUCE's alphabet. */
std::optional<juce::MemoryBlock> decodeStateText (const juce::String& text)
{
    const auto dot = text.indexOfChar ('.');
    const auto count = text.substring (0, dot);
    // A missing dot gives -1 and a leading one 0, and both are refused. At most nine digits are
    // let through, enough for the largest allowed count.
    if (dot <= 0 || dot > 9 || ! count.containsOnly ("0123456789"))
        return std::nullopt;
    const auto bytes = count.getLargeIntValue();
    const auto body = text.substring (dot + 1);
    // Rounds the bits up to whole 6-bit characters: 4 bytes are 32 bits, (32 + 5) / 6 = 6
    // characters, so "4." must be followed by exactly six. "0." with nothing after it passes and
    // gives an empty block. At the size limit the bit count is 2147483640, which still fits a
    // signed 32-bit integer.
    if (bytes > maxStateBytes || body.length() != (bytes * 8 + 5) / 6 || ! body.containsOnly (base64Alphabet))
        return std::nullopt;

    juce::MemoryBlock block;
    if (! block.fromBase64Encoding (text))
        return std::nullopt;
    return block;
}
} // namespace

HostedPlugin::ParameterWords::ParameterWords (int n)
    : count (n)
    , words (std::make_unique<std::atomic<uint64_t>[]> ((size_t) n))
{
    // Zero stands for "never reported", and getSavedState skips such words.
    for (int i = 0; i < n; ++i)
        words[(size_t) i].store (0);
}

// Only stores what the patch says. The state text is not checked until completeLoad is about to
// hand it to an instance.
HostedPlugin::HostedPlugin (juce::PluginDescription d, juce::String stateText,
                            std::map<juce::String, float> parameterValues)
    : description (std::move (d))
    , savedStateText (std::move (stateText))
    , savedParameterValues (std::move (parameterValues))
{
}

// The instance keeps a plain pointer to its listener and may live on through another shared owner,
// so this object has to be taken off its list first.
HostedPlugin::~HostedPlugin()
{
    if (instance != nullptr)
        instance->removeListener (this);
}

bool HostedPlugin::isVst3() const noexcept
{
    return description.pluginFormatName == vst3FormatName;
}

bool HostedPlugin::isVst2() const noexcept
{
    return description.pluginFormatName == vst2FormatName;
}

// Clearing the flag lets a load that was still pending when the previous last user left go on for
// the new one.
void HostedPlugin::acquireForRuntime()
{
    const std::lock_guard<std::mutex> lock (loadMutex);
    ++runtimeUsers;
    shutdownRequested.store (false);
}

void HostedPlugin::requestPluginLoad (double sampleRate, bool force)
{
    const std::lock_guard<std::mutex> lock (loadMutex);
    // Stored even when a load is already running, since completeLoad prepares with the latest
    // request: if 48000 is asked for during a load begun at 44100, the instance is prepared at
    // 48000.
    requestedSampleRate = sampleRate;
    shutdownRequested.store (false);
    if (loading || (! force && preparedSampleRate == sampleRate))
        return;

    if (instance != nullptr)
    {
        // The pointer is withdrawn before the instance is touched and comes back only after a
        // successful preparation; after a failure the instance is kept but stays unpublished.
        publishedInstance.store (nullptr);
        statusError = preparePlugin (sampleRate);
        if (statusError.isEmpty())
            publishedInstance.store (instance.get());
        return;
    }

    loading = true;
    loadStarted = false;
    loadTimedOut = false;
    statusError.clear();
    // The posted call owns a reference, so the object outlives its wait in the message queue. If
    // posting fails, loading must be cleared, or later requests would all return early on it.
    auto self = shared_from_this();
    if (! juce::MessageManager::callAsync ([self] { self->runPluginLoad(); }))
    {
        loading = false;
        statusError = "Could not schedule plugin loading.";
    }
}

void HostedPlugin::runPluginLoad()
{
    double rate = 0.0;
    std::shared_ptr<juce::AudioPluginFormatManager> formats;
    {
        const std::lock_guard<std::mutex> lock (loadMutex);
        // Both the posted message and waitForLoadOffline can get here for the same load;
        // loadStarted turns the second call into a no-op.
        if (! loading || loadStarted)
            return;
        if (shutdownRequested.load())
        {
            loading = false;
            loadCondition.notify_all();
            return;
        }
        loadStarted = true;
        rate = requestedSampleRate;
        if (formatManager == nullptr)
            formatManager = makeFormatManager();
        // The rate and the format manager are copied under the lock because creation runs without
        // it, which keeps status and parameter queries from blocking on a slow plug-in.
        formats = formatManager;
    }

    // The patch's description serves only to look the plug-in up; the instance is created from the
    // library's entry.
    const auto entry = findInPluginLibrary (description);
    if (! entry.has_value())
    {
        completeLoad (nullptr, "The plugin is not in the plugin library. Scan for it to load it.");
        return;
    }

    // Before the first plug-in can set an X error handler of its own.
    hostNative::keepProgramErrorHandler();
    auto self = shared_from_this();
    std::unique_ptr<juce::AudioPluginInstance> created;
    juce::String error;
    try
    {
        for (auto* format : formats->getFormats())
        {
            if (format->getName() != entry->pluginFormatName
                || ! format->requiresUnblockedMessageThreadDuringCreation (*entry))
                continue;
            // Such a format needs the message loop to keep running while it creates, so this
            // function returns with loading still true and completeLoad ends the load later.
            formats->createPluginInstanceAsync (
                *entry, rate, pluginBlockSize,
                [self] (std::unique_ptr<juce::AudioPluginInstance> made, const juce::String& madeError)
                {
                    if (onMessageThread())
                    {
                        self->completeLoad (std::move (made), madeError);
                        return;
                    }
                    // callAsync takes a std::function, whose target must be copyable, so the
                    // move-only pointer travels inside a shared holder.
                    auto holder =
                        std::make_shared<std::unique_ptr<juce::AudioPluginInstance>> (std::move (made));
                    juce::MessageManager::callAsync (
                        [self, holder, madeError] { self->completeLoad (std::move (*holder), madeError); });
                });
            return;
        }
        created = formats->createPluginInstance (*entry, rate, pluginBlockSize, error);
    }
    catch (const std::exception& e)
    {
        created.reset();
        error = exceptionText (e, "The plugin failed while loading.");
    }
    catch (...)
    {
        created.reset();
        error = "The plugin failed while loading.";
    }
    // Failed creations come through here too, so loading is cleared and waiters are woken on every
    // synchronous path.
    completeLoad (std::move (created), error);
}

void HostedPlugin::completeLoad (std::unique_ptr<juce::AudioPluginInstance> created,
                                 const juce::String& error)
{
    const std::lock_guard<std::mutex> lock (loadMutex);
    loading = false;
    // The waiters wake now but need loadMutex to go on, so they return only once this function has
    // published the instance or recorded why it could not.
    loadCondition.notify_all();
    // The last user left while the instance was being created, so it is retired without being
    // prepared or published.
    if (shutdownRequested.load())
    {
        retirePluginInstance (std::move (created));
        return;
    }

    statusError = error;
    if (created == nullptr)
    {
        if (statusError.isEmpty())
            statusError = "The plugin could not be loaded.";
        return;
    }

    // The custom deleter goes with every copy of this pointer, so whichever owner lets go last,
    // the instance ends through it.
    instance = std::shared_ptr<juce::AudioPluginInstance> (created.release(), PluginInstanceDeleter {});
    juce::String stateText;
    std::map<juce::String, float> parameterValues;
    {
        const std::lock_guard<std::mutex> stateLock (stateMutex);
        stateText = savedStateText;
        parameterValues = savedParameterValues;
    }

    // A state that is not well formed is refused before the plug-in sees it; it stays saved as it was.
    std::optional<juce::MemoryBlock> state;
    if (stateText.isNotEmpty() && ! (state = decodeStateText (stateText)).has_value())
    {
        statusError = "The saved plugin state is invalid.";
        dropInstance();
        return;
    }

    try
    {
        // The order matters: the state first, then the preparation, then the single parameter
        // values, which are newer than the state and would be overwritten by it.
        if (state.has_value() && state->getSize() > 0)
            instance->setStateInformation (state->getData(), (int) state->getSize());

        statusError = preparePlugin (requestedSampleRate);
        if (statusError.isNotEmpty())
        {
            dropInstance();
            return;
        }
        buildParameterList();

        // parameterList has one entry for each instance parameter in the same order, so i indexes
        // both. Saved ids that the plug-in no longer has are passed over.
        for (size_t i = 0; i < parameterList.size() && ! parameterValues.empty(); ++i)
        {
            const auto value = parameterValues.find (parameterList[i].id);
            if (value == parameterValues.end())
                continue;
            auto* parameter = instance->getParameters()[(int) i];
            // setValue alone does not tell the parameter's listeners, so the message is sent
            // separately.
            parameter->setValue (value->second);
            parameter->sendValueChangedMessageToListeners (value->second);
        }

        const auto parameterCount = (int) parameterList.size();
        if (isVst2() && parameterCount > 0)
            legacyCvTimer = makeMessageThreadShared<LegacyCvTimer> (weak_from_this(), parameterCount);
        if (isVst3())
        {
            parameterWords = std::make_shared<ParameterWords> (parameterCount);
            // This first capture folds the values just applied into the state text and sets the
            // baseline that later parameter words are compared with.
            captureState (instance, parameterWords, true);
            stateRefreshTimer = makeMessageThreadShared<StateRefreshTimer> (weak_from_this());
        }

        // Listening starts after the restore, so the plug-in's reports about it do not reach this
        // listener as changes. Publishing comes last because the audio thread may use the instance
        // from that moment.
        instance->addListener (this);
        publishedInstance.store (instance.get());
    }
    catch (const std::exception& e)
    {
        statusError = exceptionText (e, "The plugin failed while preparing audio.");
        dropInstance();
    }
    catch (...)
    {
        statusError = "The plugin failed while preparing audio.";
        dropInstance();
    }
}

// Also works on a half-built load, as each step accepts what was never set. Only this object's
// reference goes: a capture that holds its own copy keeps the instance alive until it ends. The
// saved state is left alone.
void HostedPlugin::dropInstance()
{
    publishedInstance.store (nullptr);
    stateRefreshTimer.reset();
    legacyCvTimer.reset();
    if (instance != nullptr)
        instance->removeListener (this);
    instance.reset();
    parameterWords.reset();
    parameterList.clear();
    parameterIndex.clear();
    preparedSampleRate = 0.0;
}

juce::String HostedPlugin::preparePlugin (double rate)
{
    auto& plugin = *instance;
    // Held for the whole preparation, so no block can run through the plug-in while its buses,
    // buffer and rate change.
    const juce::ScopedLock callbackLock (plugin.getCallbackLock());
    if (legacyCvTimer != nullptr && legacyCvTimer->dirty.load())
        legacyCvTimer->discardPending();

    try
    {
        // preparedSampleRate doubles as the "is prepared" flag, with 0.0 for no; resources are
        // released only after an earlier successful preparation.
        if (preparedSampleRate != 0.0)
            plugin.releaseResources();
        // A preparation that fails below leaves the instance to be prepared afresh by the next request.
        preparedSampleRate = 0.0;

        if (auto error = checkPluginOutputBus (plugin); error.isNotEmpty())
            return error;
        enableSidechainBus (plugin);

        // One buffer serves input and output, so it needs the larger count: a stereo main input
        // with a stereo sidechain and a stereo output takes max (2, 4, 2) = 4 channels. Counted
        // after the sidechain bus is enabled, as that can change the totals.
        const auto channels =
            std::max ({ 2, plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels() });
        if (channels > maxHostedPluginChannels)
            return "This plugin exposes more than 128 audio channels.";
        if (workBuffer.getNumChannels() != channels || workBuffer.getNumSamples() != pluginBlockSize)
            workBuffer.setSize (channels, pluginBlockSize);

        plugin.setRateAndBufferSizeDetails (rate, pluginBlockSize);
        plugin.prepareToPlay (rate, pluginBlockSize);
        // Read after prepareToPlay, since a plug-in may work out its latency only once it knows
        // the rate and block size.
        latencySamples.store (clampPluginLatency (plugin.getLatencySamples()));
        preparedSampleRate = rate;
        processingStopped.store (false);
        sidechainChannels = plugin.getBusCount (true) > 1 ? plugin.getChannelCountOfBus (true, 1) : 0;
        return {};
    }
    catch (const std::exception& e)
    {
        return exceptionText (e, "The plugin failed while preparing audio.");
    }
    catch (...)
    {
        return "The plugin failed while preparing audio.";
    }
}

void HostedPlugin::waitForLoadOffline (std::chrono::milliseconds limit)
{
    if (isInstancePublished())
        return;
    // On the message thread the load runs here; one that goes on asynchronously needs this very thread, so
    // it is not waited for.
    if (onMessageThread())
    {
        runPluginLoad();
        return;
    }

    std::unique_lock<std::mutex> lock (loadMutex);
    if (! loading || loadTimedOut)
        return;
    // The predicate covers early wake-ups. If the limit passes first, loading is still true and
    // becomes loadTimedOut, so further renders return at once until requestPluginLoad starts a new
    // load.
    loadCondition.wait_for (lock, limit, [this] { return ! loading; });
    loadTimedOut = loading;
}

void HostedPlugin::releaseFromRuntime()
{
    std::unique_lock<std::mutex> lock (loadMutex);
    const bool last = runtimeUsers == 1;

    // Either format is captured on the message thread only: a VST2 state read elsewhere would race its
    // editor, and a VST3 one is only ever asked for there.
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    if (last && instance != nullptr && manager != nullptr
        && ! manager->currentThreadHasLockedMessageManager())
    {
        // Nothing has been counted down yet, so the posted call performs the whole release. If
        // posting fails, the release goes on right here, without a capture for a VST2 plug-in off
        // the message thread.
        auto self = shared_from_this();
        if (juce::MessageManager::callAsync ([self] { self->releaseFromRuntime(); }))
            return;
    }

    if (last && instance != nullptr && (isVst3() || onMessageThread()))
    {
        // The plug-in is read with loadMutex released, through copies that keep the instance and
        // its words alive whatever happens meanwhile.
        const auto plugin = instance;
        const auto reported = parameterWords;
        lock.unlock();
        captureState (plugin, reported, true);
        lock.lock();
    }

    // The count is looked at afresh because a runtime may have acquired the plug-in during the
    // capture: 1 became 2, drops back to 1, and the instance stays. A release without a matching
    // acquire changes nothing.
    if (runtimeUsers <= 0 || --runtimeUsers > 0)
        return;
    // Tells a load that is still under way to give up, or to retire the instance it creates.
    shutdownRequested.store (true);
    if (instance != nullptr)
        dropInstance();
    publishedInstance.store (nullptr);
    preparedSampleRate = 0.0;
}

void HostedPlugin::resetInstance()
{
    // The copy keeps the instance alive after loadMutex is released, so waiting for the callback
    // lock below does not hold up loads or status queries.
    std::shared_ptr<juce::AudioPluginInstance> plugin;
    {
        const std::lock_guard<std::mutex> lock (loadMutex);
        if (isInstancePublished())
            plugin = instance;
    }
    if (plugin == nullptr)
        return;

    const juce::ScopedLock callbackLock (plugin->getCallbackLock());
    try
    {
        plugin->reset();
    }
    catch (...)
    {
        processingStopped.store (true);
        publishedInstance.store (nullptr);
    }
}

juce::String HostedPlugin::getStatusText() const
{
    const std::lock_guard<std::mutex> lock (loadMutex);
    // The checks run from the most to the least urgent: a running load hides an older error, and a
    // stopped plug-in is reported as such although its instance still exists.
    if (loading)
        return loadTimedOut ? "Plugin loading timed out during offline rendering." : "Loading plugin...";
    if (processingStopped.load())
        return "Plugin processing stopped. Reload the plugin to continue.";
    if (statusError.isNotEmpty())
        return statusError;
    if (instance != nullptr)
        return description.pluginFormatName + " | " + description.manufacturerName;
    return "Waiting to load...";
}

HostedPlugin::CaptureResult HostedPlugin::captureState (
    const std::shared_ptr<juce::AudioPluginInstance>& plugin, const std::shared_ptr<ParameterWords>& reported,
    bool blocking)
{
    // Counter and words are read before the state. A change that arrives during the read then
    // looks newer than the capture and is picked up again; read afterwards, it would pass as
    // captured and could be lost.
    const auto counter = stateChangeCounter.load();
    std::vector<uint64_t> words;
    if (reported != nullptr)
        for (int i = 0; i < reported->count; ++i)
            words.push_back (reported->words[(size_t) i].load());

    juce::MemoryBlock state;
    try
    {
        if (isVst3())
            plugin->getStateInformation (state);
        else if (blocking)
        {
            const juce::ScopedLock callbackLock (plugin->getCallbackLock());
            plugin->getStateInformation (state);
        }
        else
        {
            const juce::ScopedTryLock callbackLock (plugin->getCallbackLock());
            // A busy instance returns captured as false and leaves the saved state as it was, just
            // as a plug-in that throws does.
            if (! callbackLock.isLocked())
                return {};
            plugin->getStateInformation (state);
        }
    }
    catch (...)
    {
        // A plug-in that cannot give its state keeps the one saved before.
        return {};
    }

    // An empty state counts as captured, yet the text saved before is kept.
    if (state.getSize() == 0)
        return { {}, true };

    auto text = state.toBase64Encoding();
    const std::lock_guard<std::mutex> stateLock (stateMutex);
    savedStateText = text;
    // The new text already contains these values; left in place, they would override newer ones at
    // the next load.
    savedParameterValues.clear();
    capturedParameterWords = std::move (words);
    capturedStateCounter = counter;
    // A saved state was handed out with values patched in, so the host's copy differs from this
    // text and takeHostNotifyPending has to report it once.
    if (stateAmended)
    {
        hostNotifyPending.store (true);
        stateAmended = false;
    }
    return { std::move (text), true };
}

SavedPluginState HostedPlugin::getSavedState()
{
    const bool captures = ! isVst3() || onMessageThread();
    std::shared_ptr<juce::AudioPluginInstance> plugin;
    std::shared_ptr<ParameterWords> reported;
    std::vector<juce::String> ids;
    {
        const std::lock_guard<std::mutex> lock (loadMutex);
        plugin = instance;
        reported = parameterWords;
        // The ids are copied here because the list may be rebuilt or cleared as soon as loadMutex
        // is released.
        if (plugin != nullptr && ! captures)
            for (const auto& parameter : parameterList)
                ids.push_back (parameter.id);
    }

    if (plugin != nullptr && captures)
    {
        // The result is not needed: if the capture fails, the saved state still holds the previous
        // one.
        captureState (plugin, reported, true);
        const std::lock_guard<std::mutex> stateLock (stateMutex);
        return { savedStateText, savedParameterValues };
    }

    const std::lock_guard<std::mutex> stateLock (stateMutex);
    SavedPluginState saved { savedStateText, savedParameterValues };
    if (plugin == nullptr || reported == nullptr || stateChangeCounter.load() == capturedStateCounter)
        return saved;

    // Away from the message thread a VST3 state is not read: the last capture goes out with every parameter
    // value reported since, and the next capture tells the host that the state moved on.
    stateAmended = true;
    for (int i = 0; i < reported->count && i < (int) ids.size(); ++i)
    {
        // A word of 0x000000023F000000 is the second report, with float bits 0x3F000000, which is
        // 0.5. The count makes a repeated 0.5 differ from the captured word, so it is still
        // written out.
        const auto word = reported->words[(size_t) i].load();
        const auto& id = ids[(size_t) i];
        if (word == 0
            || ((size_t) i < capturedParameterWords.size() && capturedParameterWords[(size_t) i] == word)
            || id.isEmpty() || id.length() > maxParameterIdLength)
            continue;
        const auto bits = (uint32_t) (word & 0xFFFFFFFFu);
        float value = 0.0f;
        std::memcpy (&value, &bits, sizeof (value));
        // NaN, infinities and values outside 0..1 are left out, and the parameter keeps what the
        // last capture says.
        if (std::isfinite (value) && value >= 0.0f && value <= 1.0f)
            saved.parameterValues[id] = value;
    }
    return saved;
}

std::shared_ptr<HostedPlugin> HostedPlugin::cloneForDocument()
{
    auto saved = getSavedState();
    return std::make_shared<HostedPlugin> (description, std::move (saved.stateText),
                                           std::move (saved.parameterValues));
}

void HostedPlugin::buildParameterList()
{
    parameterList.clear();
    parameterIndex.clear();
    const auto& parameters = instance->getParameters();
    for (int i = 0; i < parameters.size(); ++i)
    {
        auto* parameter = parameters[i];
        const auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*> (parameter);
        const auto id = hosted != nullptr ? hosted->getParameterID() : juce::String();
        auto name = parameter->getName (maxParameterNameLength);
        if (name.isEmpty())
            name = "Parameter " + juce::String (i + 1);

        HostedParameterSlot slot;
        // JUCE puts the category's group in the high half: an output meter is (2 << 16) | 1 =
        // 131073, and shifted right by 16 that gives 2.
        const bool meter = ((int) parameter->getCategory() >> 16) == meterCategoryGroup;
        if (parameter->isAutomatable() && ! meter && id.isNotEmpty() && id.length() <= maxParameterIdLength)
            slot = { i,
                     parameter->isBoolean() ? 2 : (parameter->isDiscrete() ? parameter->getNumSteps() : 0) };

        // With the ids "gain", "mix", "gain" the second "gain" is not inserted and resets the
        // shared entry to index -1, while "mix" keeps index 1. Parameters without an id share the
        // empty key, which is never assignable.
        const auto [entry, inserted] = parameterIndex.emplace (id, slot);
        if (! inserted)
            entry->second = {};
        parameterList.push_back ({ id, name, false });
    }
    // An id that occurs twice cannot say which parameter it means.
    for (auto& parameter : parameterList)
        parameter.assignable = parameterIndex[parameter.id].index >= 0;
}

std::vector<HostedParameterInfo> HostedPlugin::getParameterList() const
{
    const std::lock_guard<std::mutex> lock (loadMutex);
    return isInstancePublished() ? parameterList : std::vector<HostedParameterInfo> {};
}

bool HostedPlugin::isParameterAssignable (const juce::String& parameterId) const
{
    const std::lock_guard<std::mutex> lock (loadMutex);
    if (! isInstancePublished())
        return false;
    const auto slot = parameterIndex.find (parameterId);
    return slot != parameterIndex.end() && slot->second.index >= 0;
}

bool HostedPlugin::hasSidechainInput() const
{
    const std::lock_guard<std::mutex> lock (loadMutex);
    // A bus that exists but is disabled has no channels, so the bus count alone does not answer
    // the question.
    return publishedInstance.load() != nullptr && instance != nullptr && instance->getBusCount (true) > 1
           && instance->getChannelCountOfBus (true, 1) > 0;
}

HostedEditorSize HostedPlugin::getEditorSize() const noexcept
{
    // The size is loaded before the scale, the reverse of the order in setEditorSize, so a reader
    // that sees a new size also sees the scale stored with it, or a later one.
    const auto size = editorSize.load();
    const auto scale = editorScale.load();
    HostedEditorSize result;
    result.width = (int) (int32_t) (uint32_t) (size >> 32);
    result.height = (int) (int32_t) (uint32_t) size;
    result.hasScaleFactor = (scale >> 32) != 0;
    const auto bits = (uint32_t) scale;
    std::memcpy (&result.scaleFactor, &bits, sizeof (result.scaleFactor));
    return result;
}

void HostedPlugin::setEditorSize (const HostedEditorSize& size) noexcept
{
    uint32_t bits = 0;
    std::memcpy (&bits, &size.scaleFactor, sizeof (bits));
    editorScale.store (((uint64_t) (size.hasScaleFactor ? 1 : 0) << 32) | bits);
    // Casting the height to 32 bits unsigned keeps a negative one from spreading its sign over the
    // width: 800 by -1 packs as 0x00000320FFFFFFFF and unpacks to the same pair.
    editorSize.store (((uint64_t) (uint32_t) size.width << 32) | (uint32_t) size.height);
}

// Takes effect for format managers made afterwards; a plug-in that has already made its manager
// keeps it for later loads.
void setHostedPluginFormats (HostedFormatInstaller installer)
{
    auto& slot = formatSlot();
    const std::lock_guard<std::mutex> lock (slot.mutex);
    slot.installer = std::move (installer);
}
} // namespace nodewharf
