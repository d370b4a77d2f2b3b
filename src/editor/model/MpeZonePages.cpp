/*
 * Reads and changes the member counts and bend ranges of the two MPE zones. The with... functions
 * take the settings by value and return the changed copy, so the caller's own settings change only
 * when it stores the result.
 */
#include "editor/model/MpeZonePages.h"

#include <algorithm>

namespace nodewharf::ui
{
namespace
{
// Of the 16 channels, one is each zone's manager.
constexpr int channelsForMembers = 14;

// Returns a reference into `settings`, so the caller can write through it; it must not outlive
// that object.
int32_t& membersOf (MpeZoneSettings& settings, MpeZone zone)
{
    return zone == MpeZone::lower ? settings.lowerMembers : settings.upperMembers;
}

int32_t& bendOf (MpeZoneSettings& settings, MpeZone zone, bool manager)
{
    if (zone == MpeZone::lower)
        return manager ? settings.lowerManagerBend : settings.lowerNoteBend;
    return manager ? settings.upperManagerBend : settings.upperNoteBend;
}
} // namespace

// Begins 6, 8, 9 and holds 82 values: the 97 from 0 to 96 less the 15 common ones.
std::vector<int> otherBendRanges()
{
    std::vector<int> ranges;
    for (int semitones = 0; semitones <= maxBendRange; ++semitones)
        if (std::find (commonBendRanges.begin(), commonBendRanges.end(), semitones) == commonBendRanges.end())
            ranges.push_back (semitones);
    return ranges;
}

juce::String bendRangeLabel (int semitones)
{
    return juce::String (semitones) + " semitones";
}

MpeZoneSettings withMemberChannels (MpeZoneSettings settings, MpeZone zone, int members)
{
    membersOf (settings, zone) = members;
    // Only lowers the other zone, never raises it. With 8 upper members, giving the lower zone 10
    // leaves min(8, 4) = 4; giving it 15 leaves 0, as max() stops the negative. Setting 0 leaves
    // the other zone alone.
    if (members > 0)
    {
        auto& other = membersOf (settings, zone == MpeZone::lower ? MpeZone::upper : MpeZone::lower);
        other = std::min (other, std::max (0, channelsForMembers - members));
    }
    return settings;
}

MpeZoneSettings withBendRange (MpeZoneSettings settings, MpeZone zone, bool manager, int semitones)
{
    bendOf (settings, zone, manager) = semitones;
    return settings;
}

int memberChannelsOf (const MpeZoneSettings& settings, MpeZone zone)
{
    return zone == MpeZone::lower ? settings.lowerMembers : settings.upperMembers;
}

int bendRangeOf (const MpeZoneSettings& settings, MpeZone zone, bool manager)
{
    // bendOf() needs settings it may change, so it works on a copy here.
    auto copy = settings;
    return bendOf (copy, zone, manager);
}
} // namespace nodewharf::ui
