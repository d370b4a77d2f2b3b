/*
 * Checks the edits behind the MPE zone pages: each takes a MpeZoneSettings and returns a changed
 * copy, which is read back through the matching getter. Changing a zone's member channels may
 * shrink the other zone, whereas changing a bend range may touch nothing else.
 */
#include "editor/model/MpeZonePages.h"

#include <gtest/gtest.h>

using namespace nodewharf::ui;
using nodewharf::MpeZoneSettings;

TEST (MpeZonePages, MemberChannelsLeaveRoomForTheOtherZone)
{
    struct Case
    {
        const char* what;
        int lower, upper;
        MpeZone zone;
        int value;
        // Of 16 channels each active zone needs one as its manager, so two zones share 14 members.
        // The zone being set wins and the other is cut to what is left: 5 upper leaves 14 - 5 = 9
        // of 15 lower, but 8 upper leaves 6, so 4 lower stay.
        int expectLower, expectUpper;
    };
    const Case cases[] = {
        { "7 lower with 10 upper", 0, 10, MpeZone::lower, 7, 7, 7 },
        { "15 lower empties the upper zone", 3, 5, MpeZone::lower, 15, 15, 0 },
        { "14 lower empties the upper zone", 3, 5, MpeZone::lower, 14, 14, 0 },
        { "disabled leaves the other zone alone", 15, 9, MpeZone::lower, 0, 0, 9 },
        { "a smaller other zone is kept", 4, 3, MpeZone::upper, 8, 4, 8 },
        { "upper zone limits the lower", 15, 0, MpeZone::upper, 5, 9, 5 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        MpeZoneSettings settings;
        settings.lowerMembers = c.lower;
        settings.upperMembers = c.upper;
        // A bend range set beforehand shows that a change of member channels carries the other
        // settings over.
        settings.lowerNoteBend = 12;
        const auto result = withMemberChannels (settings, c.zone, c.value);
        EXPECT_EQ (memberChannelsOf (result, MpeZone::lower), c.expectLower);
        EXPECT_EQ (memberChannelsOf (result, MpeZone::upper), c.expectUpper);
        EXPECT_EQ (result.lowerNoteBend, 12);
    }
}

TEST (MpeZonePages, BendPagesListEveryRangeOnce)
{
    const auto others = otherBendRanges();
    EXPECT_EQ (commonBendRanges.size(), 15u);
    // 15 common and 82 other ranges make 97, the count of whole numbers from 0 to 96, so a range
    // moved between the pages must change both counts.
    EXPECT_EQ (others.size(), 82u);
    EXPECT_EQ (others.front(), 6);
    EXPECT_EQ (others.back(), 95);
    EXPECT_TRUE (std::is_sorted (others.begin(), others.end()));
    EXPECT_EQ (bendRangeLabel (1), "1 semitones");
    EXPECT_EQ (bendRangeLabel (48), "48 semitones");

    MpeZoneSettings settings;
    struct Case
    {
        MpeZone zone;
        bool manager;
        // Names the one field a row may change, so the same checks serve both zones and both kinds
        // of bend.
        int32_t MpeZoneSettings::*field;
    };
    const Case cases[] = {
        { MpeZone::lower, false, &MpeZoneSettings::lowerNoteBend },
        { MpeZone::lower, true, &MpeZoneSettings::lowerManagerBend },
        { MpeZone::upper, false, &MpeZoneSettings::upperNoteBend },
        { MpeZone::upper, true, &MpeZoneSettings::upperManagerBend },
    };
    for (const auto& c : cases)
    {
        const auto result = withBendRange (settings, c.zone, c.manager, 6);
        EXPECT_EQ (result.*c.field, 6);
        EXPECT_EQ (bendRangeOf (result, c.zone, c.manager), 6);
        // The expected value is the untouched settings with that single field set by hand;
        // comparing the packed forms then covers the remaining packed fields too.
        auto expect = settings;
        expect.*c.field = 6;
        EXPECT_EQ (MpeZoneSettings::pack (result), MpeZoneSettings::pack (expect)); // nothing else moved
    }
}
