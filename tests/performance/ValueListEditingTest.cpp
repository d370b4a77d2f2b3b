/*
 * Checks the rules for editing the list of values a macro target may step through. Whole-number
 * parameters keep their selection as ranges that stop before their second number, and continuous
 * ones keep single entries in ascending order. The tests follow a list from the candidates and
 * picker size, through seeding from the target's range, to adding, removing and typing values.
 */
#include "performance/ValueListEditing.h"

#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/ToneIndexes.h"

#include <gtest/gtest.h>

using namespace nodewharf;
namespace lists = nodewharf::valuelists;

namespace
{
ParameterSpec continuousSpec (float min, float max)
{
    ParameterSpec spec;
    spec.name = "Amount";
    spec.min = min;
    spec.max = max;
    return spec;
}

// The stepped flag is the sole difference from a continuous spec, and it decides whether a list
// uses ranges or entries.
ParameterSpec steppedSpec (float min, float max)
{
    auto spec = continuousSpec (min, max);
    spec.stepped = true;
    return spec;
}

// The start may be larger than the end, which describes an inverted range. The module and
// parameter stay unset, as the seeding test passes the spec separately.
MacroTarget rangeTarget (float start, float end)
{
    MacroTarget target;
    target.start = start;
    target.end = end;
    return target;
}

std::vector<MacroValueRange> rangesOf (std::initializer_list<MacroValueRange> ranges)
{
    return ranges;
}
} // namespace

TEST (ValueListEditing, CandidatesAndDialogSizes)
{
    const auto& mode = findModuleDescriptor (kind::filter)->parameters[multimodeFilterModule::mode];
    struct Case
    {
        const char* what;
        ParameterSpec spec;
        int low, high, rows;
        bool textField;
        int height;
    };
    auto threeChoices = continuousSpec (0.0f, 2.0f);
    threeChoices.choices = { "A", "B", "C" };
    // The upper limit is one past the last value, so -24 to 24 gives -24 and 25. A continuous
    // parameter has nothing to count and gives 0 and 0. Counted values show at most 10 rows, typed
    // ones 6. A row takes 26 pixels, and the text field adds 34 to the other 92.
    const Case cases[] = {
        { "three choices", threeChoices, 0, 3, 3, false, 26 * 3 + 92 },
        { "ten filter modes", mode, 0, 10, 10, false, 26 * 10 + 92 },
        { "whole numbers -24..24", steppedSpec (-24.0f, 24.0f), -24, 25, 10, false, 26 * 10 + 92 },
        { "999 whole numbers need no field", steppedSpec (1.0f, 999.0f), 1, 1000, 10, false, 26 * 10 + 92 },
        { "2000 whole numbers get the go-to field", steppedSpec (0.0f, 1999.0f), 0, 2000, 10, true,
          26 * 10 + 126 },
        { "a continuous parameter takes typed values", continuousSpec (-1.0f, 5.0f), 0, 0, 6, true,
          26 * 6 + 126 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto candidates = lists::candidatesFor (c.spec);
        EXPECT_EQ (candidates.low, c.low);
        EXPECT_EQ (candidates.high, c.high);
        const auto size = lists::pickerSizeFor (candidates);
        EXPECT_EQ (size.visibleRows, c.rows);
        EXPECT_EQ (size.hasTextField, c.textField);
        EXPECT_EQ (size.width, 286);
        EXPECT_EQ (size.height, c.height);
    }
}

TEST (ValueListEditing, ANewListIsSeededFromTheTargetsRange)
{
    const auto& resonance = findModuleDescriptor (kind::filter)->parameters[multimodeFilterModule::resonance];
    const auto cutoffish = continuousSpec (20.0f, 120.0f);
    const auto steps = steppedSpec (0.0f, 10.0f);
    struct Case
    {
        const char* what;
        ParameterSpec spec;
        MacroTarget target;
        std::vector<MacroValueEntry> entries;
        std::vector<MacroValueRange> ranges;
    };
    // For whole numbers the ends are rounded first: 0.24 and 0.76 of 0 to 10 are 2.4 and 7.6, so 2
    // to 8 are selected and stored as { 2, 9 }. For 20 to 120 the position 0.5 is 70, and equal
    // ends give that value once, not twice.
    const Case cases[] = {
        { "both ends of a continuous range",
          resonance,
          rangeTarget (0.25f, 0.75f),
          { { resonance.convertFrom0to1 (0.25f), true }, { resonance.convertFrom0to1 (0.75f), true } },
          {} },
        { "an inverted range in ascending order",
          cutoffish,
          rangeTarget (1.0f, 0.0f),
          { { 20.0f, true }, { 120.0f, true } },
          {} },
        { "one entry when both ends are equal",
          cutoffish,
          rangeTarget (0.5f, 0.5f),
          { { 70.0f, true } },
          {} },
        { "every whole number between the rounded ends",
          steps,
          rangeTarget (0.24f, 0.76f),
          {},
          rangesOf ({ { 2, 9 } }) },
        { "exactly one whole number when both ends are equal",
          steps,
          rangeTarget (0.5f, 0.5f),
          {},
          rangesOf ({ { 5, 6 } }) },
        { "the full range", steps, rangeTarget (0.0f, 1.0f), {}, rangesOf ({ { 0, 11 } }) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto list = lists::listFromTarget (c.target, c.spec, lists::candidatesFor (c.spec));
        EXPECT_EQ (list.mode, MacroValueList::noList) << "seeded lists stay off";
        EXPECT_EQ (list.entries, c.entries);
        EXPECT_EQ (list.ranges, c.ranges);
    }

    // The range is set as well, but it must be ignored once a list is stored, even one that is
    // switched off.
    auto stored = rangeTarget (0.25f, 0.75f);
    stored.values.mode = MacroValueList::listOff;
    stored.values.ranges = { { 3, 4 } };
    EXPECT_EQ (lists::listFromTarget (stored, steps, lists::candidatesFor (steps)), stored.values)
        << "a stored list is taken as it is";
}

TEST (ValueListEditing, WholeNumbersMergeAndSplitRanges)
{
    MacroValueList list;
    list.mode = MacroValueList::listInUse;
    // { 2, 3 } holds the value 2 alone. Adding { 3, 4 } touches it at 3 and joins it, and adding {
    // 4, 5 } then closes the gap to { 5, 6 }, which leaves one range for 2 to 5.
    lists::addRange (list, 2, 3);
    lists::addRange (list, 5, 6);
    EXPECT_EQ (list.ranges, rangesOf ({ { 2, 3 }, { 5, 6 } }));
    lists::addRange (list, 3, 4);
    EXPECT_EQ (list.ranges, rangesOf ({ { 2, 4 }, { 5, 6 } })) << "touching ranges join";
    lists::addRange (list, 4, 5);
    EXPECT_EQ (list.ranges, rangesOf ({ { 2, 6 } }));
    EXPECT_TRUE (list.isValidFor (steppedSpec (0.0f, 10.0f)));

    // Taking 4 out of the middle splits { 2, 6 } in two. Removing 2 then shortens the first part,
    // and removing 5 empties the second, which has to disappear and not stay behind as an empty
    // range.
    lists::removeValue (list, 4);
    EXPECT_EQ (list.ranges, rangesOf ({ { 2, 4 }, { 5, 6 } }));
    lists::removeValue (list, 2);
    lists::removeValue (list, 5);
    EXPECT_EQ (list.ranges, rangesOf ({ { 3, 4 } }));
    EXPECT_FALSE (lists::rangesContain (list, 2));
    EXPECT_TRUE (lists::rangesContain (list, 3));
    EXPECT_EQ (list.getSelectedCount(), 1);
}

TEST (ValueListEditing, TypedValuesMustParseFitAndBeNew)
{
    const auto spec = continuousSpec (-1.0f, 5.0f);
    MacroValueList list;
    list.mode = MacroValueList::listInUse;
    lists::insertEntry (list, 2.0f);
    lists::insertEntry (list, -1.0f);
    // The return value is the index of the new entry: 0.5 goes between -1 and 2, so it lands at 1.
    EXPECT_EQ (lists::insertEntry (list, 0.5f), 1) << "entries stay ascending";
    EXPECT_TRUE (list.isValidFor (spec));

    struct Case
    {
        const char* what;
        const char* text;
        std::optional<float> expected;
    };
    // Both limits belong to the range, so 5 is accepted while 5.01 is refused. A refused value is
    // not pulled back to the nearest limit.
    const Case cases[] = {
        { "a new value", "3", 3.0f },
        { "the maximum", "5", 5.0f },
        { "already present", "2", std::nullopt },
        { "above the range", "5.01", std::nullopt },
        { "below the range", "-2", std::nullopt },
        { "not a number", "lots", std::nullopt },
        { "empty", "", std::nullopt },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (lists::acceptTypedValue (list, spec, c.text), c.expected);
    }

    MacroValueList full;
    // Steps of 0.03 keep the 128 entries distinct, and the last is about 2.81. 4.99 is therefore
    // new and within the limits, so the full list is the one reason left to refuse it.
    for (int i = 0; i < lists::maxEntries; ++i)
        lists::insertEntry (full, -1.0f + (float) i * 0.03f);
    EXPECT_EQ (lists::acceptTypedValue (full, spec, "4.99"), std::nullopt) << "the 129th value";
    full.entries.pop_back();
    EXPECT_EQ (lists::acceptTypedValue (full, spec, "4.99"), 4.99f) << "the 128th value";
}
