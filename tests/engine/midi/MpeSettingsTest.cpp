/*
 * Checks how the MPE zone and response settings are stored in one 64-bit word each and read back.
 * Limits on the zones are applied by pack, while unpack returns the stored fields as they are, so
 * a word from elsewhere is corrected when it is packed again. The response settings are limited in
 * both directions. Both default words must match default-built records, since either may serve as
 * the starting state.
 */
#include "engine/midi/MpeSettings.h"

#include <gtest/gtest.h>

#include <set>

using namespace nodewharf;

namespace
{
// Gives all four bend fields the same value, so one record tests the limits of each.
MpeZoneSettings zones (int32_t lower, int32_t upper, int32_t bends = 48)
{
    MpeZoneSettings s;
    s.lowerMembers = lower;
    s.upperMembers = upper;
    s.lowerNoteBend = s.lowerManagerBend = s.upperNoteBend = s.upperManagerBend = bends;
    return s;
}
} // namespace

TEST (MpeZoneSettings, PackingLimitsTheZonesToTheSixteenChannels)
{
    struct Case
    {
        const char* what;
        int32_t lower, upper, packedLower, packedUpper;
    };
    // Each zone in use needs a manager channel, so two zones share 14 members: 7 lower leave 7 of
    // the 9 upper ones asked for. Without a lower zone its manager is free too and the upper zone
    // may have 15. The lower count is limited first and wins any conflict.
    const Case cases[] = {
        { "upper limited to what the lower zone leaves", 7, 9, 7, 7 },
        { "no lower zone: upper keeps 15", 0, 15, 0, 15 },
        { "lower 15 forces upper 0", 15, 3, 15, 0 },
        { "lower 14 leaves no member either", 14, 1, 14, 0 },
        { "negative lower counts as 0", -3, 4, 0, 4 },
        { "lower above 15", 40, 0, 15, 0 },
        { "negative upper", 2, -1, 2, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto unpacked = MpeZoneSettings::unpack (MpeZoneSettings::pack (zones (c.lower, c.upper)));
        EXPECT_EQ (unpacked.lowerMembers, c.packedLower);
        EXPECT_EQ (unpacked.upperMembers, c.packedUpper);
    }
}

// The range is 0 to 96 semitones; 200 and -5 lie beyond either end.
TEST (MpeZoneSettings, BendsAreClampedToTheirRange)
{
    const auto high = MpeZoneSettings::unpack (MpeZoneSettings::pack (zones (15, 0, 200)));
    const auto low = MpeZoneSettings::unpack (MpeZoneSettings::pack (zones (15, 0, -5)));
    for (auto bend : { high.lowerNoteBend, high.lowerManagerBend, high.upperNoteBend, high.upperManagerBend })
        EXPECT_EQ (bend, 96);
    for (auto bend : { low.lowerNoteBend, low.lowerManagerBend, low.upperNoteBend, low.upperManagerBend })
        EXPECT_EQ (bend, 0);
}

TEST (MpeZoneSettings, DefaultWord)
{
    const auto s = MpeZoneSettings::unpack (defaultMpeZoneWord);
    EXPECT_EQ (s, (MpeZoneSettings { false, 15, 0, 48, 2, 48, 2 }));
    EXPECT_EQ (s, MpeZoneSettings {}) << "a new record holds the default settings";
    EXPECT_EQ (MpeZoneSettings::pack (s), defaultMpeZoneWord);
}

TEST (MpeZoneSettings, EveryFieldHasItsOwnBits)
{
    // The numeric values all differ, so two swapped or overlapping fields cannot pass unnoticed.
    const MpeZoneSettings s { true, 3, 11, 1, 95, 17, 64 };
    const auto word = MpeZoneSettings::pack (s);
    EXPECT_EQ (MpeZoneSettings::unpack (word), s);
    // One bit for `enabled`, two counts of 4 bits and four bends of 7 bits make 1 + 8 + 28 = 37
    // bits.
    EXPECT_EQ (word >> 37, 0u) << "bits 37 and up stay 0";
}

TEST (MpeZoneSettings, UnpackKeepsAForeignWordAsStoredAndPackRestoresTheLimits)
{
    // Both zones claim 15 members and two bends hold 127, the most their 7 bits can carry. The
    // other two bends are left at 0.
    const uint64_t foreign = 1 | (15u << 1) | (15u << 5) | (127ull << 9) | (127ull << 30);
    const auto s = MpeZoneSettings::unpack (foreign);
    EXPECT_EQ (s.upperMembers, 15);
    EXPECT_EQ (s.lowerNoteBend, 127);
    EXPECT_EQ (s.upperManagerBend, 127);

    // Packing again drops the upper zone to 0 members and both high bends to 96.
    const auto repacked = MpeZoneSettings::unpack (MpeZoneSettings::pack (s));
    EXPECT_EQ (repacked, (MpeZoneSettings { true, 15, 0, 96, 0, 0, 96 }));
}

TEST (MpeResponseSettings, Packing)
{
    MpeResponseSettings s;
    s.strikeCc = 11;
    s.liftCc = 74;
    // The sensitivities take one byte each in bits 0 to 39. The controllers follow in 7 bits each,
    // stored one higher so that 0 can stand for none.
    const auto word = MpeResponseSettings::pack (s);
    EXPECT_EQ (word & 0xFFFFFFFFFFull, 0x6464646464u) << "five sensitivities of 100";
    EXPECT_EQ ((word >> 40) & 0x7F, 12u) << "strike controller + 1";
    EXPECT_EQ ((word >> 47) & 0x7F, 0u) << "74 is not assignable and is dropped";
    EXPECT_EQ (word >> 54, 0u);

    s.sensitivities = { -20, 0, 150, 200, 900 };
    // 119 and 2 are the highest and lowest assignable controllers, so both ends of the field are
    // read back.
    s.strikeCc = 119;
    s.liftCc = 2;
    const auto unpacked = MpeResponseSettings::unpack (MpeResponseSettings::pack (s));
    EXPECT_EQ (unpacked.sensitivities, (std::array<int32_t, 5> { 0, 0, 150, 200, 200 }));
    EXPECT_EQ (unpacked.strikeCc, 119);
    EXPECT_EQ (unpacked.liftCc, 2);
}

TEST (MpeResponseSettings, ControllersThatCannotServeAreStoredAsNone)
{
    for (const auto cc : { -1, 0, 1, 64, 74, 120, 127, 128 })
    {
        SCOPED_TRACE (cc);
        MpeResponseSettings s;
        s.strikeCc = s.liftCc = cc;
        // The shift removes the sensitivities and leaves both controller fields, so a single
        // comparison covers strike and lift.
        EXPECT_EQ (MpeResponseSettings::pack (s) >> 40, 0u);
    }
}

TEST (MpeResponseSettings, ReadingAWord)
{
    EXPECT_EQ (MpeResponseSettings::unpack (defaultMpeResponseWord), MpeResponseSettings {});
    EXPECT_EQ (MpeResponseSettings::pack (MpeResponseSettings {}), defaultMpeResponseWord);

    // A word from elsewhere: a byte of 255 and a stored controller 65 (field 66) read as 200 and none.
    const uint64_t foreign = 0xFFull | (66ull << 40) | (11ull << 47);
    // Unpacking subtracts one from a controller field: 66 gives 65, which is assignable, and 11
    // gives 10. Sensitivity bytes left at 0 stay 0 and do not turn into the default of 100.
    const auto s = MpeResponseSettings::unpack (foreign);
    EXPECT_EQ (s.sensitivities[MpeResponseSettings::strike], 200);
    EXPECT_EQ (s.sensitivities[MpeResponseSettings::lift], 0);
    EXPECT_EQ (s.strikeCc, 65);
    EXPECT_EQ (s.liftCc, 10);

    const auto none = MpeResponseSettings::unpack ((75ull << 40) | (1ull << 47));
    EXPECT_EQ (none.strikeCc, -1) << "stored 74 is not assignable";
    EXPECT_EQ (none.liftCc, -1) << "field 1 is controller 0, not assignable either";
}

TEST (MpeResponseSettings, AssignableControllersAreAllButTheReservedOnes)
{
    // The complement, as the settings panel documents it.
    const std::set<int> excluded { 0,   1,   6,   32,  38,  64,  66,  70,  74,  96,  97,  98, 99,
                                   100, 101, 102, 106, 120, 121, 122, 123, 124, 125, 126, 127 };
    // Tests each number against the set in both directions, so a controller wrongly allowed fails
    // just as one wrongly refused does.
    for (int cc = 0; cc <= 127; ++cc)
        EXPECT_EQ (isAssignableMpeCc (cc), excluded.count (cc) == 0) << cc;

    EXPECT_FALSE (isAssignableMpeCc (-1));
    EXPECT_FALSE (isAssignableMpeCc (128));
}
