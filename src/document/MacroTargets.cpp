/*
 * Maps macro positions to parameter values and back, and works out which of two paired rate
 * parameters a target drives. Going forward, valueAt takes a list with a selection first and the
 * normalised range otherwise; going back, findListPosition returns the middle of a band that
 * listValueAt maps to the same value. Both directions depend on listIndexAt and
 * hasReversedListOrder, so they have to change together. The macroTargets functions add what a
 * single target can't know: whether the macro drives the paired parameter as well.
 */
#include "document/MacroRecords.h"

#include "catalogue/KindTraits.h"
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/SequencerIndexes.h"
#include "document/RecordHelpers.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
// The pin sequencer's lane times each have a synced twin, the lane's division, switched by the lane's sync.
using pinSequencer4030Module::laneCount, pinSequencer4030Module::firstTime, pinSequencer4030Module::firstSync,
    pinSequencer4030Module::firstDivision;

// clang-format off
bool isPinRate (int p) { return p >= firstTime && p < firstTime + laneCount; }
bool isPinSyncedRate (int p) { return p >= firstDivision && p < firstDivision + laneCount; }
// clang-format on

// Index of the band x falls in, out of n (n > 0), walked backwards when reversed.
int listIndexAt (float x, int n, bool reversed)
{
    // NaN passes through std::clamp unchanged and can't be converted to int, so it counts as 0.
    // With n = 4, x = 0.5 gives band 2, or 1 when reversed; x = 1 would give 4, which the min
    // brings back to 3.
    const auto clamped = std::isnan (x) ? 0.0f : std::clamp (x, 0.0f, 1.0f);
    const auto i = std::min ((int) (clamped * (float) n), n - 1);
    return reversed ? n - 1 - i : i;
}

// `index` counts selected values in ascending order. For ranges 2:5 and 8:10, index 3 passes the
// first range's three values, becomes 0 and gives 8. An index past the end gives 0.
float selectedValue (const MacroValueList& list, int index)
{
    if (! list.ranges.empty())
    {
        for (auto& range : list.ranges)
        {
            const auto size = std::max<int64_t> (0, (int64_t) range.end - range.begin);
            if (index < size)
                return (float) ((int64_t) range.begin + index);
            index -= (int) size;
        }
        return 0.0f;
    }

    // The decrement is reached only for selected entries, so unselected ones don't use up the
    // index.
    for (auto& entry : list.entries)
        if (entry.selected && index-- == 0)
            return entry.value;
    return 0.0f;
}
} // namespace

bool MacroTarget::hasReversedListOrder() const
{
    // With equal ends the comparison can't show a direction, so `inverted` alone decides.
    return effectiveStart() > effectiveEnd() || (start == end && inverted);
}

int MacroTarget::switchParameterIndex (Kind kind) const
{
    const int p = parameterIndex;
    if (kind == kind::pinSequencer4030)
        return isPinRate (p)         ? firstSync + p - firstTime
               : isPinSyncedRate (p) ? firstSync + p - firstDivision
                                     : -1;

    // Outside the pin sequencer the free rate is parameter 0 and the synced rate directly follows
    // the sync control: with the control at 3, parameters 0 and 4 are the pair.
    const int s = syncControlIndex (kind);
    return s >= 0 && (p == 0 || p == s + 1) ? s : -1;
}

int MacroTarget::alternateParameterIndex (Kind kind) const
{
    const int p = parameterIndex;
    if (kind == kind::pinSequencer4030)
        return isPinRate (p)         ? firstDivision + p - firstTime
               : isPinSyncedRate (p) ? firstTime + p - firstDivision
                                     : -1;

    const int s = syncControlIndex (kind);
    if (s < 0)
        return -1;
    return p == 0 ? s + 1 : p == s + 1 ? 0 : -1;
}

int MacroTarget::resolveParameterIndex (Kind kind, const ParameterValues& moduleValues) const
{
    // An alternate that exists implies a switch that exists, because both functions test the same
    // conditions; the module values must reach that switch's index.
    const int alternate = alternateParameterIndex (kind);
    if (alternate < 0)
        return parameterIndex;

    // The synced rate always has the larger index, so a switched-on sync selects it.
    const bool switched = moduleValues[(size_t) switchParameterIndex (kind)] > 0.5f;
    return switched ? std::max (parameterIndex, alternate) : std::min (parameterIndex, alternate);
}

const ParameterSpec* MacroTarget::getParameterSpec (const ModuleRecord& module) const
{
    const auto& parameters = getModuleDescriptor (module)->parameters;
    if (parameterIndex < 0 || (size_t) parameterIndex >= parameters.size())
        return nullptr;

    const auto* spec = &parameters[(size_t) parameterIndex];
    if (unipolarAmount && module.kind == kind::lfo && parameterIndex == lfoModule::depth)
    {
        // Built once on first use and kept for the program's life, so the returned pointer stays
        // valid.
        static const ParameterSpec unipolarDepth = []
        {
            auto copy = findModuleDescriptor (kind::lfo)->parameters[(size_t) lfoModule::depth];
            copy.min = 0.0f;
            return copy;
        }();
        return &unipolarDepth;
    }
    return spec;
}

float MacroTarget::valueAt (const ModuleRecord& module, float x) const
{
    if (values.hasSelection())
        return listValueAt (x);

    const auto* spec = getParameterSpec (module);
    if (spec == nullptr)
        return 0.0f;

    const auto from = effectiveStart(), to = effectiveEnd();
    // x = 1 takes `to` directly because from + (to - from) can miss it by a rounding step; the
    // exact tests for 0 and 1 then give min and max without going through the conversion.
    const auto p = x == 1.0f ? to : from + (to - from) * x;
    if (p == 0.0f)
        return spec->min;
    if (p == 1.0f)
        return spec->max;
    return spec->convertFrom0to1 (p);
}

bool MacroTarget::isFullRange() const
{
    // An inverted target with start 1 and end 0 also counts, since its effective range is 0 to 1.
    return ! values.hasSelection() && effectiveStart() == 0.0f && effectiveEnd() == 1.0f;
}

float MacroTarget::listValueAt (float x) const
{
    const int n = values.getSelectedCount();
    if (n <= 0)
        return 0.0f;
    return selectedValue (values, listIndexAt (x, n, hasReversedListOrder()));
}

float MacroTarget::positionOfListIndex (int i) const
{
    const int n = values.getSelectedCount();
    if (n <= 0)
        return 0.0f;

    const int c = std::clamp (i, 0, n - 1);
    // For n = 4 and c = 1 this is 0.375. In long lists rounding to float can reach the next band,
    // hence the step down. `i` counts bands from position 0, so a reversal has to be applied
    // before the call.
    auto position = (float) ((c + 0.5) / n);
    if (listIndexAt (position, n, false) > c && c < n - 1)
        position = std::nextafter (position, 0.0f);
    return position;
}

// Counts the selected values below `v` and turns that count into a band. For ranges 2:5 and 8:10,
// v = 9 gives index 3 + 1 = 4 of five values, so position 0.9, or 0.1 when reversed.
std::optional<float> MacroTarget::findListPosition (float v) const
{
    int index = 0;
    bool found = false;

    if (! values.ranges.empty())
    {
        if (! std::isfinite (v) || v != std::floor (v))
            return std::nullopt;
        for (auto& range : values.ranges)
        {
            if (v >= (float) range.begin && v <= (float) range.end - 1.0f)
            {
                index += (int) ((int64_t) v - range.begin);
                found = true;
                break;
            }
            index += (int) std::max<int64_t> (0, (int64_t) range.end - range.begin);
        }
    }
    else
    {
        for (auto& entry : values.entries)
        {
            if (entry.value == v)
            {
                found = entry.selected;
                break;
            }
            if (entry.value > v)
                break;
            if (entry.selected)
                ++index;
        }
    }

    if (! found)
        return std::nullopt;
    if (hasReversedListOrder())
        index = values.getSelectedCount() - index - 1;
    return positionOfListIndex (index);
}

bool MacroTarget::operator== (const MacroTarget& o) const
{
    return moduleId == o.moduleId && parameterIndex == o.parameterIndex && start == o.start && end == o.end
           && unipolarAmount == o.unipolarAmount && inverted == o.inverted && values == o.values
           && alternateRateValues == o.alternateRateValues;
}

const MacroTarget* Macro::getSingleFullRangeTarget() const
{
    return targets.size() == 1 && targets.front().isFullRange() ? &targets.front() : nullptr;
}

int macroTargetsResolveIndex (const Macro& macro, const MacroTarget& target, Kind kind,
                              const ParameterValues& moduleValues)
{
    const int alternate = target.alternateParameterIndex (kind);
    if (alternate < 0)
        return target.parameterIndex;

    // A macro that drives both rates directly keeps each target on its own parameter.
    const bool alternateDrivenToo = std::any_of (
        macro.targets.begin(), macro.targets.end(),
        [&] (auto& other) { return other.moduleId == target.moduleId && other.parameterIndex == alternate; });
    return alternateDrivenToo ? target.parameterIndex : target.resolveParameterIndex (kind, moduleValues);
}

MacroTarget macroTargetsResolvedCopy (const Macro& macro, const MacroTarget& target, Kind kind,
                                      const ParameterValues& moduleValues)
{
    auto copy = target;
    const int index = macroTargetsResolveIndex (macro, target, kind, moduleValues);
    if (index != target.parameterIndex)
    {
        copy.parameterIndex = index;
        // `start`, `end` and `inverted` stay as they are, so both rates share one range.
        std::swap (copy.values, copy.alternateRateValues);
    }
    return copy;
}

MacroTarget macroTargetsResolvedCopy (const Macro& macro, const MacroTarget& target,
                                      const ModuleRecord& module)
{
    return macroTargetsResolvedCopy (macro, target, module.kind, module.values);
}
} // namespace nodewharf
