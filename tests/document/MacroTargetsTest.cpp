/*
 * Checks how a macro target turns a position between 0 and 1 into a parameter value and back, and
 * which value lists a parameter accepts. A target without a list sweeps the parameter's range. One
 * with a list divides the positions into equal slots, one for each selected value, and the reverse
 * lookup returns the middle of a slot. Small helpers build the targets and lists, and the tests
 * query them against module records and catalogue descriptors. The last test covers the validation
 * that keeps a list ordered, within range and of the form the parameter takes.
 */
#include "document/MacroRecords.h"

#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/SequencerIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "document/PatchTestHelpers.h"

#include <gtest/gtest.h>

#include <limits>

using namespace nodewharf;

namespace
{
// The targets point at module 1, the id given to the records below, so a test only has to name the
// parameter.
MacroTarget targetOf (int32_t parameter)
{
    return macroTarget (1, parameter);
}

// Marks each entry as selected, because unselected entries get no slot; a test that needs one left
// out clears the flag afterwards.
MacroValueList entryList (std::initializer_list<float> values)
{
    MacroValueList list;
    list.mode = MacroValueList::listInUse;
    for (auto v : values)
        list.entries.push_back ({ v, true });
    return list;
}

// Ranges are half open: { 3, 6 } stands for 3, 4 and 5.
MacroValueList rangeList (std::vector<MacroValueRange> ranges, int32_t mode = MacroValueList::listInUse)
{
    MacroValueList list;
    list.mode = mode;
    list.ranges = std::move (ranges);
    return list;
}
} // namespace

TEST (MacroTargets, SyncedRatesSwitchWithTheirControl)
{
    auto lfo = makeModuleRecord (kind::lfo, 1, {});

    Macro macro;
    auto rate = targetOf (lfoModule::rate);
    rate.values = entryList ({ 0.5f });
    rate.alternateRateValues = rangeList ({ { 2, 5 } });
    macro.targets = { rate };

    lfo.values[lfoModule::sync] = 0.0f;
    EXPECT_EQ (macroTargetsResolvedCopy (macro, rate, lfo).parameterIndex, lfoModule::rate);

    lfo.values[lfoModule::sync] = 1.0f;
    // With sync on, the index and both lists trade places, so neither list is lost while the other
    // is in use.
    const auto resolved = macroTargetsResolvedCopy (macro, rate, lfo);
    EXPECT_EQ (resolved.parameterIndex, lfoModule::division);
    EXPECT_EQ (resolved.values, rate.alternateRateValues) << "the list follows the parameter it drives";
    EXPECT_EQ (resolved.alternateRateValues, rate.values);

    // Sync is still on, so it is this second target, on the division, that keeps the first one on
    // the rate; otherwise both would drive the division.
    macro.targets.push_back (targetOf (lfoModule::division));
    EXPECT_EQ (macroTargetsResolvedCopy (macro, rate, lfo).parameterIndex, lfoModule::rate)
        << "a macro that drives both rates keeps each on its own";

    auto pins = makeModuleRecord (kind::pinSequencer4030, 1, {});
    const auto pinRate = targetOf (pinSequencer4030Module::timeParam (2));
    // The switch for parameter 2 is parameter 76: while that is 0 the target stays on 2, and at 1
    // it moves to 80.
    EXPECT_EQ (pinRate.switchParameterIndex (kind::pinSequencer4030), 76);
    EXPECT_EQ (pinRate.resolveParameterIndex (kind::pinSequencer4030, pins.values), 2);
    pins.values[pinSequencer4030Module::syncParam (2)] = 1.0f;
    EXPECT_EQ (pinRate.resolveParameterIndex (kind::pinSequencer4030, pins.values), 80);
    const auto pinDivision = targetOf (pinSequencer4030Module::divisionParam (2));
    EXPECT_EQ (pinDivision.alternateParameterIndex (kind::pinSequencer4030), 2);
    // A result of -1 means there is no alternate, which holds for the switch itself as well as for
    // parameters outside a rate and division pair.
    const auto pinSync = targetOf (pinSequencer4030Module::syncParam (0));
    EXPECT_EQ (pinSync.alternateParameterIndex (kind::pinSequencer4030), -1);

    EXPECT_EQ (targetOf (oscillatorModule::wave).alternateParameterIndex (kind::oscillator), -1)
        << "no sync control";
    EXPECT_EQ (targetOf (lfoModule::depth).alternateParameterIndex (kind::lfo), -1);
}

TEST (MacroTargets, RangeSweepAndItsEnds)
{
    const auto filter = makeModuleRecord (kind::filter, 1, {});
    const auto& cutoff = findModuleDescriptor (kind::filter)->parameters[multimodeFilterModule::cutoff];

    auto target = targetOf (multimodeFilterModule::cutoff);
    EXPECT_TRUE (target.isFullRange());
    EXPECT_EQ (target.valueAt (filter, 0.0f), cutoff.min);
    EXPECT_EQ (target.valueAt (filter, 1.0f), cutoff.max);
    EXPECT_FLOAT_EQ (target.valueAt (filter, 0.5f), cutoff.convertFrom0to1 (0.5f));

    target.start = 0.2f;
    target.end = 0.8f;
    // Inversion swaps the ends of the narrowed sweep, so position 0 gives 0.8 and position 1 gives
    // 0.2 before conversion to the parameter's scale.
    target.inverted = true;
    EXPECT_FALSE (target.isFullRange());
    EXPECT_FLOAT_EQ (target.valueAt (filter, 0.0f), cutoff.convertFrom0to1 (0.8f));
    EXPECT_FLOAT_EQ (target.valueAt (filter, 1.0f), cutoff.convertFrom0to1 (0.2f));

    const auto lfo = makeModuleRecord (kind::lfo, 1, {});
    auto depth = targetOf (lfoModule::depth);
    EXPECT_EQ (depth.valueAt (lfo, 0.0f), -1.0f);
    depth.unipolarAmount = true;
    EXPECT_EQ (depth.valueAt (lfo, 0.0f), 0.0f) << "a unipolar depth starts at 0";
    EXPECT_EQ (depth.getParameterSpec (lfo)->max,
               findModuleDescriptor (kind::lfo)->parameters[lfoModule::depth].max);
    // The filter also has a parameter at this index, so the flag must be ignored for it: the
    // address compared is that of the catalogue's own descriptor.
    EXPECT_EQ (depth.getParameterSpec (filter),
               &findModuleDescriptor (kind::filter)->parameters[lfoModule::depth])
        << "only an LFO's depth";

    // An index beyond either end gives a null pointer, so a caller has to test the result before
    // using it.
    EXPECT_EQ (targetOf (99).getParameterSpec (filter), nullptr);
    EXPECT_EQ (targetOf (-1).getParameterSpec (filter), nullptr);
}

TEST (MacroTargets, EntryListsStepThroughTheirValues)
{
    auto target = targetOf (0);
    target.values = entryList ({ 1.0f, 2.0f, 3.0f });
    EXPECT_FALSE (target.isFullRange());

    struct Case
    {
        float position, value;
    };
    // The index is the position times 3, rounded down: 0.33 gives 0.99 and index 0, 0.66 gives
    // 1.98 and index 1. Position 1 would give index 3 and is held at the last value, as is 1.5,
    // while a negative position or NaN falls to the first.
    const Case cases[] = {
        { 0.0f, 1.0f },  { 0.33f, 1.0f },       { 1.0f / 3.0f, 2.0f },
        { 0.66f, 2.0f }, { 2.0f / 3.0f, 3.0f }, { 1.0f, 3.0f },
        { 1.5f, 3.0f },  { -1.0f, 1.0f },       { std::numeric_limits<float>::quiet_NaN(), 1.0f },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.position);
        EXPECT_EQ (target.listValueAt (c.position), c.value);
    }

    // The value 2 is index 1 of 3, and the middle of its slot is (1 + 0.5) / 3 = 0.5. A value
    // missing from the list gives no position, not the nearest one.
    EXPECT_EQ (target.findListPosition (2.0f), 0.5f);
    EXPECT_FALSE (target.findListPosition (2.5f));

    // Two slots remain, so 3 becomes index 1 of 2 and its middle moves to 1.5 / 2 = 0.75.
    target.values.entries[1].selected = false;
    EXPECT_FALSE (target.findListPosition (2.0f)) << "unselected values are not offered";
    EXPECT_EQ (target.findListPosition (3.0f), 0.75f);
}

TEST (MacroTargets, RangeListsAndReversedOrder)
{
    auto target = targetOf (0);
    target.values = rangeList ({ { 3, 6 } });
    EXPECT_EQ (target.values.getSelectedCount(), 3);
    EXPECT_EQ (target.listValueAt (0.99f), 5.0f);
    EXPECT_EQ (target.findListPosition (4.0f), 0.5f);
    EXPECT_FALSE (target.findListPosition (6.0f)) << "the end is exclusive";
    EXPECT_FALSE (target.findListPosition (4.5f));

    // The order is now 5, 4, 3. The search must apply the same reversal, which the round trip
    // below confirms.
    target.inverted = true;
    EXPECT_EQ (target.listValueAt (0.99f), 3.0f);
    EXPECT_EQ (target.listValueAt (0.0f), 5.0f);
    const auto position = target.findListPosition (5.0f);
    ASSERT_TRUE (position);
    EXPECT_EQ (target.listValueAt (*position), 5.0f);

    // The ranges join into the sequence 0, 1, 10, 11. Position 0.6 times 4 is 2.4, so index 2
    // gives 10, and 11 at index 3 has its middle at 3.5 / 4 = 0.875.
    target.values = rangeList ({ { 0, 2 }, { 10, 12 } });
    target.inverted = false;
    EXPECT_EQ (target.listValueAt (0.6f), 10.0f);
    EXPECT_EQ (target.findListPosition (11.0f), 0.875f);

    target.values.ranges.clear();
    EXPECT_EQ (target.listValueAt (0.5f), 0.0f) << "nothing selected";
    EXPECT_EQ (target.positionOfListIndex (0), 0.0f);
}

TEST (MacroTargets, EveryListPositionSelectsItsOwnIndex)
{
    auto target = targetOf (0);
    // Positions are floats, so multiplying one by the count again must not round into a
    // neighbouring slot. Lengths run up to 128, the most entries a list may hold.
    for (int n = 1; n <= 128; ++n)
    {
        target.values = rangeList ({ { 0, n } });
        for (int i = 0; i < n; ++i)
        {
            const auto position = target.positionOfListIndex (i);
            ASSERT_EQ (target.listValueAt (position), (float) i) << n << " values, index " << i;
        }
    }
}

TEST (MacroValueLists, MustFitTheParameter)
{
    ParameterSpec continuous;
    continuous.min = 0.0f;
    continuous.max = 1.0f;

    ParameterSpec whole = continuous;
    whole.max = 10.0f;
    whole.stepped = true;

    ParameterSpec choice = continuous;
    choice.choices = { "A", "B", "C" };
    choice.max = 2.0f;

    auto entries = [] (std::initializer_list<float> values, int32_t mode = MacroValueList::listInUse)
    {
        auto list = entryList (values);
        list.mode = mode;
        return list;
    };

    // The values ascend from 0 to 0.64 and fit the range, so the count alone makes this list
    // invalid.
    std::vector<MacroValueEntry> tooMany;
    for (int i = 0; i < 129; ++i)
        tooMany.push_back ({ (float) i / 200.0f, true });
    MacroValueList overfull;
    overfull.mode = MacroValueList::listInUse;
    overfull.entries = tooMany;
    MacroValueList full = overfull;
    full.entries.pop_back();

    MacroValueList mixed = rangeList ({ { 0, 2 } });
    mixed.entries.push_back ({ 0.5f, true });

    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        MacroValueList list;
        // Refers to one of the descriptors above, which must therefore outlive the cases.
        const ParameterSpec& spec;
        bool valid;
    };
    // Stepped and choice parameters take ranges, continuous ones take entries. As a range's end is
    // exclusive, { 0, 11 } reaches the maximum of 10 and { 1, 3 } the last of three choices.
    // Consecutive ranges need a gap: { 0, 3 } and { 4, 5 } leave out 3, whereas { 0, 3 } and { 3,
    // 5 } leave out nothing and are rejected.
    const Case cases[] = {
        { "empty, whatever the mode", rangeList ({}, MacroValueList::listInUse), whole, true },
        { "entries ascending", entries ({ 0.0f, 0.5f, 1.0f }), continuous, true },
        { "entries stored but off", entries ({ 0.25f }, MacroValueList::listOff), continuous, true },
        { "entries with mode 0", entries ({ 0.25f }, MacroValueList::noList), continuous, false },
        { "entries repeated", entries ({ 0.5f, 0.5f }), continuous, false },
        { "entries descending", entries ({ 0.5f, 0.25f }), continuous, false },
        { "entry above the range", entries ({ 1.5f }), continuous, false },
        { "entry not a number", entries ({ nan }), continuous, false },
        { "128 entries", full, continuous, true },
        { "129 entries", overfull, continuous, false },
        { "ranges on a continuous parameter", rangeList ({ { 0, 1 } }), continuous, false },
        { "the whole span", rangeList ({ { 0, 11 } }), whole, true },
        { "past the maximum", rangeList ({ { 0, 12 } }), whole, false },
        { "below the minimum", rangeList ({ { -1, 3 } }), whole, false },
        { "an empty range", rangeList ({ { 3, 3 } }), whole, false },
        { "a backwards range", rangeList ({ { 5, 3 } }), whole, false },
        { "a gap between ranges", rangeList ({ { 0, 3 }, { 4, 5 } }), whole, true },
        { "ranges that touch", rangeList ({ { 0, 3 }, { 3, 5 } }), whole, false },
        { "ranges that overlap", rangeList ({ { 0, 3 }, { 1, 2 } }), whole, false },
        { "ranges out of order", rangeList ({ { 5, 8 }, { 0, 2 }, { 9, 10 } }), whole, false },
        { "a bad range in the middle", rangeList ({ { 0, 1 }, { 7, 4 }, { 9, 10 } }), whole, false },
        { "entries on a whole-number parameter", entries ({ 1.0f }), whole, false },
        { "ranges and entries", mixed, whole, false },
        { "choices take ranges", rangeList ({ { 1, 3 } }), choice, true },
        { "past the last choice", rangeList ({ { 1, 4 } }), choice, false },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (c.list.isValidFor (c.spec), c.valid);
    }
}
