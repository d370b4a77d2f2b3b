#include "framework/platform/WholeFileWrite.h"

#include "framework/platform/DescriptorStream.h"
#include "framework/platform/FolderWalk.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace torvel
{
namespace
{
// The checked write's temporary names: short, so that a target whose name reaches the file system's limit
// still has room beside it, and hidden. Stored on disk by a write that was killed; never change.
const juce::String ownTemporaryPrefix (".torvel-write-");
const juce::String ownTemporaryExtension (".tmp");
constexpr int temporaryNameDigits = 8;
const juce::String juceTemporaryMark ("_temp");
constexpr int nameAttempts = 100;

// JUCE's temporary files of a write that was killed are removed only when nothing has changed them for this
// long: a program that still writes one through JUCE (an older version of this one) changes it all along.
constexpr juce::int64 staleJuceTemporaryMilliseconds = 5 * 60 * 1000;

juce::Result failure (int error)
{
    return juce::Result::fail (std::strerror (error != 0 ? error : EIO));
}

juce::String temporaryNameIn (const juce::String& folder, juce::Random& random)
{
    return folder + "/" + ownTemporaryPrefix
           + juce::String::toHexString ((juce::uint32) random.nextInt()).paddedLeft ('0', temporaryNameDigits)
           + ownTemporaryExtension;
}

/** The path the write replaces: the target itself, or the regular file a link at the target leads to. Empty
    with the reason when it may not be written. */
juce::String resolvedTarget (const juce::File& target, juce::String& problem)
{
    const auto path = target.getFullPathName();
    struct stat info
    {
    };
    if (path.isEmpty())
    {
        problem = "the file has no name";
        return {};
    }
    if (::lstat (path.toRawUTF8(), &info) != 0)
    {
        if (errno == ENOENT)
            return path;
        problem = std::strerror (errno);
        return {};
    }
    if (S_ISLNK (info.st_mode))
    {
        // A link to a regular file keeps leading to it; one that leads nowhere else is replaced itself.
        if (char* real = ::realpath (path.toRawUTF8(), nullptr))
        {
            const auto resolved = juce::String::fromUTF8 (real);
            ::free (real);
            if (::stat (resolved.toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode))
                return resolved;
        }
        return path;
    }
    if (S_ISDIR (info.st_mode))
    {
        problem = "it is a folder, not a file";
        return {};
    }
    // A FIFO or a socket is replaced as a file is, and never opened; a device is never replaced.
    if (S_ISCHR (info.st_mode) || S_ISBLK (info.st_mode))
    {
        problem = "it is a device, not a regular file";
        return {};
    }
    return path;
}

/** The temporary file of one write: its descriptor, locked while it exists so that a cleanup in another
    process leaves it alone, and its name once it has one. Removes the named file unless it was renamed. */
struct Temporary
{
    int descriptor = -1;
    juce::String name;
    bool renamed = false;

    ~Temporary()
    {
        if (name.isNotEmpty() && ! renamed)
            ::unlink (name.toRawUTF8());
        if (descriptor >= 0)
            ::close (descriptor);
    }
};

/** Opens the temporary file in `folder`: unnamed where the file system can, else with a fresh name of our
    own. 0 or the errno. */
int openTemporary (const juce::String& folder, Temporary& temporary)
{
    temporary.descriptor = ::open (folder.toRawUTF8(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (temporary.descriptor < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return errno;

    juce::Random random;
    for (int attempt = 0; attempt < nameAttempts && temporary.descriptor < 0; ++attempt)
    {
        const auto name = temporaryNameIn (folder, random);
        temporary.descriptor = ::open (name.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (temporary.descriptor >= 0)
            temporary.name = name;
        else if (errno != EEXIST)
            return errno;
    }
    if (temporary.descriptor < 0)
        return EEXIST;
    // Held until the descriptor closes: the cleanup of leftovers skips a temporary file that is locked.
    ::flock (temporary.descriptor, LOCK_EX);
    return 0;
}

/** Gives the unnamed temporary file a name beside the target for the moment until the rename. 0 or the
    errno. */
int nameTemporary (const juce::String& folder, Temporary& temporary)
{
    if (temporary.name.isNotEmpty())
        return 0;
    // Locked before it can be seen by name.
    ::flock (temporary.descriptor, LOCK_EX);
    juce::Random random;
    const auto self = "/proc/self/fd/" + juce::String (temporary.descriptor);
    for (int attempt = 0; attempt < nameAttempts; ++attempt)
    {
        const auto name = temporaryNameIn (folder, random);
        if (::linkat (AT_FDCWD, self.toRawUTF8(), AT_FDCWD, name.toRawUTF8(), AT_SYMLINK_FOLLOW) == 0)
        {
            temporary.name = name;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

void syncFolder (const juce::String& folder)
{
    const auto descriptor = ::open (folder.toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync (descriptor);
    ::close (descriptor);
}

// JUCE names the temporary file of a target "name.ext" "name_temp" + hexadecimal digits + ".ext", with a dot
// before it when hidden. Eight digits, as nearly all have, and no user names a preset so.
bool isJuceTemporaryName (const juce::String& fileName, const juce::StringArray& targets)
{
    const auto dot = fileName.lastIndexOfChar ('.');
    const auto extension = dot > 0 ? fileName.substring (dot) : juce::String();
    const auto stem = fileName.dropLastCharacters (extension.length());
    const auto digits = stem.getLastCharacters (temporaryNameDigits);
    const auto beforeDigits = stem.dropLastCharacters (temporaryNameDigits);
    if (digits.length() != temporaryNameDigits || ! digits.containsOnly ("0123456789abcdef")
        || ! beforeDigits.endsWith (juceTemporaryMark))
        return false;
    const auto target = beforeDigits.dropLastCharacters (juceTemporaryMark.length()) + extension;
    const auto shownTarget = target.startsWithChar ('.') ? target.substring (1) : target;
    for (const auto& pattern : targets)
        if (shownTarget.isNotEmpty()
            && (target.matchesWildcard (pattern, false) || shownTarget.matchesWildcard (pattern, false)))
            return true;
    return false;
}

bool isOwnTemporaryName (const juce::String& fileName)
{
    if (! fileName.startsWith (ownTemporaryPrefix) || ! fileName.endsWith (ownTemporaryExtension))
        return false;
    const auto digits =
        fileName.substring (ownTemporaryPrefix.length(), fileName.length() - ownTemporaryExtension.length());
    return digits.length() == temporaryNameDigits && digits.containsOnly ("0123456789abcdef");
}

/** Removes one leftover of the checked write unless a write holds it. */
bool removeUnlessHeld (const juce::File& file)
{
    const auto path = file.getFullPathName();
    const auto descriptor = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    auto removed = false;
    struct stat opened
    {
    };
    struct stat named
    {
    };
    // Still the file that was opened, under the lock: a write that renamed it meanwhile is not undone.
    if (::flock (descriptor, LOCK_EX | LOCK_NB) == 0 && ::fstat (descriptor, &opened) == 0
        && S_ISREG (opened.st_mode) && ::lstat (path.toRawUTF8(), &named) == 0
        && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
        removed = ::unlink (path.toRawUTF8()) == 0;
    ::close (descriptor);
    return removed;
}
} // namespace

juce::Result writeWholeFile (const juce::File& target, const std::function<bool (juce::OutputStream&)>& write)
{
    juce::String problem;
    const auto destination = resolvedTarget (target, problem);
    if (destination.isEmpty())
        return juce::Result::fail (problem);
    const auto folder = juce::File (destination).getParentDirectory().getFullPathName();
    if (! juce::File (folder).isDirectory())
        return juce::Result::fail ("its folder does not exist");

    Temporary temporary;
    if (const auto error = openTemporary (folder, temporary); error != 0)
        return failure (error);

    struct stat replaced
    {
    };
    if (::stat (destination.toRawUTF8(), &replaced) == 0 && S_ISREG (replaced.st_mode))
        ::fchmod (temporary.descriptor, replaced.st_mode & 07777);

    int writeError = 0;
    {
        DescriptorStream stream (temporary.descriptor, writeError);
        const auto made = write (stream);
        stream.flush();
        if (! made && writeError == 0)
            return juce::Result::fail ("the data to write could not be made");
    }
    if (writeError != 0)
        return failure (writeError);
    if (::fsync (temporary.descriptor) != 0)
        return failure (errno);
    if (const auto error = nameTemporary (folder, temporary); error != 0)
        return failure (error);
    if (::rename (temporary.name.toRawUTF8(), destination.toRawUTF8()) != 0)
        return failure (errno);
    temporary.renamed = true;
    syncFolder (folder);
    return juce::Result::ok();
}

juce::Result writeWholeFile (const juce::File& target, const void* data, size_t size)
{
    return writeWholeFile (target, [data, size] (juce::OutputStream& out) { return out.write (data, size); });
}

juce::Result writeWholeFile (const juce::File& target, const juce::XmlElement& element,
                             const juce::XmlElement::TextFormat& format)
{
    return writeWholeFile (target,
                           [&element, &format] (juce::OutputStream& out)
                           {
                               element.writeTo (out, format);
                               return true;
                           });
}

bool isLeftoverTemporaryName (const juce::String& fileName, const juce::StringArray& juceTemporaryTargets)
{
    return isOwnTemporaryName (fileName) || isJuceTemporaryName (fileName, juceTemporaryTargets);
}

int removeLeftoverTemporaries (const juce::File& folder, int depth,
                               const juce::StringArray& juceTemporaryTargets)
{
    if (! folder.isDirectory())
        return 0;
    const auto staleBefore = juce::Time::currentTimeMillis() - staleJuceTemporaryMilliseconds;
    int removed = 0;
    FolderWalkLimits limits;
    limits.maximumDepth = depth;
    walkUserFolder (
        folder,
        [&] (const FolderWalkEntry& entry)
        {
            if (entry.isFolder)
                return FolderWalkStep::enter;
            const auto name = entry.file.getFileName();
            if (isOwnTemporaryName (name))
                removed += removeUnlessHeld (entry.file) ? 1 : 0;
            else if (isJuceTemporaryName (name, juceTemporaryTargets) && entry.modificationTime < staleBefore
                     && ! entry.file.isSymbolicLink())
                removed += entry.file.deleteFile() ? 1 : 0;
            return FolderWalkStep::next;
        },
        limits);
    return removed;
}
} // namespace torvel
