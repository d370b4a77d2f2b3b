#pragma once

#include <juce_core/juce_core.h>

namespace nodewharf::ui
{
/** Any thread; allocates. The number with two decimals, never in exponent form, trailing zeros and then a
    trailing point removed, and a negative zero as "0": 1.5 gives "1.5", 2 gives "2", -0.001 gives "0".
    A NaN or an infinity gives "0", so no text ever reads "nan" or "inf". */
juce::String formatCompactNumber (double value);

/** Any thread; allocates. A value text in upper case but for its unit: "440 Hz" stays, "-3.5 dB" stays,
    "12 ms" stays, "sine" becomes "SINE" and a bare unit ("dB") is left alone. The units are "Hz", "kHz",
    "dB", "dBFS", "dB/s", "dB/oct", "ms", "us" and "s", after a space. */
juce::String tightenUnitSuffix (const juce::String& text);
} // namespace nodewharf::ui
