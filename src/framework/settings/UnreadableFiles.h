#pragma once

#include <juce_core/juce_core.h>

namespace torvel
{
/** Any thread. Renames `file`, whatever it is (a file that is not XML, a FIFO, a link to a device), to a new
    name beside it ending in ".unreadable", so that nothing the user had is lost when a fresh file replaces it,
    and logs where it went. Renamed, never copied: a copy would read a FIFO or a device. False when it could
    not be moved; the file must then not be replaced. */
bool keepUnreadableFileAside (const juce::File& file);
} // namespace torvel
