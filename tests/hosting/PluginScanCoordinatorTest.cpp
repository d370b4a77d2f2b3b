#include "hosting/PluginScanCoordinator.h"
#include "hosting/ScanWorkerProcess.h"
#include "hosting/support/ScanTestSupport.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace nodewharf;
using namespace nodewharf::test;

namespace
{
constexpr int replyBoundMs = 20000;
using WaitResult = PluginScanCoordinator::WaitResult;

/** Pipe folders go to a temporary folder of the test's own, so that it can tell that none is left. */
struct CoordinatorTest : ::testing::Test
{
    CoordinatorTest() { environment.set ("TMPDIR", pipes.get().getFullPathName().toRawUTF8()); }

    /** Pipe folders left in the temporary folder (the tests' own helper folders land there too). */
    int leftovers() const
    {
        return pipes.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "nodewharf-scan-*");
    }

    WaitResult waitUntilDone (PluginScanCoordinator& coordinator, torvel::XmlTree& reply)
    {
        auto result = WaitResult::waiting;
        // The poll keeps the result it stopped at, because a reply is handed out once and a second
        // call would answer waiting. If the bound passes first, the result is still waiting.
        waitUntil ([&] { return (result = coordinator.waitForReply (reply)) != WaitResult::waiting; },
                   replyBoundMs);
        return result;
    }

    TemporaryFolder pipes;
    ScopedEnvironment environment;
};

mode_t modeOf (const juce::File& file)
{
    // Zeroed, so that a failed stat gives mode 0, which matches neither 0700 nor 0600.
    struct stat info
    {
    };
    ::stat (file.getFullPathName().toRawUTF8(), &info);
    return info.st_mode & 0777;
}

juce::MemoryBlock text (const juce::String& s)
{
    return juce::MemoryBlock (s.toRawUTF8(), s.getNumBytesAsUTF8());
}
} // namespace

TEST_F (CoordinatorTest, AWorkerThatCannotStartLeavesNothingBehind)
{
    // Missing, a folder, no path, and a file that cannot be run: the pipe's folder exists by then.
    TemporaryFolder folder;
    (folder / "folder").createDirectory();
    (folder / "NotAProgram").replaceWithText ("text");
    for (const auto& executable :
         { folder / "NodewharfHost", folder / "folder", juce::File(), folder / "NotAProgram" })
    {
        SCOPED_TRACE (executable.getFullPathName());
        const LogWatch log;
        {
            const PluginScanCoordinator coordinator (executable);
            EXPECT_FALSE (coordinator.isLaunched());
        }
        EXPECT_EQ (log.count ("Probe worker launch failed"), 1);
        EXPECT_EQ (leftovers(), 0);
    }
}

TEST_F (CoordinatorTest, AWorkerThatGreetsTooLateIsKilled)
{
    // A stand-in that waits 3.2 s before it becomes the real worker.
    TemporaryFolder folder;
    const auto pidFile = folder / "pid";
    const auto script = folder / "LateHost";
    // exec keeps the process id, so the number that echo writes also names the real worker once
    // the sleep ends. The last argument stops JUCE from writing CRLF line ends, with which the
    // kernel would look for an interpreter called /bin/sh plus a carriage return.
    script.replaceWithText ("#!/bin/sh\necho $$ > '" + pidFile.getFullPathName() + "'\nsleep 3.2\nexec '"
                                + scanWorkerExecutable().getFullPathName() + "' \"$@\"\n",
                            false, false, "\n");
    script.setExecutePermission (true);

    {
        const PluginScanCoordinator coordinator (script);
        EXPECT_FALSE (coordinator.isLaunched());
        // Shows that the script ran, so the launch failed for its lateness. Without the file the
        // id would read as 0, and kill (0, 0) succeeds for the test's own process group.
        ASSERT_TRUE (pidFile.existsAsFile());
        EXPECT_EQ (::kill (pidFile.loadFileAsString().trim().getIntValue(), 0), 0) << "alive until the end";
    }
    // Signal 0 delivers nothing and only tests whether the id exists. A killed child that nobody
    // has waited for still exists as a zombie, so the coordinator has to reap it too.
    EXPECT_NE (::kill (pidFile.loadFileAsString().trim().getIntValue(), 0), 0);
    EXPECT_EQ (leftovers(), 0);
}

TEST_F (CoordinatorTest, ThePipeIsPrivateAndGoesWithTheCoordinator)
{
    {
        const PluginScanCoordinator coordinator (scanWorkerExecutable());
        ASSERT_TRUE (coordinator.isLaunched());
        const auto& folder = coordinator.getPipeFolder();
        EXPECT_EQ (folder.getParentDirectory(), pipes.get());
        EXPECT_EQ (modeOf (folder), 0700u);
        EXPECT_FALSE (folder.getFullPathName().containsChar (' '));

        const auto fifos = folder.findChildFiles (juce::File::findFiles, false);
        // JUCE's named pipe is two FIFOs on this platform, one for each direction.
        ASSERT_EQ (fifos.size(), 2);
        for (const auto& fifo : fifos)
        {
            EXPECT_TRUE (fifo.getFileName().startsWith ("NodewharfScan")) << fifo.getFileName();
            EXPECT_EQ (modeOf (fifo), 0600u) << fifo.getFileName();
        }
    }
    EXPECT_EQ (leftovers(), 0);
}

TEST_F (CoordinatorTest, ACrashedWorkerIsSeenAsGone)
{
    {
        PluginScanCoordinator coordinator (scanWorkerExecutable());
        ASSERT_TRUE (coordinator.isLaunched());
        ASSERT_TRUE (coordinator.sendRequest (
            PluginScan::makeProbeRequest ("VST", fixturePlugin ("Crashing").getFullPathName())));
        torvel::XmlTree reply;
        EXPECT_EQ (waitUntilDone (coordinator, reply), WaitResult::workerGone);
        EXPECT_EQ (reply, nullptr);
    }
    EXPECT_EQ (leftovers(), 0);
}

TEST_F (CoordinatorTest, OnlyRepliesWakeAWaitingClient)
{
    PluginScanCoordinator coordinator (scanWorkerExecutable());
    ASSERT_TRUE (coordinator.isLaunched());
    ASSERT_TRUE (coordinator.sendRequest (
        PluginScan::makeProbeRequest ("VST", fixturePlugin ("Hanging").getFullPathName())));

    // The worker hangs in the plug-in; its echoed heartbeats, and a late greeting, are no reply.
    torvel::XmlTree reply;
    coordinator.messageReceived (torvel::scanPingMessage);
    coordinator.messageReceived (torvel::scanHelloMessage);
    const auto until = juce::Time::getMillisecondCounter() + 2500;
    while (juce::Time::getMillisecondCounter() < until)
        ASSERT_EQ (coordinator.waitForReply (reply), WaitResult::waiting);

    // Of two replies that nobody took, the client gets the second.
    coordinator.messageReceived (text ("<LIST><PLUGIN name=\"first\"/></LIST>"));
    coordinator.messageReceived (text ("<LIST><PLUGIN name=\"second\"/></LIST>"));
    ASSERT_EQ (coordinator.waitForReply (reply), WaitResult::replied);
    ASSERT_NE (reply, nullptr);
    EXPECT_EQ (reply->getChildElement (0)->getStringAttribute ("name"), "second");
    // Taking the second reply leaves nothing behind: the first was replaced, not queued.
    EXPECT_EQ (coordinator.waitForReply (reply), WaitResult::waiting);

    coordinator.messageReceived (text ("not xml"));
    ASSERT_EQ (coordinator.waitForReply (reply), WaitResult::replied);
    // The variable held the second tree before the call, so null shows that it was overwritten. A
    // caller has to check for null even after replied.
    EXPECT_EQ (reply, nullptr) << "handed out as a reply without XML";
}

// A scanner killed with SIGKILL leaves its folder of FIFOs behind; the next one removes it once its maker is
// gone, and nothing of a live process, a fresh folder or a name of another form.
TEST_F (CoordinatorTest, TheNextPipeFolderRemovesThoseOfDeadScanners)
{
    const auto deadProcess = ::fork();
    if (deadProcess == 0)
        ::_exit (0);
    ASSERT_GT (deadProcess, 0);
    // Reaps the child, so that its id no longer exists; as a zombie it could still pass for a live
    // process.
    ASSERT_EQ (::waitpid (deadProcess, nullptr, 0), deadProcess);

    const auto make = [this] (const juce::String& name, bool old)
    {
        const auto folder = pipes / name;
        folder.createDirectory();
        ::mkfifo (folder.getChildFile ("NodewharfScan_in").getFullPathName().toRawUTF8(), 0600);
        // Set after mkfifo, because creating an entry renews the folder's modification time and
        // would make it look fresh.
        if (old)
            folder.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::minutes (5));
        return folder;
    };
    const auto dead = juce::String (deadProcess);
    // Only this one should go. The others differ from it in one point: fresh in its age, live in
    // its process id, otherForm in having no id in its name.
    const auto leftover = make ("nodewharf-scan-" + dead + "-aaaaaa", true);
    const auto fresh = make ("nodewharf-scan-" + dead + "-bbbbbb", false);
    const auto live = make ("nodewharf-scan-" + juce::String (::getpid()) + "-cccccc", true);
    const auto otherForm = make ("nodewharf-scan-dddddd", true);

    const auto made = makePrivatePipeFolder();
    EXPECT_TRUE (made.isDirectory());
    // The name carries the maker's process id, by which a later scanner can tell whether the maker
    // still runs.
    EXPECT_TRUE (made.getFileName().startsWith ("nodewharf-scan-" + juce::String (::getpid()) + "-"));
    EXPECT_FALSE (leftover.exists());
    for (const auto& kept : { fresh, live, otherForm })
        EXPECT_TRUE (kept.isDirectory()) << kept.getFileName();
}
