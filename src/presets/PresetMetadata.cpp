/*
 * Reads and writes a preset's rating, tags and author inside its XML. Reading and writing both
 * parse the whole file and look for the metadata with `findMetadataElement`, so what was written
 * is found again. Reading falls back to attributes on the root, while writing goes to the metadata
 * element only.
 */
#include "presets/PresetMetadata.h"

#include "document/PatchXmlFiles.h"

namespace torvel
{
namespace
{
constexpr int maximumRating = 5;

juce::XmlElement* findMetadataElement (juce::XmlElement& root)
{
    // The order of the children decides, not that of the names: a "Metadata" child standing before
    // a "PresetMetadata" child is taken. The result points into `root` and is valid only as long
    // as that tree.
    for (auto* child : root.getChildIterator())
        for (const auto* name : { "QuillsoundPresetMetadata", "PresetMetadata", "Metadata" })
            if (child->getTagName().equalsIgnoreCase (name))
                return child;
    return nullptr;
}

// The attribute with exactly this name, else the first whose name differs only in letter case.
juce::String readAttribute (const juce::XmlElement& element, const juce::String& name)
{
    if (element.hasAttribute (name))
        return element.getStringAttribute (name);
    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (element.getAttributeName (i).equalsIgnoreCase (name))
            return element.getAttributeValue (i);
    return {};
}

// The leading decimal integer after blanks and a sign; 0 without digits.
int leadingInteger (const juce::String& text)
{
    auto rest = text.trimStart();
    const auto negative = rest.startsWithChar ('-');
    if (negative || rest.startsWithChar ('+'))
        rest = rest.substring (1);
    // Nine digits at most keep the value within an `int`. "4.7" gives 4, and "-3x" gives -3.
    const auto digits = rest.initialSectionContainingOnly ("0123456789").substring (0, 9);
    const auto value = digits.getIntValue();
    return negative ? -value : value;
}

torvel::XmlTree parsePreset (const juce::File& file)
{
    juce::String error;
    return nodewharf::loadPatchXmlFile (file, error);
}
} // namespace

PresetMetadata readPresetMetadata (const juce::File& file)
{
    // An unreadable file and one without metadata look the same here; `readParsedPresetMetadata`
    // tells them apart.
    return readParsedPresetMetadata (file).value_or (PresetMetadata {});
}

std::optional<PresetMetadata> readParsedPresetMetadata (const juce::File& file)
{
    const auto root = parsePreset (file);
    if (root == nullptr)
        return std::nullopt;

    const auto* element = findMetadataElement (*root);
    // The source is chosen once for the file: when the element exists, an attribute missing from
    // it reads as empty, even if the root has one.
    const auto read = [&] (const char* own, const char* onRoot)
    { return element != nullptr ? readAttribute (*element, own) : readAttribute (*root, onRoot); };

    PresetMetadata metadata;
    // "9" becomes 5, "-2" becomes 0, and a missing rating is 0.
    metadata.rating = juce::jlimit (0, maximumRating, leadingInteger (read ("rating", "presetRating")));
    metadata.tags = read ("tags", "presetTags");
    metadata.author = read ("author", "presetAuthor");
    return metadata;
}

juce::String writePresetMetadata (const juce::File& file, const PresetMetadata& metadata)
{
    const auto root = parsePreset (file);
    if (root == nullptr)
        return "Preset is not valid XML";

    auto* element = findMetadataElement (*root);
    // Once added, this element hides the root's own attributes from the reader; they stay in the
    // file unchanged.
    if (element == nullptr)
        element = root->createNewChildElement ("PresetMetadata");
    // A differently cased "Rating" stays beside this one, and `readAttribute` prefers the exact
    // name, so the new value is read.
    element->setAttribute ("rating", juce::jlimit (0, maximumRating, metadata.rating));
    element->setAttribute ("tags", metadata.tags);
    element->setAttribute ("author", metadata.author);

    if (const auto written = nodewharf::writePatchXmlFile (*root, file); written.failed())
        return "Could not write preset metadata: " + written.getErrorMessage();
    return {};
}
} // namespace torvel
