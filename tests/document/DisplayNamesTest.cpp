/*
 * Pins down the text shown for a name with an optional suffix and for a macro.
 */
#include "document/DisplayNames.h"

#include <gtest/gtest.h>

TEST (AppendDashedSuffix, JoinsOnlyANonEmptySuffix)
{
    EXPECT_EQ (nodewharf::appendDashedSuffix ("Cutoff", "Lead filter"), "Cutoff - Lead filter");
    EXPECT_EQ (nodewharf::appendDashedSuffix ("Cutoff", ""), "Cutoff");
    // The suffix alone decides on the dash, so an empty name keeps the separator.
    EXPECT_EQ (nodewharf::appendDashedSuffix ("", "Lead"), " - Lead");
}

TEST (MacroDisplayName, AnUnnamedMacroIsNamedAfterItsSlot)
{
    nodewharf::Macro unnamed;
    EXPECT_EQ (nodewharf::macroDisplayName (unnamed, 0), "Macro 1");
    // Slots count from 0 but the shown number from 1, so 63 gives 64.
    EXPECT_EQ (nodewharf::macroDisplayName (unnamed, 63), "Macro 64");
    nodewharf::Macro named;
    named.name = "Brightness";
    EXPECT_EQ (nodewharf::macroDisplayName (named, 5), "Brightness");
}
