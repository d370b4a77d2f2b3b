#include "render/OutputFile.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nodewharf::render
{
namespace
{
/** What is at `path` without following a link: nothing, a regular file, or what else it is. */
struct TargetKind
{
    bool exists = false;
    bool regular = false;
    const char* what = "";
    mode_t permissions = 0;
};

TargetKind targetKindOf (const juce::String& path)
{
    struct stat info
    {
    };
    if (::lstat (path.toRawUTF8(), &info) != 0)
        return {};
    TargetKind kind { true, S_ISREG (info.st_mode), "", (mode_t) (info.st_mode & 07777) };
    if (S_ISDIR (info.st_mode))
        kind.what = "a folder";
    else if (S_ISLNK (info.st_mode))
        kind.what = "a symbolic link";
    else if (S_ISCHR (info.st_mode) || S_ISBLK (info.st_mode))
        kind.what = "a device";
    else if (S_ISFIFO (info.st_mode))
        kind.what = "a pipe";
    else if (! kind.regular)
        kind.what = "a socket";
    return kind;
}

bool writeAll (int descriptor, const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*> (data);
    while (size > 0)
    {
        const auto written = ::write (descriptor, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= (size_t) written;
    }
    return true;
}
} // namespace

class OutputFile::DescriptorStream : public juce::OutputStream
{
public:
    DescriptorStream (int fileDescriptor, bool& failedFlag)
        : descriptor (fileDescriptor)
        , failed (failedFlag)
    {
    }

    ~DescriptorStream() override { flush(); }

    void flush() override
    {
        if (used > 0 && ! writeAll (descriptor, buffer.data(), used))
            failed = true;
        used = 0;
    }

    bool setPosition (juce::int64 position) override
    {
        flush();
        return ! failed && ::lseek (descriptor, (off_t) position, SEEK_SET) == (off_t) position;
    }

    juce::int64 getPosition() override
    {
        return (juce::int64)::lseek (descriptor, 0, SEEK_CUR) + (juce::int64) used;
    }

    bool write (const void* data, size_t size) override
    {
        if (used + size > buffer.size())
        {
            flush();
            if (size >= buffer.size())
            {
                failed = failed || ! writeAll (descriptor, data, size);
                return ! failed;
            }
        }
        std::memcpy (buffer.data() + used, data, size);
        used += size;
        return ! failed;
    }

private:
    const int descriptor;
    bool& failed;
    std::array<char, 65536> buffer;
    size_t used = 0;
};

OutputFile::OutputFile (const juce::File& targetFile)
    : target (targetFile)
{
}

OutputFile::~OutputFile()
{
    if (descriptor >= 0)
        ::close (descriptor);
    if (temporary.isNotEmpty() && ! committed)
        ::unlink (temporary.toRawUTF8());
}

juce::String OutputFile::cannotWrite (const char* reason) const
{
    return "The file " + target.getFullPathName() + " could not be written: " + reason + ".";
}

juce::String OutputFile::checkTarget() const
{
    const auto kind = targetKindOf (target.getFullPathName());
    if (kind.exists && ! kind.regular)
        return "The output " + target.getFullPathName() + " is " + kind.what
               + ", not a regular file: it is left as it is.";
    if (! target.getParentDirectory().isDirectory())
        return cannotWrite ("its folder does not exist");
    return {};
}

juce::String OutputFile::create()
{
    if (auto problem = checkTarget(); problem.isNotEmpty())
        return problem;

    // Hidden, beside the target, so that the rename stays within one file system. Made here and only here
    // (O_EXCL), with the permissions a new file gets, or those of the file it is to replace.
    juce::Random random;
    for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt)
    {
        const auto name = target.getSiblingFile ("." + target.getFileName() + "-"
                                                 + juce::String::toHexString (random.nextInt64()));
        descriptor =
            ::open (name.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0)
            temporary = name.getFullPathName();
        else if (errno != EEXIST)
            break;
    }
    if (descriptor < 0)
        return cannotWrite (std::strerror (errno));

    if (const auto replaced = targetKindOf (target.getFullPathName()); replaced.regular)
        ::fchmod (descriptor, replaced.permissions);
    return {};
}

std::unique_ptr<juce::OutputStream> OutputFile::makeStream()
{
    return std::make_unique<DescriptorStream> (descriptor, writeFailed);
}

juce::String OutputFile::commit()
{
    const auto synced = ! writeFailed && ::fsync (descriptor) == 0;
    const auto closed = ::close (descriptor) == 0;
    descriptor = -1;
    if (! synced || ! closed)
        return cannotWrite ("the disk refused the data");

    // The target may have changed while the render ran; what is not a regular file is still never replaced.
    if (auto problem = checkTarget(); problem.isNotEmpty())
        return problem;
    if (::rename (temporary.toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        return cannotWrite (std::strerror (errno));
    committed = true;
    return {};
}
} // namespace nodewharf::render
