#pragma once

#include <juce_core/juce_core.h>

namespace nodewharf
{
// juce::String keeps whatever bytes it was made from, and stepping through a malformed UTF-8 sequence at the
// end of a text reads past its terminator. Texts from files are checked or repaired before they are walked.

/** Any thread. True when every byte of `text` belongs to a well-formed UTF-8 sequence: shortest form, no
    surrogates, nothing above U+10FFFF. */
bool isWellFormedUtf8 (const juce::String& text);

/** Any thread; allocates. `text` itself when well formed, else a copy with each malformed byte replaced by
    U+FFFD. */
juce::String withWellFormedUtf8 (const juce::String& text);
} // namespace nodewharf
