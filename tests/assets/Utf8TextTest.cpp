/*
 * Checks that text is recognised as well-formed UTF-8 or not, and that repair puts U+FFFD in place
 * of bad bytes and leaves good text alone.
 */
#include "assets/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

using namespace nodewharf;

namespace
{
// A String holding exactly these bytes, as a file reader makes one.
juce::String raw (const std::string& bytes)
{
    return juce::String::fromUTF8 (bytes.c_str(), (int) bytes.size());
}
} // namespace

TEST (Utf8Text, MalformedBytesAreFoundAndReplaced)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        bool wellFormed;
        std::string repaired;
    };
    // Each bad byte becomes its own U+FFFD, the bytes EF BF BD: E2 82 before an x gives two and
    // keeps the x. Overlong forms, surrogates and values above U+10FFFF are refused although their
    // bytes are shaped like sequences, so the surrogate ED A0 80 gives three.
    const Case cases[] = {
        { "ASCII", "3/2", true, "3/2" },
        { "two, three and four bytes", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb5", true,
          "\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb5" },
        { "Latin-1 byte", "Caf\xe9 scale", false, "Caf\xef\xbf\xbd scale" },
        { "lead byte at the end", "abc\xf0", false, "abc\xef\xbf\xbd" },
        { "lone continuation byte", "\x80x", false, "\xef\xbf\xbdx" },
        { "five-byte lead", "\xf8\x80\x80\x80\x80", false,
          std::string ("\xef\xbf\xbd") + "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" },
        { "sequence cut short", "\xe2\x82x", false, "\xef\xbf\xbd\xef\xbf\xbdx" },
        { "overlong NUL", std::string ("a\xc0\x80", 3), false, "a\xef\xbf\xbd\xef\xbf\xbd" },
        { "overlong three bytes", "\xe0\x80\xaf", false, "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" },
        { "surrogate", "\xed\xa0\x80", false, "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" },
        { "above U+10FFFF", "\xf4\x90\x80\x80", false, "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (isWellFormedUtf8 (raw (c.bytes)), c.wellFormed);
        const auto repaired = withWellFormedUtf8 (raw (c.bytes));
        // Compared byte by byte as std::string, with no decoding in between.
        EXPECT_EQ (std::string (repaired.toRawUTF8()), c.repaired);
        EXPECT_TRUE (isWellFormedUtf8 (repaired));
    }
}
