#pragma once

#include <juce_graphics/juce_graphics.h>

namespace torvel
{
/** The scripts that label text may need a fallback typeface for. */
enum class CjkScript
{
    none = 0,
    japanese = 1,
    korean = 2,
    chinese = 3
};

/** Any thread. The script of the first code point of `text` that is kana, Hangul or a Han ideograph; Han
    counts as Chinese unless a kana came first, which it then cannot, as the first match decides. */
CjkScript detectCjkScript (const juce::String& text);

/** Any thread. A font of `source`'s height, horizontal scale, kerning and style whose typeface is the
    system's for `script`: "Hiragino Sans" (Japanese), "Apple SD Gothic Neo" (Korean), "PingFang SC"
    (anything else). On Linux the font library substitutes what is installed under those names. */
juce::Font makeCjkFallbackFont (const juce::Font& source, CjkScript script);
} // namespace torvel
