/*
 * Ranks module entries against a typed search text. The query's constructor prepares the trimmed
 * text and its words once, `searchBucket` grades one entry with them, and `rankModules` collects
 * entry indexes by grade and joins the groups. Nothing is kept between calls.
 */
#include "browser/model/ModuleSearch.h"

#include <array>

namespace nodewharf
{
namespace
{
// True for an empty word list, so `searchBucket` must turn away an empty text before it gets here.
// Words match as substrings in any order: "mix con" is found in "Control Mixer".
bool containsEveryWord (const juce::String& text, const juce::StringArray& words)
{
    for (const auto& word : words)
        if (! text.containsIgnoreCase (word))
            return false;
    return true;
}
} // namespace

ModuleSearchQuery::ModuleSearchQuery (const juce::String& fieldText)
    : text (fieldText.trim())
{
    words.addTokens (text, " \t\r\n", "");
    words.removeEmptyStrings();
}

SearchBucket searchBucket (const ModuleSearchEntry& entry, const ModuleSearchQuery& query)
{
    if (query.text.isEmpty())
        return SearchBucket::none;
    const std::array<const juce::String*, 3> names { &entry.title, &entry.name, &entry.alias };
    // Each test covers all three names before the next weaker one starts, so an exact alias
    // outranks a title that merely begins with the text.
    for (const auto* name : names)
        if (name->equalsIgnoreCase (query.text))
            return SearchBucket::exact;
    for (const auto* name : names)
        if (name->startsWithIgnoreCase (query.text))
            return SearchBucket::prefix;
    // The per-word substring tests run only for entries that failed the whole-name tests.
    for (const auto* name : names)
        if (containsEveryWord (*name, query.words))
            return SearchBucket::wordsInName;
    if (containsEveryWord (entry.everything, query.words))
        return SearchBucket::wordsAnywhere;
    return SearchBucket::none;
}

std::vector<int> rankModules (const std::vector<ModuleSearchEntry>& entries, const ModuleSearchQuery& query)
{
    // `none` comes last in the enum, so its value, 4, is the number of real grades; a new grade
    // has to go before it.
    constexpr auto bucketCount = (size_t) SearchBucket::none;
    std::array<std::vector<int>, bucketCount> buckets;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto bucket = searchBucket (entries[i], query);
        if (bucket != SearchBucket::none)
            buckets[(size_t) bucket].push_back ((int) i);
    }
    std::vector<int> ranked;
    for (const auto& bucket : buckets)
        ranked.insert (ranked.end(), bucket.begin(), bucket.end());
    return ranked;
}
} // namespace nodewharf
