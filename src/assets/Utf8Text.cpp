#include "assets/Utf8Text.h"

#include <cstring>

namespace nodewharf
{
namespace
{
// Length of the well-formed sequence at `p` (at most `left` bytes remain), or 0 when it is malformed. Overlong
// forms are malformed too: JUCE decodes C0 80 as a NUL inside the text, which breaks its own copies.
size_t sequenceLength (const uint8_t* p, size_t left) noexcept
{
    const uint8_t lead = p[0];
    if (lead < 0x80)
        return 1;

    size_t length = 0;
    uint8_t low = 0x80, high = 0xbf; // allowed range of the second byte
    if (lead >= 0xc2 && lead <= 0xdf)
        length = 2;
    else if (lead >= 0xe0 && lead <= 0xef)
    {
        length = 3;
        low = lead == 0xe0 ? 0xa0 : 0x80;
        high = lead == 0xed ? 0x9f : 0xbf; // no UTF-16 surrogates
    }
    else if (lead >= 0xf0 && lead <= 0xf4)
    {
        length = 4;
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf; // nothing above U+10FFFF
    }
    if (length == 0 || length > left || p[1] < low || p[1] > high)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if ((p[i] & 0xc0) != 0x80)
            return 0;
    return length;
}
} // namespace

bool isWellFormedUtf8 (const juce::String& text)
{
    const auto* p = reinterpret_cast<const uint8_t*> (text.toRawUTF8());
    const size_t size = std::strlen (text.toRawUTF8());
    for (size_t at = 0; at < size;)
    {
        const size_t length = sequenceLength (p + at, size - at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

juce::String withWellFormedUtf8 (const juce::String& text)
{
    if (isWellFormedUtf8 (text))
        return text;

    const auto* p = reinterpret_cast<const uint8_t*> (text.toRawUTF8());
    const size_t size = std::strlen (text.toRawUTF8());
    juce::MemoryOutputStream repaired (size + 16);
    for (size_t at = 0; at < size;)
    {
        const size_t length = sequenceLength (p + at, size - at);
        if (length == 0)
        {
            repaired.write ("\xef\xbf\xbd", 3);
            ++at;
            continue;
        }
        repaired.write (p + at, length);
        at += length;
    }
    return juce::String::fromUTF8 (static_cast<const char*> (repaired.getData()),
                                   (int) repaired.getDataSize());
}
} // namespace nodewharf
