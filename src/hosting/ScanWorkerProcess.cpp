#include "hosting/ScanWorkerProcess.h"

#include "framework/platform/InstalledFolders.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace nodewharf
{
namespace
{
constexpr int killWaitMs = 1000;
constexpr int killPollMs = 2;
const juce::String pipeFolderPrefix ("nodewharf-scan-");
/** A pipe folder younger than this is never removed as a leftover. */
const juce::RelativeTime staleAfter = juce::RelativeTime::minutes (1);

bool isUsablePipeBase (const juce::File& folder)
{
    const auto path = folder.getFullPathName();
    return juce::File::isAbsolutePath (path) && ! path.containsAnyOf (" \t\r\n") && folder.isDirectory();
}

/** The process that made a pipe folder, from its name; 0 for a name of another form. */
pid_t ownerOfPipeFolder (const juce::String& name)
{
    if (! name.startsWith (pipeFolderPrefix))
        return 0;
    const auto digits = name.substring (pipeFolderPrefix.length()).upToFirstOccurrenceOf ("-", false, false);
    return digits.isNotEmpty() && digits.containsOnly ("0123456789") && digits.length() < 10
               ? (pid_t) digits.getIntValue()
               : 0;
}

// A scanner killed with SIGKILL cannot remove its folder of FIFOs: the next one does, once the process that
// made it is gone. A folder is only ever one of this user's own, never a link, and not a fresh one, whose
// maker may sit in another process namespace that shares this temporary folder.
void removeFoldersOfDeadScanners (const juce::File& base)
{
    const auto now = juce::Time::getCurrentTime();
    for (const auto& entry :
         juce::RangedDirectoryIterator (base, false, pipeFolderPrefix + "*", juce::File::findDirectories))
    {
        const auto folder = entry.getFile();
        const auto owner = ownerOfPipeFolder (folder.getFileName());
        struct stat info;
        if (owner <= 0 || ::lstat (folder.getFullPathName().toRawUTF8(), &info) != 0
            || ! S_ISDIR (info.st_mode) || info.st_uid != ::getuid()
            || now - entry.getModificationTime() < staleAfter)
            continue;
        if (::kill (owner, 0) != 0 && errno == ESRCH)
            folder.deleteRecursively();
    }
}
} // namespace

juce::File scanWorkerExecutable()
{
    const auto module = torvel::runningModuleFile();
    return module == juce::File() ? juce::File() : module.getSiblingFile ("NodewharfHost");
}

void terminateWorkerProcess (juce::ChildProcess& process)
{
    if (! process.isRunning())
        return;

    process.kill();
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) killWaitMs;
    while (process.isRunning() && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep (killPollMs);
}

juce::File makePrivatePipeFolder()
{
    auto base = juce::File::getSpecialLocation (juce::File::tempDirectory);
    if (! isUsablePipeBase (base))
        base = juce::File ("/tmp");

    removeFoldersOfDeadScanners (base);

    // mkdtemp makes the folder with mode 0700. The name says which process made it.
    auto pattern =
        (base.getFullPathName() + "/" + pipeFolderPrefix + juce::String ((int) ::getpid()) + "-XXXXXX")
            .toStdString();
    if (::mkdtemp (pattern.data()) == nullptr)
        return {};
    return juce::File (juce::String (pattern));
}
} // namespace nodewharf
