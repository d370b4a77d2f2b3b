#include "engine/processor/NodewharfAudioProcessor.h"
#include "framework/platform/InstalledFolders.h"
#include "framework/platform/SpecialFolders.h"
#include "support/WindowTestRig.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The built program, started as a person starts it, in folders of its own.

extern char** environ;

namespace
{
// Bounds, not timings: they only end a test whose program hangs.
constexpr int exitBoundMs = 60000;
constexpr int windowBoundMs = 60000;

/** The standalone program in a fresh home; DISPLAY as given (null: unset). Its output goes to a file. */
class ProgramRun
{
public:
    explicit ProgramRun (const char* display)
    {
        const auto config = home.getFile().getChildFile ("config");
        // A label style chosen before, so that the first-run prompt does not cover the editor.
        config.getChildFile ("Quillsound").createDirectory();
        config.getChildFile ("Quillsound/Nodewharf.qss")
            .replaceWithText ("<Nodewharf_GLOBAL_SETTINGS PatchLabels=\"descriptive\"/>");

        const std::pair<const char*, juce::String> own[] = {
            { "HOME", home.getFile().getFullPathName() },
            { torvel::userConfigFolderVariable, config.getFullPathName() },
            { torvel::userDataFolderVariable, home.getFile().getChildFile ("user").getFullPathName() },
            { torvel::sharedDataFolderVariable, home.getFile().getChildFile ("shared").getFullPathName() },
            { torvel::factoryPresetsFolderVariable,
              home.getFile().getChildFile ("factory").getFullPathName() },
        };
        std::vector<std::string> texts;
        const auto replaced = [&] (const char* entry)
        {
            const auto named = [entry] (const char* name) {
                return std::strncmp (entry, name, std::strlen (name)) == 0
                       && entry[std::strlen (name)] == '=';
            };
            if (named ("DISPLAY"))
                return true;
            for (const auto& [name, value] : own)
                if (named (name))
                    return true;
            return false;
        };
        for (auto** entry = environ; *entry != nullptr; ++entry)
            if (! replaced (*entry))
                texts.emplace_back (*entry);
        for (const auto& [name, value] : own)
            texts.push_back (std::string (name) + "=" + value.toStdString());
        if (display != nullptr)
            texts.push_back (std::string ("DISPLAY=") + display);
        std::vector<char*> environment;
        for (auto& text : texts)
            environment.push_back (text.data());
        environment.push_back (nullptr);

        std::string program = NODEWHARF_STANDALONE_BINARY;
        char* argv[] = { program.data(), nullptr };
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        const auto log = logFile().getFullPathName();
        posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, log.toRawUTF8(), O_WRONLY | O_CREAT, 0600);
        posix_spawn_file_actions_adddup2 (&actions, STDOUT_FILENO, STDERR_FILENO);
        if (::posix_spawn (&pid, argv[0], &actions, nullptr, argv, environment.data()) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy (&actions);
    }

    ~ProgramRun()
    {
        if (pid > 0 && ! status)
        {
            ::kill (pid, SIGKILL);
            ::waitpid (pid, nullptr, 0);
        }
    }

    /** Waits up to `timeoutMs` for the program to end: how it ended, or empty while it runs. */
    std::optional<juce::String> waitForEnd (int timeoutMs)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (pid > 0 && ! status)
        {
            int code = 0;
            if (::waitpid (pid, &code, WNOHANG) == pid)
                status = code;
            else if (juce::Time::getMillisecondCounter() >= deadline)
                break;
            else
                juce::Thread::sleep (10);
        }
        if (! status)
            return std::nullopt;
        if (WIFSIGNALED (*status))
            return "killed by signal " + juce::String (WTERMSIG (*status));
        return "exit code " + juce::String (WEXITSTATUS (*status));
    }

    juce::String output() const { return logFile().loadFileAsString(); }
    juce::File settingsFile() const
    {
        return home.getFile().getChildFile ("config/Quillsound/Nodewharf.settings");
    }

    /** The program's visible top-level window, once it shows one at least `minimumWidth` wide. */
    juce::String waitForWindow (int minimumWidth) const
    {
        juce::String found;
        nodewharf::test::pumpUntil (
            [&]
            {
                juce::ChildProcess search;
                if (! search.start (juce::StringArray { "xdotool", "search", "--onlyvisible", "--pid",
                                                        juce::String (pid), "--name", "Nodewharf" }))
                    return false;
                const auto ids = juce::StringArray::fromLines (search.readAllProcessOutput().trim());
                found = ids[ids.size() - 1];
                return found.isNotEmpty() && geometry (found).getWidth() >= minimumWidth;
            },
            windowBoundMs);
        return found;
    }

    /** Where the X server shows window `id`. */
    static juce::Rectangle<int> geometry (const juce::String& id)
    {
        juce::ChildProcess info;
        if (! info.start (juce::StringArray { "xdotool", "getwindowgeometry", "--shell", id }))
            return {};
        juce::StringPairArray values;
        for (const auto& line : juce::StringArray::fromLines (info.readAllProcessOutput()))
            values.set (line.upToFirstOccurrenceOf ("=", false, false),
                        line.fromFirstOccurrenceOf ("=", false, false));
        return { values["X"].getIntValue(), values["Y"].getIntValue(), values["WIDTH"].getIntValue(),
                 values["HEIGHT"].getIntValue() };
    }

    pid_t pid = -1;

private:
    juce::File logFile() const { return home.getFile().getChildFile ("program.log"); }

    juce::TemporaryFile home;
    const bool made = home.getFile().createDirectory().wasOk();
    std::optional<int> status;
};

bool displayInUse (int number)
{
    const auto name = "/tmp/.X11-unix/X" + juce::String (number);
    return juce::File (name).exists() || juce::File ("/tmp/.X" + juce::String (number) + "-lock").exists()
           || juce::File ("/proc/net/unix").loadFileAsString().contains ("@" + name + "\n");
}

/** A display number that no server has. */
int freeDisplayNumber (int from)
{
    auto number = from;
    while (displayInUse (number))
        ++number;
    return number;
}

/** A socket where an X server would listen for `number` that takes connections and never answers. */
struct SilentServer
{
    explicit SilentServer (int number)
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const auto path = "/tmp/.X11-unix/X" + std::to_string (number);
        // The abstract name, which Xlib tries first.
        std::memcpy (address.sun_path + 1, path.data(), path.size());
        const auto length = (socklen_t) (offsetof (sockaddr_un, sun_path) + 1 + path.size());
        if (::bind (fd, reinterpret_cast<sockaddr*> (&address), length) != 0 || ::listen (fd, 4) != 0)
            listening = false;
    }
    ~SilentServer() { ::close (fd); }

    const int fd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    bool listening = fd >= 0;
};

/** How many modules the patch of a stored processor state holds; none for a state that does not load. */
std::optional<size_t> moduleCountOf (const juce::String& base64State)
{
    juce::MemoryBlock state;
    nodewharf::NodewharfAudioProcessor processor;
    if (! state.fromBase64Encoding (base64State)
        || ! processor.restoreState (state.getData(), (int) state.getSize()))
        return std::nullopt;
    return processor.getDocument().copyState().patch.modules.size();
}

size_t defaultModuleCount()
{
    nodewharf::NodewharfAudioProcessor processor;
    return processor.getDocument().copyState().patch.modules.size();
}
} // namespace

// Where no display opens, the program says so and ends before it makes a window; a server that takes the
// connection and never answers is given up too.
TEST (StandaloneProgram, WithoutADisplayItSaysSoAndEndsWithCode1)
{
    const auto freeNumber = freeDisplayNumber (900);
    const auto silentNumber = freeDisplayNumber (freeNumber + 1);
    const SilentServer silent (silentNumber);
    ASSERT_TRUE (silent.listening) << std::strerror (errno);
    const auto freeName = ":" + juce::String (freeNumber), silentName = ":" + juce::String (silentNumber);

    struct Case
    {
        const char* what;
        std::optional<juce::String> display;
        juce::String says;
    };
    const Case cases[] = {
        { "DISPLAY unset", std::nullopt, "(DISPLAY is not set)." },
        { "no server", freeName, "(DISPLAY=" + freeName + ")." },
        { "a server that never answers", silentName,
          "(DISPLAY=" + silentName + " did not answer within 10 s)." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ProgramRun run (c.display ? c.display->toRawUTF8() : nullptr);
        ASSERT_GT (run.pid, 0);
        EXPECT_EQ (run.waitForEnd (exitBoundMs), juce::String ("exit code 1")) << run.output();
        EXPECT_EQ (run.output().trim(),
                   "Nodewharf needs a graphical display, and none could be opened " + c.says);
        EXPECT_FALSE (run.settingsFile().exists()) << "it opened its settings";
    }
}

// SIGTERM ends the program as closing its window does: the state and the window's place are saved.
TEST (StandaloneProgram, QuitsOnSigtermAndSavesTheState)
{
    const nodewharf::test::WindowManager manager;
    ASSERT_TRUE (manager.started) << "openbox is missing: scripts/install-deps.sh installs it";
    ProgramRun run (std::getenv ("DISPLAY"));
    ASSERT_GT (run.pid, 0);
    // It starts in full screen, and the window manager gives it the focus.
    const auto window = run.waitForWindow (1400);
    ASSERT_TRUE (window.isNotEmpty()) << run.output();
    juce::String focused;
    ASSERT_TRUE (nodewharf::test::pumpUntil (
        [&]
        {
            juce::ChildProcess query;
            focused = query.start (juce::StringArray { "xdotool", "getwindowfocus" })
                          ? query.readAllProcessOutput().trim()
                          : juce::String();
            return focused == window;
        },
        windowBoundMs))
        << "the focus is on " << focused;

    // Every module selected and duplicated: the keys reach the editor without a click. The window is made
    // twice at start (full screen makes a new one), and keys that met the first are given again.
    const auto before = defaultModuleCount();
    const auto moreModules = [&]
    {
        const juce::PropertiesFile stored (run.settingsFile(), {});
        const auto count = moduleCountOf (stored.getValue ("filterState"));
        return count && *count > before;
    };
    // The autosave, every five seconds, shows that the program has taken the keys.
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) windowBoundMs;
    bool changed = false;
    while (! changed && juce::Time::getMillisecondCounter() < deadline)
    {
        ASSERT_TRUE (nodewharf::test::xdotool ({ "key", "ctrl+a", "ctrl+d" }));
        changed = nodewharf::test::pumpUntil (moreModules, 12000);
    }
    ASSERT_TRUE (changed) << "the keys changed nothing";

    ::kill (run.pid, SIGTERM);
    EXPECT_EQ (run.waitForEnd (exitBoundMs), juce::String ("exit code 0")) << run.output();
    EXPECT_TRUE (moreModules());
    // Written only as the window goes, at an orderly end.
    const juce::PropertiesFile stored (run.settingsFile(), {});
    EXPECT_TRUE (stored.containsKey ("windowX"));
    EXPECT_TRUE (stored.containsKey ("audioSetup"));
}
