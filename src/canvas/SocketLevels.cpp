/*
 * Turns the output peaks that the engine publishes into glow steps, one per patched socket. An
 * update renews the entries if the cable cache was rebuilt, matches engine slots to modules, and
 * gives each visible socket the highest step among its sources. Entries keep the order of the
 * cache's patched sockets, so one index serves both lists. Steps persist between updates, and only
 * sockets whose step differs are reported.
 */
#include "canvas/SocketLevels.h"

#include "catalogue/KindTraits.h"
#include "document/RecordHelpers.h"

#include <cmath>

namespace nodewharf
{
namespace
{
constexpr int maximumStep = 32;
constexpr float decibelRange = 84.0f;
constexpr double liveHoldMs = 250.0;
constexpr float socketSquare = 30.0f;
} // namespace

int socketLevelStep (float level, int32_t signal)
{
    // A level that is not finite counts as silence.
    auto v = std::isfinite (level) ? juce::jlimit (0.0f, 1.0f, level) : 0.0f;
    if (signal != Signal::gate)
    {
        // Levels at or below -84 dB end at step 0. A level of 0.5 is about -6 dB, so (84 - 6) / 84
        // = 0.93 and the step is 30; a gate at 0.5 skips this and gets step 16.
        const auto db = v > 0.0f ? juce::jmax (20.0f * std::log10 (v), -decibelRange) : -decibelRange;
        v = (db + decibelRange) / decibelRange;
    }
    return (int) std::nearbyint (v * (float) maximumStep);
}

void SocketLevels::rebuild (const Patch& patch, const CableGeometryCache& cache)
{
    entries.clear();
    for (const auto& patched : cache.patchedSockets())
    {
        Entry entry { patched.socket, {}, 0 };
        for (const auto& cable : patch.cables)
        {
            // An output is matched at the cable's start, an input at its end, so an input gathers
            // a source from each cable into it whose output port is found.
            if (! (patched.socket.isOutput ? cable.from == patched.socket : cable.to == patched.socket))
                continue;
            const auto source = cache.moduleIndex (cable.from.moduleId);
            const auto* port = source ? patch.modules[*source].getPortSpec (cable.from) : nullptr;
            if (port != nullptr)
                entry.sources.push_back ({ *source, cable.from.port, port->signal });
            // An output glows with its own level, which its first cable carries.
            if (patched.socket.isOutput)
                break;
        }
        entries.push_back (std::move (entry));
    }
    builtForRebuild = cache.fullRebuilds();
}

// On false, `level` may hold a value that was discarded and must not be used. A port out of range
// reads as 0 and is not a failure.
bool SocketLevels::readLevel (const EngineDisplayExchange& exchange, int slot, const ModuleRecord& module,
                              int port, float& level) const
{
    // A sequenced read of three words: an odd counter, or one that moved meanwhile, drops the value.
    const auto before = exchange.frameSequence.load (std::memory_order_acquire);
    if ((before & 1) != 0)
        return false;
    const auto& frame = exchange.slots[slot];
    // Id and token are read within the same sequence as the peak, so a slot that passed to another
    // module after update matched it is rejected.
    const auto id = frame.moduleId.load();
    const auto token = frame.instanceToken.load();
    level = port >= 0 && port < (int) std::size (frame.outputPeak) ? frame.outputPeak[port].load() : 0.0f;
    std::atomic_thread_fence (std::memory_order_acquire);
    return exchange.frameSequence.load (std::memory_order_relaxed) == before && id == module.id
           && token == module.instanceToken;
}

std::vector<juce::Point<float>> SocketLevels::update (const EngineDisplayExchange& exchange,
                                                      const Patch& patch, const CableGeometryCache& cache,
                                                      juce::Rectangle<float> visibleWorld, double nowMs)
{
    // The entries store module indices and share the cache's socket order, so they must be renewed
    // before the loops below use either. New entries start at step 0.
    if (builtForRebuild != cache.fullRebuilds() || entries.size() != cache.patchedSockets().size())
        rebuild (patch, cache);

    const auto sequence = exchange.frameSequence.load (std::memory_order_acquire);
    if (sequence != lastFrameSequence)
    {
        lastFrameSequence = sequence;
        lastFreshMs = nowMs;
    }
    // Freshness depends on the counter moving, not on the levels: if it was last seen to move at
    // 1000 ms, the display is live at 1249 ms and no longer at 1250 ms.
    displayLive = exchange.blockRendered.load (std::memory_order_relaxed) && nowMs - lastFreshMs < liveHoldMs;

    std::vector<int> slotOfModule (patch.modules.size(), -1);
    if (displayLive)
        for (int slot = 0; slot < EngineDisplayExchange::slotCount; ++slot)
        {
            const auto& frame = exchange.slots[slot];
            // The token must match as well as the id, so a slot filled for another instance is
            // passed over. Modules without a slot keep -1 and add nothing to a glow.
            if (const auto index = cache.moduleIndex (frame.moduleId.load()))
                if (*index < patch.modules.size()
                    && patch.modules[*index].instanceToken == frame.instanceToken.load())
                    slotOfModule[*index] = slot;
        }

    std::vector<juce::Point<float>> changed;
    const auto& patched = cache.patchedSockets();
    for (size_t i = 0; i < entries.size(); ++i)
    {
        auto& entry = entries[i];
        const auto centre = patched[i].position;
        const auto visible =
            visibleWorld.intersects (juce::Rectangle<float> (socketSquare, socketSquare).withCentre (centre));
        // Stays 0 for a socket off screen or a display that is not live, so an old glow goes out
        // through the comparison at the end.
        auto step = 0;
        if (visible && displayLive)
        {
            auto whole = true;
            for (const auto& source : entry.sources)
            {
                const auto slot = slotOfModule[source.moduleIndex];
                if (slot < 0)
                    continue;
                float level = 0.0f;
                if (! readLevel (exchange, slot, patch.modules[source.moduleIndex], source.port, level))
                {
                    // One dropped read leaves the maximum incomplete, so the socket keeps its
                    // previous step until a later tick reads every source.
                    whole = false;
                    break;
                }
                step = juce::jmax (step, socketLevelStep (level, source.signal));
            }
            if (! whole)
                continue;
        }
        if (step != entry.step)
        {
            entry.step = step;
            changed.push_back (centre);
        }
    }
    return changed;
}

int SocketLevels::stepOf (size_t index) const
{
    return index < entries.size() ? entries[index].step : 0;
}

int SocketLevels::levelOf (const SocketRef& socket) const
{
    for (const auto& entry : entries)
        if (entry.socket == socket)
            return entry.step;
    return 0;
}
} // namespace nodewharf
