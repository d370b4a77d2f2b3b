/*
 * Derives location, bank, category and key from a path by comparing text, without touching the
 * disk. `locationIndexOf` picks the location, `relativePathInLocation` cuts its folder off, and
 * `pathComponents` splits the rest; the bank and category rules then go by the number of parts and
 * by whether the location is itself a bank. A path outside the locations is still handled, as a
 * bare name.
 */
#include "presets/PresetLocations.h"

#include "presets/PresetNames.h"

namespace torvel
{
namespace
{
const juce::String separator = juce::File::getSeparatorString();

juce::String withoutTrailingSeparator (const juce::String& path)
{
    // The length test keeps a path that is only a separator from becoming empty.
    return path.length() > 1 && path.endsWith (separator) ? path.dropLastCharacters (1) : path;
}

juce::String bankOrFactory (const PresetLocation* location)
{
    return location != nullptr && location->rootBank.isNotEmpty() ? location->rootBank : factoryName;
}
} // namespace

bool isPathInsideFolder (const juce::String& path, const juce::String& folder)
{
    const auto root = withoutTrailingSeparator (folder);
    // The separator is part of the comparison, so "/presets2/a.qsp" is not inside "/presets". The
    // length test asks for at least one character behind it, so the folder itself does not count,
    // with or without a trailing separator.
    return root.isNotEmpty() && path.length() > root.length() + 1 && path.startsWith (root + separator);
}

int locationIndexOf (const PresetLocations& locations, const juce::String& path)
{
    int best = -1;
    int bestLength = -1;
    for (int i = 0; i < (int) locations.size(); ++i)
    {
        const auto folder = withoutTrailingSeparator (locations[(size_t) i].folder);
        if (folder.isEmpty() || (path != folder && ! isPathInsideFolder (path, folder)))
            continue;
        // With locations "/p" and "/p/user", the file "/p/user/a.qsp" belongs to the second. Of
        // two locations with the same folder the first wins, as only a longer one replaces it.
        if (folder.length() > bestLength)
        {
            best = i;
            bestLength = folder.length();
        }
    }
    return best;
}

juce::String relativePathInLocation (const PresetLocations& locations, const juce::String& path)
{
    const auto index = locationIndexOf (locations, path);
    const auto name = path.fromLastOccurrenceOf (separator, false, false);
    if (index < 0)
        return name;
    const auto folder = withoutTrailingSeparator (locations[(size_t) index].folder);
    if (path == folder)
        return name;
    // The extra 1 skips the separator: folder "/p" has length 2, so "/p/Bass/a.qsp" is cut from
    // index 3 and gives "Bass/a.qsp".
    return path.substring (folder.length() + 1);
}

juce::StringArray pathComponents (const PresetLocations& locations, const juce::String& path)
{
    juce::StringArray parts;
    // The empty last argument turns quote handling off, so a quotation mark in a folder name does
    // not join parts.
    parts.addTokens (relativePathInLocation (locations, path), separator, {});
    parts.removeEmptyStrings();
    return parts;
}

juce::String presetKey (const PresetLocations& locations, const juce::String& path)
{
    const auto relative = relativePathInLocation (locations, path);
    const auto index = locationIndexOf (locations, path);
    // A relative path equal to the file name has no folder part to tell it apart, so the full path
    // serves as the key.
    if (index < 0 || relative == path.fromLastOccurrenceOf (separator, false, false))
        return path;
    // Two locations may both hold "Bass/a.qsp", so with several the prefix is needed. The same
    // file therefore has a different key once a second location is added.
    if (locations.size() < 2)
        return relative;
    const auto& location = locations[(size_t) index];
    const auto prefix = location.isBank && location.label.isNotEmpty()
                            ? location.label
                            : juce::File (location.folder).getFileName();
    return prefix + "/" + relative;
}

void assignBankAndCategory (const PresetLocations& locations, PresetEntry& preset)
{
    const auto index = locationIndexOf (locations, preset.file);
    const auto* location = index >= 0 ? &locations[(size_t) index] : nullptr;
    preset.isEditable = location == nullptr || location->editable;
    preset.bank = bankOrFactory (location);
    // Stays in place for a file that lies too shallow to have a category.
    preset.category = allPresetsName;

    const auto parts = pathComponents (locations, preset.file);
    if (location != nullptr && location->isBank)
    {
        // The location is the bank, so the first folder below it is already the category:
        // "Pads/a.qsp" gives category "Pads".
        preset.bank = location->label;
        if (parts.size() >= 2)
            preset.category = parts[0];
        return;
    }
    // The last part is the file name. "a.qsp" keeps the default bank, "Bass/a.qsp" sets bank
    // "Bass", and "Bass/Deep/a.qsp" adds category "Deep".
    if (parts.size() >= 2)
        preset.bank = parts[0];
    if (parts.size() >= 3)
        preset.category = parts[1];
}

std::optional<PresetFolderEntry> makeFolderEntry (const PresetLocations& locations,
                                                  const juce::String& folder)
{
    const auto parts = pathComponents (locations, folder);
    if (parts.isEmpty())
        return std::nullopt;

    const auto index = locationIndexOf (locations, folder);
    const auto* location = index >= 0 ? &locations[(size_t) index] : nullptr;
    PresetFolderEntry entry;
    entry.folder = folder;
    entry.relativePath = parts.joinIntoString ("/");
    entry.editable = location == nullptr || location->editable;
    if (location != nullptr && location->isBank)
    {
        entry.bank = location->label;
        // Here the parts are all folders, so one is enough for a category. A deeper folder such as
        // "Pads/Soft" also yields "Pads"; only its relative path differs.
        entry.category = parts[0];
        entry.isCategory = true;
        if (entry.bank.isEmpty() || entry.category.isEmpty())
            return std::nullopt;
        return entry;
    }
    entry.bank = parts[0];
    if (parts.size() >= 2)
    {
        entry.category = parts[1];
        entry.isCategory = true;
    }
    if (entry.bank.isEmpty())
        return std::nullopt;
    return entry;
}

juce::String locationFingerprint (const PresetLocations& locations,
                                  const juce::StringArray& excludedFolderNames)
{
    juce::StringArray parts;
    for (const auto& location : locations)
        parts.add (juce::StringArray { location.folder, location.label, location.rootBank,
                                       location.isBank ? "bank" : "folders",
                                       location.editable ? "editable" : "readonly" }
                       .joinIntoString ("|"));

    juce::StringArray excluded;
    for (const auto& name : excludedFolderNames)
        if (name.trim().isNotEmpty())
            excluded.add (name.trim());
    if (! excluded.isEmpty())
    {
        // Sorting makes the text independent of the order of the excluded names: " b", "a" and
        // "a", "b" both give "exclude=a,b". The order of the locations does change it.
        excluded.sort (true);
        parts.add ("exclude=" + excluded.joinIntoString (","));
    }
    return parts.joinIntoString (";");
}
} // namespace torvel
