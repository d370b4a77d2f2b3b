#include "framework/xml/BoundedXml.h"

#include "framework/platform/RegularFile.h"

#include <cctype>
#include <cstring>
#include <string_view>
#include <unordered_set>

namespace torvel
{
namespace
{
// What JUCE's parser allocates for each node, with the allocator's rounding: an element, an attribute (its
// node and the value's string header) and a text run (an element holding one attribute). The characters of
// names and values come on top, at most the text's own size.
constexpr juce::int64 elementNodeBytes = 48, attributeNodeBytes = 72, textRunNodeBytes = 160;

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

// Whether text comes after `p` before the next tag, past blanks, comments and processing instructions. Inside
// an element JUCE's parser skips a processing instruction to look at what follows, and when that is text it
// goes back to read it as text, which stops at the instruction again: it loops for ever.
bool textFollows (const char* p)
{
    for (;;)
    {
        while (isSpace (*p))
            ++p;
        if (startsWith (p, "<!--"))
        {
            if (! skipPast (p, "-->"))
                return false;
        }
        else if (startsWith (p, "<?"))
        {
            if (! skipPast (p, "?>"))
                return false;
        }
        else
        {
            return *p != '<' && *p != 0;
        }
    }
}

const char* skipName (const char* p)
{
    while (isNameChar (*p))
        ++p;
    return p;
}

// Moves `p` past the entity it points at: one of the five predefined ones or a character number; `decoded`
// is what it stands for in UTF-8 bytes. Any other name makes the parser look for the next ";" wherever it
// is, past quotes and tags.
bool skipEntity (const char*& p, int& decoded)
{
    decoded = 1;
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
    juce::int64 code = 0;
    for (; hex ? std::isxdigit ((unsigned char) *end) != 0 : std::isdigit ((unsigned char) *end) != 0; ++end)
    {
        // Held just past the last character, so that no run of digits overflows.
        const auto digit =
            juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) *end);
        code = juce::jmin (code * (hex ? 16 : 10) + digit, (juce::int64) 0x110000);
    }
    if (end == digits || *end != ';')
        return false;
    decoded = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
    p = end + 1;
    return true;
}

bool skipEntity (const char*& p)
{
    int decoded = 0;
    return skipEntity (p, decoded);
}

// One pass over a text before the parser sees it. JUCE's parser recurses once per element level, so deep
// nesting would exhaust the stack; this finds the depth without recursion, counts the distinct names in a
// hash set and the nodes the tree would hold, and refuses markup that the parser reads differently from a
// plain scan (markup inside a tag, an undeclared entity), which no writer of ours writes. The text is UTF-8,
// whose multi-byte characters hold no ASCII bytes.
class TextScan
{
public:
    explicit TextScan (const XmlBounds& limits)
        : bounds (limits)
    {
    }

    XmlRefusal run (const char* p)
    {
        int depth = 0;
        bool inTextRun = false;
        while (*p != 0)
        {
            if (*p != '<')
            {
                // Blank runs make no node; any other run inside the root makes one.
                const bool entity = *p == '&', content = entity || ! isSpace (*p);
                if (! entity)
                    ++p;
                else if (! skipEntity (p))
                    return XmlRefusal::notXml;
                if (content && depth > 0 && ! inTextRun)
                {
                    inTextRun = true;
                    if (! addNode (textRunNodeBytes))
                        return XmlRefusal::tooLarge;
                }
                continue;
            }

            if (startsWith (p, "<!--"))
            {
                if (! skipPast (p, "-->"))
                    return XmlRefusal::notXml;
                continue;
            }

            inTextRun = false;
            if (startsWith (p, "<![CDATA["))
            {
                if (! skipPast (p, "]]>"))
                    return XmlRefusal::notXml;
                if (! addNode (textRunNodeBytes))
                    return XmlRefusal::tooLarge;
            }
            else if (p[1] == '?')
            {
                if (! skipPast (p, "?>") || (depth > 0 && textFollows (p)))
                    return XmlRefusal::notXml;
            }
            else if (p[1] == '/')
            {
                // The root has ended: the parser reads no further.
                if (--depth <= 0)
                    return XmlRefusal::none;
                if (! skipPast (p, ">"))
                    return XmlRefusal::notXml;
            }
            else
            {
                bool opens = false;
                if (const auto refusal = skipStartTag (p, opens); refusal != XmlRefusal::none)
                    return refusal;
                if (opens && ++depth > bounds.maxDepth)
                    return XmlRefusal::tooDeep;
                if (! opens && depth == 0)
                    return XmlRefusal::none;
            }
        }
        return XmlRefusal::none;
    }

private:
    // False once the text holds more distinct names than the bounds allow.
    bool addName (const char* begin, const char* end)
    {
        names.insert (std::string_view (begin, (size_t) (end - begin)));
        return names.size() <= (size_t) bounds.maxNames;
    }

    // False once the tree would take more than the bounds allow.
    bool addNode (juce::int64 bytes)
    {
        nodeBytes += bytes;
        return nodeBytes <= bounds.maxNodeBytes;
    }

    // Moves `p` from the "<" of a start tag past its ">"; `opens` tells whether elements follow inside it.
    // Only the plain form is taken: a name, then attributes each written name="value" or name='value'.
    XmlRefusal skipStartTag (const char*& p, bool& opens)
    {
        if (! isNameChar (*++p))
            return XmlRefusal::notXml;
        const auto* tag = p;
        p = skipName (p);
        if (! addName (tag, p))
            return XmlRefusal::tooManyNames;
        if (! addNode (elementNodeBytes))
            return XmlRefusal::tooLarge;

        for (int attributes = 0;; ++attributes)
        {
            while (isSpace (*p))
                ++p;
            if (p[0] == '/' && p[1] == '>')
            {
                p += 2;
                opens = false;
                return XmlRefusal::none;
            }
            if (*p == '>')
            {
                ++p;
                opens = true;
                return XmlRefusal::none;
            }

            if (! isNameChar (*p))
                return XmlRefusal::notXml;
            if (attributes == bounds.maxAttributesPerElement)
                return XmlRefusal::tooManyNames;
            const auto* name = p;
            p = skipName (p);
            if (! addName (name, p))
                return XmlRefusal::tooManyNames;
            if (! addNode (attributeNodeBytes))
                return XmlRefusal::tooLarge;
            while (isSpace (*p))
                ++p;
            if (*p != '=')
                return XmlRefusal::notXml;
            ++p;
            while (isSpace (*p))
                ++p;
            const auto quote = *p;
            if (quote != '"' && quote != '\'')
                return XmlRefusal::notXml;
            ++p;
            ValueGrowth value;
            while (*p != quote)
            {
                if (*p == 0)
                    return XmlRefusal::notXml;
                if (*p != '&')
                {
                    const auto* run = p;
                    while (*p != quote && *p != '&' && *p != 0)
                        ++p;
                    value.append (p - run);
                    continue;
                }
                int decoded = 0;
                if (! skipEntity (p, decoded))
                    return XmlRefusal::notXml;
                value.append (decoded);
            }
            ++p;
            valueCopies += value.copied;
            if (valueCopies > bounds.maxValueCopyBytes)
                return XmlRefusal::tooLarge;
        }
    }

    // JUCE's parser builds an attribute's value piece by piece, a run of plain characters or one entity at a
    // time, and each time the string is too small it is copied into one of just the size needed (rounded to
    // four bytes): a long value of many entities costs the square of its length. This follows its growth.
    struct ValueGrowth
    {
        juce::int64 length = 0, capacity = 0, copied = 0;

        void append (juce::int64 bytes)
        {
            length += bytes;
            if (length + 1 > capacity)
            {
                copied += capacity;
                capacity = (length + 1 + 3) & ~(juce::int64) 3;
            }
        }
    };

    const XmlBounds& bounds;
    std::unordered_set<std::string_view> names;
    juce::int64 nodeBytes = 0, valueCopies = 0;
};

void collectUnusedNames()
{
    juce::StringPool::getGlobalPool().garbageCollect();
}
} // namespace

void XmlTreeDeleter::operator() (juce::XmlElement* tree) const noexcept
{
    delete tree;
    collectUnusedNames();
}

XmlTree parseBoundedXml (const juce::String& text, const XmlBounds& bounds, XmlRefusal& refusal)
{
    // Counted in bytes: counting characters stops early at a broken sequence.
    const auto* bytes = text.toRawUTF8();
    const auto size = std::strlen (bytes);
    if ((juce::int64) size > bounds.maxBytes)
    {
        refusal = XmlRefusal::tooLarge;
        return nullptr;
    }

    // A string from the clipboard or a host may hold bytes that are not UTF-8. JUCE's walk over a broken
    // sequence skips the bytes after it, quotes or the end of the text among them, so such a text is read as
    // a file with the same bytes is.
    const auto utf8 = juce::CharPointer_UTF8::isValidString (bytes, (int) size)
                          ? text
                          : juce::String::createStringFromData (bytes, (int) size);

    // The parser would expand the entities a document type declares, nested ones too, so a short text could
    // grow without bound; no writer of ours writes one.
    if (utf8.containsIgnoreCase ("<!DOCTYPE"))
    {
        refusal = XmlRefusal::notXml;
        return nullptr;
    }
    refusal = TextScan (bounds).run (utf8.toRawUTF8());
    if (refusal != XmlRefusal::none)
        return nullptr;

    // Parsed from text only: no input source, so no entity can name a file to read.
    juce::XmlDocument document (utf8);
    XmlTree root (document.getDocumentElement().release());
    if (root == nullptr)
    {
        // The names of a text that failed half-way stay in the pool as well.
        collectUnusedNames();
        refusal = XmlRefusal::notXml;
    }
    return root;
}

XmlTree readBoundedXmlFile (const juce::File& file, const XmlBounds& bounds, XmlRefusal& refusal)
{
    juce::String text;
    {
        // Opened without blocking and read to at most the bound, even if the file changes meanwhile. The
        // bytes go once they are text, before the tree is built beside it.
        juce::MemoryBlock data;
        if (const auto read = readRegularFile (file, bounds.maxBytes, data); read != FileRefusal::none)
        {
            refusal = read == FileRefusal::tooLarge ? XmlRefusal::tooLarge : XmlRefusal::notOpened;
            return nullptr;
        }
        text = juce::String::createStringFromData (data.getData(), (int) data.getSize());
    }
    return parseBoundedXml (text, bounds, refusal);
}
} // namespace torvel
