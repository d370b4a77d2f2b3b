#include "hosting/support/ScanTestSupport.h"
#include "scanworker/PluginScanWorker.h"
#include "scanworker/support/WorkerHarness.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <sys/resource.h>

// These tests start the real worker (the copy beside the test binary) on a pipe of their own. Bounds on time
// are generous: they only keep a broken worker from hanging the test.

using namespace nodewharf;
using namespace nodewharf::test;

namespace
{
// Bounds, not timings: a worker built with the sanitizers, started while a full parallel run starts its own
// heavy tests, has taken over ten seconds to greet; one that never greets still fails at the bound.
constexpr int startBoundMs = 30000;
constexpr int replyBoundMs = 20000;
constexpr int exitBoundMs = 20000;

juce::MemoryBlock probe (const juce::String& format, const juce::String& file)
{
    return PluginScan::makeProbeRequest (format, file);
}

/** A scanning side that writes raw bytes: JUCE's named pipe without our framing, and the worker started on
    it. Its end reports the worker's exit code and the most memory the worker held. */
class RawScanningSide
{
public:
    RawScanningSide()
        : folder (makePrivatePipeFolder())
    {
        const auto path = folder.getChildFile ("NodewharfScanRaw").getFullPathName();
        if (! pipe.createNewPipe (path, true))
            return;
        const auto executable = scanWorkerExecutable().getFullPathName();
        const auto switchAndPipe = torvel::scanWorkerSwitch + path;
        char* argv[] = { const_cast<char*> (executable.toRawUTF8()),
                         const_cast<char*> (switchAndPipe.toRawUTF8()), nullptr };
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawn (&pid, argv[0], &actions, nullptr, argv, environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy (&actions);
    }

    ~RawScanningSide()
    {
        pipe.close();
        if (pid > 0 && ! exit)
        {
            ::kill (pid, SIGKILL);
            ::waitpid (pid, nullptr, 0);
        }
        folder.deleteRecursively();
    }

    /** The greeting's frame: header and "SCAN_HELLO". */
    bool readGreeting()
    {
        char frame[18] {};
        return pipe.read (frame, (int) sizeof frame, startBoundMs) == (int) sizeof frame
               && std::memcmp (frame + 8, "SCAN_HELLO", 10) == 0;
    }

    /** Writes a frame header of `magic` and `length`, then `followingBytes` zero bytes, as far as the
        worker takes them; from a small buffer, so that this process's own memory stays as it was (a
        started process's peak memory counts its parent's at the start). */
    void writeFrame (juce::uint32 magic, juce::uint32 length, size_t followingBytes)
    {
        juce::MemoryOutputStream header;
        header.writeInt ((int) magic);
        header.writeInt ((int) length);
        if (pipe.write (header.getData(), (int) header.getDataSize(), 1000) != (int) header.getDataSize())
            return;
        const std::vector<char> zeros (65536);
        for (size_t sent = 0; sent < followingBytes; sent += zeros.size())
            if (pipe.write (zeros.data(), (int) zeros.size(), 1000) != (int) zeros.size())
                return;
    }

    /** One whole frame holding `payload`. */
    bool writeRequest (const juce::MemoryBlock& payload)
    {
        juce::MemoryOutputStream frame;
        frame.writeInt ((int) torvel::scanMessageMagic);
        frame.writeInt ((int) payload.getSize());
        frame.write (payload.getData(), payload.getSize());
        return pipe.write (frame.getData(), (int) frame.getDataSize(), 1000) == (int) frame.getDataSize();
    }

    /** The worker's exit code within `timeoutMs` (-signal when a signal ended it), with its peak resident
        memory in kilobytes. */
    std::optional<std::pair<int, long>> waitForExit (int timeoutMs)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (pid > 0 && ! exit && juce::Time::getMillisecondCounter() < deadline)
        {
            int status = 0;
            rusage usage {};
            if (::wait4 (pid, &status, WNOHANG, &usage) == pid)
                exit = std::make_pair (WIFEXITED (status) ? WEXITSTATUS (status) : -WTERMSIG (status),
                                       usage.ru_maxrss);
            else
                juce::Thread::sleep (10);
        }
        return exit;
    }

private:
    juce::File folder;
    juce::NamedPipe pipe;
    pid_t pid = -1;
    std::optional<std::pair<int, long>> exit;
};
} // namespace

TEST (NodewharfHost, StartsOnlyWithTheSwitchAndAPipeAndOtherwiseExitsWithCode1)
{
    struct Case
    {
        const char* what;
        WorkerHarness::Arguments arguments;
        bool greets;
    };
    const Case cases[] = {
        { "the switch and the pipe", [] (auto& pipe) { return juce::StringArray { pipe }; }, true },
        { "further words after a blank are ignored",
          [] (auto& pipe) {
              return juce::StringArray { pipe, "further", "words" };
          },
          true },
        { "no arguments", [] (auto&) { return juce::StringArray(); }, false },
        { "another switch", [] (auto&) { return juce::StringArray { "--scan:NodewharfScan0" }; }, false },
        { "the switch in other letter case",
          [] (auto& pipe) { return juce::StringArray { pipe.toUpperCase() }; }, false },
        { "an empty pipe name", [] (auto&) { return juce::StringArray { torvel::scanWorkerSwitch }; },
          false },
        { "a pipe nobody made",
          [] (auto&)
          { return juce::StringArray { torvel::scanWorkerSwitch + "/nonexistent/NodewharfScan0" }; },
          false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        WorkerHarness worker (c.arguments);
        ASSERT_TRUE (worker.started());
        EXPECT_EQ (worker.waitForGreeting (c.greets ? startBoundMs : 500), c.greets);
        if (c.greets)
            worker.closePipe();
        EXPECT_EQ (worker.waitForExit (exitBoundMs), std::optional<int> (c.greets ? 0 : 1));
    }
}

TEST (NodewharfHost, EchoesHeartbeatsWhileAPluginHangsAndEndsWhenThePipeCloses)
{
    WorkerHarness worker;
    ASSERT_TRUE (worker.waitForGreeting (startBoundMs));
    worker.startHeartbeat();

    ASSERT_TRUE (worker.send (probe ("VST", fixturePlugin ("Hanging").getFullPathName())));
    ASSERT_TRUE (worker.send (probe ("VST", fixturePlugin ("Healthy").getFullPathName())))
        << "queued behind it";

    // The message thread is stuck in the plug-in; the connection thread still answers every heartbeat.
    const int echoesBefore = worker.echoCount();
    EXPECT_TRUE (waitUntil ([&] { return worker.echoCount() >= echoesBefore + 3; }, replyBoundMs));
    EXPECT_FALSE (worker.nextReply (0).has_value());

    worker.closePipe();
    EXPECT_EQ (worker.waitForExit (exitBoundMs), std::optional<int> (0)) << "queued requests are dropped";
}

TEST (NodewharfHost, EndsWithCode0AfterTheHeartbeatsStop)
{
    // Nothing is sent after the greeting: the worker gives the connection up after its read time-out.
    WorkerHarness worker;
    ASSERT_TRUE (worker.waitForGreeting (startBoundMs));
    EXPECT_EQ (worker.waitForExit (exitBoundMs), std::optional<int> (0));
}

TEST (NodewharfHost, AnswersRequestsInTheOrderTheyArrived)
{
    TemporaryFolder folder;
    const auto extra = placeFixtures (folder / "extra", { "Healthy" });
    ScopedEnvironment environment;
    environment.set ("NODEWHARF_FIXTURE_HANG_MS", "1500");
    // Without DISPLAY too (the other tests name a display with no server): the worker needs none.
    environment.set ("DISPLAY", nullptr);

    WorkerHarness worker;
    ASSERT_TRUE (worker.waitForGreeting (startBoundMs));
    worker.startHeartbeat();

    // Two requests arrive while the first probe still sleeps in the plug-in.
    ASSERT_TRUE (worker.send (probe ("VST", fixturePlugin ("Hanging").getFullPathName())));
    ASSERT_TRUE (worker.send (probe ("LADSPA", fixturePlugin ("Healthy").getFullPathName())));
    ASSERT_TRUE (worker.send (PluginScan::makeDiscoveryRequest (
        "VST", juce::FileSearchPath ((folder / "extra").getFullPathName()))));

    const auto first = worker.nextReplyXml (replyBoundMs);
    ASSERT_NE (first, nullptr);
    ASSERT_EQ (first->getNumChildElements(), 1);
    EXPECT_EQ (first->getChildElement (0)->getStringAttribute ("descriptiveName"), "Fixture Hanging");

    const auto second = worker.nextReplyXml (replyBoundMs);
    ASSERT_NE (second, nullptr);
    EXPECT_TRUE (second->hasTagName ("LIST"));
    EXPECT_EQ (second->getNumChildElements(), 0) << "a format the worker does not have";

    const auto third = worker.nextReplyXml (replyBoundMs);
    ASSERT_NE (third, nullptr);
    EXPECT_TRUE (third->hasTagName ("DISCOVERY"));
    EXPECT_NE (third->getChildByAttribute ("id", extra[0]), nullptr);
}

TEST (NodewharfHost, ProbesDescribeThePluginOrAnswerAnEmptyListForFilesItRefuses)
{
    TemporaryFolder folder;
    // A VST3 bundle's own binary, and a Windows library below a "vst3" folder: support files, not VST2.
    const auto inBundle = placeFixtures (folder / "Other.vst3/Contents/x86_64-linux", { "Healthy" })[0];
    const auto dllBelowVst3 = folder / "lib/vst3/helper.dll";
    dllBelowVst3.create();
    auto elf32 = folder / "old/Old32.so";
    elf32.create();
    elf32.replaceWithData ("\x7f"
                           "ELF\x01\x01\x01\0\0\0\0\0\0\0\0\0",
                           16);
    const auto notAPlugin = folder / "text/NotAPlugin.so";
    notAPlugin.create();
    notAPlugin.replaceWithText ("no code here");

    struct Case
    {
        const char* what;
        juce::String format, file;
        int types;
        juce::String rejection; // the reason logged, or nothing when none is logged
    };
    const Case cases[] = {
        { "the healthy instrument", "VST", fixturePlugin ("Healthy").getFullPathName(), 1, {} },
        { "the noisy effect", "VST", fixturePlugin ("Noisy").getFullPathName(), 1, {} },
        { "a format the worker lacks", "AU", fixturePlugin ("Healthy").getFullPathName(), 0, {} },
        { "the binary inside a VST3 bundle", "VST", inBundle, 0, "VST3 support DLL" },
        { "a library below a vst3 folder", "VST", dllBelowVst3.getFullPathName(), 0, "VST3 support DLL" },
        { "a 32-bit library", "VST", elf32.getFullPathName(), 0, "32-bit Linux binary" },
        { "a library that is no plug-in", "VST", notAPlugin.getFullPathName(), 0, {} },
    };

    WorkerHarness worker;
    ASSERT_TRUE (worker.waitForGreeting (startBoundMs));
    worker.startHeartbeat();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const LogWatch log;
        ASSERT_TRUE (worker.send (probe (c.format, c.file)));
        const auto reply = worker.nextReplyXml (replyBoundMs);
        ASSERT_NE (reply, nullptr);
        EXPECT_TRUE (reply->hasTagName ("LIST"));
        EXPECT_EQ (reply->getNumChildElements(), c.types);
        EXPECT_TRUE (log.contains ("Scan worker: findAllTypesForFile complete; format=" + c.format
                                   + ", file=" + c.file + ", types=" + juce::String (c.types)));
        EXPECT_EQ (log.contains ("Probe rejected by worker metadata check; file=" + c.file
                                 + ", reason=" + c.rejection),
                   c.rejection.isNotEmpty());
    }

    const auto description = [&]
    {
        worker.send (probe ("VST", fixturePlugin ("Healthy").getFullPathName()));
        juce::PluginDescription d;
        if (auto reply = worker.nextReplyXml (replyBoundMs);
            reply != nullptr && reply->getNumChildElements() == 1)
            d.loadFromXml (*reply->getChildElement (0));
        return d;
    }();
    // JUCE names a VST2 plug-in after its file and keeps the plug-in's own name as the descriptive one.
    EXPECT_EQ (description.name, "NodewharfFixtureHealthy");
    EXPECT_EQ (description.descriptiveName, "Fixture Healthy");
    EXPECT_EQ (description.pluginFormatName, "VST");
    EXPECT_EQ (description.manufacturerName, "Nodewharf Tests");
    EXPECT_TRUE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 0);
    EXPECT_EQ (description.numOutputChannels, 2);
}

TEST (NodewharfHost, LogsItsStartAndWhatPluginsPrintWithinTheBudget)
{
    const LogWatch log;
    WorkerHarness worker;
    ASSERT_TRUE (worker.waitForGreeting (startBoundMs));
    worker.startHeartbeat();
    EXPECT_TRUE (log.contains ("Scan worker started: version=0.1.1, OS=Linux, process architecture=x86_64"));

    // The noisy plug-in prints 200,000 bytes at once; one second's budget is 65,536 bytes.
    ASSERT_TRUE (worker.send (probe ("VST", fixturePlugin ("Noisy").getFullPathName())));
    const auto reply = worker.nextReplyXml (replyBoundMs);
    ASSERT_NE (reply, nullptr);
    EXPECT_EQ (reply->getNumChildElements(), 1);

    // The drain logs on its own thread, and had read most of the print before the plug-in's write could end:
    // the budget of the window it started is all it may log, and it logs it all.
    const auto logged = [&log]
    {
        size_t bytes = 0;
        for (const auto& message : log.messages())
            if (message.startsWith ("Worker stderr: "))
                bytes += message.fromFirstOccurrenceOf ("Worker stderr: ", false, false).getNumBytesAsUTF8();
        return bytes;
    };
    EXPECT_TRUE (waitUntil ([&] { return logged() >= 65536u; }, replyBoundMs)) << logged() << " bytes logged";
    EXPECT_LE (logged(), 2u * 65536u)
        << "at most two windows' worth, should the print straddle a window's end";
}

// A frame with a wrong magic number, or one that declares more than a frame may hold (followed by more bytes
// than the worker should ever keep), ends the connection: the worker leaves with the code of a lost
// connection and never holds the declared payload. A worker that the scanning side simply leaves is the
// measure of its usual memory.
// The scanning side sends one request and waits for its reply. Full frames sent while a probe hangs are more
// than it ever queues: the worker gives the connection up instead of holding them all.
TEST (NodewharfHost, AFloodOfRequestsWhileAProbeHangsEndsTheConnectionWithBoundedMemory)
{
    long usualKilobytes = 0;
    {
        RawScanningSide alone;
        ASSERT_TRUE (alone.readGreeting());
        const auto exit = alone.waitForExit (exitBoundMs);
        ASSERT_TRUE (exit.has_value());
        usualKilobytes = exit->second;
    }

    RawScanningSide side;
    ASSERT_TRUE (side.readGreeting());
    ASSERT_TRUE (side.writeRequest (probe ("VST", fixturePlugin ("Hanging").getFullPathName())));
    for (int i = 0; i < 30; ++i)
        side.writeFrame (torvel::scanMessageMagic, (juce::uint32) PluginScan::maxFrameBytes,
                         PluginScan::maxFrameBytes);
    const auto exit = side.waitForExit (exitBoundMs);
    ASSERT_TRUE (exit.has_value()) << "the worker still holds the frames";
    EXPECT_EQ (exit->first, 0);
    // What may wait, the frame being read and its copy into the queue.
    const auto heldKilobytes =
        (long) ((PluginScanWorker::maxQueuedRequestBytes + 2 * PluginScan::maxFrameBytes) / 1024);
    EXPECT_LT (exit->second, usualKilobytes + heldKilobytes) << "kilobytes at most";
}

TEST (NodewharfHost, AFrameWithABadMagicNumberOrLengthEndsTheConnectionWithBoundedMemory)
{
    constexpr size_t flood = 64 * 1024 * 1024;
    struct Case
    {
        const char* what;
        juce::uint32 magic, length;
        size_t following;
    };
    const Case cases[] = {
        { "left alone", 0, 0, 0 },
        { "a wrong magic number", torvel::scanMessageMagic ^ 1, 4, 4 },
        { "a declared length over the limit", torvel::scanMessageMagic, 0x7ffffff0, flood },
        { "the limit and one more byte", torvel::scanMessageMagic,
          (juce::uint32) PluginScan::maxFrameBytes + 1, flood },
    };
    long usualKilobytes = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RawScanningSide side;
        ASSERT_TRUE (side.readGreeting());
        if (c.magic != 0)
            side.writeFrame (c.magic, c.length, c.following);
        const auto exit = side.waitForExit (exitBoundMs);
        ASSERT_TRUE (exit.has_value());
        EXPECT_EQ (exit->first, 0);
        ::testing::Test::RecordProperty (c.what, (int) exit->second);
        if (c.magic == 0)
            usualKilobytes = exit->second;
        else
            EXPECT_LT (exit->second, usualKilobytes + 16 * 1024) << "kilobytes at most";
    }
}
