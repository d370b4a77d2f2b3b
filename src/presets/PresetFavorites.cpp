#include "presets/PresetFavorites.h"

#include "framework/platform/WholeFileWrite.h"
#include "framework/xml/BoundedXml.h"

#include <set>

namespace torvel
{
namespace
{
// Stored in the favourites file; never change.
const char* const rootTag = "QuillsoundPresetFavorites";
const char* const presetTag = "Preset";
const char* const pathAttribute = "path";

// Ten thousand favourites take about half a megabyte.
const XmlBounds favoritesBounds {
    4 * 1024 * 1024, 64, 1024, 1024, 32 * 1024 * 1024, 64 * 1024 * 1024,
};
} // namespace

juce::StringArray readFavoritesFile (const juce::File& file)
{
    juce::StringArray keys;
    auto refusal = XmlRefusal::none;
    const auto root = readBoundedXmlFile (file, favoritesBounds, refusal);
    if (root == nullptr)
        return keys;
    // Looked up in a set: a search of the list for each key would take the square of their count.
    std::set<juce::String> seen;
    for (const auto* child : root->getChildIterator())
        if (child->hasTagName (presetTag))
            if (const auto key = child->getStringAttribute (pathAttribute); key.isNotEmpty())
                if (seen.insert (key).second)
                    keys.add (key);
    return keys;
}

bool writeFavoritesFile (const juce::File& file, const juce::StringArray& keys)
{
    juce::XmlElement root (rootTag);
    // Built from the end: an element appended walks all the ones before it.
    for (int i = keys.size(); --i >= 0;)
    {
        auto* child = new juce::XmlElement (presetTag);
        child->setAttribute (pathAttribute, keys[i]);
        root.prependChildElement (child);
    }
    // The default format: declaration, lines of 60, CRLF.
    return writeWholeFile (file, root, juce::XmlElement::TextFormat()).wasOk();
}
} // namespace torvel
