#include "framework/platform/DesktopOpener.h"

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

namespace torvel
{
namespace
{
// The program that every desktop of the freedesktop.org family provides for opening a file or an address.
constexpr const char* openerProgram = "xdg-open";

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

class XdgOpener : public DesktopOpener
{
public:
    bool open (const juce::String& target) override
    {
        const auto program = findInPath (openerProgram);
        if (program == juce::File() || target.isEmpty())
            return false;

        // Everything the child needs is made before the fork: between fork and exec a threaded process may
        // only call what is safe in a signal handler.
        const std::string path = program.getFullPathName().toStdString();
        const std::string argument = target.toStdString();
        char* const argv[] = { const_cast<char*> (path.c_str()), const_cast<char*> (argument.c_str()),
                               nullptr };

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
};

DesktopOpener* installedOpener = nullptr;
} // namespace

DesktopOpener& getDesktopOpener()
{
    static XdgOpener systemOpener;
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
} // namespace torvel
