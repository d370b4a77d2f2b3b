/*
 * Checks the two text helpers behind value displays: one writes a number with at most two
 * decimals, the other upper-cases a text but keeps a known unit as written.
 */
#include "catalogue/ValueTexts.h"

#include <gtest/gtest.h>

#include <limits>

using nodewharf::ui::formatCompactNumber;

TEST (FormatCompactNumber, WritesTwoDecimalsWithoutTrailingZeros)
{
    struct Case
    {
        const char* what;
        double value;
        const char* text;
    };
    // Dropping trailing zeros has to stop at the point, or 120 would shrink to 12. The value
    // 2.675001 is used because 2.675 is stored slightly too low in binary and would round down. A
    // small negative number must lose its sign once it rounds to zero.
    const Case cases[] = {
        { "zeros before the point stay", 120.0, "120" },
        { "one decimal", 1.5, "1.5" },
        { "whole number", 2.0, "2" },
        { "trailing zero of two decimals", 100.10, "100.1" },
        { "rounds to two decimals", 0.333, "0.33" },
        { "rounds up", 2.675001, "2.68" },
        { "below a half hundredth", 0.004, "0" },
        { "negative zero after rounding", -0.001, "0" },
        { "negative zero itself", -0.0, "0" },
        { "negative number", -12.5, "-12.5" },
        { "large number without exponent", 1.0e7, "10000000" },
        { "tiny number without exponent", 1.0e-9, "0" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (formatCompactNumber (c.value), c.text);
    }
}

TEST (FormatCompactNumber, NonFiniteNumbersReadAsZero)
{
    EXPECT_EQ (formatCompactNumber (std::numeric_limits<double>::quiet_NaN()), "0");
    EXPECT_EQ (formatCompactNumber (std::numeric_limits<double>::infinity()), "0");
    EXPECT_EQ (formatCompactNumber (-std::numeric_limits<double>::infinity()), "0");
}

TEST (TightenUnitSuffix, UpperCasesEverythingButAKnownUnit)
{
    struct Case
    {
        const char* what;
        const char* text;
        const char* expected;
    };
    // A unit counts when it is the whole text or follows a space: "inf dB" becomes "INF dB", but
    // "12ms" becomes "12MS".
    const Case cases[] = {
        { "a bare unit stays", "dB", "dB" },
        { "a bare second stays", "s", "s" },
        { "milliseconds keep their unit", "12.5 ms", "12.5 ms" },
        { "kilohertz", "1.2 kHz", "1.2 kHz" },
        { "decibels per octave", "-12 dB/oct", "-12 dB/oct" },
        { "full scale", "-6 dBFS", "-6 dBFS" },
        { "letters before the unit are upper-cased", "inf dB", "INF dB" },
        { "no unit: all upper case", "sine", "SINE" },
        { "a unit needs its space", "12ms", "12MS" },
        { "microseconds", "40 us", "40 us" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (nodewharf::ui::tightenUnitSuffix (c.text), c.expected);
    }
}
