/*
 * Maps label text to one East Asian script by its first matching code point, then builds a font
 * for that script in the source font's size and spacing.
 */
#include "framework/lookandfeel/CjkFallback.h"

namespace torvel
{
namespace
{
struct ScriptRange
{
    // Both ends are inclusive. The ranges don't overlap, so their order in the table doesn't
    // affect the result.
    juce::juce_wchar first, last;
    CjkScript script;
};

// clang-format off
constexpr ScriptRange scriptRanges[] = {
    { 0x3040,  0x30FF,  CjkScript::japanese },   // hiragana, katakana
    { 0x31F0,  0x31FF,  CjkScript::japanese },   // katakana phonetic extensions
    { 0x1100,  0x11FF,  CjkScript::korean },     // Hangul jamo
    { 0x3130,  0x318F,  CjkScript::korean },     // Hangul compatibility jamo
    { 0xAC00,  0xD7AF,  CjkScript::korean },     // Hangul syllables
    { 0x3400,  0x4DBF,  CjkScript::chinese },    // CJK extension A
    { 0x4E00,  0x9FFF,  CjkScript::chinese },    // CJK unified ideographs
    { 0xF900,  0xFAFF,  CjkScript::chinese },    // CJK compatibility ideographs
    { 0x20000, 0x323AF, CjkScript::chinese },    // CJK extensions B to H
};
// clang-format on

CjkScript scriptOf (juce::juce_wchar c)
{
    for (const auto& range : scriptRanges)
        if (c >= range.first && c <= range.last)
            return range.script;
    return CjkScript::none;
}
} // namespace

CjkScript detectCjkScript (const juce::String& text)
{
    // Steps by whole code points, so characters above 0xFFFF match too. In "A" followed by 0x304B,
    // the A yields none and the kana then decides japanese; empty text yields none.
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        if (const auto script = scriptOf (p.getAndAdvance()); script != CjkScript::none)
            return script;
    return CjkScript::none;
}

juce::Font makeCjkFallbackFont (const juce::Font& source, CjkScript script)
{
    // Callers must rule out CjkScript::none first, because it would also select "PingFang SC".
    const char* name = script == CjkScript::japanese ? "Hiragino Sans"
                       : script == CjkScript::korean ? "Apple SD Gothic Neo"
                                                     : "PingFang SC";
    return juce::Font (name, source.getHeight(), source.getStyleFlags())
        .withHorizontalScale (source.getHorizontalScale())
        .withExtraKerningFactor (source.getExtraKerningFactor());
}
} // namespace torvel
