/*
 * Answers whether a value list selects anything, how many values it selects and whether it fits a
 * parameter. isValidFor lets an empty list through at once, then holds whole-number parameters to
 * ranges and the rest to entries. The count follows the same split: when there are ranges, entries
 * are ignored.
 */
#include "document/MacroRecords.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nodewharf
{
namespace
{
constexpr size_t maxListEntries = 128;

bool holdsWholeNumbers (const ParameterSpec& spec)
{
    return spec.stepped || ! spec.choices.isEmpty();
}

// The ranges ascend, each begins after the previous one ends (with a gap) and all lie within lo..hi, the
// same rules the patch reader applies, so that every selected count is positive and every index valid.
bool rangesFit (const std::vector<MacroValueRange>& ranges, double lo, double hi)
{
    for (size_t i = 0; i < ranges.size(); ++i)
    {
        const auto& range = ranges[i];
        if (range.begin >= range.end)
            return false;
        // Touching ranges are refused too: 6:8 may follow 2:5, but 5:8 may not.
        if (i > 0 && range.begin <= ranges[i - 1].end)
            return false;
    }
    return (double) ranges.front().begin >= lo && (double) ranges.back().end <= hi;
}
} // namespace

bool MacroValueList::hasSelection() const
{
    return mode == listInUse
           && (! ranges.empty()
               || std::any_of (entries.begin(), entries.end(), [] (auto& e) { return e.selected; }));
}

int MacroValueList::getSelectedCount() const
{
    if (! ranges.empty())
    {
        int64_t count = 0;
        for (auto& range : ranges)
            count += std::max<int64_t> (0, (int64_t) range.end - range.begin);
        return (int) std::min<int64_t> (count, std::numeric_limits<int>::max());
    }
    return (int) std::count_if (entries.begin(), entries.end(), [] (auto& e) { return e.selected; });
}

bool MacroValueList::isValidFor (const ParameterSpec& spec) const
{
    if (isEmpty())
        return true;
    if (mode == noList)
        return false;

    const auto lo = std::trunc ((double) spec.min);
    const auto hi = std::trunc ((double) spec.max) + 1.0;
    // `end` is exclusive, so the upper limit is max + 1: for 0 to 3, the range 0:4 fits. `ranges`
    // can't be empty when rangesFit reads its front, as the list isn't empty and has no entries.
    if (holdsWholeNumbers (spec) && lo < hi)
        return entries.empty() && rangesFit (ranges, (double) spec.min, (double) spec.max + 1.0);

    if (! ranges.empty() || entries.size() > maxListEntries)
        return false;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto v = entries[i].value;
        // Written as a negation so that NaN is refused as well.
        if (! (v >= spec.min && v <= spec.max))
            return false;
        if (i > 0 && ! (v > entries[i - 1].value))
            return false;
    }
    return true;
}
} // namespace nodewharf
