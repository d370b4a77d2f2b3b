#pragma once

#include "document/ModuleRecord.h"

#include <optional>
#include <vector>

namespace nodewharf
{
struct DocumentState;

/** Whole numbers from `begin` (inclusive) to `end` (exclusive). */
struct MacroValueRange
{
    int32_t begin = 0, end = 0;

    bool operator== (const MacroValueRange& o) const { return begin == o.begin && end == o.end; }
    bool operator!= (const MacroValueRange& o) const { return ! operator== (o); }
};

/** One value of a continuous parameter's list. */
struct MacroValueEntry
{
    float value = 0.0f;
    bool selected = false;

    bool operator== (const MacroValueEntry& o) const { return value == o.value && selected == o.selected; }
    bool operator!= (const MacroValueEntry& o) const { return ! operator== (o); }
};

/** The values a macro target steps through instead of sweeping its range: ranges for whole-number and choice
    parameters, entries in ascending value order for continuous ones; only one of the two is used. */
struct MacroValueList
{
    /** Stored in patches; never change. */
    static constexpr int32_t noList = 0, listOff = 1, listInUse = 2;

    /** `noList`, `listOff` (stored but not used) or `listInUse`. */
    int32_t mode = noList;
    /** For whole-number and choice parameters, ascending. */
    std::vector<MacroValueRange> ranges;
    /** For continuous parameters, in strictly ascending value order. */
    std::vector<MacroValueEntry> entries;

    /** In use with at least one range or selected entry. */
    bool hasSelection() const;
    /** The number of whole numbers in the ranges, else the number of selected entries. */
    int getSelectedCount() const;
    /** Nothing stored: no ranges, no entries. */
    bool isEmpty() const { return ranges.empty() && entries.empty(); }

    /** The list fits the parameter: an empty list always; otherwise a mode other than 0 and either ranges
        only (stepped or choice parameters), each ascending, apart from the previous one by a gap and within
        the whole numbers from the minimum to the maximum, or entries only (continuous parameters), at most
        128, strictly ascending and within the range. */
    bool isValidFor (const ParameterSpec& spec) const;

    bool operator== (const MacroValueList& o) const
    {
        return mode == o.mode && ranges == o.ranges && entries == o.entries;
    }
    bool operator!= (const MacroValueList& o) const { return ! operator== (o); }
};

/** One parameter a macro drives, over the normalised range `start` to `end` or through a value list. All
    functions are pure and any thread may call them. */
struct MacroTarget
{
    /** The module's id. */
    int32_t moduleId = 0;
    /** Index into the module descriptor's parameters. */
    int32_t parameterIndex = 0;
    /** Normalised parameter positions 0..1. */
    float start = 0.0f, end = 1.0f;
    /** Matters only for the depth of an LFO: the macro sweeps 0..1 instead of -1..1. */
    bool unipolarAmount = false;
    bool inverted = false;
    MacroValueList values;
    /** The list of the alternate parameter (the synced or free rate), kept while the other one is driven. */
    MacroValueList alternateRateValues;

    /** `start`, or `end` when inverted: the position macro position 0 maps to. */
    float effectiveStart() const { return inverted ? end : start; }
    /** `end`, or `start` when inverted: the position macro position 1 maps to. */
    float effectiveEnd() const { return inverted ? start : end; }
    /** The list is walked backwards. */
    bool hasReversedListOrder() const;

    /** The parameter whose value above 0.5 switches this target to its alternate parameter, or -1. */
    int switchParameterIndex (Kind kind) const;
    /** The parameter that replaces this one while its switch is set (or the reverse), or -1. */
    int alternateParameterIndex (Kind kind) const;
    /** The parameter driven for these module values: of the two, the larger while the switch is on. */
    int resolveParameterIndex (Kind kind, const ParameterValues& moduleValues) const;

    /** The driven parameter's entry (range, steps, texts) in the module's descriptor, or null when it has
        none at `parameterIndex`. An LFO depth with `unipolarAmount` gets a shared copy whose minimum is 0. */
    const ParameterSpec* getParameterSpec (const ModuleRecord& module) const;

    /** The parameter value at macro position `x`: from the list when it has a selection, else along the range. */
    float valueAt (const ModuleRecord& module, float x) const;
    /** No list with a selection, effective range exactly 0 to 1. */
    bool isFullRange() const;
    /** The selected value of the band that `x` falls in; 0 when nothing is selected. */
    float listValueAt (float x) const;
    /** The middle of the band of selected value `i`, nudged so that `listValueAt` gives it back. */
    float positionOfListIndex (int i) const;
    /** The macro position that selects the value `v`, or none when `v` is not among the selected values. */
    std::optional<float> findListPosition (float v) const;

    bool operator== (const MacroTarget& o) const;
    bool operator!= (const MacroTarget& o) const { return ! operator== (o); }
};

/** One macro slot. */
struct Macro
{
    std::vector<MacroTarget> targets;
    /** Position 0..1. */
    float value = 0.0f;
    /** Empty for the default name. */
    juce::String name;

    /** The only target when the macro has exactly one and it is full range, else null. */
    const MacroTarget* getSingleFullRangeTarget() const;

    /** Any thread. A snapshot keeps this macro's position: it has two or more targets, or one whose module
        exists in the state and that is not full range for the module's current values. */
    bool isEffective (const DocumentState& state) const;
};

/** The parameter a target drives for these module values: `resolveParameterIndex`, unless another target
    of the same macro drives the alternate parameter of the same module. */
int macroTargetsResolveIndex (const Macro& macro, const MacroTarget& target, Kind kind,
                              const ParameterValues& moduleValues);

/** A copy of the target that names the parameter it drives now; when that is the alternate, its two value
    lists are exchanged, so `values` always belong to the driven parameter. */
MacroTarget macroTargetsResolvedCopy (const Macro& macro, const MacroTarget& target, Kind kind,
                                      const ParameterValues& moduleValues);

/** `macroTargetsResolvedCopy` with the module's kind and values. */
MacroTarget macroTargetsResolvedCopy (const Macro& macro, const MacroTarget& target,
                                      const ModuleRecord& module);
} // namespace nodewharf
