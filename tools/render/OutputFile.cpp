#include "render/OutputFile.h"

#include "framework/platform/DescriptorStream.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <limits.h>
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
    /** Why the path cannot be looked at (a name too long, a folder that cannot be entered); 0 when it can. */
    int error = 0;
};

TargetKind targetKindOf (const juce::String& path)
{
    struct stat info
    {
    };
    if (::lstat (path.toRawUTF8(), &info) != 0)
    {
        TargetKind kind;
        kind.error = errno == ENOENT ? 0 : errno;
        return kind;
    }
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

// The temporary name is short, so that a target name up to the file system's limit still works beside it.
constexpr int temporaryNameDigits = 8;
constexpr int nameAttempts = 100;

// A named temporary file that an interruption must not leave behind. Only one exists at a time in this
// program (the renderer writes one file at a time); the handlers read it, so it is a plain byte buffer.
char pendingTemporary[PATH_MAX];
volatile sig_atomic_t temporaryPending = 0;
constexpr int cleanedSignals[] = { SIGINT, SIGTERM, SIGHUP };
struct sigaction previousActions[std::size (cleanedSignals)];

void removePendingAndReraise (int signalNumber)
{
    if (temporaryPending != 0)
        ::unlink (pendingTemporary);
    ::signal (signalNumber, SIG_DFL);
    ::raise (signalNumber);
}

// Holds the interrupting signals back while a temporary name comes into being and is registered, so that
// their handler never sees a name that is not ours yet, nor misses one that is.
class SignalsHeld
{
public:
    SignalsHeld()
    {
        sigset_t held;
        sigemptyset (&held);
        for (const auto signalNumber : cleanedSignals)
            sigaddset (&held, signalNumber);
        ::sigprocmask (SIG_BLOCK, &held, &previous);
    }
    ~SignalsHeld() { ::sigprocmask (SIG_SETMASK, &previous, nullptr); }

    SignalsHeld (const SignalsHeld&) = delete;
    SignalsHeld& operator= (const SignalsHeld&) = delete;

private:
    sigset_t previous;
};

juce::String temporaryNameBeside (const juce::File& target, juce::Random& random)
{
    return target
        .getSiblingFile (".render-"
                         + juce::String::toHexString ((juce::uint32) random.nextInt())
                               .paddedLeft ('0', temporaryNameDigits))
        .getFullPathName();
}
} // namespace

/** While it lives, SIGINT, SIGTERM and SIGHUP remove the named temporary file before they end the program
    (SIGKILL cannot be caught: that is why the unnamed temporary file comes first). */
class OutputFile::PendingTemporary
{
public:
    explicit PendingTemporary (const juce::String& path)
    {
        const auto* bytes = path.toRawUTF8();
        if (std::strlen (bytes) >= sizeof pendingTemporary)
            return;
        std::strcpy (pendingTemporary, bytes);
        temporaryPending = 1;
        struct sigaction action
        {
        };
        action.sa_handler = removePendingAndReraise;
        sigemptyset (&action.sa_mask);
        for (size_t i = 0; i < std::size (cleanedSignals); ++i)
            ::sigaction (cleanedSignals[i], &action, &previousActions[i]);
        armed = true;
    }

    ~PendingTemporary()
    {
        if (! armed)
            return;
        for (size_t i = 0; i < std::size (cleanedSignals); ++i)
            ::sigaction (cleanedSignals[i], &previousActions[i], nullptr);
        temporaryPending = 0;
    }

    PendingTemporary (const PendingTemporary&) = delete;
    PendingTemporary& operator= (const PendingTemporary&) = delete;

private:
    bool armed = false;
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

juce::String OutputFile::cannotWriteBecause (int error) const
{
    return cannotWrite (std::strerror (error != 0 ? error : EIO));
}

juce::String OutputFile::checkTarget() const
{
    const auto kind = targetKindOf (target.getFullPathName());
    if (kind.exists && ! kind.regular)
        return "The output " + target.getFullPathName() + " is " + kind.what
               + ", not a regular file: it is left as it is.";
    if (! target.getParentDirectory().isDirectory())
        return cannotWrite ("its folder does not exist");
    // A name the file system cannot hold is only refused by the final rename: say so before the render.
    const auto longestName =
        ::pathconf (target.getParentDirectory().getFullPathName().toRawUTF8(), _PC_NAME_MAX);
    if (kind.error == ENAMETOOLONG
        || (longestName > 0 && target.getFileName().getNumBytesAsUTF8() > (size_t) longestName))
        return cannotWriteBecause (ENAMETOOLONG);
    if (kind.error != 0)
        return cannotWriteBecause (kind.error);
    return {};
}

juce::String OutputFile::checkIsNot (const juce::File& input, const juce::String& role) const
{
    // The rename would put the render in the place of what it reads.
    const auto samePath = input.getFullPathName() == target.getFullPathName();
    struct stat inputInfo
    {
    };
    struct stat targetInfo
    {
    };
    const auto sameFile = ::stat (input.getFullPathName().toRawUTF8(), &inputInfo) == 0
                          && ::stat (target.getFullPathName().toRawUTF8(), &targetInfo) == 0
                          && inputInfo.st_dev == targetInfo.st_dev && inputInfo.st_ino == targetInfo.st_ino;
    if (! samePath && ! sameFile)
        return {};
    return "The output " + target.getFullPathName() + " is the " + role + " " + input.getFullPathName()
           + (samePath ? juce::String() : juce::String (" by another path"))
           + ": the render would replace a file it reads, so it is left as it is.";
}

juce::String OutputFile::describeWriteFailure() const
{
    return cannotWriteBecause (writeError);
}

juce::String OutputFile::create()
{
    if (auto problem = checkTarget(); problem.isNotEmpty())
        return problem;

    // Beside the target, so that it stays within one file system, and made here and only here, with the
    // permissions a new file gets, or those of the file it is to replace. First as an unnamed file, which
    // nothing, not even SIGKILL, can leave behind; where the file system has none, a short hidden name
    // (O_EXCL) that an interrupting signal removes.
    const auto folder = target.getParentDirectory().getFullPathName();
    descriptor = ::open (folder.toRawUTF8(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (descriptor < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return cannotWriteBecause (errno);

    juce::Random random;
    for (int attempt = 0; attempt < nameAttempts && descriptor < 0; ++attempt)
    {
        const auto name = temporaryNameBeside (target, random);
        const SignalsHeld held;
        descriptor = ::open (name.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0)
        {
            temporary = name;
            pending = std::make_unique<PendingTemporary> (name);
        }
        else if (errno != EEXIST)
            break;
    }
    if (descriptor < 0)
        return cannotWriteBecause (errno);

    if (const auto replaced = targetKindOf (target.getFullPathName()); replaced.regular)
        ::fchmod (descriptor, replaced.permissions);
    return {};
}

std::unique_ptr<juce::OutputStream> OutputFile::makeStream()
{
    return std::make_unique<torvel::DescriptorStream> (descriptor, writeError);
}

juce::String OutputFile::commit()
{
    if (writeError != 0)
        return describeWriteFailure();
    if (::fsync (descriptor) != 0)
        return cannotWriteBecause (errno);

    // The target may have changed while the render ran; what is not a regular file is still never replaced.
    if (auto problem = checkTarget(); problem.isNotEmpty())
        return problem;

    // An unnamed file gets a short name for the moment between its link and the rename over the target.
    if (temporary.isEmpty())
    {
        juce::Random random;
        const auto self = "/proc/self/fd/" + juce::String (descriptor);
        for (int attempt = 0; attempt < nameAttempts && temporary.isEmpty(); ++attempt)
        {
            const auto name = temporaryNameBeside (target, random);
            const SignalsHeld held;
            if (::linkat (AT_FDCWD, self.toRawUTF8(), AT_FDCWD, name.toRawUTF8(), AT_SYMLINK_FOLLOW) == 0)
            {
                temporary = name;
                pending = std::make_unique<PendingTemporary> (name);
            }
            else if (errno != EEXIST)
                break;
        }
        if (temporary.isEmpty())
            return cannotWriteBecause (errno);
    }

    const auto closed = ::close (descriptor) == 0;
    const auto closeError = errno;
    descriptor = -1;
    if (! closed)
        return cannotWriteBecause (closeError);
    if (::rename (temporary.toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        return cannotWriteBecause (errno);
    committed = true;
    pending.reset();
    return {};
}
} // namespace nodewharf::render
