#include "document/PatchXmlFiles.h"

#include "assets/RegularFile.h"

namespace nodewharf
{
namespace
{
constexpr int lineWidth = 60;

juce::XmlElement::TextFormat patchTextFormat()
{
    juce::XmlElement::TextFormat format;
    format.lineWrapLength = lineWidth;
    format.newLineChars = "\r\n";
    return format;
}

const char* const tooLarge = "This patch is too large.";
const char* const notAPatch = "This is not a supported Nodewharf patch.";
} // namespace

std::unique_ptr<juce::XmlElement> parsePatchXmlText (const juce::String& text, juce::String& error)
{
    if ((juce::int64) text.getNumBytesAsUTF8() > maxPatchTextBytes)
    {
        error = tooLarge;
        return nullptr;
    }

    // The writer never writes a document type; the parser would expand the entities one declares, nested
    // ones too, so a short text could grow without bound.
    if (text.containsIgnoreCase ("<!DOCTYPE"))
    {
        error = notAPatch;
        return nullptr;
    }

    // Parsed from text only: no input source, so no entity can name a file to read.
    juce::XmlDocument document (text);
    auto root = document.getDocumentElement();
    if (root == nullptr)
        error = notAPatch;
    return root;
}

std::unique_ptr<juce::XmlElement> loadPatchXmlFile (const juce::File& file, juce::String& error)
{
    const auto size = regularFileSize (file);
    if (! size)
    {
        error = "The patch file could not be opened.";
        return nullptr;
    }
    if (*size > maxPatchTextBytes)
    {
        error = tooLarge;
        return nullptr;
    }

    juce::FileInputStream stream (file);
    if (! stream.openedOk())
    {
        error = "The patch file could not be opened.";
        return nullptr;
    }
    // Read at most the bound even if the file grew since its size was taken.
    juce::MemoryBlock data;
    stream.readIntoMemoryBlock (data, (ssize_t) maxPatchTextBytes + 1);
    if ((juce::int64) data.getSize() > maxPatchTextBytes)
    {
        error = tooLarge;
        return nullptr;
    }
    return parsePatchXmlText (juce::String::createStringFromData (data.getData(), (int) data.getSize()), error);
}

juce::String writePatchXmlText (const juce::XmlElement& root)
{
    return root.toString (patchTextFormat());
}

juce::String writePatchXmlFile (const juce::XmlElement& root, const juce::File& file)
{
    // writeTo goes through a temporary file beside the target and replaces the target when complete.
    if (! root.writeTo (file, patchTextFormat()))
        return "The patch file could not be written.";
    return {};
}
} // namespace nodewharf
