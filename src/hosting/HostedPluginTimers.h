#pragma once

#include "hosting/HostedPlugin.h"

namespace nodewharf
{
/** VST3: every 250 ms captures the plug-in's state when it changed since the last capture, so that a patch
    written away from the message thread is at most that old. Message thread. */
class HostedPlugin::StateRefreshTimer : public juce::Timer
{
public:
    explicit StateRefreshTimer (std::weak_ptr<HostedPlugin> owner)
        : plugin (std::move (owner))
    {
        startTimer (250);
    }

    void timerCallback() override
    {
        if (const auto owner = plugin.lock())
            owner->refreshStateIfChanged();
    }

private:
    const std::weak_ptr<HostedPlugin> plugin;
};

/** VST2: the audio thread leaves parameter values from CV inputs here, since a VST2 plug-in is only told of
    new values on the message thread; every 16 ms they are applied. The pending values are touched only
    with the instance's callback lock held. */
class HostedPlugin::LegacyCvTimer : public juce::Timer
{
public:
    /** A pending value of -1 means none. */
    static constexpr float none = -1.0f;

    LegacyCvTimer (std::weak_ptr<HostedPlugin> owner, int parameterCount)
        : plugin (std::move (owner))
        , pendingValues ((size_t) juce::jmax (0, parameterCount), none)
    {
        startTimer (16);
    }

    void timerCallback() override
    {
        if (! dirty.load())
            return;
        if (const auto owner = plugin.lock())
            owner->applyDeferredEdits (*this);
    }

    /** With the callback lock held: forgets every pending value. */
    void discardPending() noexcept
    {
        dirty.store (false);
        std::fill (pendingValues.begin(), pendingValues.end(), none);
    }

    const std::weak_ptr<HostedPlugin> plugin;
    std::vector<float> pendingValues;
    std::atomic<bool> dirty { false };
};
} // namespace nodewharf
