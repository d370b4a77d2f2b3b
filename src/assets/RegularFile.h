#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace nodewharf
{
/** Any thread. The size in bytes of `file` when it names an existing regular file (after following links);
    nothing for a missing file, a folder, a device, a FIFO or a socket, which must never be opened for reading
    because reading them can block or never end. */
std::optional<juce::int64> regularFileSize (const juce::File& file);
} // namespace nodewharf
