#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace nodewharf
{
/** How long the standalone program waits for an X server that took its connection to answer. */
constexpr std::chrono::milliseconds displayAnswerBound { 10000 };

/** Why the standalone program cannot open an X display, as the line it prints before it ends; none when
    `displayName` (DISPLAY's value, null when unset) opens. JUCE without a display crashes at the first
    window, and a server that takes the connection but never answers would hold it for good, so the program
    asks first, for at most `bound`. An unset DISPLAY is not tried: JUCE would fall back to ":0", a screen
    that is not the user's when the program runs over ssh. Any thread. */
std::optional<std::string> displayProblem (const char* displayName,
                                           std::chrono::milliseconds bound = displayAnswerBound);
} // namespace nodewharf
