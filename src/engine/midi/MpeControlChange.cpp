/*
 * Maps a MIDI channel to its zone and lets incoming controllers rewrite the zone settings. A
 * controller first runs through its channel's RPN parser, and a completed parameter then resizes
 * the zones or sets a bend range. The result code is 0 when the settings come out the same.
 */
#include "engine/midi/MidiControllers.h"
#include "engine/midi/MpeSettings.h"

#include <algorithm>

namespace nodewharf
{
namespace
{
using midiController::resetAllControllers;
constexpr int mpeConfigurationRpn = 6;
constexpr int pitchBendSensitivityRpn = 0;
} // namespace

int32_t MpeZoneSettings::mpeMasterChannelFor (int channel) const noexcept
{
    if (! enabled || channel < 1 || channel > 16)
        return 0;
    // Tested before the upper zone, so it wins an overlap: 15 lower members take channels 1 to 16.
    if (lowerMembers > 0 && channel <= lowerMembers + 1)
        return 1;
    if (upperMembers > 0 && channel >= 16 - upperMembers)
        return 16;
    return 0;
}

int32_t MpeZoneSettings::handleControlChange (RpnState& rpn, int channel, int cc, int value) noexcept
{
    const auto manager = mpeMasterChannelFor (channel);

    if (cc == resetAllControllers && manager != 0)
    {
        rpn.reset (channel);
        if (channel == manager)
            for (int other = 1; other <= 16; ++other)
                if (mpeMasterChannelFor (other) == manager)
                    rpn.reset (other);
    }

    RpnMessage message;
    if (! rpn.parse (channel, cc, value, message) || message.isNrpn)
        return 0;

    // A 14-bit value keeps its upper seven bits, so 6144 gives 48.
    const auto v = message.is14BitValue ? message.value >> 7 : message.value;

    if (message.parameterNumber == mpeConfigurationRpn)
    {
        if (v > 15 || (channel != 1 && channel != 16))
            return 0;

        const auto old = *this;
        // Ten members leave the other zone at most 4; 14 or 15 leave it none. A count of 0 doesn't
        // shrink the other zone.
        const auto free = std::max (0, 14 - v);
        if (channel == 1)
        {
            lowerMembers = v;
            lowerNoteBend = 48;
            lowerManagerBend = 2;
            if (v > 0)
                upperMembers = std::min (free, upperMembers);
        }
        else
        {
            upperMembers = v;
            upperNoteBend = 48;
            upperManagerBend = 2;
            if (v > 0)
                lowerMembers = std::min (free, lowerMembers);
        }

        // A repeated message that changes nothing stops here, before other channels lose a
        // half-received parameter.
        if (pack (old) == pack (*this))
            return 0;

        // A channel that changed hands must not finish a parameter it started under the old zones.
        for (int other = 1; other <= 16; ++other)
        {
            const auto before = old.mpeMasterChannelFor (other);
            const auto after = mpeMasterChannelFor (other);
            // The sender keeps its parser state; channels in its old or new zone lose theirs even
            // if they stay there.
            if (other != channel && (before == channel || after == channel || before != after))
                rpn.reset (other);
        }
        return 1;
    }

    if (message.parameterNumber == pitchBendSensitivityRpn && manager != 0)
    {
        // One member channel's message sets the note range for its whole zone.
        auto& range = manager == 1 ? (channel == manager ? lowerManagerBend : lowerNoteBend)
                                   : (channel == manager ? upperManagerBend : upperNoteBend);
        const auto semitones = std::clamp (v, 0, 96);
        if (semitones == range)
            return 0;
        range = semitones;
        return 2;
    }
    return 0;
}
} // namespace nodewharf
