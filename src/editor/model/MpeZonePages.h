#pragma once

#include "engine/midi/MpeSettings.h"

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

/** The rules behind the MPE zone pages of the settings menu. Headless; any thread. */
namespace nodewharf::ui
{
enum class MpeZone
{
    lower,
    upper
};

/** The bend ranges every zone page lists first, in semitones. */
constexpr std::array<int, 15> commonBendRanges { 0, 1, 2, 3, 4, 5, 7, 12, 24, 36, 48, 60, 72, 84, 96 };
constexpr int maxBendRange = 96;
constexpr int maxMemberChannels = 15;

/** Every range from 0 to 96 that `commonBendRanges` leaves out, ascending. */
std::vector<int> otherBendRanges();

/** "N semitones", for 1 as well. */
juce::String bendRangeLabel (int semitones);

/** `zone` with `members` member channels; a zone that gets any leaves the other at most 14 minus its count. */
MpeZoneSettings withMemberChannels (MpeZoneSettings settings, MpeZone zone, int members);

/** One bend range of `zone` (the manager's or the notes') set to `semitones`, the rest kept. */
MpeZoneSettings withBendRange (MpeZoneSettings settings, MpeZone zone, bool manager, int semitones);

/** The member channels and bend ranges the page ticks. */
int memberChannelsOf (const MpeZoneSettings& settings, MpeZone zone);
int bendRangeOf (const MpeZoneSettings& settings, MpeZone zone, bool manager);
} // namespace nodewharf::ui
