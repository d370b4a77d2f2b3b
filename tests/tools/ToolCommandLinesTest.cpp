#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cerrno>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
struct ToolRun
{
    int exitCode = -1;
    std::string out, err;
};

/** Runs `program` with `arguments` in `folder` and waits for it; what it wrote on each stream. */
ToolRun runIn (const juce::File& folder, const char* program, const std::vector<std::string>& arguments)
{
    std::vector<std::string> texts { program };
    texts.insert (texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& text : texts)
        argv.push_back (text.data());
    argv.push_back (nullptr);

    ToolRun run;
    int out[2], err[2];
    if (::pipe (out) != 0 || ::pipe (err) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addchdir_np (&actions, folder.getFullPathName().toRawUTF8());
    posix_spawn_file_actions_adddup2 (&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2 (&actions, err[1], STDERR_FILENO);
    for (const auto descriptor : { out[0], out[1], err[0], err[1] })
        posix_spawn_file_actions_addclose (&actions, descriptor);
    pid_t child = 0;
    const auto spawned = ::posix_spawn (&child, program, &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy (&actions);
    ::close (out[1]);
    ::close (err[1]);

    // Both streams at once, so that neither fills its pipe while the other is read.
    pollfd streams[] = { { out[0], POLLIN, 0 }, { err[0], POLLIN, 0 } };
    std::string* into[] = { &run.out, &run.err };
    for (int open = spawned ? 2 : 0; open > 0;)
    {
        if (::poll (streams, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int s = 0; s < 2; ++s)
        {
            if (streams[s].fd < 0 || streams[s].revents == 0)
                continue;
            char buffer[4096];
            const auto got = ::read (streams[s].fd, buffer, sizeof buffer);
            if (got > 0)
                into[s]->append (buffer, (size_t) got);
            else if (got == 0 || errno != EINTR)
            {
                streams[s].fd = -1;
                --open;
            }
        }
    }
    ::close (out[0]);
    ::close (err[0]);
    int status = 0;
    if (spawned && ::waitpid (child, &status, 0) == child && WIFEXITED (status))
        run.exitCode = WEXITSTATUS (status);
    return run;
}

int entriesIn (const juce::File& folder)
{
    return folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*");
}
} // namespace

// Each program of the build answers --help with its usage on its standard output, and refuses an option it
// does not know; a name it writes to that begins with "-" is an option left without its value, never a file
// to make. None of them writes anything then: the contact sheet wrote a picture named "--help", the factory
// bank programs a folder of presets named "--help".
TEST (ToolCommandLines, HelpIsAnsweredAndUnknownOptionsAreRefusedWithNothingWritten)
{
    const struct
    {
        const char* what;
        const char* program;
        std::vector<std::string> dashedOutput;
    } tools[] = {
        { "the renderer", NODEWHARF_RENDER_TOOL, { "--note", "60", "--out", "-render.wav" } },
        { "the factory bank", NODEWHARF_FACTORY_BANK_TOOL, { "-bank" } },
        { "the contact sheet", NODEWHARF_CONTACT_SHEET_TOOL, { "-sheet.png" } },
        { "the include check", NODEWHARF_INCLUDE_CHECK_TOOL, {} },
        { "the math accuracy", NODEWHARF_MATH_ACCURACY_TOOL, {} },
        { "the note increment check", NODEWHARF_NOTE_INCREMENT_TOOL, {} },
    };
    const auto folder = juce::File::createTempFile ("tool-command-lines");
    ASSERT_TRUE (folder.createDirectory());
    for (const auto& tool : tools)
    {
        SCOPED_TRACE (tool.what);
        const auto help = runIn (folder, tool.program, { "--help" });
        EXPECT_EQ (help.exitCode, 0) << help.err;
        EXPECT_EQ (help.out.rfind ("Usage: ", 0), 0u) << help.out;
        EXPECT_EQ (help.err, "");

        const auto unknown = runIn (folder, tool.program, { "--bogus" });
        EXPECT_EQ (unknown.exitCode, 2);
        EXPECT_NE (unknown.err.find ("Unknown option --bogus."), std::string::npos) << unknown.err;

        if (! tool.dashedOutput.empty())
        {
            const auto dashed = runIn (folder, tool.program, tool.dashedOutput);
            EXPECT_EQ (dashed.exitCode, 2) << dashed.out << dashed.err;
        }
        EXPECT_EQ (entriesIn (folder), 0) << "nothing written";
    }
    folder.deleteRecursively();
}
