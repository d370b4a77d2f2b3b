#include "presets/PresetFavorites.h"

namespace torvel
{
namespace
{
// Stored in the favourites file; never change.
const char* const rootTag = "QuillsoundPresetFavorites";
const char* const presetTag = "Preset";
const char* const pathAttribute = "path";
} // namespace

juce::StringArray readFavoritesFile (const juce::File& file)
{
    juce::StringArray keys;
    const auto root = juce::XmlDocument::parse (file);
    if (root == nullptr)
        return keys;
    for (const auto* child : root->getChildIterator())
        if (child->hasTagName (presetTag))
            if (const auto key = child->getStringAttribute (pathAttribute); key.isNotEmpty())
                keys.addIfNotAlreadyThere (key);
    return keys;
}

bool writeFavoritesFile (const juce::File& file, const juce::StringArray& keys)
{
    juce::XmlElement root (rootTag);
    for (const auto& key : keys)
        root.createNewChildElement (presetTag)->setAttribute (pathAttribute, key);
    // The default format: declaration, lines of 60, CRLF.
    return root.writeTo (file, juce::XmlElement::TextFormat());
}
} // namespace torvel
