#include "hosting/support/ScanTestSupport.h"
#include "scanworker/WorkerDiagnostics.h"

#include <gtest/gtest.h>

#include <chrono>

#include <sys/stat.h>
#include <unistd.h>

// The capture redirects this test process's own standard error for the length of each test.

using namespace nodewharf;
using namespace nodewharf::test;

namespace
{
constexpr int drainBoundMs = 20000;

/** The payloads of the "Worker stderr: " records, in order. */
juce::StringArray capturedChunks (const LogWatch& log)
{
    juce::StringArray chunks;
    for (const auto& message : log.messages())
        if (message.startsWith ("Worker stderr: "))
            chunks.add (message.substring (15));
    return chunks;
}

size_t totalBytes (const juce::StringArray& chunks)
{
    size_t total = 0;
    for (const auto& chunk : chunks)
        total += chunk.getNumBytesAsUTF8();
    return total;
}

void writeToStderr (const std::string& text)
{
    for (size_t written = 0; written < text.size();)
    {
        const auto count = ::write (STDERR_FILENO, text.data() + written, text.size() - written);
        ASSERT_GT (count, 0);
        written += (size_t) count;
    }
}

std::string numberedLines (size_t size)
{
    std::string text;
    for (int n = 0; text.size() < size; ++n)
        text += "line " + std::to_string (n) + "\n";
    text.resize (size);
    return text;
}

ino_t stderrInode()
{
    struct stat info
    {
    };
    ::fstat (STDERR_FILENO, &info);
    return info.st_ino;
}
} // namespace

TEST (WorkerDiagnostics, WhatIsPrintedArrivesInChunksOfAtMost4096BytesEachItsOwnRecord)
{
    const auto original = stderrInode();
    const LogWatch log;
    const auto text = numberedLines (10000);
    {
        const WorkerDiagnostics::StderrCapture capture;
        ASSERT_TRUE (capture.isActive());
        writeToStderr (text);
        ASSERT_TRUE (
            waitUntil ([&] { return totalBytes (capturedChunks (log)) >= text.size(); }, drainBoundMs));
    }
    EXPECT_EQ (stderrInode(), original) << "standard error is put back";

    const auto chunks = capturedChunks (log);
    EXPECT_GE (chunks.size(), 3);
    for (const auto& chunk : chunks)
        EXPECT_LE (chunk.getNumBytesAsUTF8(), 4096u);
    EXPECT_EQ (chunks.joinIntoString ({}).toStdString(), text);
}

TEST (WorkerDiagnostics, OneSecondLogsAtMost65536BytesAndDropsTheRest)
{
    constexpr size_t windowBytes = 65536;
    const LogWatch log;
    // Far more than a few windows could take: however slowly the machine logs, most of it is dropped.
    const auto text = numberedLines (1000000);
    const auto started = std::chrono::steady_clock::now();
    {
        const WorkerDiagnostics::StderrCapture capture;
        ASSERT_TRUE (capture.isActive());
        writeToStderr (text); // returns once the drain has taken all but what the pipe holds
    }
    const auto elapsed = std::chrono::steady_clock::now() - started;

    const auto logged = capturedChunks (log).joinIntoString ({}).toStdString();
    EXPECT_EQ (text.compare (0, windowBytes, logged, 0, windowBytes), 0) << "the first 64 KiB, whole";
    EXPECT_GE (logged.size(), windowBytes);
    // A new window begins a second after the last one at the earliest, so a loaded machine may reach several;
    // any fewer than 15 leave most of the text dropped.
    const auto windowsBegun = 1 + (size_t) std::chrono::duration_cast<std::chrono::seconds> (elapsed).count();
    EXPECT_LE (logged.size(), windowsBegun * windowBytes) << windowsBegun << " windows began";
}
