#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace nodewharf
{
// The bus rules a hosted instance is prepared by. Each runs with the instance's callback lock held and
// calls into the plug-in, so the caller catches what it throws.

/** Most audio channels a hosted instance may have on all its buses together. */
constexpr int maxHostedPluginChannels = 128;

/** The largest latency a hosted instance may report; larger values are cut to it. */
constexpr int maxHostedPluginLatency = 2147483583;

/** A reported latency within 0..2147483583. */
inline int clampPluginLatency (int samples) noexcept
{
    return juce::jlimit (0, maxHostedPluginLatency, samples);
}

/** Gives the instance a main output of one or two channels where it can: accepted as it is with 1 or 2;
    else stereo, mono and the bus's last layout are tried in turn, with the other outputs kept and then
    disabled, and the inputs kept, set to the same layout or disabled. Empty when the main output has
    channels afterwards, else the error text. */
juce::String checkPluginOutputBus (juce::AudioPluginInstance& plugin);

/** Enables a disabled second input bus (the sidechain) with its last layout, stereo or mono, the first the
    instance accepts. */
void enableSidechainBus (juce::AudioPluginInstance& plugin);
} // namespace nodewharf
