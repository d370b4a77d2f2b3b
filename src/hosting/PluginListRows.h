#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace nodewharf
{
/** One entry of the plug-in list: a found plug-in or a failed file of the blacklist. */
struct PluginListRow
{
    juce::String name;
    /** "Instrument" or "Effect"; empty for a failed file. */
    juce::String typeText;
    juce::String company;
    /** "AU", "VST2", "VST3", another format's name, or "?" for a failed file of no known format. */
    juce::String format;
    juce::String version;
    bool failed = false;
    /** Empty for a failed file. */
    juce::PluginDescription description;
    /** The description's file or identifier, or the blacklist entry. */
    juce::String fileOrIdentifier;
};

/** Table column ids of the plug-in list. */
enum PluginListColumn
{
    nameColumn = 1,
    companyColumn = 2,
    formatColumn = 3,
    statusColumn = 4,
    versionColumn = 5,
    typeColumn = 6
};

/** Which rows the filter buttons let through. */
struct PluginListFilter
{
    juce::String search;
    bool allTypes = true, instruments = false, effects = false;
    bool allFormats = true, vst2 = false, vst3 = false;
};

/** The name a failed entry is shown by: after the first "/" for an "AudioUnit:" entry, else the file name
    without its extension (the whole entry when that leaves nothing). */
juce::String failedEntryDisplayName (const juce::String& entry);

/** The format column of a failed entry: "AU", "VST3", "VST2" or "?". */
juce::String failedEntryFormat (const juce::String& entry);

/** Any thread; takes the list's locks. One found row per description in the list's order, then one failed
    row per blacklist entry. */
std::vector<PluginListRow> buildPluginListRows (const juce::KnownPluginList& knownList);

/** True when the row passes the search (trimmed, case ignored) and the type and format filters. */
bool passesPluginListFilter (const PluginListRow& row, const PluginListFilter& filter);

/** Sorts stably by a column: found rows always before failed ones; within each, the column's text in natural
    order, then the names ignoring case; `forwards` false reverses only the column order. */
void sortPluginListRows (std::vector<PluginListRow>& rows, int columnId, bool forwards);

/** True when both rows stand for the same entry (the selection kept across a re-filter). */
bool isSamePluginListEntry (const PluginListRow& a, const PluginListRow& b);

/** The summary line: found, failed and, when they differ from both, shown counts. */
juce::String pluginListSummary (int knownCount, int failedCount, int visibleCount);
} // namespace nodewharf
