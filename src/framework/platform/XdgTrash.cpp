#include "framework/platform/XdgTrash.h"

#include "framework/platform/RegularFile.h"
#include "framework/platform/SpecialFolders.h"
#include "framework/platform/WholeFileWrite.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace torvel
{
namespace
{
// Tried names before giving up: far more than a trash ever holds of one name.
constexpr int maximumNameAttempts = 10000;

bool makePrivateFolder (const juce::File& folder)
{
    if (! folder.isDirectory() && ! folder.createDirectory())
        return false;
    return chmod (folder.getFullPathName().toRawUTF8(), S_IRWXU) == 0 || folder.isDirectory();
}

// Each byte outside the URI unreserved set and "/" as %XX: the form an info file's Path key holds, which file
// managers decode to restore the file.
juce::String escapedPath (const juce::String& path)
{
    juce::String escaped;
    for (auto* p = path.toRawUTF8(); *p != 0; ++p)
    {
        const auto c = (unsigned char) *p;
        if (juce::CharacterFunctions::isLetterOrDigit ((char) c) && c < 128)
            escaped << (char) c;
        else if (c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
            escaped << (char) c;
        else
            escaped << "%" << juce::String::toHexString ((int) c).paddedLeft ('0', 2).toUpperCase();
    }
    return escaped;
}

juce::String localDeletionDate()
{
    const auto now = std::time (nullptr);
    std::tm local {};
    localtime_r (&now, &local);
    char text[32] = {};
    std::strftime (text, sizeof (text), "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

juce::String candidateName (const juce::File& file, int attempt)
{
    if (attempt == 1)
        return file.getFileName();
    // A folder or a hidden file keeps its whole name as the stem.
    const auto name = file.getFileName();
    const auto extension =
        file.isDirectory() || name.lastIndexOfChar ('.') <= 0 ? juce::String() : file.getFileExtension();
    return name.dropLastCharacters (extension.length()) + " " + juce::String (attempt) + extension;
}

// Creates the info file for `name` only when no entry of that name exists; false when it is taken.
bool reserveInfoFile (const juce::File& infoFile, const juce::String& contents)
{
    const auto handle = ::open (infoFile.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (handle < 0)
        return false;
    const auto bytes = contents.toStdString();
    const auto written = ::write (handle, bytes.data(), bytes.size());
    const auto closed = ::close (handle) == 0;
    if (written != (ssize_t) bytes.size() || ! closed)
    {
        infoFile.deleteFile();
        return false;
    }
    return true;
}

enum class Move
{
    moved,
    failed,
    /** Across file systems: the copy is in the trash, the original could not be deleted. */
    copiedOnly
};

// Deeper than any folder a user trashes; a copy that would go deeper fails and the original stays.
constexpr int maximumCopyDepth = 64;

/** Copies `from` to `to` exactly, every file checked (`writeWholeFile`), links as links and never followed;
    false when anything could not be copied whole, which keeps the original where it is. */
bool copyWhole (const juce::File& from, const juce::File& to, int depth)
{
    const auto path = from.getFullPathName();
    struct stat info
    {
    };
    if (::lstat (path.toRawUTF8(), &info) != 0)
        return false;
    if (S_ISLNK (info.st_mode))
    {
        char linked[4096];
        const auto length = ::readlink (path.toRawUTF8(), linked, sizeof linked - 1);
        if (length <= 0)
            return false;
        linked[length] = 0;
        return ::symlink (linked, to.getFullPathName().toRawUTF8()) == 0;
    }
    if (S_ISREG (info.st_mode))
    {
        // Opened again without blocking and checked on its descriptor: one swapped for a FIFO since is
        // refused. A trashed file is copied whatever its size, a stream at a time.
        FileRefusal refusal {};
        const auto in = openRegularFile (from, std::numeric_limits<juce::int64>::max(), refusal);
        if (in == nullptr)
            return false;
        const auto length = in->getTotalLength();
        return writeWholeFile (to, [&in, length] (juce::OutputStream& out)
                               { return out.writeFromInputStream (*in, -1) == length; })
            .wasOk();
    }
    if (! S_ISDIR (info.st_mode) || depth >= maximumCopyDepth || ! to.createDirectory().wasOk())
        return false;
    for (const auto& entry :
         juce::RangedDirectoryIterator (from, false, "*", juce::File::findFilesAndDirectories))
        if (! copyWhole (entry.getFile(), to.getChildFile (entry.getFile().getFileName()), depth + 1))
            return false;
    return true;
}

Move moveAcross (const juce::File& file, const juce::File& target)
{
    if (std::rename (file.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0)
        return Move::moved;
    if (errno != EXDEV)
        return Move::failed;
    if (! copyWhole (file, target, 0))
    {
        target.deleteRecursively (false);
        return Move::failed;
    }
    const auto deleted = file.isDirectory() ? file.deleteRecursively (false) : file.deleteFile();
    return deleted ? Move::moved : Move::copiedOnly;
}
} // namespace

juce::File homeTrashFolder()
{
    const auto data = userApplicationDataFolder();
    return data == juce::File() ? juce::File() : data.getChildFile ("Trash");
}

juce::Result moveToTrash (const juce::File& file, const juce::File& trashFolder)
{
    if (! file.exists() && ! file.isSymbolicLink())
        return juce::Result::fail ("The file does not exist.");
    if (trashFolder == juce::File())
        return juce::Result::fail ("There is no trash folder.");

    const auto files = trashFolder.getChildFile ("files");
    const auto info = trashFolder.getChildFile ("info");
    if (! makePrivateFolder (trashFolder) || ! makePrivateFolder (files) || ! makePrivateFolder (info))
        return juce::Result::fail ("The trash folder could not be created.");

    const auto contents = "[Trash Info]\nPath=" + escapedPath (file.getFullPathName())
                          + "\nDeletionDate=" + localDeletionDate() + "\n";
    for (int attempt = 1; attempt <= maximumNameAttempts; ++attempt)
    {
        const auto name = candidateName (file, attempt);
        const auto infoFile = info.getChildFile (name + ".trashinfo");
        if (! reserveInfoFile (infoFile, contents))
        {
            if (infoFile.exists())
                continue;
            return juce::Result::fail ("The trash information could not be written.");
        }

        const auto target = files.getChildFile (name);
        // An entry left without its info file still owns the name.
        if (target.exists() || target.isSymbolicLink())
        {
            infoFile.deleteFile();
            continue;
        }
        switch (moveAcross (file, target))
        {
            case Move::moved:
                return juce::Result::ok();
            case Move::copiedOnly:
                return juce::Result::fail ("The file was copied to the trash but could not be removed.");
            case Move::failed:
                break;
        }
        infoFile.deleteFile();
        return juce::Result::fail ("The file could not be moved to the trash.");
    }
    return juce::Result::fail ("The trash has no free name for the file.");
}
} // namespace torvel
