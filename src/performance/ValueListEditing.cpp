/*
 * Holds the rules for choosing single values of a macro target: which values are offered, how
 * large the picker is, and how a list is seeded and edited. Stepped and choice parameters use
 * whole numbers in half-open ranges, the others single entries. Edits change the passed list in
 * place and depend on its order, with ranges kept apart and entries ascending. `acceptTypedValue`
 * only judges a text; `insertEntry` does the storing.
 */
#include "performance/ValueListEditing.h"

#include <algorithm>
#include <cmath>

namespace nodewharf::valuelists
{
namespace
{
constexpr int pickerWidth = 286;
constexpr int rowHeight = 26;
constexpr int chromeHeight = 92;
constexpr int textFieldHeight = 34;
constexpr int customRows = 6;
constexpr int maxDiscreteRows = 10;
constexpr int maxCandidatesWithoutField = 999;

// Halves away from zero.
int roundAway (float value)
{
    return (int) std::round (value);
}
} // namespace

Candidates candidatesFor (const ParameterSpec& spec)
{
    if (! spec.stepped && spec.choices.isEmpty())
        return {};
    const auto low = (int) std::trunc (spec.min);
    // The end is exclusive: min 0 and max 4 give 0 to 5, which is five values. `jmax` keeps the
    // end from falling below the start.
    return { low, juce::jmax ((int) std::trunc (spec.max) + 1, low) };
}

PickerSize pickerSizeFor (const Candidates& candidates)
{
    PickerSize size;
    size.visibleRows = candidates.isCustom() ? customRows : juce::jmin (candidates.count(), maxDiscreteRows);
    size.hasTextField = candidates.isCustom() || candidates.count() > maxCandidatesWithoutField;
    size.width = pickerWidth;
    // Four candidates need 26 * 4 + 92 = 196 pixels; a custom list needs 156 + 92 + 34 = 282.
    size.height = rowHeight * size.visibleRows + chromeHeight + (size.hasTextField ? textFieldHeight : 0);
    return size;
}

MacroValueList listFromTarget (const MacroTarget& target, const ParameterSpec& spec,
                               const Candidates& candidates)
{
    auto list = target.values;
    // A list with entries, or with a mode set and nothing picked, is returned as it is; otherwise
    // the list is seeded from the target's range.
    if (list.mode != MacroValueList::noList || ! list.isEmpty())
        return list;

    const auto valueAt = [&spec] (float x) {
        return x == 0.0f ? spec.min : x == 1.0f ? spec.max : spec.convertFrom0to1 (x);
    };
    const auto c = valueAt (juce::jmin (target.start, target.end));
    const auto d = valueAt (juce::jmax (target.start, target.end));
    if (candidates.isCustom())
    {
        list.entries.push_back ({ c, true });
        if (d != c)
            list.entries.push_back ({ d, true });
        return list;
    }
    const auto b = juce::jmax (candidates.low, roundAway (c));
    // With candidates 0 to 5 and range values 1 and 3, b is 1 and e is 4, so 1, 2 and 3 are
    // picked.
    const auto e =
        juce::jmax (b, juce::jmin (juce::jmax (roundAway (c), roundAway (d) + 1), candidates.high));
    if (e > b)
        list.ranges.push_back ({ b, e });
    return list;
}

bool rangesContain (const MacroValueList& list, int value)
{
    return std::any_of (list.ranges.begin(), list.ranges.end(),
                        [value] (const MacroValueRange& r) { return value >= r.begin && value < r.end; });
}

void addRange (MacroValueList& list, int begin, int end)
{
    if (end <= begin)
        return;
    std::vector<MacroValueRange> merged;
    MacroValueRange added { begin, end };
    for (const auto& r : list.ranges)
    {
        // Touching ranges merge too: adding 3 to 5 to a stored 1 to 3 gives 1 to 5. One pass is
        // enough as long as the stored ranges neither overlap nor touch.
        if (r.end < added.begin || r.begin > added.end)
        {
            merged.push_back (r);
            continue;
        }
        added.begin = juce::jmin (added.begin, r.begin);
        added.end = juce::jmax (added.end, r.end);
    }
    merged.push_back (added);
    std::sort (merged.begin(), merged.end(),
               [] (const MacroValueRange& a, const MacroValueRange& b) { return a.begin < b.begin; });
    list.ranges = std::move (merged);
}

void removeValue (MacroValueList& list, int value)
{
    std::vector<MacroValueRange> kept;
    for (const auto& r : list.ranges)
    {
        if (value < r.begin || value >= r.end)
        {
            kept.push_back (r);
            continue;
        }
        // Removing 3 from 1 to 5 leaves 1 to 3 and 4 to 5. At an edge only one piece remains, and
        // a range of one value vanishes.
        if (r.begin < value)
            kept.push_back ({ r.begin, value });
        if (value + 1 < r.end)
            kept.push_back ({ value + 1, r.end });
    }
    list.ranges = std::move (kept);
}

std::optional<float> acceptTypedValue (const MacroValueList& list, const ParameterSpec& spec,
                                       const juce::String& text)
{
    if ((int) list.entries.size() >= maxEntries)
        return std::nullopt;
    const auto value = spec.textToValue (text);
    // The negated form also refuses NaN, for which both comparisons are false.
    if (! value.has_value() || ! (*value >= spec.min && *value <= spec.max) || findEntry (list, *value) >= 0)
        return std::nullopt;
    return value;
}

// Checks neither the entry limit nor duplicates, which `acceptTypedValue` does. The binary search
// needs the entries in ascending order.
int insertEntry (MacroValueList& list, float value)
{
    const auto at = std::lower_bound (list.entries.begin(), list.entries.end(), value,
                                      [] (const MacroValueEntry& e, float v) { return e.value < v; });
    return (int) std::distance (list.entries.begin(), list.entries.insert (at, { value, true }));
}

int findEntry (const MacroValueList& list, float value)
{
    const auto at = std::lower_bound (list.entries.begin(), list.entries.end(), value,
                                      [] (const MacroValueEntry& e, float v) { return e.value < v; });
    return at != list.entries.end() && at->value == value ? (int) std::distance (list.entries.begin(), at)
                                                          : -1;
}
} // namespace nodewharf::valuelists
