/*
 * Feeds single controller messages to MpeZoneSettings and checks both the returned code and the
 * settings left behind. A parameter change takes several messages: the RpnState remembers which
 * parameter each channel has selected, and the data entry on controller 6 then acts on it. The
 * same RpnState must therefore be passed through a whole sequence, while a new one starts with
 * nothing selected. The return value is 0 for no change, 1 for a new zone layout and 2 for a new
 * bend range.
 */
#include "engine/midi/MpeSettings.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
// Sets the counts as given, without the limits that packing applies; the bend ranges keep their
// defaults of 48 for notes and 2 for managers.
MpeZoneSettings zones (int lower, int upper)
{
    MpeZoneSettings s;
    s.enabled = true;
    s.lowerMembers = lower;
    s.upperMembers = upper;
    return s;
}

/** Sends RPN `number` = `value` on `channel` and returns the result of the data entry. */
int32_t sendRpn (MpeZoneSettings& s, RpnState& rpn, int channel, int number, int value)
{
    // The number is split into two 7-bit halves, the upper on controller 101 and the lower on 100,
    // so 6 is sent as 0 and 6. Selecting a parameter must return 0, because nothing has changed
    // yet.
    EXPECT_EQ (s.handleControlChange (rpn, channel, 101, number >> 7), 0);
    EXPECT_EQ (s.handleControlChange (rpn, channel, 100, number & 127), 0);
    return s.handleControlChange (rpn, channel, 6, value);
}

struct RpnCase
{
    const char* what;
    MpeZoneSettings before;
    int channel, number, value;
    int32_t expectResult;
    MpeZoneSettings expect;
};

// Works on its own copy, so the settings a case starts from stay as they were.
MpeZoneSettings with (MpeZoneSettings s, int lower, int upper, int lowerNote, int lowerManager, int upperNote,
                      int upperManager)
{
    s.lowerMembers = lower;
    s.upperMembers = upper;
    s.lowerNoteBend = lowerNote;
    s.lowerManagerBend = lowerManager;
    s.upperNoteBend = upperNote;
    s.upperManagerBend = upperManager;
    return s;
}

TEST (MpeControlChange, ConfigurationAndBendRangeMessages)
{
    // The lower bends of 24 and 12 differ from the defaults, so a case shows whether a
    // configuration message resets them to 48 and 2 or leaves them alone.
    const auto lower12Upper2 = with (zones (12, 2), 12, 2, 24, 12, 48, 2);
    const auto lower15 = zones (15, 0);
    // A zone that grows takes channels from the other: 15 lower members leave none for the upper
    // zone, and 5 upper members leave 14 - 5 = 9 for the lower. A bend range belongs to the whole
    // zone, so sending it on one member channel sets it for every member.
    const RpnCase cases[] = {
        { "RPN 6 of 15 on channel 1 with an upper zone of 2", lower12Upper2, 1, 6, 15, 1,
          with (lower12Upper2, 15, 0, 48, 2, 48, 2) },
        { "the same message again", lower15, 1, 6, 15, 0, lower15 },
        { "RPN 6 on channel 16 shrinks the lower zone", lower15, 16, 6, 5, 1,
          with (lower15, 9, 5, 48, 2, 48, 2) },
        { "RPN 6 of 0 on channel 16 keeps the lower zone", lower12Upper2, 16, 6, 0, 1,
          with (lower12Upper2, 12, 0, 24, 12, 48, 2) },
        { "RPN 6 above 15 is refused", lower15, 1, 6, 16, 0, lower15 },
        { "RPN 6 on channel 2 is refused", lower15, 2, 6, 3, 0, lower15 },
        { "RPN 0 of 100 on a member channel stores 96", lower15, 3, 0, 100, 2,
          with (lower15, 15, 0, 96, 2, 48, 2) },
        { "RPN 0 on the lower manager sets its manager range", lower15, 1, 0, 7, 2,
          with (lower15, 15, 0, 48, 7, 48, 2) },
        { "RPN 0 on an upper member sets the upper note range", zones (7, 7), 10, 0, 24, 2,
          with (zones (7, 7), 7, 7, 48, 2, 24, 2) },
        { "RPN 0 to the stored range changes nothing", lower15, 3, 0, 48, 0, lower15 },
        { "RPN 0 outside every zone changes nothing", zones (3, 0), 9, 0, 12, 0, zones (3, 0) },
        { "another RPN changes nothing", lower15, 1, 2, 12, 0, lower15 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto s = c.before;
        RpnState rpn;
        EXPECT_EQ (sendRpn (s, rpn, c.channel, c.number, c.value), c.expectResult);
        // Compares the whole record, so a refused message must leave each field untouched.
        EXPECT_EQ (s, c.expect);
    }
}

TEST (MpeControlChange, A14BitDataEntryCountsOnlyItsUpperSevenBits)
{
    auto s = zones (15, 0);
    RpnState rpn;
    s.handleControlChange (rpn, 3, 101, 0);
    s.handleControlChange (rpn, 3, 100, 0);
    // The lower seven bits arrive first and return no error or rounding: the range becomes 12, not
    // 13.
    s.handleControlChange (rpn, 3, 38, 127);
    EXPECT_EQ (s.handleControlChange (rpn, 3, 6, 12), 2);
    EXPECT_EQ (s.lowerNoteBend, 12);
}

TEST (MpeControlChange, AnNrpnIsIgnored)
{
    auto s = zones (15, 0);
    RpnState rpn;
    s.handleControlChange (rpn, 1, 99, 0);
    // Uses number 6, which as a registered parameter would have cut the zone to 3 members, so a
    // mix-up of the two kinds would show.
    s.handleControlChange (rpn, 1, 98, 6);
    EXPECT_EQ (s.handleControlChange (rpn, 1, 6, 3), 0);
    EXPECT_EQ (s, zones (15, 0));
}

TEST (MpeControlChange, ResetAllControllersOnTheManagerForgetsTheZonesHalfSentParameters)
{
    auto s = zones (15, 0);
    RpnState rpn;
    s.handleControlChange (rpn, 1, 101, 0);
    s.handleControlChange (rpn, 1, 100, 0);
    s.handleControlChange (rpn, 4, 101, 0);
    s.handleControlChange (rpn, 4, 100, 0);
    // The reset goes to channel 1 alone but clears the selection of member channel 4 as well. Both
    // data entries that follow then have no parameter to act on.
    s.handleControlChange (rpn, 1, 121, 0);
    EXPECT_EQ (s.handleControlChange (rpn, 1, 6, 12), 0);
    EXPECT_EQ (s.handleControlChange (rpn, 4, 6, 12), 0);
    EXPECT_EQ (s.lowerNoteBend, 48);
}

TEST (MpeControlChange, ZoneOfAChannel)
{
    // Lower members are channels 2 to 6 and upper members 12 to 15, which leaves 7 to 11 in no
    // zone. A result of 0 means no zone and also answers channel numbers outside 1 to 16.
    const auto both = zones (5, 4);
    EXPECT_EQ (both.mpeMasterChannelFor (1), 1);
    EXPECT_EQ (both.mpeMasterChannelFor (6), 1);
    EXPECT_EQ (both.mpeMasterChannelFor (7), 0);
    EXPECT_EQ (both.mpeMasterChannelFor (12), 16);
    EXPECT_EQ (both.mpeMasterChannelFor (16), 16);
    EXPECT_EQ (both.mpeMasterChannelFor (0), 0);
    EXPECT_EQ (both.mpeMasterChannelFor (17), 0);
    EXPECT_EQ (MpeZoneSettings {}.mpeMasterChannelFor (1), 0); // MPE off
}
} // namespace
} // namespace nodewharf
