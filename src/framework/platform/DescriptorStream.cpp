/*
 * Collects writes in a 64 KiB buffer and passes them to a file descriptor. The caller's failure
 * variable is shared state: while it is 0 bytes go out, and the first errno stored there stops
 * later writes. The destructor flushes too, so that variable and the open descriptor must outlive
 * the stream.
 */
#include "framework/platform/DescriptorStream.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace torvel
{
namespace
{
bool writeAll (int descriptor, const char* bytes, size_t size)
{
    while (size > 0)
    {
        // One call may take only part of the bytes, so the loop goes on from where it stopped; an
        // interrupted call is repeated.
        const auto written = ::write (descriptor, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            // A short write answers 0 only on a full disk; the next write would say so.
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        bytes += written;
        size -= (size_t) written;
    }
    return true;
}
} // namespace

DescriptorStream::DescriptorStream (int fileDescriptor, int& failure)
    : descriptor (fileDescriptor)
    , failedWith (failure)
{
}

DescriptorStream::~DescriptorStream()
{
    flush();
}

void DescriptorStream::flush()
{
    if (used > 0)
        writeOut (buffer.data(), used);
    // Emptied even after a failure, so the held bytes are dropped.
    used = 0;
}

bool DescriptorStream::setPosition (juce::int64 position)
{
    // Held bytes belong at the old offset and must go out before it moves.
    flush();
    return failedWith == 0 && ::lseek (descriptor, (off_t) position, SEEK_SET) == (off_t) position;
}

juce::int64 DescriptorStream::getPosition()
{
    return (juce::int64)::lseek (descriptor, 0, SEEK_CUR) + (juce::int64) used;
}

bool DescriptorStream::write (const void* data, size_t size)
{
    if (used + size > buffer.size())
    {
        flush();
        // With 65000 held, 1000 more cause a flush and are then buffered; a block of 65536 or more
        // skips the buffer.
        if (size >= buffer.size())
        {
            writeOut (static_cast<const char*> (data), size);
            return failedWith == 0;
        }
    }
    std::memcpy (buffer.data() + used, data, size);
    used += size;
    return failedWith == 0;
}

void DescriptorStream::writeOut (const char* data, size_t size)
{
    if (failedWith == 0 && ! writeAll (descriptor, data, size))
        failedWith = errno != 0 ? errno : EIO;
}
} // namespace torvel
