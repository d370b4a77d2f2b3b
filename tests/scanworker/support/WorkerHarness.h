#pragma once

#include "hosting/PluginScanConnection.h"
#include "hosting/ScanWorkerProcess.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace nodewharf::test
{
/** The scanning side's end of a real NodewharfHost, for tests: it makes the pipe in a private folder, starts
    the worker (optionally through a wrapper such as valgrind) and keeps its process id, so that tests see the
    real exit status, and it waits as long as a test allows. Heartbeats go out only after
    `startHeartbeat`. */
class WorkerHarness : public PluginScan::Connection, private juce::Thread
{
public:
    /** Makes the worker's arguments from the switch directly followed by this harness's pipe path. */
    using Arguments = std::function<juce::StringArray (const juce::String& switchAndPipe)>;

    /** `arguments` follow the executable; by default the switch and the pipe's path. `wrapper` comes before
        the worker's path. `pipeTimeoutMs` is this end's read and write time-out. */
    explicit WorkerHarness (Arguments arguments = {}, juce::StringArray wrapper = {},
                            int pipeTimeoutMs = PluginScan::pipeTimeoutMs)
        : juce::Thread ("test heartbeat")
        , folder (makePrivatePipeFolder())
        , pipePath (folder.getChildFile ("NodewharfScanTest").getFullPathName())
    {
        createPipe (pipePath, pipeTimeoutMs, true);

        auto command = wrapper;
        command.add (scanWorkerExecutable().getFullPathName());
        const auto switchAndPipe = torvel::scanWorkerSwitch + pipePath;
        command.addArray (arguments ? arguments (switchAndPipe) : juce::StringArray { switchAndPipe });

        std::vector<char*> argv;
        for (auto& word : command)
            argv.push_back (const_cast<char*> (word.toRawUTF8()));
        argv.push_back (nullptr);

        // Like the scanning side, the worker gets no standard output or error stream of its own.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy (&actions);
    }

    ~WorkerHarness() override
    {
        closePipe();
        if (! hasEnded())
        {
            ::kill (pid, SIGKILL);
            ::waitpid (pid, nullptr, 0);
        }
        folder.deleteRecursively();
    }

    bool started() const noexcept { return pid > 0; }

    bool waitForGreeting (int timeoutMs)
    {
        std::unique_lock<std::mutex> lock (mutex);
        return changed.wait_for (lock, std::chrono::milliseconds (timeoutMs), [this] { return greeted; });
    }

    void startHeartbeat() { startThread(); }

    bool send (const juce::MemoryBlock& payload)
    {
        const std::lock_guard<std::mutex> lock (sendMutex);
        return sendMessage (payload);
    }

    /** The next reply (any payload but the greeting and echoes) within `timeoutMs`; nothing once the worker
        has ended without one. */
    std::optional<juce::MemoryBlock> nextReply (int timeoutMs)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
        std::unique_lock<std::mutex> lock (mutex);
        while (replies.empty())
        {
            if (std::chrono::steady_clock::now() >= deadline)
                return std::nullopt;
            changed.wait_for (lock, std::chrono::milliseconds (50));
            if (replies.empty() && hasEnded())
                return std::nullopt;
        }
        auto reply = std::move (replies.front());
        replies.pop_front();
        return reply;
    }

    torvel::XmlTree nextReplyXml (int timeoutMs)
    {
        const auto reply = nextReply (timeoutMs);
        return reply ? PluginScan::parseReply (*reply) : nullptr;
    }

    int echoCount()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return echoes;
    }

    /** Stops the heartbeat and closes this end of the pipe. */
    void closePipe()
    {
        // Closing first ends a heartbeat that still waits for the worker to open its end.
        signalThreadShouldExit();
        notify();
        disconnect (4000, Notify::no);
        stopThread (-1);
    }

    /** The worker's exit code once it has ended within `timeoutMs`; -signal when a signal ended it; nothing
        while it still runs. */
    std::optional<int> waitForExit (int timeoutMs)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (! hasEnded() && juce::Time::getMillisecondCounter() < deadline)
            juce::Thread::sleep (10);
        return exitStatus;
    }

    void connectionMade() override {}
    void connectionLost() override {}

    void messageReceived (const juce::MemoryBlock& payload) override
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            if (payload == torvel::scanHelloMessage)
                greeted = true;
            else if (payload == torvel::scanPingMessage)
                ++echoes;
            else
                replies.push_back (payload);
        }
        changed.notify_all();
    }

private:
    bool hasEnded()
    {
        const std::lock_guard<std::mutex> lock (processMutex);
        int status = 0;
        if (! exitStatus && pid > 0 && ::waitpid (pid, &status, WNOHANG) == pid)
            exitStatus = WIFEXITED (status) ? WEXITSTATUS (status) : -WTERMSIG (status);
        return exitStatus.has_value() || pid <= 0;
    }

    void run() override
    {
        while (! threadShouldExit())
        {
            send (torvel::scanPingMessage);
            wait (PluginScan::heartbeatIntervalMs);
        }
    }

    juce::File folder;
    juce::String pipePath;
    pid_t pid = -1;
    std::optional<int> exitStatus;
    std::mutex processMutex;
    std::mutex sendMutex;
    std::mutex mutex;
    std::condition_variable changed;
    bool greeted = false;
    int echoes = 0;
    std::deque<juce::MemoryBlock> replies;
};
} // namespace nodewharf::test
