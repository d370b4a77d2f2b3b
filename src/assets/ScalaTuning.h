#pragma once

#include "assets/TuningSettings.h"

#include <optional>

namespace nodewharf
{
/** Any thread. Writes 440 * 2^((n - 69) / 12) Hz for every key n and returns the table. */
TuningTable& fillTwelveTetTable (TuningTable& table) noexcept;

/** Any thread; allocates while parsing. The one judge of tuning settings: validates them (the .scl and .kbm
    texts whenever present, even while Scala tuning is off) and on success writes all 128 frequencies (the
    Scala table when `enabled`, else equal temperament) and returns "". On failure returns the user-facing
    message and leaves `table` exactly as passed; callers pre-fill it with `fillTwelveTetTable`. */
juce::String buildTuningTable (const TuningSettings& settings, TuningTable& table);

/** Any thread. The kept lines of a Scala text: byte-order mark dropped, split at LF, CR LF or CR, each line
    trimmed, comment ("!") and empty lines dropped, except that with `allowBlankDescription` an empty first
    line is kept as the description. */
juce::StringArray splitScalaLines (const juce::String& text, bool allowBlankDescription);

/** Any thread. The first token of a line: trimmed, cut before "!", then before the first blank and tab. */
juce::String scalaToken (const juce::String& line);

/** Any thread. The pitch token of a line, joining the spaced ratio forms "3/ 2", "3 /2" and "3 / 2" into 3/2. */
juce::String scalaPitchToken (const juce::String& line);

/** Any thread. An optional sign and digits only, read as a number and accepted within lo..hi. */
std::optional<int32_t> parseScalaInteger (const juce::String& token, int64_t lo, int64_t hi);

/** Any thread. The whole token as one finite real number in the "C" notation; nothing else accepted. */
std::optional<double> parseScalaReal (const juce::String& token);
} // namespace nodewharf
