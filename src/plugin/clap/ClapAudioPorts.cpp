/*
 * Describes the processor's buses and MIDI abilities to the host as CLAP ports, and lets the host
 * change the channel layout. A port's id is its bus index, so the same number serves the
 * description, the in-place pairing and the layout requests. A layout change goes through
 * requestedLayout, which builds and checks a complete candidate, and then applyLayout, which hands
 * it to the processor only while the plug-in is inactive. Mono, stereo and disabled are the widths
 * a request can name.
 */
#include "plugin/clap/ClapPluginInstance.h"

#include "engine/processor/NodewharfAudioProcessor.h"
#include "plugin/LinkedEdition.h"

#include <cstring>

namespace nodewharf::clap
{
namespace
{
constexpr clap_id notePortId = 0;

void copyName (const juce::String& name, char* destination)
{
    // A result of 0 means not even the terminator was written, so the name is ended by hand.
    if (name.copyToUTF8 (destination, CLAP_NAME_SIZE) == 0)
        destination[0] = 0;
}

/** The effect's first input is its main input; the instrument's only input is the sidechain. */
bool isMainPort (uint32_t index, bool isInput)
{
    return index == 0 && (! isInput || isEffectEditionLinked());
}

// Null stands for a width without a named type, including 0 channels.
const char* portTypeOf (int channels)
{
    return channels == 1 ? CLAP_PORT_MONO : channels == 2 ? CLAP_PORT_STEREO : nullptr;
}

juce::AudioChannelSet channelSetFor (uint32_t channels)
{
    return channels == 0 ? juce::AudioChannelSet::disabled()
                         : juce::AudioChannelSet::canonicalChannelSet ((int) channels);
}
} // namespace

void ClapPluginInstance::enableAllBuses()
{
    // This is a copy: the buses change together in the final call, or stay as they are if the
    // processor refuses.
    auto layout = processor->getBusesLayout();
    for (auto* buses : { &layout.inputBuses, &layout.outputBuses })
        for (auto& bus : *buses)
            bus = juce::AudioChannelSet::stereo();
    processor->setBusesLayout (layout);
}

uint32_t ClapPluginInstance::audioPortCount (bool isInput) const
{
    return (uint32_t) processor->getBusCount (isInput);
}

bool ClapPluginInstance::getAudioPort (uint32_t index, bool isInput, clap_audio_port_info& info) const
{
    // An index past the last bus gives null, which ends the host's enumeration.
    const auto* bus = processor->getBus (isInput, (int) index);
    if (bus == nullptr)
        return false;
    std::memset (&info, 0, sizeof (info));
    info.id = index;
    copyName (bus->getName(), info.name);
    info.flags = isMainPort (index, isInput) ? CLAP_AUDIO_PORT_IS_MAIN : 0u;
    info.channel_count = (uint32_t) bus->getNumberOfChannels();
    info.port_type = portTypeOf (bus->getNumberOfChannels());
    // The effect processes its main input in place on the main output.
    info.in_place_pair = isMainPort (index, isInput) && isMainPort (0, ! isInput) ? 0 : CLAP_INVALID_ID;
    return true;
}

std::optional<juce::AudioProcessor::BusesLayout> ClapPluginInstance::requestedLayout (
    const clap_audio_port_configuration_request* requests, uint32_t count) const
{
    // A null list with a count of 0 passes and yields the current layout.
    if (requests == nullptr && count > 0)
        return std::nullopt;
    // Starting from the current layout leaves unnamed ports as they are; if a port is named twice,
    // the later request wins.
    auto layout = processor->getBusesLayout();
    for (uint32_t i = 0; i < count; ++i)
    {
        const auto& request = requests[i];
        auto& buses = request.is_input ? layout.inputBuses : layout.outputBuses;
        // The index must be checked before getReference below uses it.
        if (request.port_index >= (uint32_t) buses.size() || request.channel_count > 2)
            return std::nullopt;
        const auto* type = portTypeOf ((int) request.channel_count);
        // A type has to match the count: 2 channels with the mono type is refused, as is 0
        // channels with a named type. A null type leaves the count to decide.
        if (request.port_type != nullptr && (type == nullptr || std::strcmp (request.port_type, type) != 0))
            return std::nullopt;
        buses.getReference ((int) request.port_index) = channelSetFor (request.channel_count);
    }
    // Ports that pass one by one can still form a combination the processor does not support.
    if (! processor->checkBusesLayoutSupported (layout))
        return std::nullopt;
    return layout;
}

bool ClapPluginInstance::applyLayout (const clap_audio_port_configuration_request* requests, uint32_t count)
{
    // CLAP allows port configurations to change only while the plug-in is deactivated.
    if (active)
        return false;
    const auto layout = requestedLayout (requests, count);
    return layout.has_value() && processor->setBusesLayout (*layout);
}

uint32_t ClapPluginInstance::notePortCount (bool isInput) const
{
    return (isInput ? processor->acceptsMidi() : processor->producesMidi()) ? 1 : 0;
}

bool ClapPluginInstance::getNotePort (uint32_t index, bool isInput, clap_note_port_info& info) const
{
    // The count is 0 or 1, so index 0 is the highest that can pass.
    if (index >= notePortCount (isInput))
        return false;
    std::memset (&info, 0, sizeof (info));
    info.id = notePortId;
    // CLAP notes and their expressions are turned into MIDI, MPE when the processor's zones are on.
    info.supported_dialects =
        isInput ? CLAP_NOTE_DIALECT_CLAP | CLAP_NOTE_DIALECT_MIDI | CLAP_NOTE_DIALECT_MIDI_MPE
                : CLAP_NOTE_DIALECT_MIDI;
    info.preferred_dialect = CLAP_NOTE_DIALECT_MIDI;
    copyName (isInput ? "MIDI Input" : "MIDI Output", info.name);
    return true;
}
} // namespace nodewharf::clap
