/*
 * Runs blocks of audio through a hosted plug-in and keeps the host's view of its parameters,
 * latency and state current. The audio path picks up the published instance, takes the plug-in's
 * callback lock, applies CV values, processes a scratch buffer and copies the result back to two
 * channels. CV values that cannot be set there wait in a timer object, and the message thread
 * applies them under the same lock. Changes the plug-in reports raise a counter, which decides
 * whether its state is captured again. An exception during processing or deferred edits
 * unpublishes the instance, so later blocks are silent.
 */
#include "document/ModuleRecord.h"
#include "hosting/HostedPlugin.h"
#include "hosting/HostedPluginTimers.h"
#include "hosting/PluginBuses.h"

#include <cmath>
#include <cstring>

namespace nodewharf
{
namespace
{
// Longer blocks are not split: processBlock answers them with silence.
constexpr int maxBlockSamples = 64;

void silence (juce::AudioBuffer<float>& io, juce::MidiBuffer& midi) noexcept
{
    io.clear();
    midi.clear();
}

/** `v` at the nearest of the `steps` values 0, 1 / (steps - 1), ..., 1. */
float quantise (float v, int steps) noexcept
{
    // `steps` must be at least 2, since 1 would divide by zero. With 5 steps, 0.6 gives round
    // (2.4) / 4 = 0.5.
    const auto divisions = (double) steps - 1.0;
    return (float) (std::round ((double) v * divisions) / divisions);
}

/** Copies two input channels of `io` into `channels` channels of `work` from `first`: one channel gets
    their mean. */
void copyInputs (const juce::AudioBuffer<float>& io, int ioFirst, juce::AudioBuffer<float>& work, int first,
                 int channels, int n) noexcept
{
    if (channels == 1)
    {
        auto* out = work.getWritePointer (first);
        const auto* left = io.getReadPointer (ioFirst);
        const auto* right = io.getReadPointer (ioFirst + 1);
        for (int i = 0; i < n; ++i)
            out[i] = (left[i] + right[i]) * 0.5f;
        return;
    }
    // Zero channels copy nothing, and channels past the second keep the zeros the caller cleared
    // them to.
    for (int c = 0; c < std::min (channels, 2); ++c)
        work.copyFrom (first + c, 0, io, ioFirst + c, 0, n);
}
} // namespace

// False means that a realtime block found the callback lock taken and nothing was processed;
// silenced blocks, including one where the plug-in threw, return true. `io` needs at least two
// channels, and channels 2 and 3, when present, feed the sidechain.
bool HostedPlugin::processBlock (juce::AudioBuffer<float>& io, juce::MidiBuffer& midi,
                                 juce::AudioPlayHead* playHead, bool offline,
                                 const HostCvEdits* cvEdits) noexcept
{
    const auto n = io.getNumSamples();
    auto* plugin = publishedInstance.load();
    if (n < 1 || n > maxBlockSamples || plugin == nullptr)
    {
        silence (io, midi);
        return true;
    }

    auto& callbackLock = plugin->getCallbackLock();
    // An offline render can wait for the lock; the realtime thread must not block, so it gives up
    // the block instead.
    if (offline)
        callbackLock.enter();
    else if (! callbackLock.tryEnter())
    {
        // An instrument has no input worth passing on, so its output is cleared; for an effect
        // `io` still holds the dry input.
        if (description.isInstrument)
            io.clear();
        return false;
    }
    // The instance may have been unpublished while this thread reached for the lock.
    if (publishedInstance.load() != plugin)
    {
        callbackLock.exit();
        silence (io, midi);
        return true;
    }

    try
    {
        if (plugin->isNonRealtime() != offline)
            plugin->setNonRealtime (offline);
        // Offline edits go straight to the parameters below, so values left from realtime blocks
        // would otherwise be applied over them by the timer.
        if (offline && legacyCvTimer != nullptr && legacyCvTimer->dirty.load())
            legacyCvTimer->discardPending();
        if (cvEdits != nullptr)
            applyCvParameterEdits (*plugin, *cvEdits, offline);

        // The last argument keeps the present allocation when it is large enough, so a changed
        // block length need not allocate here.
        workBuffer.setSize (workBuffer.getNumChannels(), n, false, false, true);
        workBuffer.clear();
        const auto mainInputs = plugin->getBusCount (true) > 0 ? plugin->getChannelCountOfBus (true, 0) : 0;
        copyInputs (io, 0, workBuffer, 0, mainInputs, n);
        // Bus channels lie one after another in the buffer, so with a stereo main input the
        // sidechain starts at channel 2.
        if (io.getNumChannels() >= 4 && plugin->getBusCount (true) > 1
            && plugin->getBus (true, 1)->isEnabled())
            copyInputs (io, 2, workBuffer, mainInputs, plugin->getChannelCountOfBus (true, 1), n);

        plugin->setPlayHead (playHead);
        plugin->processBlock (workBuffer, midi);
        latencySamples.store (clampPluginLatency (plugin->getLatencySamples()));
        plugin->setPlayHead (nullptr);

        const auto outputs = plugin->getChannelCountOfBus (false, 0);
        io.copyFrom (0, 0, workBuffer, 0, 0, n);
        // A mono output gives min (0, 1) = 0, so channel 0 is heard on both sides; outputs past
        // the second are dropped.
        io.copyFrom (1, 0, workBuffer, std::min (outputs - 1, 1), 0, n);
    }
    catch (...)
    {
        // The throw may have skipped the reset above, and the play head belongs to the caller.
        // With the instance unpublished, the next block stops at the null check.
        plugin->setPlayHead (nullptr);
        processingStopped.store (true);
        publishedInstance.store (nullptr);
        silence (io, midi);
    }
    callbackLock.exit();
    return true;
}

// Runs with the callback lock held, which also guards the pending values. Assignments with an
// inactive slot, an unknown parameter or a non-finite value are skipped and leave the parameter as
// it is.
void HostedPlugin::applyCvParameterEdits (juce::AudioPluginInstance& plugin, const HostCvEdits& edits,
                                          bool offline) noexcept
{
    if (edits.assignments == nullptr)
        return;
    const auto& parameters = plugin.getParameters();
    const bool deferred = legacyCvTimer != nullptr && ! offline;
    for (const auto& [id, assignment] : *edits.assignments)
    {
        const auto slot = assignment.input;
        // The range test has to precede the shift, which is undefined for a negative count.
        if (slot < 0 || slot >= hostCvSlotCount || ((edits.activeSlots >> slot) & 1u) == 0)
            continue;
        const auto entry = parameterIndex.find (id);
        if (entry == parameterIndex.end() || entry->second.index < 0
            || entry->second.index >= parameters.size())
            continue;
        auto v = edits.values[(size_t) slot];
        // NaN compares false with both limits and would pass through jlimit.
        if (! std::isfinite (v))
            continue;

        // Maps -1..1 to 0..1: -0.5 becomes 0.25.
        if (assignment.bipolar)
            v = 0.5f + 0.5f * v;
        v = juce::jlimit (0.0f, 1.0f, v);
        if (const auto steps = entry->second.steps; steps >= 2 && steps <= 2147483646)
            v = quantise (v, steps);

        const auto index = entry->second.index;
        if (deferred)
        {
            if ((size_t) index < legacyCvTimer->pendingValues.size())
            {
                // A newer block overwrites the value, so the timer applies just the latest one.
                legacyCvTimer->pendingValues[(size_t) index] = v;
                legacyCvTimer->dirty.store (true);
            }
        }
        else if (auto* parameter = parameters[index]; parameter->getValue() != v)
            parameter->setValue (v);
    }
}

void HostedPlugin::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue)
{
    if (const auto* reported = parameterWords.get();
        reported != nullptr && index >= 0 && index < reported->count)
    {
        uint32_t bits = 0;
        std::memcpy (&bits, &newValue, sizeof (bits));
        auto& word = reported->words[(size_t) index];
        auto old = word.load();
        // The upper half counts reports and the lower half holds the float's bits, so a repeated
        // value still changes the word. With a count of 7, reporting 0.5 stores 8 above
        // 0x3f000000. A failed exchange reloads `old`, so no concurrent report is lost.
        while (! word.compare_exchange_weak (old, (((old >> 32) + 1) << 32) | bits))
        {
        }
    }
    stateChangeCounter.fetch_add (1);
}

void HostedPlugin::audioProcessorChanged (juce::AudioProcessor* processor, const ChangeDetails& details)
{
    if (details.latencyChanged && processor != nullptr)
        latencySamples.store (clampPluginLatency (processor->getLatencySamples()));
    if (details.programChanged || details.nonParameterStateChanged)
        stateChangeCounter.fetch_add (1);
}

void HostedPlugin::refreshStateIfChanged()
{
    {
        // This lock is released before loadMutex is taken, so the two are not held together here.
        const std::lock_guard<std::mutex> stateLock (stateMutex);
        if (stateChangeCounter.load() == capturedStateCounter)
            return;
    }
    std::shared_ptr<juce::AudioPluginInstance> plugin;
    std::shared_ptr<ParameterWords> reported;
    {
        const std::lock_guard<std::mutex> lock (loadMutex);
        // The shared copies keep the instance and its words alive during the capture, which runs
        // without loadMutex.
        plugin = instance;
        reported = parameterWords;
    }
    if (plugin != nullptr)
        captureState (plugin, reported, false);
}

void HostedPlugin::applyDeferredEdits (LegacyCvTimer& timer)
{
    std::shared_ptr<LegacyCvTimer> held;
    std::shared_ptr<juce::AudioPluginInstance> plugin;
    {
        const std::lock_guard<std::mutex> lock (loadMutex);
        // A timer that has been replaced holds indices meant for another load, so its values are
        // not applied.
        if (legacyCvTimer.get() != &timer)
            return;
        held = legacyCvTimer;
        plugin = instance;
    }
    if (plugin == nullptr)
        return;

    const juce::ScopedTryLock callbackLock (plugin->getCallbackLock());
    if (! callbackLock.isLocked() || publishedInstance.load() != plugin.get())
        return; // still pending for the next tick

    // The audio thread sets this flag with the callback lock held, so no edit can slip in between
    // clearing it and emptying the values.
    timer.dirty.store (false);
    const auto& parameters = plugin->getParameters();
    const auto count = std::min ((size_t) parameters.size(), timer.pendingValues.size());
    try
    {
        for (size_t i = 0; i < count; ++i)
        {
            const auto v = timer.pendingValues[i];
            // Pending values are clamped to 0..1, so -1 cannot be a real one.
            if (v == LegacyCvTimer::none)
                continue;
            if (auto* parameter = parameters[(int) i]; parameter->getValue() != v)
                parameter->setValue (v);
        }
    }
    catch (...)
    {
        processingStopped.store (true);
        publishedInstance.store (nullptr);
    }
    // Without this the next tick would set old values again, over changes made since in the
    // plug-in's editor.
    std::fill (timer.pendingValues.begin(), timer.pendingValues.end(), LegacyCvTimer::none);
}
} // namespace nodewharf
