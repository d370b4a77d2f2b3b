/*
 * Drives the functions that hand links, folders and files to the desktop, and checks which targets
 * get through and with which arguments. Two tests look at what a RecordingOpener collected. The
 * others start real processes: StandIns puts small shell scripts on PATH, each script logs its
 * arguments, and waitForLog polls for that log, which logOf or showItemsCall spells out in
 * advance. The last test goes further and sends the call over a private D-Bus session bus. PATH
 * and the bus address belong to the whole process, so any real program has to be looked up before
 * a StandIns exists.
 */
#include "framework/platform/DesktopOpener.h"
#include "support/RecordingOpener.h"
#include "support/ScopedEnvironment.h"

#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>

#include <optional>

namespace
{
/** The program `name` on the PATH the test started with, or none. */
juce::File findProgram (const juce::String& name)
{
    // Folders are tried in PATH order, so the first match wins as in a shell. Only a file's
    // existence is checked, not whether it can be executed.
    for (const auto& folder :
         juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", {}))
        if (const auto candidate = juce::File (folder).getChildFile (name); candidate.existsAsFile())
            return candidate;
    // An empty File stands for "not found"; callers compare against juce::File().
    return {};
}

/** What a stand-in wrote once it has written it (its argument count, then one argument a line), or nothing
    when it was not started within `timeoutMs`. */
juce::String waitForLog (const juce::File& log, int timeoutMs = 30000)
{
    for (int waited = 0; waited < timeoutMs && ! log.existsAsFile(); waited += 10)
        juce::Thread::sleep (10);
    // After a timeout there is no file and this gives an empty string, which one test relies on to
    // show that a program was not started.
    return log.loadFileAsString();
}

/** What a stand-in writes when started with `arguments`. */
juce::String logOf (const juce::StringArray& arguments)
{
    // The leading count tells one argument holding a line break from two arguments: "a\nb" gives
    // 1, a, b, whereas "a" and "b" give 2, a, b.
    return juce::String (arguments.size()) + "\n" + arguments.joinIntoString ("\n") + "\n";
}

/** A folder of stand-ins for the desktop's programs, alone on PATH (before `morePath`) while it lives. Each
    writes its argument count and arguments to a log of its own; dbus-send ends with `callerExit`. */
struct StandIns
{
    explicit StandIns (std::optional<int> callerExit, const juce::String& morePath = {})
    {
        // The folder has to exist before the scripts are written into it, as createTempFile only
        // picked an unused name.
        folder.createDirectory();
        write ("xdg-open", openerLog, 0);
        // Without a value no dbus-send is written, so one is found only if `morePath` holds it.
        if (callerExit)
            write ("dbus-send", callerLog, *callerExit);
        const auto path = folder.getFullPathName() + (morePath.isEmpty() ? "" : ":" + morePath);
        environment.set ("PATH", path.toRawUTF8());
    }

    ~StandIns() { folder.deleteRecursively(); }

    void write (const char* name, const juce::File& log, int exitCode) const
    {
        const auto script = folder.getChildFile (name);
        const auto logPath = log.getFullPathName();
        script.replaceWithText ("#!/bin/sh\nPATH=/usr/bin:/bin\nprintf '%s\\n' \"$#\" \"$@\" > '" + logPath
                                    + ".part'\nmv '" + logPath + ".part' '" + logPath + "'\nexit "
                                    + juce::String (exitCode) + "\n",
                                false, false, "\n");
        // Without the execute permission a search of PATH would not run the script.
        script.setExecutePermission (true);
    }

    // Declared before the logs, whose initialisers use it; members are initialised in the order of
    // declaration.
    const juce::File folder = juce::File::createTempFile ("opener");
    const juce::File openerLog = folder.getChildFile ("xdg-open.log");
    const juce::File callerLog = folder.getChildFile ("dbus-send.log");
    ScopedEnvironment environment;
};

juce::String showItemsCall (const juce::String& uri)
{
    // Nine arguments in this exact order, so the expected log starts with 9. With --print-reply
    // dbus-send waits for the answer, which lets its exit code tell whether the call succeeded.
    return logOf ({ "--session", "--print-reply", "--reply-timeout=10000",
                    "--dest=org.freedesktop.FileManager1", "--type=method_call",
                    "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1.ShowItems",
                    "array:string:" + uri, "string:" });
}

TEST (DesktopOpenerTest, OnlyWebAddressesWithAHostOpen)
{
    // Besides other schemes, the refused cases cover an address without a host and ones with a
    // leading space, a leading hyphen or a line break. The scheme's case does not matter.
    const struct
    {
        const char* address;
        bool opens;
    } cases[] = {
        { "https://www.quillsound.example/", true },
        { "http://127.0.0.1:8080/x", true },
        { "HTTPS://example.org", true },
        { "#", false },
        { "", false },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "https://", false },
        { " https://example.org", false },
        { "https://example.org/\n--flag", false },
        { "-https://example.org", false },
    };
    nodewharf::test::RecordingOpener recorder;
    for (const auto& c : cases)
    {
        // One recorder serves all cases, so it is emptied for each count to be 0 or 1.
        recorder.opened.clear();
        EXPECT_EQ (torvel::openWebLink (c.address), c.opens) << c.address;
        // The return value alone would not show that a refused address stayed away from the
        // opener.
        EXPECT_EQ (recorder.opened.size(), c.opens ? 1 : 0) << c.address;
    }
}

TEST (DesktopOpenerTest, OnlyAnExistingItemIsRevealed)
{
    // TemporaryFile only names a path, so the first reveal meets an item that does not exist until
    // create() is called below.
    const juce::TemporaryFile file;
    nodewharf::test::RecordingOpener recorder;
    EXPECT_FALSE (torvel::revealInFileManager (file.getFile()));
    EXPECT_FALSE (torvel::revealInFileManager ({}));
    ASSERT_TRUE (file.getFile().create());
    EXPECT_TRUE (torvel::revealInFileManager (file.getFile()));
    // Three calls were made, but just the one for the existing item may have arrived.
    EXPECT_EQ (recorder.revealed, juce::Array<juce::File> (file.getFile()));
    EXPECT_TRUE (recorder.opened.isEmpty());
}

TEST (DesktopOpenerTest, TheSystemOpenerHandsTheTargetOverAsOneArgument)
{
    // A shell would have run the embedded command.
    StandIns standIns (std::nullopt);
    const auto marker = standIns.folder.getChildFile ("ran");
    const auto target =
        standIns.folder.getFullPathName() + "/a b\"; touch '" + marker.getFullPathName() + "'; \"";
    // The marker's path contains slashes, so this creates a chain of nested folders, the first of
    // them named a b"; touch '.
    ASSERT_TRUE (juce::File (target).createDirectory());
    EXPECT_TRUE (torvel::openFolder (juce::File (target)));

    // A count of 1 proves that spaces and quotes split nothing. Waiting for the log also comes
    // before the marker is checked, since only then has the opener run.
    EXPECT_EQ (waitForLog (standIns.openerLog), logOf (target));
    EXPECT_FALSE (marker.exists());
}

TEST (DesktopOpenerTest, TheSystemRevealAsksTheFileManagerWithTheItemsUriAsOneArgument)
{
    // `uriName` is the percent-encoded form of the name's UTF-8 bytes: a space becomes %20 and
    // \xc3\x9c becomes %C3%9C, while $, parentheses and the single quote stay as they are.
    const struct
    {
        const char* name;
        const char* uriName;
    } cases[] = {
        { "a b.qsp", "a%20b.qsp" },
        { "it's \"quoted\".qsp", "it's%20%22quoted%22.qsp" },
        { "$(touch ran); `touch ran`", "$(touch%20ran)%3B%20%60touch%20ran%60" },
        { "\xc3\x9cn\xc3\xaf c\xc3\xb8"
          "d\xc3\xa9 \xe9\x9f\xb3.qsp",
          "%C3%9Cn%C3%AF%20c%C3%B8d%C3%A9%20%E9%9F%B3.qsp" },
        // dbus-send would split the array's text at a comma.
        { "one,two", "one%2Ctwo" },
        { "-a folder", "-a%20folder" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh folder for each case keeps an earlier case's log from satisfying this one. Exit
        // code 0 plays a file manager that answered.
        StandIns standIns (0);
        const auto& folder = standIns.folder.getFullPathName();
        ASSERT_FALSE (folder.containsAnyOf (" %,'\"")) << "the expected URIs spell the folder as it is";
        const auto item = standIns.folder.getChildFile (juce::CharPointer_UTF8 (c.name));
        // Names ending in .qsp become files and the others folders, so both kinds are revealed.
        ASSERT_TRUE (juce::String (juce::CharPointer_UTF8 (c.name)).endsWith (".qsp")
                         ? item.create().wasOk()
                         : item.createDirectory().wasOk());

        EXPECT_TRUE (torvel::revealInFileManager (item));
        EXPECT_EQ (waitForLog (standIns.callerLog), showItemsCall ("file://" + folder + "/" + c.uriName));
        EXPECT_FALSE (standIns.folder.getChildFile ("ran").exists());
        // A file manager that answered leaves the folder unopened.
        EXPECT_EQ (waitForLog (standIns.openerLog, 200), "");
    }
}

TEST (DesktopOpenerTest, WhenTheFileManagerCannotBeAskedTheParentFolderOpens)
{
    // Looked up while PATH is still the one the test started with; inside the loop StandIns has
    // replaced it.
    const auto realCaller = findProgram ("dbus-send");
    const struct
    {
        const char* what;
        std::optional<int> callerExit;
        bool useRealCaller, hostIgnoresChildren;
    } cases[] = {
        { "the call fails", 1, false, false },
        { "the call fails in a host that ignores its children's ends", 1, false, true },
        { "no dbus-send", std::nullopt, false, false },
        { "no session bus", std::nullopt, true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Reported as a failure and not skipped, and `continue` still lets the remaining cases
        // run.
        if (c.useRealCaller && realCaller == juce::File())
        {
            ADD_FAILURE() << "dbus-send is not installed (dbus-bin)";
            continue;
        }
        StandIns standIns (c.callerExit, c.useRealCaller ? realCaller.getParentDirectory().getFullPathName()
                                                         : juce::String());
        // Nothing listens at this socket path, so the real dbus-send cannot connect, and no case
        // can reach the session bus of the desktop the test runs on.
        standIns.environment.set (
            "DBUS_SESSION_BUS_ADDRESS",
            ("unix:path=" + standIns.folder.getFullPathName() + "/nowhere").toRawUTF8());
        const auto item = standIns.folder.getChildFile ("Bank/a b.qsp");
        ASSERT_TRUE (item.create().wasOk());

        // While SIGCHLD is ignored the system reaps children itself and waitpid fails with ECHILD,
        // so a child's exit code cannot be read. The parent folder must open in that case too.
        const auto handler = std::signal (SIGCHLD, c.hostIgnoresChildren ? SIG_IGN : SIG_DFL);
        EXPECT_TRUE (torvel::revealInFileManager (item));
        std::signal (SIGCHLD, handler);
        EXPECT_EQ (waitForLog (standIns.openerLog), logOf (item.getParentDirectory().getFullPathName()));
    }
}

TEST (DesktopOpenerTest, ARealSessionBusCarriesTheUriAndWithoutAFileManagerTheParentFolderOpens)
{
    const auto daemon = findProgram ("dbus-daemon"), monitor = findProgram ("dbus-monitor"),
               caller = findProgram ("dbus-send");
    if (daemon == juce::File() || monitor == juce::File() || caller == juce::File())
        GTEST_SKIP() << "needs dbus-daemon, dbus-monitor and dbus-send";

    StandIns standIns (std::nullopt, caller.getParentDirectory().getFullPathName());
    // A bus of the test's own, with no service it could start: nobody offers the file manager's interface.
    const auto socket = standIns.folder.getChildFile ("bus");
    const auto config = standIns.folder.getChildFile ("bus.conf");
    config.replaceWithText (
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig><type>session</type><listen>unix:path="
        + socket.getFullPathName()
        + "</listen><policy context=\"default\"><allow send_destination=\"*\" "
          "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
          "</busconfig>\n");
    juce::ChildProcess bus;
    // With --nofork the daemon remains this child process, so killing `bus` later really ends it.
    ASSERT_TRUE (bus.start (
        juce::StringArray (daemon.getFullPathName(), "--config-file=" + config.getFullPathName(), "--nofork"),
        0));
    // The monitor can connect only once the daemon has created its socket.
    for (int waited = 0; waited < 30000 && ! socket.exists(); waited += 10)
        juce::Thread::sleep (10);
    const auto address = "unix:path=" + socket.getFullPathName();

    juce::ChildProcess listener;
    ASSERT_TRUE (listener.start (juce::StringArray (monitor.getFullPathName(), "--address", address,
                                                    "interface=org.freedesktop.FileManager1"),
                                 juce::ChildProcess::wantStdOut));
    // The monitor reports losing its own name once it listens to everyone's messages. A monitor that never
    // says so is ended after thirty seconds, which ends the read.
    juce::String heard;
    std::atomic<bool> listening { false };
    // readProcessOutput blocks while the monitor is silent, so the time limit has to come from
    // another thread.
    std::thread watchdog (
        [&]
        {
            for (int waited = 0; waited < 30000 && ! listening.load(); waited += 10)
                juce::Thread::sleep (10);
            if (! listening.load())
                listener.kill();
        });
    // Reading one byte at a time stops right after the awaited text; asking for more could block
    // until the next message. The cast through uint8 keeps bytes above 127 from turning negative
    // where char is signed.
    for (char c = 0; ! heard.contains ("member=NameLost") && listener.readProcessOutput (&c, 1) == 1;)
        heard += juce::String::charToString ((juce::juce_wchar) (juce::uint8) c);
    // Set before the join, or the watchdog would wait out its thirty seconds and then kill a
    // working monitor.
    listening = true;
    watchdog.join();
    EXPECT_TRUE (heard.contains ("member=NameLost")) << "the monitor did not start listening";

    standIns.environment.set ("DBUS_SESSION_BUS_ADDRESS", address.toRawUTF8());
    const auto item = standIns.folder.getChildFile (juce::CharPointer_UTF8 ("Bank/a b, \xc3\xbc.qsp"));
    ASSERT_TRUE (item.create().wasOk());
    EXPECT_TRUE (torvel::revealInFileManager (item));
    // The folder opens once the call has failed, so after this wait the call has passed over the
    // bus and the bus may be ended.
    EXPECT_EQ (waitForLog (standIns.openerLog), logOf (item.getParentDirectory().getFullPathName()));

    // The monitor ends when its bus goes.
    bus.kill();
    // Reads until the monitor closes its output, which is why the bus is killed first.
    heard += listener.readAllProcessOutput();
    listener.waitForProcessToFinish (5000);
    bus.waitForProcessToFinish (5000);
    const auto call = heard.fromFirstOccurrenceOf ("member=ShowItems", false, false);
    // A single string in the array shows that the comma, sent as %2C, did not split the item in
    // two.
    EXPECT_TRUE (call.contains ("array [\n      string \"file://" + standIns.folder.getFullPathName()
                                + "/Bank/a%20b%2C%20%C3%BC.qsp\"\n   ]\n   string \"\""))
        << heard;
}
} // namespace
