#include "framework/platform/DesktopOpener.h"

#include <cerrno>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

/** An argument list made before a fork: between fork and exec a threaded process may only call what is safe
    in a signal handler. */
struct Command
{
    explicit Command (const juce::StringArray& arguments)
    {
        for (const auto& argument : arguments)
            texts.push_back (argument.toStdString());
        for (auto& text : texts)
            pointers.push_back (text.data());
        pointers.push_back (nullptr);
    }
    char* const* argv() noexcept { return pointers.data(); }

    std::vector<std::string> texts;
    std::vector<char*> pointers;
};

void waitFor (pid_t child, int& status)
{
    while (waitpid (child, &status, 0) < 0 && errno == EINTR)
    {
    }
}

/** Runs `first` in a process of its own and, when it fails and a fallback is given, `fallback` after it;
    true when that process could be started. Twice forked, so the programs are the init process's children
    and never linger as our zombies, and nobody in this process waits for them. */
bool startDetached (Command first, Command* fallback)
{
    const auto child = fork();
    if (child < 0)
        return false;
    if (child == 0)
    {
        if (fork() == 0)
        {
            if (fallback != nullptr)
            {
                // The host may ignore its children's ends; this process must see its own child's.
                signal (SIGCHLD, SIG_DFL);
                const auto call = fork();
                if (call == 0)
                {
                    execv (first.argv()[0], first.argv());
                    _exit (127);
                }
                int status = 0;
                if (call > 0)
                    waitFor (call, status);
                if (call > 0 && WIFEXITED (status) && WEXITSTATUS (status) == 0)
                    _exit (0);
                execv (fallback->argv()[0], fallback->argv());
                _exit (127);
            }
            execv (first.argv()[0], first.argv());
            _exit (127);
        }
        _exit (0);
    }
    int status = 0;
    waitFor (child, status);
    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
}

bool startXdgOpen (const juce::String& target)
{
    const auto program = findInPath (openerProgram);
    if (program == juce::File() || target.isEmpty())
        return false;
    return startDetached (Command ({ program.getFullPathName(), target }), nullptr);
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
        const auto opener = findInPath (openerProgram);
        if (caller == juce::File())
            return startXdgOpen (parent);
        // Whatever goes wrong with the call (no session bus, no file manager offering the service, a
        // refusal, no answer in time) ends in the parent folder being opened instead.
        Command fallback ({ opener.getFullPathName(), parent });
        if (startDetached (Command (showItemsArguments (caller, item)),
                           opener != juce::File() ? &fallback : nullptr))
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
