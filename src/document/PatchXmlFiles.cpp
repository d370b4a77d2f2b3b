/*
 * Turns patch text or files into XML trees, and trees back into text or files. Both readers parse
 * under the same limits and pass the outcome through one step that picks the user's message. Both
 * writers share one text format, so a file and a clipboard text are laid out alike.
 */
#include "document/PatchXmlFiles.h"

#include "framework/platform/WholeFileWrite.h"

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

const char* const notAPatch = "This is not a supported Nodewharf patch.";
const char* const tooManyNamesMessage = "This patch holds more names than Nodewharf reads.";
const char* const tooDeepMessage = "This patch is nested deeper than Nodewharf reads.";
const char* const notOpened = "The patch file could not be opened.";

// Filled by position, so the order must follow the members of `torvel::XmlBounds`. The depth, name
// and attribute limits are plain ints: two swapped ones would still compile and limit the wrong
// thing.
const torvel::XmlBounds patchBounds {
    maxPatchTextBytes,     maxPatchElementDepth, maxPatchXmlNames,
    maxPatchXmlAttributes, maxPatchNodeBytes,    maxPatchValueCopyBytes,
};

const char* messageFor (torvel::XmlRefusal refusal)
{
    // Without a default case the compiler can warn about a refusal that has no message here.
    // `none` and `notXml` leave the switch for the general message.
    switch (refusal)
    {
        case torvel::XmlRefusal::notOpened:
            return notOpened;
        case torvel::XmlRefusal::tooLarge:
            return patchTextTooLarge;
        case torvel::XmlRefusal::tooManyNames:
            return tooManyNamesMessage;
        case torvel::XmlRefusal::tooDeep:
            return tooDeepMessage;
        case torvel::XmlRefusal::none:
        case torvel::XmlRefusal::notXml:
            break;
    }
    return notAPatch;
}

// A null root alone marks failure; on success `error` keeps whatever the caller had in it.
torvel::XmlTree withMessage (torvel::XmlTree root, torvel::XmlRefusal refusal, juce::String& error)
{
    if (root == nullptr)
        error = messageFor (refusal);
    return root;
}
} // namespace

torvel::XmlTree parsePatchXmlText (const juce::String& text, juce::String& error)
{
    auto refusal = torvel::XmlRefusal::none;
    auto root = torvel::parseBoundedXml (text, patchBounds, refusal);
    return withMessage (std::move (root), refusal, error);
}

torvel::XmlTree loadPatchXmlFile (const juce::File& file, juce::String& error)
{
    auto refusal = torvel::XmlRefusal::none;
    auto root = torvel::readBoundedXmlFile (file, patchBounds, refusal);
    return withMessage (std::move (root), refusal, error);
}

juce::String writePatchXmlText (const juce::XmlElement& root)
{
    return root.toString (patchTextFormat());
}

juce::Result writePatchXmlFile (const juce::XmlElement& root, const juce::File& file)
{
    return torvel::writeWholeFile (file, root, patchTextFormat());
}
} // namespace nodewharf
