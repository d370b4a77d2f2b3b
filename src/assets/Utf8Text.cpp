#include "assets/Utf8Text.h"

#include <cstring>

namespace nodewharf
{
namespace
{
// Length of the well-formed sequence at `p` (at most `left` bytes remain), or 0 when it is malformed.
size_t sequenceLength (const uint8_t* p, size_t left) noexcept
{
    const uint8_t lead = p[0];
    const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 0;
    if (length == 0 || length > left)
        return 0;
    for (size_t i = 1; i < length; ++i)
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
    return juce::String::fromUTF8 (static_cast<const char*> (repaired.getData()), (int) repaired.getDataSize());
}
} // namespace nodewharf
