/*
 * Keeps user preferences in step between the settings store, the processor's members and the
 * atomics read elsewhere. One start-up routine loads the stored values and brings most of them
 * into range. Setters update the live value, where there is one, and then write the key, while
 * several options have no live copy here and are read from the store on request. The MPE response
 * is shared by every processor instance in the process, and its setter changes only memory until
 * the separate save is called.
 */
#include "engine/processor/NodewharfAudioProcessor.h"

#include <cmath>

namespace nodewharf
{
// Settings keys of the product and maker-wide files; stored on disk, never change. Every reader and writer
// re-reads the product file first, so another instance's change is seen, and a writer saves only the keys
// it sets (the store merges them into the file on disk).

namespace
{
// One atomic word holds the whole MPE response, so a reader gets a complete set of values and
// never a mix of two updates.
std::atomic<uint64_t> processMpeResponseWord { defaultMpeResponseWord };
// Lets only the first instance in the process load the response; a later one would otherwise
// overwrite changes not yet saved.
std::once_flag mpeResponseRead;

constexpr double minimumTempo = 20.0, maximumTempo = 300.0;
} // namespace

MpeResponseSettings NodewharfAudioProcessor::getMpeResponseSettings() noexcept
{
    return MpeResponseSettings::unpack (processMpeResponseWord.load());
}

void NodewharfAudioProcessor::setMpeResponseSettings (const MpeResponseSettings& response) noexcept
{
    processMpeResponseWord.store (MpeResponseSettings::pack (response));
}

void NodewharfAudioProcessor::readGlobalSettings()
{
    settings.reloadMakerSettings();
    leftHandedMouse = settings.getMakerBool ("QS-LHMouse");
    accelerateGui = settings.getMakerBool ("QS-AccelerateGUI");

    settings.reload();
    if (isStandalone())
    {
        // An absent key reads as 0.0, fails the test below and leaves the tempo as it was. A
        // stored 1000 becomes 300.
        const auto bpm = settings.getDouble ("StandaloneBPM", 0.0);
        if (std::isfinite (bpm) && bpm > 0.0)
            standaloneTempo.store (juce::jlimit (minimumTempo, maximumTempo, bpm));
    }

    const auto scale = settings.getDouble ("WindowSize", 1.0);
    // NaN passes through a clamp because its comparisons are all false, so it is caught first. An
    // infinite value is clamped like any other.
    windowScale = std::isnan (scale) ? 1.0 : juce::jlimit (0.65, 1.5, scale);
    hostedWindowSize.second = settings.getInt ("HostedWindowHeight", 0);
    hostedWindowSize.first = settings.getInt ("HostedWindowWidth", 0);
    textSize = juce::jlimit (0, 2, settings.getInt ("TextSize", 0));
    const auto quality = settings.getInt ("RenderQuality", 1);
    // An unknown quality falls back to 1 instead of the nearest end: 5 gives 1, whereas a stored
    // toolbox size of 5 gives 2.
    renderQuality.store (quality >= 0 && quality <= 2 ? quality : 1);
    toolboxSize = juce::jlimit (0, 2, settings.getInt ("ToolboxSize", 0));
    midiChannel = settings.getInt ("MIDIchannel", -1);
    midiChannelFilter.store (midiChannel);

    std::call_once (mpeResponseRead, [this] { readMpeResponseSettings (settings); });
}

void NodewharfAudioProcessor::readMpeResponseSettings (torvel::GlobalSettings& store)
{
    MpeResponseSettings response;
    // The keys are numbered from 0 by array position, so reordering the sensitivities would change
    // the meaning of stored files.
    for (int i = 0; i < (int) response.sensitivities.size(); ++i)
        response.sensitivities[(size_t) i] = store.getInt ("MpeSensitivity" + juce::String (i), 100);
    response.strikeCc = store.getInt ("MpeStrikeCC", -1);
    response.liftCc = store.getInt ("MpeLiftCC", -1);
    setMpeResponseSettings (response);
}

void NodewharfAudioProcessor::saveMpeResponseSettings()
{
    const auto response = getMpeResponseSettings();
    settings.reload();
    for (int i = 0; i < (int) response.sensitivities.size(); ++i)
        settings.setInt ("MpeSensitivity" + juce::String (i), response.sensitivities[(size_t) i], false);
    settings.setInt ("MpeStrikeCC", response.strikeCc, false);
    settings.setInt ("MpeLiftCC", response.liftCc, false);
    settings.save();
}

void NodewharfAudioProcessor::setStandaloneTempo (double bpm)
{
    if (! std::isfinite (bpm))
        return;
    const auto clamped = juce::jlimit (minimumTempo, maximumTempo, bpm);
    // Only a changed tempo starts the timer, and each change restarts its 500 ms, so dragging a
    // tempo control leads to one write after it settles.
    if (standaloneTempo.exchange (clamped) != clamped)
        startTimer (tempoTimerId, 500);
}

void NodewharfAudioProcessor::saveStandaloneTempo()
{
    // The timer repeats until stopped, so without this the same tempo would be written every 500
    // ms.
    stopTimer (tempoTimerId);
    settings.reload();
    settings.setDouble ("StandaloneBPM", juce::jmax (standaloneTempo.load(), 0.0), true);
}

double NodewharfAudioProcessor::getStandaloneTempo (double defaultTempo) const noexcept
{
    // Zero means that no tempo has been set, and the caller's default is used.
    const auto bpm = standaloneTempo.load();
    return bpm > 0.0 ? bpm : defaultTempo;
}

void NodewharfAudioProcessor::setWindowScale (double scale)
{
    if (std::isnan (scale))
        return;
    windowScale = juce::jlimit (0.65, 1.5, scale);
    settings.reload();
    settings.setDouble ("WindowSize", windowScale, false);
    if (! isStandalone())
    {
        // A new scale in a host drops the remembered window size, in memory and on disk; 0 by 0 is
        // also what absent keys read as.
        hostedWindowSize = { 0, 0 };
        settings.setInt ("HostedWindowWidth", 0, false);
        settings.setInt ("HostedWindowHeight", 0, false);
    }
    settings.save();
}

void NodewharfAudioProcessor::setHostedWindowSize (int width, int height)
{
    hostedWindowSize = { width, height };
    settings.reload();
    settings.setInt ("HostedWindowWidth", width, false);
    settings.setInt ("HostedWindowHeight", height, false);
    settings.save();
}

void NodewharfAudioProcessor::setToolboxSize (int size)
{
    toolboxSize = juce::jlimit (0, 2, size);
    settings.reload();
    settings.setInt ("ToolboxSize", toolboxSize, true);
}

void NodewharfAudioProcessor::setRenderQuality (int quality)
{
    const auto valid = quality >= 0 && quality <= 2 ? quality : 1;
    // The exchange returns the previous quality, so choosing the current one again touches no
    // file.
    if (renderQuality.exchange (valid) == valid)
        return;
    settings.reload();
    settings.setInt ("RenderQuality", valid, true);
}

void NodewharfAudioProcessor::setMidiChannel (int channel)
{
    midiChannel = channel;
    midiChannelFilter.store (channel);
    // Notes held under the previous channel setting are forgotten, so the masks and the displayed
    // count start again from none.
    for (auto& mask : noteChannelMasks)
        mask.store (0);
    displayExchange.heldNoteCount.store (0);
    // Only this key: rewriting "TextSize" from memory would undo another instance's change.
    settings.reload();
    settings.setInt ("MIDIchannel", channel, true);
}

void NodewharfAudioProcessor::saveMidiChannelAndTextSize()
{
    settings.reload();
    // Takes the channel from the atomic filter, which is set together with the plain member.
    settings.setInt ("MIDIchannel", midiChannelFilter.load(), false);
    settings.setInt ("TextSize", textSize, false);
    settings.save();
}

void NodewharfAudioProcessor::setMpeEnabledByDefault (bool enabled)
{
    settings.reload();
    settings.setInt ("MpeEnabledByDefault", enabled ? 1 : 0, true);
}

bool NodewharfAudioProcessor::getMpeEnabledByDefault()
{
    settings.reload();
    return settings.getBool ("MpeEnabledByDefault", false);
}

void NodewharfAudioProcessor::setWiringSuggestions (bool enabled)
{
    settings.reload();
    settings.setInt ("WiringSuggestions", enabled ? 1 : 0, true);
}

bool NodewharfAudioProcessor::getWiringSuggestions()
{
    settings.reload();
    // Suggestions are on until switched off: an absent key reads as 1, and any value but 0 counts
    // as on.
    return settings.getInt ("WiringSuggestions", 1) != 0;
}

void NodewharfAudioProcessor::setPatchLabelsMode (int mode)
{
    settings.reload();
    // Modes are stored as words, and any mode other than 1 or 2 as empty text, which reads back as
    // 0.
    settings.setString ("PatchLabels", mode == 1 ? "descriptive" : mode == 2 ? "hardware" : "");
}

int NodewharfAudioProcessor::getPatchLabelsMode()
{
    settings.reload();
    const auto text = settings.getString ("PatchLabels", {});
    return text == "descriptive" ? 1 : text == "hardware" ? 2 : 0;
}

void NodewharfAudioProcessor::setAutoPatchOnRemove (int mode)
{
    settings.reload();
    settings.setInt ("AutoPatchOnRemove", mode, true);
}

int NodewharfAudioProcessor::getAutoPatchOnRemove()
{
    settings.reload();
    const auto mode = settings.getInt ("AutoPatchOnRemove", 0);
    // The setter stores the mode unchecked, so the range is enforced here: a stored 7 reads as 0.
    return mode == 1 || mode == 2 ? mode : 0;
}

void NodewharfAudioProcessor::setFeedbackConnections (int mode)
{
    settings.reload();
    settings.setInt ("FeedbackConnections", mode, true);
}

int NodewharfAudioProcessor::getFeedbackConnections()
{
    settings.reload();
    const auto mode = settings.getInt ("FeedbackConnections", 0);
    // Modes 1 to 3 are kept; anything else, such as 4 or -1, reads as 0.
    return mode >= 1 && mode <= 3 ? mode : 0;
}

juce::File NodewharfAudioProcessor::getScalaFolder() const
{
    const auto base = settings.getBaseFolder();
    // Without a base folder the result is an empty file too, so callers must check for that before
    // using the path.
    return base == juce::File() ? juce::File() : base.getChildFile ("Scala");
}
} // namespace nodewharf
