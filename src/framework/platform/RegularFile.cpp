/*
 * Gives the bytes of a file only after checking that it is a regular one within a size limit. The
 * stream and the whole-file reader share one checked open, which tests the path, opens it and
 * tests the descriptor again; on success its caller owns the descriptor and has to close it. The
 * size seen at that open bounds all later reading. The two path queries only ask for the file's
 * status and open nothing.
 */
#include "framework/platform/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace torvel
{
namespace
{
/** A regular file's bytes up to the size it had when it was opened, read by offset. */
class RegularFileStream : public juce::InputStream
{
public:
    // Takes ownership of the descriptor, which the destructor closes; the class is not copyable,
    // so it is closed once.
    RegularFileStream (int openDescriptor, juce::int64 bytes)
        : descriptor (openDescriptor)
        , length (bytes)
    {
    }

    ~RegularFileStream() override { ::close (descriptor); }

    juce::int64 getTotalLength() override { return length; }
    bool isExhausted() override { return position >= length; }
    juce::int64 getPosition() override { return position; }

    bool setPosition (juce::int64 newPosition) override
    {
        // Clamped so that `length - position` in `read` never goes negative: in a stream of 100
        // bytes, 250 becomes 100 and -5 becomes 0.
        position = juce::jlimit ((juce::int64) 0, length, newPosition);
        return true;
    }

    int read (void* destination, int maxBytes) override
    {
        // At position 90 of 100, a request for 64 bytes wants 10; a negative request wants none.
        auto wanted = (size_t) juce::jmin ((juce::int64) juce::jmax (0, maxBytes), length - position);
        auto* bytes = static_cast<char*> (destination);
        int done = 0;
        while (wanted > 0)
        {
            // Each call names its offset, so `position` is the only read position and a seek needs
            // no system call. A short read just goes round the loop again.
            const auto got = ::pread (descriptor, bytes + done, wanted, (off_t) position);
            if (got < 0 && errno == EINTR)
                continue;
            // An error or a file that shrank ends the stream here.
            if (got <= 0)
                break;
            done += (int) got;
            position += got;
            wanted -= (size_t) got;
        }
        return done;
    }

private:
    const int descriptor;
    const juce::int64 length;
    juce::int64 position = 0;

    JUCE_DECLARE_NON_COPYABLE (RegularFileStream)
};

// The kind is tested before the size, so a folder is never reported as too large. The limit is
// inclusive: a file of exactly `maxBytes` passes.
FileRefusal refusalOf (const struct stat& info, juce::int64 maxBytes)
{
    if (! S_ISREG (info.st_mode))
        return FileRefusal::notRegular;
    return (juce::int64) info.st_size > maxBytes ? FileRefusal::tooLarge : FileRefusal::none;
}

/** The open descriptor of a regular file within the limit, or -1 and the refusal. */
int openChecked (const juce::File& file, juce::int64 maxBytes, FileRefusal& refusal, juce::int64& size)
{
    const auto path = file.getFullPathName();
    struct stat info;
    if (path.isEmpty() || ::stat (path.toRawUTF8(), &info) != 0)
    {
        // `errno` means something only after a failed `stat`, so the empty path is tested first.
        refusal = path.isEmpty() || errno == ENOENT || errno == ENOTDIR ? FileRefusal::missing
                                                                        : FileRefusal::unreadable;
        return -1;
    }
    // Checked before the open too, so that a device is never opened at all.
    if ((refusal = refusalOf (info, maxBytes)) != FileRefusal::none)
        return -1;

    // Non-blocking: a FIFO put in its place since would otherwise wait for a writer here.
    const auto descriptor = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
    {
        refusal = errno == ENOENT ? FileRefusal::missing : FileRefusal::unreadable;
        return -1;
    }
    // This second status describes the file actually opened, whatever the path names by now. From
    // here on every refusal has to close the descriptor.
    if (::fstat (descriptor, &info) != 0)
        refusal = FileRefusal::unreadable;
    else
        refusal = refusalOf (info, maxBytes);
    if (refusal != FileRefusal::none)
    {
        ::close (descriptor);
        return -1;
    }
    size = (juce::int64) info.st_size;
    return descriptor;
}
} // namespace

std::optional<juce::int64> regularFileSize (const juce::File& file)
{
    const auto path = file.getFullPathName();
    struct stat info;
    if (path.isEmpty() || stat (path.toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode))
        return std::nullopt;
    return (juce::int64) info.st_size;
}

juce::String whyNotARegularFile (const juce::File& file)
{
    const auto path = file.getFullPathName();
    struct stat info;
    // Only ENOENT gets the fixed sentence; a path that leads through a file (ENOTDIR) gets the
    // system's text, although `openChecked` counts it as missing.
    if (path.isEmpty() || ::stat (path.toRawUTF8(), &info) != 0)
        return path.isEmpty() || errno == ENOENT ? juce::String ("The file does not exist.")
                                                 : juce::String (std::strerror (errno)) + ".";
    if (S_ISREG (info.st_mode))
        return {};
    if (S_ISDIR (info.st_mode))
        return "It is a folder, not a file.";
    if (S_ISFIFO (info.st_mode))
        return "It is a FIFO, not a regular file.";
    if (S_ISCHR (info.st_mode) || S_ISBLK (info.st_mode))
        return "It is a device, not a regular file.";
    return "It is not a regular file.";
}

std::unique_ptr<juce::InputStream> openRegularFile (const juce::File& file, juce::int64 maxBytes,
                                                    FileRefusal& refusal)
{
    juce::int64 size = 0;
    const auto descriptor = openChecked (file, maxBytes, refusal, size);
    if (descriptor < 0)
        return nullptr;
    // The stream now owns the descriptor, so it is not closed here.
    return std::make_unique<RegularFileStream> (descriptor, size);
}

FileRefusal readRegularFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& bytes)
{
    auto refusal = FileRefusal::none;
    juce::int64 size = 0;
    const auto descriptor = openChecked (file, maxBytes, refusal, size);
    if (descriptor < 0)
        return refusal;

    // Filled apart from `bytes`, so the caller's block keeps its old content on every refusal.
    juce::MemoryBlock read;
    try
    {
        // A size within the caller's limit can still be more than memory allows; that is reported
        // as too large.
        read.setSize ((size_t) size);
    }
    catch (const std::bad_alloc&)
    {
        ::close (descriptor);
        return FileRefusal::tooLarge;
    }
    juce::int64 done = 0;
    while (done < size)
    {
        const auto got =
            ::read (descriptor, static_cast<char*> (read.getData()) + done, (size_t) (size - done));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero is an early end of the file and a negative value an error; both leave `done` short
        // of `size`.
        if (got <= 0)
            break;
        done += got;
    }
    ::close (descriptor);
    // A file that shrank while it was read is not what its size said: refused rather than handed on short.
    if (done != size)
        return FileRefusal::unreadable;
    bytes = std::move (read);
    return FileRefusal::none;
}
} // namespace torvel
