#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

namespace torvel
{
/** Any thread. The size in bytes of `file` when it names an existing regular file (after following links);
    nothing for a missing file, a folder, a device, a FIFO or a socket, which must never be opened for reading
    because reading them can block or never end. */
std::optional<juce::int64> regularFileSize (const juce::File& file);

/** Any thread. Why `file` names no regular file, as a sentence for a message: "The file does not exist.",
    "It is a folder, not a file.", "It is a FIFO, not a regular file.", "It is a device, not a regular
    file.", "It is not a regular file." or the system's reason ("File name too long."); "" for a regular
    file. */
juce::String whyNotARegularFile (const juce::File& file);

/** Why `openRegularFile` or `readRegularFile` did not give a file's bytes. */
enum class FileRefusal
{
    none,
    /** Nothing of that name, or no name at all. */
    missing,
    /** A folder, a device, a FIFO or a socket, also behind a link. */
    notRegular,
    /** A regular file larger than the limit the reader gave. */
    tooLarge,
    /** A regular file that could not be opened or read to its end. */
    unreadable
};

/** Any thread; never blocks on what it refuses. A stream over `file` when it is a regular file (after
    following links) of at most `maxBytes` bytes, else null and the reason in `refusal`. The file is opened
    without blocking and checked again on the open descriptor, so that one swapped for a FIFO or a device
    after the first check is refused too; the stream ends at the size the file had when it was opened, even
    if it grows. Seekable; its length is known. */
std::unique_ptr<juce::InputStream> openRegularFile (const juce::File& file, juce::int64 maxBytes,
                                                    FileRefusal& refusal);

/** Any thread; allocates. The whole of `file` into `bytes` under the rules of `openRegularFile`;
    `FileRefusal::none` on success, when `bytes` holds exactly what was read. */
FileRefusal readRegularFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& bytes);
} // namespace torvel
