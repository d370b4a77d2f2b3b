#include "document/PatchXmlFiles.h"

#include "assets/RegularFile.h"

#include <cctype>
#include <cstring>
#include <string_view>
#include <unordered_set>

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
const char* const tooManyNamesMessage = "This patch holds more names than Nodewharf reads.";

bool startsWith (const char* p, const char* prefix)
{
    return std::strncmp (p, prefix, std::strlen (prefix)) == 0;
}

// Moves `p` past the next `end`; false when the text holds none.
bool skipPast (const char*& p, const char* end)
{
    const auto* found = std::strstr (p, end);
    if (found == nullptr)
        return false;
    p = found + std::strlen (end);
    return true;
}

bool isSpace (char c)
{
    return c == ' ' || (c >= 9 && c <= 13);
}

bool isNameChar (char c)
{
    return std::isalnum ((unsigned char) c) != 0 || c == '_' || c == '-' || c == ':' || c == '.';
}

// Moves `p` past the entity it points at: one of the five predefined ones or a character number. Any other
// name makes the parser look for the next ";" wherever it is, past quotes and tags.
bool skipEntity (const char*& p)
{
    for (const auto* named : { "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" })
        if (startsWith (p, named))
        {
            p += std::strlen (named);
            return true;
        }

    const bool hex = p[1] == '#' && (p[2] == 'x' || p[2] == 'X');
    if (p[1] != '#')
        return false;
    const auto* digits = p + (hex ? 3 : 2);
    auto* end = digits;
    while (hex ? std::isxdigit ((unsigned char) *end) != 0 : std::isdigit ((unsigned char) *end) != 0)
        ++end;
    if (end == digits || *end != ';')
        return false;
    p = end + 1;
    return true;
}

// What a scan before parsing found: a text the parser may read, one with markup that the parser reads
// differently from a plain scan, or one with more names than the bounds allow.
enum class TextShape
{
    readable,
    unreadable,
    tooManyNames
};

// The names of a text's start tags and attributes, counted as the scan meets them. JUCE's parser keeps every
// element and attribute name in one global sorted pool, inserted one at a time, so its time grows with the
// square of the distinct names; they are counted here in a hash set, before the parser sees any.
class NameCount
{
public:
    // False once the text holds more distinct names than `maxPatchXmlNames`.
    bool add (const char* begin, const char* end)
    {
        names.insert (std::string_view (begin, (size_t) (end - begin)));
        return names.size() <= (size_t) maxPatchXmlNames;
    }

private:
    std::unordered_set<std::string_view> names;
};

const char* skipName (const char* p)
{
    while (isNameChar (*p))
        ++p;
    return p;
}

// Moves `p` from the "<" of a start tag past its ">"; `opens` tells whether elements follow inside it.
// Only the plain form is taken: a name, then attributes each written name="value" or name='value'.
TextShape skipStartTag (const char*& p, bool& opens, NameCount& names)
{
    if (! isNameChar (*++p))
        return TextShape::unreadable;
    const auto* tag = p;
    p = skipName (p);
    if (! names.add (tag, p))
        return TextShape::tooManyNames;

    for (int attributes = 0;; ++attributes)
    {
        while (isSpace (*p))
            ++p;
        if (p[0] == '/' && p[1] == '>')
        {
            p += 2;
            opens = false;
            return TextShape::readable;
        }
        if (*p == '>')
        {
            ++p;
            opens = true;
            return TextShape::readable;
        }

        if (! isNameChar (*p))
            return TextShape::unreadable;
        if (attributes == maxPatchXmlAttributes)
            return TextShape::tooManyNames;
        const auto* name = p;
        p = skipName (p);
        if (! names.add (name, p))
            return TextShape::tooManyNames;
        while (isSpace (*p))
            ++p;
        if (*p != '=')
            return TextShape::unreadable;
        ++p;
        while (isSpace (*p))
            ++p;
        const auto quote = *p;
        if (quote != '"' && quote != '\'')
            return TextShape::unreadable;
        ++p;
        while (*p != quote)
        {
            if (*p == 0)
                return TextShape::unreadable;
            if (*p != '&')
                ++p;
            else if (! skipEntity (p))
                return TextShape::unreadable;
        }
        ++p;
    }
}

// JUCE's parser recurses once per element level, so deep nesting in a text from outside would exhaust the
// stack. This finds the depth without recursion, counts the names, and refuses markup that the parser reads
// differently from a plain scan (markup inside a tag, an undeclared entity), which the writer never writes.
// `p` is UTF-8, whose multi-byte characters hold no ASCII bytes.
TextShape scanText (const char* p)
{
    NameCount names;
    int depth = 0;
    while (*p != 0)
    {
        if (*p == '&')
        {
            if (! skipEntity (p))
                return TextShape::unreadable;
            continue;
        }
        if (*p != '<')
        {
            ++p;
            continue;
        }

        if (startsWith (p, "<!--"))
        {
            if (! skipPast (p, "-->"))
                return TextShape::unreadable;
        }
        else if (startsWith (p, "<![CDATA["))
        {
            if (! skipPast (p, "]]>"))
                return TextShape::unreadable;
        }
        else if (p[1] == '?')
        {
            if (! skipPast (p, "?>"))
                return TextShape::unreadable;
        }
        else if (p[1] == '/')
        {
            // The root has ended: the parser reads no further.
            if (--depth <= 0)
                return TextShape::readable;
            if (! skipPast (p, ">"))
                return TextShape::unreadable;
        }
        else
        {
            bool opens = false;
            if (const auto shape = skipStartTag (p, opens, names); shape != TextShape::readable)
                return shape;
            if (opens && ++depth > maxPatchElementDepth)
                return TextShape::unreadable;
            if (! opens && depth == 0)
                return TextShape::readable;
        }
    }
    return TextShape::readable;
}
} // namespace

std::unique_ptr<juce::XmlElement> parsePatchXmlText (const juce::String& text, juce::String& error)
{
    // Counted in bytes: counting characters stops early at a broken sequence.
    const auto* bytes = text.toRawUTF8();
    const auto size = std::strlen (bytes);
    if ((juce::int64) size > maxPatchTextBytes)
    {
        error = tooLarge;
        return nullptr;
    }

    // A string from the clipboard or a host may hold bytes that are not UTF-8. JUCE's walk over a broken
    // sequence skips the bytes after it, quotes or the end of the text among them, so such a text is read as
    // a file with the same bytes is.
    const auto utf8 = juce::CharPointer_UTF8::isValidString (bytes, (int) size)
                          ? text
                          : juce::String::createStringFromData (bytes, (int) size);

    // The writer never writes a document type; the parser would expand the entities one declares, nested
    // ones too, so a short text could grow without bound.
    if (utf8.containsIgnoreCase ("<!DOCTYPE"))
    {
        error = notAPatch;
        return nullptr;
    }
    if (const auto shape = scanText (utf8.toRawUTF8()); shape != TextShape::readable)
    {
        error = shape == TextShape::tooManyNames ? tooManyNamesMessage : notAPatch;
        return nullptr;
    }

    // Parsed from text only: no input source, so no entity can name a file to read.
    juce::XmlDocument document (utf8);
    auto root = document.getDocumentElement();
    if (root == nullptr)
        error = notAPatch;
    return root;
}

std::unique_ptr<juce::XmlElement> loadPatchXmlFile (const juce::File& file, juce::String& error)
{
    // Only a regular file within the bound is read: a FIFO or a device would block, a huge file fill memory.
    juce::MemoryBlock data;
    if (const auto refusal = readRegularFile (file, maxPatchTextBytes, data); refusal != FileRefusal::none)
    {
        error = refusal == FileRefusal::tooLarge ? juce::String (tooLarge)
                                                 : juce::String ("The patch file could not be opened.");
        return nullptr;
    }
    return parsePatchXmlText (juce::String::createStringFromData (data.getData(), (int) data.getSize()),
                              error);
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
