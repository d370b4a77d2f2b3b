#include "framework/platform/DesktopOpener.h"

#include "framework/platform/BackgroundJobs.h"

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

namespace torvel
{
namespace
{
// The program that every desktop of the freedesktop.org family provides for opening a file or an address.
constexpr const char* openerProgram = "xdg-open";
// The session bus's command-line caller, which asks the desktop's file manager to select an item.
constexpr const char* fileManagerCaller = "dbus-send";
// A file manager the bus has to start first may take a few seconds to answer.
constexpr int replyTimeoutMs = 10000;
constexpr int callGraceMs = 2000;

juce::File findInPath (const juce::String& program)
{
    for (const auto& folder :
         juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", {}))
    {
        if (! juce::File::isAbsolutePath (folder))
            continue;
        const auto candidate = juce::File (folder).getChildFile (program);
        if (candidate.existsAsFile() && candidate.hasReadAccess())
            return candidate;
    }
    return {};
}

bool startXdgOpen (const juce::String& target)
{
    const auto program = findInPath (openerProgram);
    if (program == juce::File() || target.isEmpty())
        return false;

    // Everything the child needs is made before the fork: between fork and exec a threaded process may only
    // call what is safe in a signal handler.
    const std::string path = program.getFullPathName().toStdString();
    const std::string argument = target.toStdString();
    char* const argv[] = { const_cast<char*> (path.c_str()), const_cast<char*> (argument.c_str()), nullptr };

    // Twice forked, so the opener is the init process's child and never lingers as our zombie.
    const auto child = fork();
    if (child < 0)
        return false;
    if (child == 0)
    {
        if (fork() == 0)
        {
            execv (argv[0], argv);
            _exit (127);
        }
        _exit (0);
    }
    int status = 0;
    while (waitpid (child, &status, 0) < 0 && errno == EINTR)
    {
    }
    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
}

juce::StringArray showItemsArguments (const juce::File& caller, const juce::File& item)
{
    // dbus-send splits an array's text at its commas; spelled out, a comma in a name stays in its one URI.
    const auto uri = juce::URL (item).toString (false).replace (",", "%2C");
    // With a printed reply the caller waits for the answer, so a refusal shows in its exit code.
    return { caller.getFullPathName(),
             "--session",
             "--print-reply",
             "--reply-timeout=" + juce::String (replyTimeoutMs),
             "--dest=org.freedesktop.FileManager1",
             "--type=method_call",
             "/org/freedesktop/FileManager1",
             "org.freedesktop.FileManager1.ShowItems",
             "array:string:" + uri,
             "string:" };
}

// Runs on a job of its own: the call waits for the file manager's answer. Whatever goes wrong (no session
// bus, no file manager offering the service, a refusal) ends in the parent folder being opened instead.
void showItemOrOpenParent (const juce::StringArray& arguments, const juce::String& parent)
{
    juce::ChildProcess call;
    if (call.start (arguments, 0))
    {
        if (call.waitForProcessToFinish (replyTimeoutMs + callGraceMs) && call.getExitCode() == 0)
            return;
        if (call.isRunning())
        {
            call.kill();
            call.waitForProcessToFinish (callGraceMs);
        }
    }
    startXdgOpen (parent);
}

class SystemOpener : public DesktopOpener
{
public:
    bool open (const juce::String& target) override { return startXdgOpen (target); }

    bool reveal (const juce::File& item) override
    {
        if (! item.exists())
            return false;
        const auto parent = item.getParentDirectory().getFullPathName();
        const auto caller = findInPath (fileManagerCaller);
        if (caller != juce::File()
            && startBackgroundJob ([arguments = showItemsArguments (caller, item), parent]
                                   { showItemOrOpenParent (arguments, parent); }))
            return true;
        return startXdgOpen (parent);
    }
};

DesktopOpener* installedOpener = nullptr;
} // namespace

DesktopOpener& getDesktopOpener()
{
    static SystemOpener systemOpener;
    return installedOpener != nullptr ? *installedOpener : systemOpener;
}

void setDesktopOpener (DesktopOpener* opener)
{
    installedOpener = opener;
}

bool isOpenableWebLink (const juce::String& address)
{
    const auto trimmed = address.trim();
    if (trimmed != address || address.containsAnyOf ("\r\n\t "))
        return false;
    const juce::URL url (address);
    const auto scheme = url.getScheme().toLowerCase();
    return (scheme == "http" || scheme == "https") && url.getDomain().isNotEmpty();
}

bool openWebLink (const juce::String& address)
{
    return isOpenableWebLink (address) && getDesktopOpener().open (address);
}

bool openFolder (const juce::File& folder)
{
    return folder.isDirectory() && getDesktopOpener().open (folder.getFullPathName());
}

bool revealInFileManager (const juce::File& item)
{
    return item.exists() && getDesktopOpener().reveal (item);
}
} // namespace torvel
