/*
 * Turns a known plug-in list into table rows, then filters, orders, compares and counts them. The
 * rows are copies, so once they are built the other functions need no access to the list or its
 * locks. The `failed` flag decides how a row is treated, since a failed row has no description,
 * company, version or type text to go by.
 */
#include "hosting/PluginListRows.h"

#include <algorithm>

namespace nodewharf
{
namespace
{
// The short names must equal those that `failedEntryFormat` gives and the filter tests, or the
// VST2 filter would miss found plug-ins.
juce::String formatOfDescription (const juce::String& formatName)
{
    if (formatName == "AudioUnit")
        return "AU";
    if (formatName == "VST")
        return "VST2";
    return formatName;
}

const juce::String& sortText (const PluginListRow& row, int columnId)
{
    switch (columnId)
    {
        case companyColumn:
            return row.company;
        case formatColumn:
            return row.format;
        case versionColumn:
            return row.version;
        case typeColumn:
            return row.typeText;
        // The name and status columns and an unknown id all sort by name.
        default:
            return row.name;
    }
}
} // namespace

juce::String failedEntryDisplayName (const juce::String& entry)
{
    if (entry.startsWith ("AudioUnit:"))
    {
        // "AudioUnit:Effects/a,b,c" is shown as "a,b,c".
        const auto slash = entry.indexOfChar ('/');
        return slash < 0 ? entry : entry.substring (slash + 1);
    }
    // Either separator: the blacklist holds paths of this system and of Windows.
    auto name = entry.substring (std::max (entry.lastIndexOfChar ('\\'), entry.lastIndexOfChar ('/')) + 1);
    const auto dot = name.lastIndexOfChar ('.');
    // Only the last extension goes: "Comp.v2.dll" becomes "Comp.v2". A name whose only dot comes
    // first, such as ".vst3", is kept whole.
    if (dot > 0)
        name = name.substring (0, dot);
    return name.isEmpty() ? entry : name;
}

juce::String failedEntryFormat (const juce::String& entry)
{
    const auto lower = entry.toLowerCase();
    if (lower.startsWith ("audiounit:"))
        return "AU";
    // The second test catches a file inside a bundle, such as "/p/comp.vst3/contents/x".
    if (lower.endsWith (".vst3") || lower.contains (".vst3/"))
        return "VST3";
    if (lower.endsWith (".vst") || lower.contains (".vst/"))
        return "VST2";
    return "?";
}

std::vector<PluginListRow> buildPluginListRows (const juce::KnownPluginList& knownList)
{
    std::vector<PluginListRow> rows;
    for (const auto& d : knownList.getTypes())
    {
        PluginListRow row;
        row.name = d.name;
        row.typeText = d.isInstrument ? "Instrument" : "Effect";
        row.company = d.manufacturerName;
        row.format = formatOfDescription (d.pluginFormatName);
        row.version = d.version;
        row.description = d;
        row.fileOrIdentifier = d.fileOrIdentifier;
        rows.push_back (std::move (row));
    }
    for (const auto& entry : knownList.getBlacklistedFiles())
    {
        PluginListRow row;
        row.name = failedEntryDisplayName (entry);
        row.format = failedEntryFormat (entry);
        row.failed = true;
        row.fileOrIdentifier = entry;
        rows.push_back (std::move (row));
    }
    return rows;
}

bool passesPluginListFilter (const PluginListRow& row, const PluginListFilter& filter)
{
    const auto search = filter.search.trim();
    if (search.isNotEmpty())
    {
        const bool found = row.name.containsIgnoreCase (search) || row.typeText.containsIgnoreCase (search)
                           || row.company.containsIgnoreCase (search)
                           || row.format.containsIgnoreCase (search)
                           || row.version.containsIgnoreCase (search);
        if (! found)
            return false;
    }
    if (! filter.allTypes)
    {
        // A failed file has no known type, so it shows only while all types are allowed.
        if (row.failed)
            return false;
        const bool instrument = row.description.isInstrument;
        if (! (instrument ? filter.instruments : filter.effects))
            return false;
    }
    // With this off, rows of formats other than VST2 and VST3 never pass, and with both flags off
    // no row does.
    if (! filter.allFormats)
        return (filter.vst2 && row.format == "VST2") || (filter.vst3 && row.format == "VST3");
    return true;
}

void sortPluginListRows (std::vector<PluginListRow>& rows, int columnId, bool forwards)
{
    std::stable_sort (rows.begin(), rows.end(),
                      [columnId, forwards] (const PluginListRow& a, const PluginListRow& b)
                      {
                          // Decided before the direction is applied, so failed rows stay at the
                          // end in a backwards sort too.
                          if (a.failed != b.failed)
                              return ! a.failed;
                          auto order = sortText (a, columnId).compareNatural (sortText (b, columnId));
                          if (order == 0)
                              order = a.name.compareIgnoreCase (b.name);
                          // The direction also covers the tie-break by name. Both comparisons are
                          // strict, as `std::stable_sort` requires: equal rows give false either
                          // way and keep their order.
                          return forwards ? order < 0 : order > 0;
                      });
}

bool isSamePluginListEntry (const PluginListRow& a, const PluginListRow& b)
{
    if (a.failed != b.failed || a.fileOrIdentifier != b.fileOrIdentifier)
        return false;
    if (a.failed)
        return true;
    // One file can hold several plug-ins, so the ids must match as well as the file.
    return a.description.fileOrIdentifier == b.description.fileOrIdentifier
           && a.description.deprecatedUid == b.description.deprecatedUid
           && a.description.uniqueId == b.description.uniqueId;
}

juce::String pluginListSummary (int knownCount, int failedCount, int visibleCount)
{
    auto text = juce::String (knownCount) + " plugin(s) found";
    if (failedCount > 0)
        text << ",  " << failedCount << " plug-in(s) skipped or unavailable";
    // With 10 found and 2 failed, 12 visible rows add nothing, while 5 add "(5 shown)".
    if (knownCount + failedCount != visibleCount)
        text << "   (" << visibleCount << " shown)";
    return text + ".";
}
} // namespace nodewharf
